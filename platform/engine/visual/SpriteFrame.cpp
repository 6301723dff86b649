/*
 * Describes a texture rectangle with its rotation and trim data, and can put off loading the
 * texture. The create methods all end in initWithTexture; the file name variant passes a null
 * texture and leaves the loading to the first getTexture call. The frame retains its texture, and
 * clones share it.
 */
#include "visual/SpriteFrame.h"

#include <new>
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f = new (std::nothrow) SpriteFrame();
    // Both init methods return true whatever they are given, so a missing file does not show here
    // but as a null from getTexture.
    if (f && f->initWithTextureFilename(filename, rect, rotated, offset, originalSize)) {
        f->autorelease();
        return f;
    }
    delete f;
    return nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* f = new (std::nothrow) SpriteFrame();
    if (f && f->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        f->autorelease();
        return f;
    }
    delete f;
    return nullptr;
}

SpriteFrame::~SpriteFrame() { safeRelease(_texture); }

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    _textureFilename = filename;
    // The null also drops a texture held from before, so the next getTexture loads the new file.
    return initWithTexture(nullptr, rect, rotated, offset, originalSize);
}

Texture2D* SpriteFrame::getTexture() {
    // A failed load leaves _texture null, so the next call tries again.
    if (!_texture && !_textureFilename.empty()) setTexture(TextureCache::getInstance()->addImage(_textureFilename));
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Retain before release, in case the old texture holds the last reference to the new one.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* f = new (std::nothrow) SpriteFrame();
    if (!f) return nullptr;
    // Copied along with the texture pointer, so that a clone of a frame not loaded yet can still
    // load its texture by itself.
    f->_textureFilename = _textureFilename;
    f->initWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
    f->autorelease();
    return f;
}

} // namespace engine
