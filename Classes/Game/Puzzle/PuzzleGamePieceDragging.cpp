/*
 * Moves the floating copy of a piece with the finger and flies it to a target afterwards. Touches
 * are taken on a child layout, so the touch area can differ in size from the texture. Each handler
 * changes the copy's own state around the base handler, which runs the owner's callbacks, and
 * those may take the copy off the stage.
 */
#include "Game/Puzzle/PuzzleGamePieceDragging.h"

#include <algorithm>
#include <new>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "events/Touch.h"
#include "ui/Layout.h"
#include "visual/Texture2D.h"

namespace zuvo {

PuzzleGamePieceDragging* PuzzleGamePieceDragging::create(engine::Texture2D* texture, const engine::Vec2& position,
                                                         const engine::Size& size,
                                                         const PuzzleGamePieceDataBase* data, bool fromTray) {
    auto* copy = new (std::nothrow) PuzzleGamePieceDragging();
    if (!copy) return nullptr;
    if (data) copy->pieceData = shareRef(data->clone());
    copy->fromTray = fromTray;
    if (!copy->initWithTexture(texture, size)) {
        delete copy;
        return nullptr;
    }
    copy->autorelease();
    copy->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    copy->setPosition(position);
    return copy;
}

bool PuzzleGamePieceDragging::initWithTexture(engine::Texture2D* texture, const engine::Size& size) {
    if (!texture || !Sprite::initWithTexture(texture)) return false;
    hitArea = engine::ui::Layout::create();
    if (!hitArea) return false;
    hitArea->setContentSize(size);
    hitArea->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& own = getContentSize();
    // Both centres coincide. As a child, the area also follows the copy's later moves and scaling.
    hitArea->setPosition(engine::Vec2(own.width / 2, own.height / 2));
    addChild(hitArea);
    // Comes after hitArea is set, because registration asks getTouchableNode for it.
    setupTouchListener();
    return true;
}

engine::Node* PuzzleGamePieceDragging::getTouchableNode() { return hitArea; }

bool PuzzleGamePieceDragging::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const bool claimed = NodeTouchListener::onTouchBegan(touch, event);
    if (claimed) dragging = true;
    return claimed;
}

void PuzzleGamePieceDragging::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Moves before the base handler runs, so the moved callback sees the new position.
    if (dragging && touch) setPosition(getPosition() + touch->getDelta());
    NodeTouchListener::onTouchMoved(touch, event);
}

void PuzzleGamePieceDragging::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (dragging && touch) {
        setPosition(getPosition() + touch->getDelta());
        // Already false when the ended callback runs, unlike in onTouchCancelled, where it is
        // cleared after the callback.
        dragging = false;
    }
    NodeTouchListener::onTouchEnded(touch, event);
}

void PuzzleGamePieceDragging::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    NodeTouchListener::onTouchCancelled(touch, event);
    dragging = false;
}

void PuzzleGamePieceDragging::moveBackTo(const engine::Vec2& position, const engine::Size& size,
                                         MoveBackCallback callback) {
    moveBackCallback = std::move(callback);
    engine::FiniteTimeAction* flight = engine::MoveTo::create(kMoveBackSeconds, position);
    const engine::Size& own = getContentSize();
    if (size.width > 0 && size.height > 0 && own.width > 0 && own.height > 0) {
        // The smaller ratio keeps the whole copy inside the cell: 100 by 50 into 50 by 50 gives
        // 0.5, not 1. ScaleTo sets this as the final scale, whatever the copy had before.
        const float scale = std::min(size.width / own.width, size.height / own.height);
        flight = engine::Spawn::create(flight, engine::ScaleTo::create(kMoveBackSeconds, scale));
    }
    runAction(engine::Sequence::create(flight, engine::CallFunc::create([this] {
        // Taken out first: the callback usually removes this copy.
        MoveBackCallback done = std::move(moveBackCallback);
        moveBackCallback = nullptr;
        // The callback may drop the last other reference, so the copy holds itself until the call
        // is over.
        retain();
        if (done) done(this);
        release();
    })));
}

} // namespace zuvo
