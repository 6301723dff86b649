#pragma once
// A picture on screen: a texture rectangle (or sprite frame) drawn over the content size.
// The content size is the untrimmed picture size; setContentSize stretches the picture.
// Opacity and colour are the node's.
//
// Alpha hit test: setAlphaTouchEnable(true) captures the sprite alone into an RGBA image of
// its content size and keeps it; AlphaTouchCheck(point) then answers whether the pixel under
// a world point has alpha above 49 (always true while the feature is off).
#include <string>
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {

class Image;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the file cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // The file the picture was loaded from, as given ("" for textures and frames).
    const std::string& getResourceName() const { return _fileName; }
    enum class ResourceType { NONE, FILE, TEXTURE, SPRITE_FRAME };
    ResourceType getResourceType() const { return _resourceType; }

    // Loads the file through the texture cache; keeps the old texture when it fails.
    virtual void setTexture(const std::string& filename);
    // Shows the whole texture (null: no picture, size kept).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }

    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the trimmed rectangle sits in the content, bottom-left, y up.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // Nothing when the cache has no such frame.
    virtual void setSpriteFrame(const std::string& frameName);
    // The frame shown now (a new autoreleased frame describing the texture rectangle).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // Stretches the picture to the new size.
    void setContentSize(const Size& size) override;

    void setAlphaTouchEnable(bool enable);
    bool isAlphaTouchEnable() const { return _alphaTouchEnabled; }
    bool AlphaTouchCheck(const Vec2& worldPoint) const;
    // The kept capture (null while the feature is off).
    Image* getAlphaTouchImage() const { return _alphaImage; }

    // Colour of the picture at a point of the content (y up), before the node's colour and
    // opacity; transparent outside the picture. Used by captures.
    Color4B samplePicture(const Vec2& local) const;

    std::string getDescription() const override;

protected:
    Sprite();
    void setTextureInternal(Texture2D* texture);

    Texture2D* _texture = nullptr; // retained
    Rect _rect;
    bool _rectRotated = false;
    Size _untrimmedSize;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffset;
    bool _flippedX = false, _flippedY = false;
    std::string _fileName;
    ResourceType _resourceType = ResourceType::NONE;
    bool _alphaTouchEnabled = false;
    Image* _alphaImage = nullptr; // retained
};

} // namespace engine
