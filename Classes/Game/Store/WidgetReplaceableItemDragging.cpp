/*
 * Makes a sprite that moves with the touch it has claimed and can fly back to a given point.
 * create hooks up the touch listener through initWithTexture, the touch methods move the sprite
 * while dragging is set, and moveBackTo reports the end of its flight through a stored callback.
 */
#include "Game/Store/WidgetReplaceableItemDragging.h"

#include <algorithm>
#include <new>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "events/Touch.h"

namespace zuvo {

WidgetReplaceableItemDragging* WidgetReplaceableItemDragging::create(engine::Texture2D* texture,
                                                                     const engine::Vec2& point,
                                                                     const engine::Size& size,
                                                                     const GameWidgetModel& model) {
    auto* sprite = new (std::nothrow) WidgetReplaceableItemDragging();
    if (!sprite) return nullptr;
    sprite->model = model;
    if (!texture || !sprite->initWithTexture(texture)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    // Set after initWithTexture, which gives the sprite the texture's own size.
    sprite->setContentSize(size);
    sprite->setPosition(point);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return sprite;
}

bool WidgetReplaceableItemDragging::initWithTexture(engine::Texture2D* texture) {
    if (!Sprite::initWithTexture(texture)) return false;
    setupTouchListener();
    return true;
}

void WidgetReplaceableItemDragging::cleanup() {
    // This also drops the flight's final step, so a sprite cleaned up in mid-flight does not call
    // its callback.
    stopAllActions();
    Sprite::cleanup();
}

bool WidgetReplaceableItemDragging::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const bool claimed = NodeTouchListener::onTouchBegan(touch, event);
    if (claimed) dragging = true;
    return claimed;
}

void WidgetReplaceableItemDragging::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Adding the delta keeps the sprite's offset from the finger: from (100, 50), a delta of (3,
    // -2) leads to (103, 48).
    if (dragging) setPosition(getPosition() + touch->getDelta());
    NodeTouchListener::onTouchMoved(touch, event);
}

void WidgetReplaceableItemDragging::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (dragging) {
        setPosition(getPosition() + touch->getDelta());
        dragging = false;
    }
    // The base handler runs last, so it sees the final position and isDragging() already false; on
    // a cancelled touch it still sees true.
    NodeTouchListener::onTouchEnded(touch, event);
}

void WidgetReplaceableItemDragging::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    NodeTouchListener::onTouchCancelled(touch, event);
    dragging = false;
}

void WidgetReplaceableItemDragging::moveBackTo(const engine::Vec2& point, const engine::Size& size,
                                               MoveBackCallback callback) {
    moveBackCallback = std::move(callback);
    engine::FiniteTimeAction* flight = engine::MoveTo::create(0.5f, point);
    // The smaller ratio keeps the shape: 200 by 100 flying to an 80 by 50 cell scales to min(0.4,
    // 0.5) = 0.4. With an empty size the sprite only moves.
    const engine::Size own = getContentSize();
    if (size.width > 0 && size.height > 0 && own.width > 0 && own.height > 0)
        flight = engine::Spawn::create(
            flight, engine::ScaleTo::create(0.5f, std::min(size.width / own.width, size.height / own.height)));
    runAction(engine::Sequence::create(flight, engine::CallFunc::create([this] {
        // Emptying the member before the call lets the callback start another moveBackTo without
        // its new callback being wiped.
        MoveBackCallback done = std::move(moveBackCallback);
        moveBackCallback = nullptr;
        if (done) done(this);
    })));
}

} // namespace zuvo
