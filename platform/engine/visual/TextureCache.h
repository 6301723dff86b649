#pragma once
// Textures by key: a file is decoded once and its texture shared by every sprite that
// names it. A file's key is its full path; pictures made in code go in under a key of
// the caller's choosing.
#include <map>
#include <string>
#include "base/Ref.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache : public Ref {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The cached texture of the file, decoding it on first use; null when it cannot be read.
    Texture2D* addImage(const std::string& path);
    // The texture under `key`: an existing one is returned as it is, otherwise one is made
    // from the image. Null when the image is null or empty.
    Texture2D* addImage(Image* image, const std::string& key);
    // By key as given to addImage (a file name is resolved to its full path).
    Texture2D* getTextureForKey(const std::string& key) const;
    std::string getTextureFilePath(Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    std::size_t getTextureCount() const { return _textures.size(); }
    // Bytes of pixels held by the cached textures.
    std::size_t getTotalBytes() const;
    std::string getCachedTextureInfo() const;

    ~TextureCache() override;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& key) const;
    std::map<std::string, Texture2D*> _textures; // retained
};

} // namespace engine
