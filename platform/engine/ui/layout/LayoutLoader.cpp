#include "ui/layout/LayoutLoader.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include "base/Log.h"
#include "files/FileUtils.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/PageView.h"
#include "ui/PageViewIndicator.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"
#include "ui/TextBMFont.h"
#include "ui/TextField.h"
#include "ui/layout/PlaceholderNode.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrameCache.h"

namespace engine {

using nlohmann::json;
using ui::Widget;

namespace {

const char* kTag = "LayoutLoader";
LayoutLoader* s_instance = nullptr;

// --- tolerant readers: a missing key or a value of the wrong kind gives nothing ---

const json* field(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool readFloat(const json& j, const char* key, float& out) {
    const json* v = field(j, key);
    if (!v || !v->is_number()) return false;
    double d = v->get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(std::min(std::max(d, -1e9), 1e9));
    return true;
}

// Out-of-range numbers are clamped: a file must not make a conversion overflow.
int clampToInt(double d) {
    if (!std::isfinite(d)) return 0;
    return static_cast<int>(std::min(std::max(d, static_cast<double>(INT_MIN)), static_cast<double>(INT_MAX)));
}

bool readInt(const json& j, const char* key, int& out) {
    const json* v = field(j, key);
    if (!v || !v->is_number()) return false;
    out = v->is_number_integer() && v->is_number_unsigned() ? clampToInt(static_cast<double>(v->get<unsigned long long>()))
        : v->is_number_integer()                            ? clampToInt(static_cast<double>(v->get<long long>()))
                                                            : clampToInt(v->get<double>());
    return true;
}

bool readBool(const json& j, const char* key, bool& out) {
    const json* v = field(j, key);
    if (!v || !v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

bool readString(const json& j, const char* key, std::string& out) {
    const json* v = field(j, key);
    if (!v || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

bool numbersOf(const json* v, std::size_t n, float* out) {
    if (!v || !v->is_array() || v->size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const json& e = (*v)[i];
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
        out[i] = static_cast<float>(std::min(std::max(e.get<double>(), -1e9), 1e9));
    }
    return true;
}

bool readVec2(const json& j, const char* key, Vec2& out) {
    float v[2];
    if (!numbersOf(field(j, key), 2, v)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool readSize(const json& j, const char* key, Size& out) {
    float v[2];
    if (!numbersOf(field(j, key), 2, v)) return false;
    out = Size(std::max(v[0], 0.f), std::max(v[1], 0.f));
    return true;
}

bool readRect(const json& j, const char* key, Rect& out) {
    float v[4];
    if (!numbersOf(field(j, key), 4, v)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

uint8_t byteOf(double d) { return static_cast<uint8_t>(std::lround(std::min(std::max(d, 0.0), 255.0))); }

bool colorOf(const json* v, Color3B& out) {
    if (!v) return false;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        if (s.size() != 7 || s[0] != '#') return false;
        unsigned rgb = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            char c = s[i];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            rgb = rgb * 16 + static_cast<unsigned>(d);
        }
        out = Color3B((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return true;
    }
    float c[3];
    if (!numbersOf(v, 3, c)) return false;
    out = Color3B(byteOf(c[0]), byteOf(c[1]), byteOf(c[2]));
    return true;
}

bool readColor(const json& j, const char* key, Color3B& out) { return colorOf(field(j, key), out); }

bool readScale(const json& j, const char* key, float& sx, float& sy) {
    const json* v = field(j, key);
    if (!v) return false;
    if (v->is_number()) {
        float s;
        if (!readFloat(j, key, s)) return false;
        sx = sy = s;
        return true;
    }
    float p[2];
    if (!numbersOf(v, 2, p)) return false;
    sx = p[0];
    sy = p[1];
    return true;
}

struct Texture {
    std::string name;
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
};

bool textureOf(const json* v, Texture& out) {
    if (!v) return false;
    if (v->is_string()) {
        out.name = v->get<std::string>();
        out.type = Widget::TextureResType::LOCAL;
        return true;
    }
    std::string frame, plist;
    if (!v->is_object() || !readString(*v, "frame", frame)) return false;
    if (readString(*v, "plist", plist) && !plist.empty()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    out.name = frame;
    out.type = Widget::TextureResType::PLIST;
    return true;
}

bool readTexture(const json& j, const char* key, Texture& out) { return textureOf(field(j, key), out); }

Color4B opaque(const Color3B& c) { return Color4B(c, 255); }

TextHAlignment hAlignOf(const std::string& s) {
    return s == "center" ? TextHAlignment::CENTER : s == "right" ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}
TextVAlignment vAlignOf(const std::string& s) {
    return s == "center" ? TextVAlignment::CENTER : s == "bottom" ? TextVAlignment::BOTTOM : TextVAlignment::TOP;
}

// --- widget properties by type ---

void applyLayout(ui::Layout* l, const json& j) {
    std::string s;
    if (readString(j, "backgroundColorType", s))
        l->setBackGroundColorType(s == "solid"      ? ui::Layout::BackGroundColorType::SOLID
                                  : s == "gradient" ? ui::Layout::BackGroundColorType::GRADIENT
                                                    : ui::Layout::BackGroundColorType::NONE);
    Color3B c, c2;
    if (readColor(j, "backgroundColor", c)) l->setBackGroundColor(c);
    if (readColor(j, "backgroundStartColor", c) && readColor(j, "backgroundEndColor", c2)) l->setBackGroundColor(c, c2);
    int i;
    if (readInt(j, "backgroundOpacity", i)) l->setBackGroundColorOpacity(byteOf(i));
    bool b;
    if (readBool(j, "backgroundScale9", b)) l->setBackGroundImageScale9Enabled(b);
    Rect r;
    if (readRect(j, "capInsets", r)) l->setBackGroundImageCapInsets(r);
    Texture t;
    if (readTexture(j, "backgroundImage", t)) l->setBackGroundImage(t.name, t.type);
    if (readBool(j, "clipping", b)) l->setClippingEnabled(b);
    if (readString(j, "layoutType", s))
        l->setLayoutType(s == "vertical"     ? ui::Layout::Type::VERTICAL
                         : s == "horizontal" ? ui::Layout::Type::HORIZONTAL
                                             : ui::Layout::Type::ABSOLUTE);
}

void applyScrollView(ui::ScrollView* v, const json& j) {
    std::string s;
    if (readString(j, "direction", s))
        v->setDirection(s == "horizontal" ? ui::ScrollView::Direction::HORIZONTAL
                        : s == "both"     ? ui::ScrollView::Direction::BOTH
                        : s == "none"     ? ui::ScrollView::Direction::NONE
                                          : ui::ScrollView::Direction::VERTICAL);
    bool b;
    if (readBool(j, "bounce", b)) v->setBounceEnabled(b);
    if (readBool(j, "inertia", b)) v->setInertiaScrollEnabled(b);
    if (readBool(j, "scrollBar", b)) v->setScrollBarEnabled(b);
}

void applyButton(ui::Button* btn, const json& j) {
    Texture t;
    if (readTexture(j, "normal", t)) btn->loadTextureNormal(t.name, t.type);
    if (readTexture(j, "pressed", t)) btn->loadTexturePressed(t.name, t.type);
    if (readTexture(j, "disabled", t)) btn->loadTextureDisabled(t.name, t.type);
    bool b;
    if (readBool(j, "scale9", b)) btn->setScale9Enabled(b);
    Rect r;
    if (readRect(j, "capInsets", r)) btn->setCapInsets(r);
    std::string s;
    if (readString(j, "titleFont", s)) btn->setTitleFontName(s);
    float f;
    if (readFloat(j, "titleFontSize", f)) btn->setTitleFontSize(f);
    Color3B c;
    if (readColor(j, "titleColor", c)) btn->setTitleColor(c);
    if (readString(j, "title", s)) btn->setTitleText(s);
    if (readBool(j, "pressedAction", b)) btn->setPressedActionEnabled(b);
}

void applyText(ui::Text* t, const json& j) {
    std::string s;
    if (readString(j, "font", s)) t->setFontName(s);
    float f;
    if (readFloat(j, "fontSize", f)) t->setFontSize(f);
    Color3B c;
    if (readColor(j, "textColor", c)) t->setTextColor(opaque(c));
    Size area;
    if (readSize(j, "areaSize", area)) t->setTextAreaSize(area);
    if (readString(j, "hAlign", s)) t->setTextHorizontalAlignment(hAlignOf(s));
    if (readString(j, "vAlign", s)) t->setTextVerticalAlignment(vAlignOf(s));
    if (const json* o = field(j, "outline"); o && o->is_object()) {
        Color3B oc = Color3B::BLACK;
        readColor(*o, "color", oc);
        int size = 1;
        readInt(*o, "size", size);
        t->enableOutline(opaque(oc), std::max(size, 1));
    }
    if (readString(j, "text", s)) t->setString(s);
}

void applyTextField(ui::TextField* t, const json& j) {
    std::string s;
    if (readString(j, "font", s)) t->setFontName(s);
    float f;
    if (readFloat(j, "fontSize", f)) t->setFontSize(f);
    Color3B c;
    if (readColor(j, "textColor", c)) t->setTextColor(opaque(c));
    int n;
    if (readInt(j, "maxLength", n) && n > 0) { t->setMaxLengthEnabled(true); t->setMaxLength(n); }
    if (readString(j, "placeholder", s)) t->setPlaceHolder(s);
    if (readString(j, "text", s)) t->setString(s);
}

void applyCheckBox(ui::CheckBox* cb, const json& j) {
    Texture t;
    if (readTexture(j, "background", t)) cb->loadTextureBackGround(t.name, t.type);
    if (readTexture(j, "backgroundSelected", t)) cb->loadTextureBackGroundSelected(t.name, t.type);
    if (readTexture(j, "cross", t)) cb->loadTextureFrontCross(t.name, t.type);
    if (readTexture(j, "backgroundDisabled", t)) cb->loadTextureBackGroundDisabled(t.name, t.type);
    if (readTexture(j, "crossDisabled", t)) cb->loadTextureFrontCrossDisabled(t.name, t.type);
    bool b;
    if (readBool(j, "selected", b)) cb->setSelected(b);
}

void applyLoadingBar(ui::LoadingBar* bar, const json& j) {
    Texture t;
    if (readTexture(j, "texture", t)) bar->loadTexture(t.name, t.type);
    bool b;
    if (readBool(j, "scale9", b)) bar->setScale9Enabled(b);
    Rect r;
    if (readRect(j, "capInsets", r)) bar->setCapInsets(r);
    std::string s;
    if (readString(j, "direction", s))
        bar->setDirection(s == "right" ? ui::LoadingBar::Direction::RIGHT : ui::LoadingBar::Direction::LEFT);
    float f;
    if (readFloat(j, "percent", f)) bar->setPercent(f);
}

void applySlider(ui::Slider* sl, const json& j) {
    Texture t;
    if (readTexture(j, "bar", t)) sl->loadBarTexture(t.name, t.type);
    if (readTexture(j, "progressBar", t)) sl->loadProgressBarTexture(t.name, t.type);
    if (readTexture(j, "ballNormal", t)) sl->loadSlidBallTextureNormal(t.name, t.type);
    if (readTexture(j, "ballPressed", t)) sl->loadSlidBallTexturePressed(t.name, t.type);
    if (readTexture(j, "ballDisabled", t)) sl->loadSlidBallTextureDisabled(t.name, t.type);
    bool b;
    if (readBool(j, "scale9", b)) sl->setScale9Enabled(b);
    Rect r;
    if (readRect(j, "capInsets", r)) sl->setCapInsetsBarRenderer(r);
    if (readRect(j, "progressCapInsets", r)) sl->setCapInsetProgressBarRenderer(r);
    int p;
    if (readInt(j, "percent", p)) sl->setPercent(p);
}

void applyIndicator(ui::PageView* pv, const json& j) {
    const json* ind = field(j, "indicator");
    if (!ind || !ind->is_object()) return;
    bool on = true;
    readBool(*ind, "enabled", on);
    pv->setIndicatorEnabled(on);
    if (!on) return;
    Vec2 p;
    if (readVec2(*ind, "position", p)) pv->setIndicatorPositionAsAnchorPoint(p);
    float f;
    if (readFloat(*ind, "space", f)) pv->setIndicatorSpaceBetweenIndexNodes(f);
    if (readFloat(*ind, "scale", f)) pv->setIndicatorIndexNodesScale(f);
    Color3B c;
    if (readColor(*ind, "selectedColor", c)) pv->setIndicatorSelectedIndexColor(c);
    if (readColor(*ind, "color", c)) pv->setIndicatorIndexNodesColor(c);
    int o;
    if (readInt(*ind, "selectedOpacity", o)) pv->setIndicatorSelectedIndexOpacity(byteOf(o));
    if (readInt(*ind, "opacity", o)) pv->setIndicatorIndexNodesOpacity(byteOf(o));
    Texture t;
    if (readTexture(*ind, "texture", t)) pv->setIndicatorIndexNodesTexture(t.name, t.type);
}

ui::LinearGravity gravityOf(const std::string& s) {
    if (s == "left") return ui::LinearGravity::LEFT;
    if (s == "top") return ui::LinearGravity::TOP;
    if (s == "right") return ui::LinearGravity::RIGHT;
    if (s == "bottom") return ui::LinearGravity::BOTTOM;
    if (s == "centerVertical") return ui::LinearGravity::CENTER_VERTICAL;
    if (s == "centerHorizontal") return ui::LinearGravity::CENTER_HORIZONTAL;
    return ui::LinearGravity::NONE;
}

ui::ListView::Gravity listGravityOf(const std::string& s, ui::ListView::Gravity fallback) {
    using G = ui::ListView::Gravity;
    if (s == "left") return G::LEFT;
    if (s == "right") return G::RIGHT;
    if (s == "centerHorizontal") return G::CENTER_HORIZONTAL;
    if (s == "top") return G::TOP;
    if (s == "bottom") return G::BOTTOM;
    if (s == "centerVertical") return G::CENTER_VERTICAL;
    return fallback;
}

// --- timelines ---

bool propertyOf(const std::string& s, TimelineProperty& out) {
    static const std::map<std::string, TimelineProperty> names = {
        {"position", TimelineProperty::POSITION}, {"scale", TimelineProperty::SCALE},
        {"rotation", TimelineProperty::ROTATION}, {"visible", TimelineProperty::VISIBLE},
        {"opacity", TimelineProperty::OPACITY},   {"color", TimelineProperty::COLOR},
        {"texture", TimelineProperty::TEXTURE},   {"event", TimelineProperty::EVENT}};
    auto it = names.find(s);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

bool keyFrameOf(const json& f, TimelineProperty property, TimelineKeyFrame& k) {
    if (!readInt(f, "frame", k.frame) || k.frame < 0) return false;
    readBool(f, "tween", k.tween);
    const json* v = field(f, "value");
    if (!v) return false;
    float p[2];
    switch (property) {
    case TimelineProperty::POSITION:
        if (!numbersOf(v, 2, p)) return false;
        k.x = p[0]; k.y = p[1];
        return true;
    case TimelineProperty::SCALE: return readScale(f, "value", k.x, k.y);
    case TimelineProperty::ROTATION: return readFloat(f, "value", k.x);
    case TimelineProperty::OPACITY:
        if (!readFloat(f, "value", k.x)) return false;
        k.x = std::min(std::max(k.x, 0.f), 255.f);
        return true;
    case TimelineProperty::COLOR: {
        Color3B c;
        if (!colorOf(v, c)) return false;
        k.x = c.r; k.y = c.g; k.z = c.b;
        return true;
    }
    case TimelineProperty::VISIBLE: return readBool(f, "value", k.flag);
    case TimelineProperty::TEXTURE: {
        Texture t;
        if (!textureOf(v, t)) return false;
        k.text = t.name;
        k.spriteFrame = t.type == Widget::TextureResType::PLIST;
        return true;
    }
    case TimelineProperty::EVENT: return readString(f, "value", k.text);
    }
    return false;
}

std::shared_ptr<TimelineData> timelineOf(const json& j, const std::string& file) {
    auto data = std::make_shared<TimelineData>();
    int lastUsed = 0;
    if (const json* anims = field(j, "animations"); anims && anims->is_array()) {
        for (const json& a : *anims) {
            AnimationInfo info;
            if (!readString(a, "name", info.name) || info.name.empty() || !readInt(a, "start", info.startIndex) ||
                !readInt(a, "end", info.endIndex) || info.startIndex < 0 || info.endIndex < info.startIndex) {
                logPrint(LOG_WARN, kTag, "%s: skipped an animation without a valid name and frame range", file.c_str());
                continue;
            }
            lastUsed = std::max(lastUsed, info.endIndex);
            data->animations.push_back(info);
        }
    }
    if (const json* tracks = field(j, "tracks"); tracks && tracks->is_array()) {
        for (const json& t : *tracks) {
            TimelineTrack track;
            std::string property;
            readInt(t, "actionTag", track.actionTag);
            if (!readString(t, "property", property) || !propertyOf(property, track.property)) {
                logPrint(LOG_WARN, kTag, "%s: skipped a track of unknown property \"%s\"", file.c_str(), property.c_str());
                continue;
            }
            track.frames.clear();
            if (const json* frames = field(t, "frames"); frames && frames->is_array()) {
                for (const json& f : *frames) {
                    TimelineKeyFrame k;
                    k.tween = track.property != TimelineProperty::VISIBLE && track.property != TimelineProperty::TEXTURE &&
                              track.property != TimelineProperty::EVENT;
                    if (keyFrameOf(f, track.property, k)) track.frames.push_back(k);
                }
            }
            std::stable_sort(track.frames.begin(), track.frames.end(),
                             [](const TimelineKeyFrame& a, const TimelineKeyFrame& b) { return a.frame < b.frame; });
            if (track.property != TimelineProperty::EVENT) {
                // One key frame per frame: the later one in the file wins.
                std::vector<TimelineKeyFrame> unique;
                for (const TimelineKeyFrame& k : track.frames) {
                    if (!unique.empty() && unique.back().frame == k.frame) unique.back() = k;
                    else unique.push_back(k);
                }
                track.frames.swap(unique);
            }
            if (!track.frames.empty()) lastUsed = std::max(lastUsed, track.frames.back().frame);
            data->tracks.push_back(std::move(track));
        }
    }
    int duration = lastUsed;
    if (readInt(j, "duration", duration) && duration < 0) duration = lastUsed;
    data->duration = duration;
    float speed = 1;
    if (readFloat(j, "speed", speed) && speed >= 0) data->speed = speed;
    return data;
}

} // namespace

// --- LayoutNodeSpec ---

std::string LayoutNodeSpec::getString(const std::string& key, const std::string& fallback) const {
    std::string s = fallback;
    readString(_props, key.c_str(), s);
    return s;
}

float LayoutNodeSpec::getFloat(const std::string& key, float fallback) const {
    float f = fallback;
    readFloat(_props, key.c_str(), f);
    return f;
}

bool LayoutNodeSpec::getBool(const std::string& key, bool fallback) const {
    bool b = fallback;
    readBool(_props, key.c_str(), b);
    return b;
}

// --- the singleton ---

LayoutLoader* LayoutLoader::getInstance() {
    if (!s_instance) s_instance = new LayoutLoader();
    return s_instance;
}

void LayoutLoader::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

std::map<std::string, LayoutLoader::NodeBuilder>& LayoutLoader::builders() {
    static std::map<std::string, NodeBuilder> map;
    return map;
}

void LayoutLoader::registerNodeType(const std::string& type, const NodeBuilder& builder) {
    if (builder) builders()[type] = builder;
    else builders().erase(type);
}

void LayoutLoader::unregisterNodeType(const std::string& type) { builders().erase(type); }

Node* LayoutLoader::createNode(const std::string& file) { return getInstance()->loadNode(file); }
Timeline* LayoutLoader::createTimeline(const std::string& file) { return getInstance()->loadTimeline(file); }

bool LayoutLoader::readDocument(const std::string& file, json& out) const {
    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file)) {
        logPrint(LOG_WARN, kTag, "layout file not found: %s", file.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(file);
    out = json::parse(text, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        logPrint(LOG_WARN, kTag, "layout file is not valid: %s", file.c_str());
        return false;
    }
    return true;
}

Node* LayoutLoader::loadNode(const std::string& file) {
    json doc;
    if (!readDocument(file, doc)) return nullptr;
    const json* root = field(doc, "root");
    if (!root || !root->is_object()) {
        logPrint(LOG_WARN, kTag, "layout file has no root node: %s", file.c_str());
        return nullptr;
    }
    std::vector<std::string> open{FileUtils::getInstance()->fullPathForFilename(file)};
    return buildNode(*root, open);
}

Timeline* LayoutLoader::loadTimeline(const std::string& file) {
    json doc;
    if (!readDocument(file, doc)) return nullptr;
    const json* tl = field(doc, "timeline");
    if (!tl) return Timeline::create();
    if (!tl->is_object()) {
        logPrint(LOG_WARN, kTag, "layout file has a timeline that is not an object: %s", file.c_str());
        return nullptr;
    }
    return Timeline::create(timelineOf(*tl, file));
}

Node* LayoutLoader::buildNode(const json& spec, std::vector<std::string>& openFiles) {
    std::string type = "Node";
    readString(spec, "type", type);
    bool nested = false;
    Node* node = makeNode(type, spec, openFiles, nested);
    if (!node) node = Node::create();
    applyCommon(node, spec, nested);
    addChildren(node, spec, openFiles);
    return node;
}

Node* LayoutLoader::makeNode(const std::string& type, const json& spec, std::vector<std::string>& openFiles, bool& nested) {
    if (auto it = builders().find(type); it != builders().end()) {
        NodeBuilder builder = it->second;
        if (Node* n = builder(LayoutNodeSpec(type, spec))) return n;
    }
    Texture t;
    if (type == "Node") return Node::create();
    if (type == "Sprite") {
        Sprite* s = Sprite::create();
        if (s && readTexture(spec, "file", t) && !t.name.empty()) {
            if (t.type == Widget::TextureResType::PLIST) s->setSpriteFrame(t.name);
            else s->setTexture(t.name);
        }
        return s;
    }
    if (type == "Layout" || type == "Panel") {
        auto* l = ui::Layout::create();
        applyLayout(l, spec);
        return l;
    }
    if (type == "ScrollView" || type == "ListView" || type == "PageView") {
        ui::ScrollView* v = type == "ListView"   ? ui::ListView::create()
                            : type == "PageView" ? static_cast<ui::ScrollView*>(ui::PageView::create())
                                                 : ui::ScrollView::create();
        applyLayout(v, spec);
        applyScrollView(v, spec);
        if (auto* lv = dynamic_cast<ui::ListView*>(v)) {
            std::string s;
            if (readString(spec, "gravity", s)) lv->setGravity(listGravityOf(s, lv->getGravity()));
            float m;
            if (readFloat(spec, "itemMargin", m)) lv->setItemsMargin(m);
        }
        return v;
    }
    if (type == "Button") {
        auto* b = ui::Button::create();
        applyButton(b, spec);
        return b;
    }
    if (type == "ImageView") {
        auto* v = ui::ImageView::create();
        if (readTexture(spec, "image", t)) v->loadTexture(t.name, t.type);
        bool b;
        if (readBool(spec, "scale9", b)) v->setScale9Enabled(b);
        Rect r;
        if (readRect(spec, "capInsets", r)) v->setCapInsets(r);
        return v;
    }
    if (type == "Text") {
        auto* v = ui::Text::create();
        applyText(v, spec);
        return v;
    }
    if (type == "TextAtlas") {
        std::string text, charMap, start = "0";
        int w = 0, h = 0;
        readString(spec, "text", text);
        readString(spec, "charMap", charMap);
        readString(spec, "startChar", start);
        readInt(spec, "itemWidth", w);
        readInt(spec, "itemHeight", h);
        return ui::TextAtlas::create(text, charMap, w, h, start);
    }
    if (type == "TextBMFont") {
        std::string text, fnt;
        readString(spec, "text", text);
        readString(spec, "fntFile", fnt);
        return ui::TextBMFont::create(text, fnt);
    }
    if (type == "TextField") {
        auto* v = ui::TextField::create();
        applyTextField(v, spec);
        return v;
    }
    if (type == "CheckBox") {
        auto* v = ui::CheckBox::create();
        applyCheckBox(v, spec);
        return v;
    }
    if (type == "LoadingBar") {
        auto* v = ui::LoadingBar::create();
        applyLoadingBar(v, spec);
        return v;
    }
    if (type == "Slider") {
        auto* v = ui::Slider::create();
        applySlider(v, spec);
        return v;
    }
    if (type == "Particle" || type == "Skeleton") {
        std::string file;
        readString(spec, "file", file);
        return PlaceholderNode::create(type, file, spec.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    if (type == "File") {
        std::string file;
        readString(spec, "file", file);
        json doc;
        if (!readDocument(file, doc)) return nullptr;
        const json* root = field(doc, "root");
        if (!root || !root->is_object()) {
            logPrint(LOG_WARN, kTag, "nested layout file has no root node: %s", file.c_str());
            return nullptr;
        }
        std::string full = FileUtils::getInstance()->fullPathForFilename(file);
        if (std::find(openFiles.begin(), openFiles.end(), full) != openFiles.end() ||
            static_cast<int>(openFiles.size()) >= kMaxNesting) {
            logPrint(LOG_WARN, kTag, "layout file nested in itself or too deep: %s", file.c_str());
            return nullptr;
        }
        openFiles.push_back(full);
        Node* inner = buildNode(*root, openFiles);
        openFiles.pop_back();
        nested = true;
        return inner;
    }
    logPrint(LOG_WARN, kTag, "unknown node type \"%s\" loaded as a plain node", type.c_str());
    return Node::create();
}

void LayoutLoader::applyCommon(Node* node, const json& j, bool nested) {
    std::string s;
    if (readString(j, "name", s) && (!nested || !s.empty())) node->setName(s);
    int i;
    if (readInt(j, "tag", i)) node->setTag(i);
    if (readInt(j, "actionTag", i)) node->setActionTag(i);

    auto* widget = dynamic_cast<Widget*>(node);
    Size size;
    bool hasSize = readSize(j, "size", size);
    bool b;
    if (widget) {
        bool ignore;
        if (readBool(j, "ignoreSize", ignore)) widget->ignoreContentAdaptWithSize(ignore);
        else if (hasSize && widget->isIgnoreContentAdaptWithSize()) widget->ignoreContentAdaptWithSize(false);
    }
    if (hasSize) node->setContentSize(size);
    if (auto* v = dynamic_cast<ui::ScrollView*>(node)) {
        Size inner;
        if (readSize(j, "innerSize", inner)) v->setInnerContainerSize(inner);
        if (auto* pv = dynamic_cast<ui::PageView*>(node)) applyIndicator(pv, j);
    }

    Vec2 v;
    if (readVec2(j, "anchor", v)) node->setAnchorPoint(v);
    if (readVec2(j, "position", v)) node->setPosition(v);
    float sx, sy;
    if (readScale(j, "scale", sx, sy)) { node->setScaleX(sx); node->setScaleY(sy); }
    float f;
    if (readFloat(j, "rotation", f)) node->setRotation(f);
    if (readBool(j, "visible", b)) node->setVisible(b);
    if (readInt(j, "opacity", i)) node->setOpacity(byteOf(i));
    Color3B c;
    if (readColor(j, "color", c)) node->setColor(c);
    if (readInt(j, "z", i)) node->setLocalZOrder(i);
    if (readBool(j, "cascadeOpacity", b)) node->setCascadeOpacityEnabled(b);
    if (readBool(j, "cascadeColor", b)) node->setCascadeColorEnabled(b);

    bool flipX = false, flipY = false;
    bool hasFlipX = readBool(j, "flipX", flipX), hasFlipY = readBool(j, "flipY", flipY);
    if (widget) {
        if (hasFlipX) widget->setFlippedX(flipX);
        if (hasFlipY) widget->setFlippedY(flipY);
        if (readBool(j, "touchEnabled", b)) widget->setTouchEnabled(b);
        if (readBool(j, "swallowTouches", b)) widget->setSwallowTouches(b);
        if (readBool(j, "enabled", b)) widget->setEnabled(b);
        if (readBool(j, "bright", b)) widget->setBright(b);
        Rect m;
        if (readRect(j, "layoutMargin", m)) widget->setLayoutMargin(ui::Margin(m.origin.x, m.origin.y, m.size.width, m.size.height));
        if (readString(j, "layoutGravity", s)) widget->setLayoutGravity(gravityOf(s));
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (hasFlipX) sprite->setFlippedX(flipX);
        if (hasFlipY) sprite->setFlippedY(flipY);
    }
}

void LayoutLoader::addChildren(Node* node, const json& spec, std::vector<std::string>& openFiles) {
    const json* children = field(spec, "children");
    if (!children || !children->is_array()) return;
    auto* pageView = dynamic_cast<ui::PageView*>(node);
    // A tree this deep is a broken file, not a screen; stop before the stack runs out.
    if (_depth >= kMaxDepth) {
        logPrint(LOG_WARN, kTag, "layout nodes nested deeper than %d; the rest is skipped", kMaxDepth);
        return;
    }
    ++_depth;
    for (const json& c : *children) {
        if (!c.is_object()) continue;
        Node* child = buildNode(c, openFiles);
        auto* w = dynamic_cast<Widget*>(child);
        if (pageView && w) pageView->addPage(w);
        else node->addChild(child, child->getLocalZOrder());
    }
    --_depth;
    if (auto* layout = dynamic_cast<ui::Layout*>(node)) layout->forceDoLayout();
}

// --- placeholder ---

PlaceholderNode* PlaceholderNode::create(const std::string& kind, const std::string& file, const std::string& properties) {
    auto* n = new (std::nothrow) PlaceholderNode();
    if (!n || !n->init()) { delete n; return nullptr; }
    n->_kind = kind;
    n->_file = file;
    n->_properties = properties;
    n->autorelease();
    return n;
}

} // namespace engine
