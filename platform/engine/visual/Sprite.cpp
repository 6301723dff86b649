/*
 * Shows a rectangle of a texture and keeps the geometry that maps a content point back to a
 * texture pixel. The init methods all end in initWithTexture(texture, rect, rotated), which resets
 * anchor, flips and trim offset before the geometry is worked out. Later picture changes go
 * through setTextureInternal for ownership and setTextureRect for size and position. The alpha hit
 * test works on a snapshot, so a changed picture or size does not reach it until
 * setAlphaTouchEnable(true) is called again.
 */
#include "visual/Sprite.h"

#include <cmath>
#include <new>
#include "visual/Capture.h"
#include "visual/Image.h"
#include "visual/SpriteFrame.h"
#include "visual/SpriteFrameCache.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

namespace engine {

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() {
    safeRelease(_texture);
    safeRelease(_alphaImage);
}

// Forms the whole body of a create method: it returns on both paths, and a sprite whose init fails
// is deleted and reported as null.
#define SPRITE_CREATE(call)                              \
    Sprite* s = new (std::nothrow) Sprite();             \
    if (s && s->call) { s->autorelease(); return s; }    \
    delete s;                                            \
    return nullptr;

Sprite* Sprite::create() { SPRITE_CREATE(init()) }
Sprite* Sprite::create(const std::string& filename) { SPRITE_CREATE(initWithFile(filename)) }
Sprite* Sprite::create(const std::string& filename, const Rect& rect) { SPRITE_CREATE(initWithFile(filename, rect)) }
Sprite* Sprite::createWithTexture(Texture2D* texture) { SPRITE_CREATE(initWithTexture(texture)) }
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    SPRITE_CREATE(initWithTexture(texture, rect, rotated))
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { SPRITE_CREATE(initWithSpriteFrame(frame)) }
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) { SPRITE_CREATE(initWithSpriteFrameName(name)) }

#undef SPRITE_CREATE

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) return false;
    // Loaded here just to learn the size; the overload below asks the cache for the same file
    // again and records its name.
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    Rect rect(Vec2::ZERO, texture->getContentSize());
    return initWithFile(filename, rect);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture || !initWithTexture(texture, rect, false)) return false;
    _fileName = filename;
    _resourceType = ResourceType::FILE;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE); // through the setter: a sprite set up again may be on a tree
    _flippedX = _flippedY = false;
    _unflippedOffset = Vec2::ZERO;
    setTextureInternal(texture);
    // Runs after the offset reset above, because it adds _unflippedOffset into the position; an
    // offset left from an earlier frame would shift the picture.
    setTextureRect(rect, rotated, rect.size);
    // Provisional: initWithFile and initWithSpriteFrame overwrite it once this method has returned
    // true.
    _resourceType = texture ? ResourceType::TEXTURE : ResourceType::NONE;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The call above treated the rectangle as untrimmed; this one puts in the frame's trim offset
    // and original size.
    setSpriteFrame(frame);
    _resourceType = ResourceType::SPRITE_FRAME;
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setTextureInternal(Texture2D* texture) {
    if (texture == _texture) return;
    // Retain first, so that a texture kept alive only through the old one survives the swap.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    setTexture(texture);
    _fileName = filename;
    _resourceType = ResourceType::FILE;
}

