/*
 * Plays lists of sprite frames on a sprite over time. An Animation owns references to its frames
 * and their delays; an Animate turns those delays once, at init, into start times as fractions of
 * one loop. startWithTarget resets the cursor fields, then update moves the cursor forward through
 * the start times and puts the frame it reaches on the sprite. stop puts the earlier frame back if
 * the animation asks for it.
 */
#include "visual/Animation.h"

#include <cmath>
#include <new>
#include "visual/Sprite.h"
#include "visual/SpriteFrame.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

namespace engine {

// ---------------------------------------------------------------- AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    // A null picture gives no frame at all, which lets addSpriteFrame and its callers pass null
    // through and simply add nothing.
    if (!spriteFrame) return nullptr;
    auto* f = new (std::nothrow) AnimationFrame();
    if (!f) return nullptr;
    f->setSpriteFrame(spriteFrame);
    f->setDelayUnits(delayUnits);
    f->autorelease();
    return f;
}

AnimationFrame::~AnimationFrame() { safeRelease(_spriteFrame); }

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    if (frame == _spriteFrame) return;
    // The new frame is retained before the old one is released, so it stays alive even if the old
    // frame held the last reference to it.
    safeRetain(frame);
    safeRelease(_spriteFrame);
    _spriteFrame = frame;
}

// The copy gets its own clone of the sprite frame, unlike Animation::clone, which shares its
// frames.
AnimationFrame* AnimationFrame::clone() const {
    SpriteFrame* frame = _spriteFrame ? _spriteFrame->clone() : nullptr;
    return frame ? create(frame, _delayUnits) : nullptr;
}

// ---------------------------------------------------------------- Animation

Animation* Animation::create() {
    auto* a = new (std::nothrow) Animation();
    if (a) a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    Animation* a = create();
    if (!a) return nullptr;
    // Each frame weighs one unit and null entries are skipped, so 4 frames with a delay of 0.25
    // make a loop of 1 second.
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delay);
    a->_loops = loops;
    return a;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    Animation* a = create();
    if (!a) return nullptr;
    a->setFrames(frames);
    a->setDelayPerUnit(delayPerUnit);
    a->_loops = loops;
    return a;
}

Animation::~Animation() {
    for (AnimationFrame* f : _frames) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    AnimationFrame* f = AnimationFrame::create(frame, 1);
    if (!f) return;
    // create returns an autoreleased frame; this reference belongs to _frames and is given back by
    // the destructor or setFrames.
    f->retain();
    _frames.push_back(f);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture) addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture) addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::setFrames(const std::vector<AnimationFrame*>& frames) {
    // New frames are retained before old ones are released, so a frame found in both lists
    // survives the change. A frame listed twice holds two references, and null entries are dropped
    // in the last loop.
    for (AnimationFrame* f : frames) safeRetain(f);
    for (AnimationFrame* f : _frames) f->release();
    _frames.clear();
    for (AnimationFrame* f : frames)
        if (f) _frames.push_back(f);
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (AnimationFrame* f : _frames) total += f->getDelayUnits();
    return total;
}

Animation* Animation::clone() const {
    Animation* a = create();
    if (!a) return nullptr;
    // Because of the sharing, a later setDelayUnits on one of these frames shows in both
    // animations.
    a->setFrames(_frames); // frames are shared: they are not changed by running
    a->_delayPerUnit = _delayPerUnit;
    a->_loops = _loops;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

// ---------------------------------------------------------------- Animate

Animate* Animate::create(Animation* animation) {
    auto* a = new (std::nothrow) Animate();
    if (a && a->initWithAnimation(animation)) {
        a->autorelease();
        return a;
    }
    // A failed init has stored no animation yet, so the destructor has nothing to release.
    delete a;
    return nullptr;
}

Animate::~Animate() {
    safeRelease(_animation);
    safeRelease(_originalFrame);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    const float oneLoop = animation->getDuration();
    // The action lasts for all loops together: a loop of 1 second played twice gives 2 seconds,
    // while the split times below describe a single loop.
    if (!ActionInterval::initWithDuration(oneLoop * static_cast<float>(animation->getLoops()))) return false;
    animation->retain();
    _animation = animation;
    _splitTimes.clear();
    const float units = animation->getTotalDelayUnits();
    float accumulated = 0;
    for (AnimationFrame* f : animation->getFrames()) {
        // Delays of 1, 2 and 1 units give starts of 0, 0.25 and 0.75. When all delays are 0 every
        // start is 0, and the first update runs through to the last frame.
        _splitTimes.push_back(units > 0 ? accumulated / units : 0.f);
        accumulated += f->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
    // Each delay travels with its frame: A with 1 unit and B with 3 start at 0 and 0.25, but
    // reversed B starts at 0 and A at 0.75.
    std::vector<AnimationFrame*> frames(_animation->getFrames().rbegin(), _animation->getFrames().rend());
    Animation* back = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!back) return nullptr;
    back->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(back);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops a frame kept from an earlier run before a new one is stored.
    safeRelease(_originalFrame);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        safeRetain(_originalFrame);
    }
    // Without this reset a second run would begin with the cursor past the last frame and change
    // nothing.
    _nextFrame = 0;
    _currentFrameIndex = -1;
    _executedLoops = 0;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    // Needs _target, so the frame goes back before the base class ends the run.
    if (sprite && _originalFrame && _animation->getRestoreOriginalFrame()) sprite->setSpriteFrame(_originalFrame);
    safeRelease(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    const unsigned int loops = _animation->getLoops();
    if (t < 1 && loops > 1) {
        // Position inside the current loop; a new loop starts again from its first frame.
        const float scaled = t * static_cast<float>(loops);
        // With 3 loops, t = 0.5 scales to 1.5: loop 1, halfway through it.
        const auto loop = static_cast<unsigned int>(scaled);
        // True once per new loop, so the cursor rewinds only when a loop begins and moves forward
        // within it.
        if (loop > _executedLoops) {
            _nextFrame = 0;
            _executedLoops = loop;
        }
        t = std::fmod(scaled, 1.f);
    } else if (t >= 1 && loops > 1 && _executedLoops + 1 < loops) {
        _nextFrame = 0; // a big step straight to the end still ends on the last frame
        _executedLoops = loops - 1;
    }
    const int count = static_cast<int>(frames.size());
    // Start times never decrease, so the walk can stop at the first one still ahead. A step from
    // 0.2 to 0.6 over starts 0, 0.25, 0.5 and 0.75 passes frames 1 and 2, and only frame 2 is set
    // on the sprite.
    for (int i = _nextFrame; i < count; ++i) {
        if (_splitTimes[static_cast<std::size_t>(i)] > t) break;
        _currentFrameIndex = i;
        _nextFrame = i + 1;
    }
    if (_currentFrameIndex >= 0) {
        SpriteFrame* frame = frames[static_cast<std::size_t>(_currentFrameIndex)]->getSpriteFrame();
        if (!sprite->isFrameDisplayed(frame)) sprite->setSpriteFrame(frame);
    }
}

} // namespace engine
