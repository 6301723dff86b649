#pragma once
// Sprite frames by name, loaded from sprite-sheet property lists (formats 0 to 3).
// Each frame remembers the sheet it came from so a sheet's frames can be dropped together.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The texture is the plist's metadata textureFileName, else the plist's name with ".png",
    // both next to the plist. A sheet already loaded is not read again.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Plist text already in memory; `sheetKey` names it for removeSpriteFramesFromFile.
    bool addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture,
                                        const std::string& sheetKey = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Drops frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    std::size_t getSpriteFrameCount() const { return _frames.size(); }

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;
    // Frames under a plist's top-level dict; false without frames or with an unknown format.
    bool addFrames(const tinyxml2::XMLElement* top, Texture2D* texture, const std::string& sheetKey);
    void forgetFrame(const std::string& name);
    std::map<std::string, SpriteFrame*> _frames;          // retained
    std::map<std::string, std::string> _sheetOfFrame;      // frame name -> sheet key
    std::set<std::string> _loadedSheets;
};

} // namespace engine