void Sprite::setTexture(Texture2D* texture) {
    setTextureInternal(texture);
    // A whole texture has no trim, so an offset left by a sprite frame must go before the
    // rectangle is set. With null, the rectangle and content size stay as they were.
    _unflippedOffset = Vec2::ZERO;
    if (texture) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _untrimmedSize = untrimmedSize;
    // The qualified call sets the node's size without passing through a setContentSize override of
    // a subclass.
    Node::setContentSize(untrimmedSize);
    // Turns the centre-based trim offset into a bottom-left position. Untrimmed 100 × 80,
    // rectangle 60 × 40 and offset (5, -10) give (20 + 5, 20 - 10) = (25, 10).
    _offsetPosition = Vec2((untrimmedSize.width - rect.size.width) / 2 + _unflippedOffset.x,
                           (untrimmedSize.height - rect.size.height) / 2 + _unflippedOffset.y);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain(); // the frame may be the only holder of the texture we are about to swap
    // Must be stored before setTextureRect, which reads it.
    _unflippedOffset = frame->getOffset();
    setTextureInternal(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frame->release();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Hands over the centre-based offset, not _offsetPosition, so that setSpriteFrame with this
    // frame gives the same layout again.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffset, _untrimmedSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Asking a frame made from a file name for its texture may load that file. The untrimmed size
    // takes no part in the comparison.
    return frame && frame->getTexture() == _texture && frame->getRect().equals(_rect) &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffset;
}

void Sprite::setContentSize(const Size& size) { Node::setContentSize(size); }

// Goes from content to untrimmed picture, undoes the flips, moves into the trimmed rectangle and
// then picks the texture pixel. With content 200 × 100 over a picture of 100 × 50, the point (50,
// 25) becomes (25, 12.5).
Color4B Sprite::samplePicture(const Vec2& local) const {
    const Color4B none(0, 0, 0, 0);
    if (!_texture || _untrimmedSize.width <= 0 || _untrimmedSize.height <= 0) return none;
    if (_contentSize.width <= 0 || _contentSize.height <= 0) return none;
    // Content point -> untrimmed picture point (the content may stretch the picture).
    float u = local.x * _untrimmedSize.width / _contentSize.width;
    float v = local.y * _untrimmedSize.height / _contentSize.height;
    if (_flippedX) u = _untrimmedSize.width - u;
    if (_flippedY) v = _untrimmedSize.height - v;
    const float rw = _rect.size.width, rh = _rect.size.height;
    float qx = u - _offsetPosition.x, qy = v - _offsetPosition.y;
    // The trimmed margin is transparent. The far edges are excluded, so col stays below the
    // rectangle's width.
    if (qx < 0 || qy < 0 || qx >= rw || qy >= rh) return none;
    int col = static_cast<int>(qx);
    int row = static_cast<int>(rh - qy); // from the top of the rectangle
    // On the bottom edge qy is 0 and row equals the height: 40 becomes 39, the last row.
    if (row >= static_cast<int>(rh)) row = static_cast<int>(rh) - 1;
    int tx, ty;
    // A turned rectangle takes up rh columns and rw rows of the texture. For a 60 × 40 picture,
    // its top-left pixel is read 39 columns right of the origin, in the first row.
    if (_rectRotated) {
        // Stored turned 90° clockwise: picture (col, row) sits at (rh - 1 - row, col).
        tx = static_cast<int>(_rect.origin.x) + (static_cast<int>(rh) - 1 - row);
        ty = static_cast<int>(_rect.origin.y) + col;
    } else {
        tx = static_cast<int>(_rect.origin.x) + col;
        ty = static_cast<int>(_rect.origin.y) + row;
    }
    return _texture->getPixelAt(tx, ty);
}

// Calling it again with true drops the old snapshot and takes a new one.
void Sprite::setAlphaTouchEnable(bool enable) {
    safeRelease(_alphaImage);
    _alphaTouchEnabled = enable;
    if (!enable) return;
    Image* image = utils::captureNodeAlone(this);
    if (!image || image->getDataLen() == 0) {
        // Without a usable capture the feature goes off, and AlphaTouchCheck then accepts every
        // point.
        _alphaTouchEnabled = false;
        return;
    }
    // This reference belongs to the sprite until the next call or the destructor releases it.
    image->retain();
    _alphaImage = image;
}

bool Sprite::AlphaTouchCheck(const Vec2& worldPoint) const {
    if (!_alphaTouchEnabled || !_alphaImage) return true;
    Vec2 p = convertToNodeSpace(worldPoint);
    // Bounds come from the snapshot, not the current content size. Image rows run from the top
    // while y goes up: at height 50, y = 0.5 reads row 49.
    const int w = _alphaImage->getWidth(), h = _alphaImage->getHeight();
    if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) return false;
    // On the far edges (x == width, y == height) there is no pixel: count as transparent.
    return _alphaImage->getPixel(static_cast<int>(p.x), h - 1 - static_cast<int>(p.y)).a > 49;
}

std::string Sprite::getDescription() const {
    return "<Sprite | name = " + _name + " | file = " + _fileName + ">";
}

} // namespace engine
