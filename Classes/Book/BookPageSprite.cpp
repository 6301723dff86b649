/*
 * Draws one sprite of a book page from its record and, when the record names a sound, answers a
 * touch by playing it and starting animations on neighbouring sprites. Both create functions load
 * the image first, then let initSprite apply the record and listen for touches. Without a group
 * list from the page, a touch plays the sound alone.
 */
#include "Book/BookPageSprite.h"

#include <new>

#include "Book/BookPlayControl.h"
#include "audio/AudioEngine.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"

namespace zuvo {

// Holds the record's address, not a copy: the record must outlive the sprite, because a touch
// reads the sound name from it.
BookPageSprite::BookPageSprite(int bookId, const BookPageSpriteModel& model)
    : _bookId(bookId), _model(&model), _soundId(engine::AudioEngine::INVALID_AUDIO_ID) {}

BookPageSprite::~BookPageSprite() = default;

BookPageSprite* BookPageSprite::create(int bookId, const std::string& file, const BookPageSpriteModel& model) {
    auto* sprite = new (std::nothrow) BookPageSprite(bookId, model);
    if (sprite && sprite->initWithFile(file)) {
        sprite->initSprite();
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

BookPageSprite* BookPageSprite::createWithSpriteFrameName(int bookId, const std::string& frameName,
                                                          const BookPageSpriteModel& model) {
    auto* sprite = new (std::nothrow) BookPageSprite(bookId, model);
    if (sprite && sprite->initWithSpriteFrameName(frameName)) {
        sprite->_sourceName = frameName;
        sprite->initSprite();
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool BookPageSprite::initWithFile(const std::string& filename) {
    if (!engine::Sprite::initWithFile(filename)) return false;
    _sourceName = filename;
    return true;
}

void BookPageSprite::initSprite() {
    setAlphaTouchEnable(true);
    const BookPageSpriteModel& m = *_model;
    // Positions are written for a 1136 x 640 landscape design.
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // The window's long side scales x and its short side y, whichever way it is turned: x 100
    // gives 200 in a window of 2272 x 1280 and of 1280 x 2272. Unless both values are positive the
    // position is left alone.
    if (m.x > 0 && m.y > 0) {
        if (win.width > win.height) setPosition(m.x * win.width / 1136, m.y * win.height / 640);
        else setPosition(m.x * win.height / 1136, m.y * win.width / 640);
    }
    // Zero (or the default tag) keeps the engine's default.
    if (m.z > 0) setLocalZOrder(m.z);
    if (m.anchorX > 0 && m.anchorY > 0) setAnchorPoint(engine::Vec2(m.anchorX, m.anchorY));
    if (m.tag > 0) setTag(m.tag);
    // The cap comes before the narrowing to eight bits, where 300 would wrap to 44.
    if (m.opacity > 0) setOpacity(static_cast<uint8_t>(m.opacity > 255 ? 255 : m.opacity));
    if (m.rotation > 0) setRotation(m.rotation);
    if (m.scale > 0) setScale(m.scale);

    // A sprite without a sound gets no listener, so it claims no touches and starts no animation
    // groups by touch.
    if (m.sound.empty()) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return touchHits(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool BookPageSprite::touchHits(engine::Touch* touch) const {
    // In the sprite's own space its scale and rotation are already undone, so the plain image size
    // serves at any page zoom.
    engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void BookPageSprite::onTouchEnded(engine::Touch* touch) {
    // The rectangle alone claims a touch; the finer alpha test waits until the lift, which must
    // also still be inside.
    if (!touchHits(touch) || !AlphaTouchCheck(touch->getLocation())) return;
    auto* control = BookPlayControl::getInstance();
    if (_soundId != engine::AudioEngine::INVALID_AUDIO_ID) engine::AudioEngine::stop(_soundId);
    _soundId = engine::AudioEngine::play2d(control->soundFilePath(_model->sound), false, 1.0f);
    if (!_groups || !getParent()) return;
    for (const auto& group : *_groups) {
        if (!group.isEventRecicver() || group.spritetag == 0) continue;
        if (auto* target = dynamic_cast<BookPageSprite*>(getParent()->getChildByTag(group.spritetag)))
            control->runAnimationGroupCategoryTouch(target, group);
    }
}

void BookPageSprite::onEnter() { engine::Sprite::onEnter(); }

void BookPageSprite::onExit() { engine::Sprite::onExit(); }

void BookPageSprite::cleanup() {
    // The list belongs to the page, so it is forgotten here, not freed.
    _groups = nullptr;
    engine::Sprite::cleanup();
}

} // namespace zuvo
