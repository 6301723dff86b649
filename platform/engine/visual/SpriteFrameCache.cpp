/*
 * Turns plist sprite sheets into retained frames that are looked up by name. The loading methods
 * find the plist text and a texture, topDict and readDict walk the XML, and addFrames builds the
 * frames. Two indexes stand beside the frame map: the sheet each loaded frame came from, and the
 * sheets already loaded, which the file loaders skip. Both use the same sheet key, the resolved
 * plist path or a key given by the caller, and removal by sheet depends on that.
 */
#include "visual/SpriteFrameCache.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tinyxml2.h>
#include "base/Log.h"
#include "files/FileUtils.h"
#include "visual/SpriteFrame.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* s_frameCache = nullptr;

// Values of one plist <dict>: text of strings/numbers, "true"/"false" for booleans.
struct PlistDict {
    std::map<std::string, std::string> values;
    // Points into the XML document, which must outlive this struct.
    std::map<std::string, const tinyxml2::XMLElement*> dicts;
};

// Keys and values are siblings in a plist, so the element right after a key is its value. A
// repeated key keeps the last value of its kind. A null dict gives an empty result, so callers can
// pass on what topDict returns without a check.
PlistDict readDict(const tinyxml2::XMLElement* dict) {
    PlistDict out;
    if (!dict) return out;
    for (const auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const auto* value = key->NextSiblingElement();
        if (!value) break;
        std::string name = key->GetText() ? key->GetText() : "";
        std::string tag = value->Name();
        if (tag == "dict") out.dicts[name] = value;
        else if (tag == "true" || tag == "false") out.values[name] = tag;
        else out.values[name] = value->GetText() ? value->GetText() : "";
    }
    return out;
}

// A missing key or text that is no number gives 0. The result stays a double so that the caller
// can check its range before narrowing it.
double number(const PlistDict& d, const char* key) {
    auto it = d.values.find(key);
    return it == d.values.end() ? 0 : std::strtod(it->second.c_str(), nullptr);
}

// Sheets come with downloaded packages: a number that is not finite, or beyond what a float
// holds, reads as 0 so that nothing converts out of range later.
float finite(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.f; }

float num(const PlistDict& d, const char* key) { return finite(number(d, key)); }

bool flag(const PlistDict& d, const char* key) {
    auto it = d.values.find(key);
    return it != d.values.end() && it->second == "true";
}

std::string text(const PlistDict& d, const char* key) {
    auto it = d.values.find(key);
    return it == d.values.end() ? std::string() : it->second;
}

// "{x,y}" and "{{x,y},{w,h}}"; missing numbers read as 0.
Vec2 parsePoint(const std::string& s) {
    float x = 0, y = 0;
    // %f also accepts "nan" and "inf", which is why the results still pass through finite().
    std::sscanf(s.c_str(), " { %f , %f", &x, &y);
    return {finite(x), finite(y)};
}

Rect parseRect(const std::string& s) {
    float x = 0, y = 0, w = 0, h = 0;
    // The blanks in the format match any run of white space, even none, so "{{1,2},{3,4}}" and "{
    // {1, 2}, {3, 4} }" read the same. Reading stops at the first mismatch and leaves the
    // remaining numbers at 0.
    std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f", &x, &y, &w, &h);
    return {finite(x), finite(y), finite(w), finite(h)};
}

// The top-level <dict> of plist text, or null when the text does not parse.
const tinyxml2::XMLElement* topDict(tinyxml2::XMLDocument& doc, const std::string& content) {
    // The element returned belongs to doc and is valid just as long as doc lives.
    if (doc.Parse(content.c_str(), content.size()) != tinyxml2::XML_SUCCESS) return nullptr;
    const auto* root = doc.RootElement();
    return root ? root->FirstChildElement("dict") : nullptr;
}

// Keeps the slash so that a file name can be appended: "ui/a.plist" gives "ui/", and a bare
// "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_frameCache) s_frameCache = new SpriteFrameCache();
    return s_frameCache;
}

