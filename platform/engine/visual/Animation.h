#pragma once
// Frame animation: an Animation lists sprite frames with a delay each (in units of the
// delay per unit); Animate shows them on a sprite in turn, each frame for its share of the
// duration. An animation with no frames lasts 0 and shows nothing.
#include <string>
#include <vector>
#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class AnimationFrame : public Ref {
public:
    // Null without a frame.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);
    ~AnimationFrame() override;
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units > 0 ? units : 0; }
    AnimationFrame* clone() const;

private:
    AnimationFrame() = default;
    SpriteFrame* _spriteFrame = nullptr; // retained
    float _delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Each frame lasts `delay` seconds (one unit); a delay not above 0 counts as 0.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0,
                                             unsigned int loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole picture of a file (through the texture cache); nothing when unreadable.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    const std::vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const std::vector<AnimationFrame*>& frames);

    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay > 0 ? delay : 0; }
    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    // Whether Animate puts the sprite's frame from before back when it stops.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    Animation* clone() const;

private:
    Animation() = default;
    std::vector<AnimationFrame*> _frames; // retained
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Runs an animation on a Sprite target (on any other node it does nothing). Lasts the
// animation's duration times its loops; the first frame shows at the first step.
class Animate : public ActionInterval {
public:
    // Null without an animation.
    static Animate* create(Animation* animation);
    ~Animate() override;
    Animation* getAnimation() const { return _animation; }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrameIndex; }

    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    bool initWithAnimation(Animation* animation);
    Animation* _animation = nullptr;     // retained
    SpriteFrame* _originalFrame = nullptr; // retained while running with restore
    std::vector<float> _splitTimes;      // start of each frame, as a fraction of one loop
    int _nextFrame = 0;
    int _currentFrameIndex = -1;
    unsigned int _executedLoops = 0;
};

} // namespace engine
