/*
 * Shares textures through a map from key to texture in which each entry owns one reference. File
 * textures are entered under their resolved path and pictures from code under the exact key given;
 * lookups by key try the exact one first, then the resolved one. Returned textures are not
 * retained for the caller, so whoever keeps one past a remove call must retain it.
 */
#include "visual/TextureCache.h"

#include <new>
#include "files/FileUtils.h"
#include "visual/Image.h"
#include "visual/Texture2D.h"

namespace engine {

namespace {
TextureCache* s_textureCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!s_textureCache) s_textureCache = new TextureCache();
    return s_textureCache;
}

void TextureCache::destroyInstance() {
    if (s_textureCache) {
        TextureCache* cache = s_textureCache;
        // Cleared before the release, so a getInstance call made while the old cache is torn down
        // builds a new one instead of returning the dying one.
        s_textureCache = nullptr;
        cache->release();
    }
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& key) const {
    // An exact match wins, so a picture entered from code is found even when its key is also a
    // file's name. A name that does not resolve comes back unchanged and then finds nothing.
    if (_textures.count(key)) return key;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    return full.empty() ? key : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) full = path;
    auto it = _textures.find(full);
    if (it != _textures.end()) return it->second;
    Image image;
    if (!image.initWithImageFile(full)) return nullptr;
    auto* texture = new (std::nothrow) Texture2D();
    // The picture is ours alone: its pixels move into the texture.
    const int w = image.getWidth(), h = image.getHeight();
    if (!texture || !texture->initWithPixels(std::move(image.getPixels()), w, h)) {
        delete texture;
        return nullptr;
    }
    texture->setPath(full);
    // The reference from new passes to the map, so there is no retain here. That is why a count of
    // 1 means in removeUnusedTextures that the cache alone holds the texture.
    _textures[full] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    auto it = _textures.find(key);
    // The image is ignored when the key is taken; to put a new picture under an old key, remove
    // the old one first.
    if (it != _textures.end()) return it->second;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    texture->setPath(key);
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& kv : _textures)
        if (kv.second == texture) return kv.first;
    return "";
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& kv : _textures) kv.second->release();
    _textures.clear();
}

std::size_t TextureCache::getTotalBytes() const {
    std::size_t total = 0;
    for (const auto& kv : _textures) total += kv.second->getMemoryBytes();
    return total;
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    for (const auto& kv : _textures)
        info += "\"" + kv.first + "\" rc=" + std::to_string(kv.second->getReferenceCount()) + " " +
                std::to_string(kv.second->getPixelsWide()) + " x " + std::to_string(kv.second->getPixelsHigh()) + "\n";
    // Whole KB, rounded down: a single 10 x 10 texture holds 400 bytes and shows as 0 KB.
    info += "TextureCache: " + std::to_string(_textures.size()) + " textures, " + std::to_string(getTotalBytes() / 1024) +
            " KB\n";
    return info;
}

} // namespace engine