void SpriteFrameCache::destroyInstance() {
    // The destructor releases the frames; a later getInstance starts with an empty cache.
    delete s_frameCache;
    s_frameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    // A sheet already loaded is skipped even when another texture name is given this time.
    if (_loadedSheets.count(full)) return;
    Data data = files->getDataFromFile(full);
    if (data.isNull() || data.getSize() == 0) {
        logPrint(LOG_WARN, "engine", "SpriteFrameCache: cannot read %s", plist.c_str());
        return;
    }
    // Declared at this level because top points into it until addFrames has finished.
    tinyxml2::XMLDocument doc;
    const auto* top = topDict(doc, data.toString());
    // The first name found wins: the argument, textureFileName, realTextureFileName, and last the
    // plist path with its extension replaced, so "ui/a.plist" leads to "ui/a.png". Names from the
    // metadata are taken relative to the plist's folder.
    std::string texturePath = textureFileName;
    if (texturePath.empty()) {
        PlistDict dict = readDict(top);
        auto meta = dict.dicts.find("metadata");
        if (meta != dict.dicts.end()) {
            PlistDict m = readDict(meta->second);
            std::string name = text(m, "textureFileName");
            if (name.empty()) name = text(m, "realTextureFileName");
            if (!name.empty()) texturePath = folderOf(full) + name;
        }
        if (texturePath.empty()) {
            auto dot = full.find_last_of('.');
            texturePath = (dot == std::string::npos ? full : full.substr(0, dot)) + ".png";
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        logPrint(LOG_WARN, "engine", "SpriteFrameCache: cannot load texture %s", texturePath.c_str());
        return;
    }
    // Marked as loaded just when addFrames accepts the plist, so a sheet that failed can be tried
    // again.
    if (addFrames(top, texture, full)) _loadedSheets.insert(full);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    if (_loadedSheets.count(full) || !texture) return;
    Data data = files->getDataFromFile(full);
    if (data.isNull() || data.getSize() == 0) return;
    tinyxml2::XMLDocument doc;
    if (addFrames(topDict(doc, data.toString()), texture, full)) _loadedSheets.insert(full);
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture,
                                                      const std::string& sheetKey) {
    if (!texture) return false;
    tinyxml2::XMLDocument doc;
    bool ok = addFrames(topDict(doc, plistContent), texture, sheetKey);
    // With an empty key the frames are added but no sheet is recorded. Nothing here looks for an
    // earlier load, so the same content given again replaces its frames.
    if (ok && !sheetKey.empty()) _loadedSheets.insert(sheetKey);
    return ok;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Sheets from files are stored under the resolved path, those from content under the key as
    // given, so both forms are looked up.
    return _loadedSheets.count(FileUtils::getInstance()->fullPathForFilename(plist)) > 0 ||
           _loadedSheets.count(plist) > 0;
}

// The frames entry and the format are checked before the first frame is added, so a false result
// leaves the cache untouched. An entry with the name of a cached frame replaces it.
bool SpriteFrameCache::addFrames(const tinyxml2::XMLElement* top, Texture2D* texture, const std::string& sheetKey) {
    PlistDict dict = readDict(top);
    auto framesIt = dict.dicts.find("frames");
    if (framesIt == dict.dicts.end()) return false;
    // Stands when the plist has no metadata.
    int format = 0;
    auto meta = dict.dicts.find("metadata");
    if (meta != dict.dicts.end()) {
        // Range-checked before the conversion: "1e10" or "nan" must not reach the int.
        const double f = number(readDict(meta->second), "format");
        // Written as a negated range because NaN fails both comparisons and is rejected this way
        // too.
        if (!(f >= 0 && f <= 3)) {
            logPrint(LOG_WARN, "engine", "SpriteFrameCache: unsupported plist format %g", f);
            return false;
        }
        format = static_cast<int>(f);
    }
    PlistDict frames = readDict(framesIt->second);
    for (const auto& kv : frames.dicts) {
        PlistDict f = readDict(kv.second);
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        // The format decides the key names: 0 stores single numbers, 1 and 2 store brace strings,
        // and 3 has keys of its own. Rotation is read for 2 and 3.
        if (format == 0) {
            rect = Rect(num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"));
            offset = Vec2(num(f, "offsetX"), num(f, "offsetY"));
            // The sign is dropped, so an original width of -64 counts as 64.
            original = Size(std::fabs(num(f, "originalWidth")), std::fabs(num(f, "originalHeight")));
        } else if (format == 1 || format == 2) {
            rect = parseRect(text(f, "frame"));
            offset = parsePoint(text(f, "offset"));
            Vec2 src = parsePoint(text(f, "sourceSize"));
            original = Size(src.x, src.y);
            if (format == 2) rotated = flag(f, "rotated");
        } else {
            Rect r = parseRect(text(f, "textureRect"));
            Vec2 size = parsePoint(text(f, "spriteSize"));
            // Each side of spriteSize above 0 takes the place of the same side of textureRect.
            // With textureRect 40 × 60 and spriteSize 60 × 40, the rectangle becomes 60 × 40.
            rect = Rect(r.origin.x, r.origin.y, size.x > 0 ? size.x : r.size.width, size.y > 0 ? size.y : r.size.height);
            offset = parsePoint(text(f, "spriteOffset"));
            Vec2 src = parsePoint(text(f, "spriteSourceSize"));
            original = Size(src.x, src.y);
            rotated = flag(f, "textureRotated");
        }
        // One missing side is enough to treat the frame as untrimmed: 64 × 0 is replaced as a
        // whole by the rectangle's size.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        if (!frame) continue;
        addSpriteFrame(frame, kv.first);
        // Must follow addSpriteFrame, which erases the sheet entry of that name.
        _sheetOfFrame[kv.first] = sheetKey;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) return;
    // Retained before the old entry is released: the same frame added again under its name could
    // otherwise be destroyed here.
    frame->retain();
    auto it = _frames.find(frameName);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames[frameName] = frame;
    }
    // A frame added directly belongs to no sheet, so removing the sheet that once had this name
    // leaves it in place.
    _sheetOfFrame.erase(frameName);
}

// The pointer is the cache's own reference; a caller that keeps the frame must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

// The name is used again after the erase, so it must not refer to the key inside the map entry
// being erased.
void SpriteFrameCache::forgetFrame(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
    _sheetOfFrame.erase(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { forgetFrame(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // Names are copied first because forgetFrame erases from the map this loop walks.
    std::vector<std::string> names;
    for (const auto& kv : _sheetOfFrame)
        if (kv.second == full || kv.second == plist) names.push_back(kv.first);
    for (const auto& n : names) forgetFrame(n);
    _loadedSheets.erase(full);
    _loadedSheets.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    // Comparing calls getTexture, so a frame made from a file name may load its texture here.
    std::vector<std::string> names;
    for (const auto& kv : _frames)
        if (kv.second->getTexture() == texture) names.push_back(kv.first);
    for (const auto& n : names) forgetFrame(n);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> names;
    // A count of 1 means that the cache is the last holder.
    for (const auto& kv : _frames)
        if (kv.second->getReferenceCount() == 1) names.push_back(kv.first);
    for (const auto& n : names) forgetFrame(n);
    // A sheet with no frame left can be loaded again.
    for (auto it = _loadedSheets.begin(); it != _loadedSheets.end();) {
        bool used = false;
        // Frames since replaced by another sheet or by hand no longer count for this one.
        for (const auto& kv : _sheetOfFrame)
            if (kv.second == *it) { used = true; break; }
        it = used ? std::next(it) : _loadedSheets.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // The map holds plain pointers, so each reference must be given back before the entries are
    // cleared.
    for (auto& kv : _frames) kv.second->release();
    _frames.clear();
    _sheetOfFrame.clear();
    _loadedSheets.clear();
}

} // namespace engine
