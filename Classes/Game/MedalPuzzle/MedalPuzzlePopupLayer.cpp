/*
 * Puts the medal tray into the puzzle pop-up: init builds the base first, then the tray, which
 * reports drags through the delegate pointer to this layer.
 */
#include "Game/MedalPuzzle/MedalPuzzlePopupLayer.h"

#include <new>

#include "Game/MedalPuzzle/MedalPuzzleContainer.h"

namespace zuvo {

bool MedalPuzzlePopupLayer::present(engine::Node* parent, unsigned widgetId) {
    auto* popup = new (std::nothrow) MedalPuzzlePopupLayer(widgetId);
    if (!popup) return false;
    if (!popup->init()) {
        delete popup;
        return false;
    }
    popup->autorelease();
    if (parent) parent->addChild(popup);
    return true;
}

bool MedalPuzzlePopupLayer::init() {
    if (!PuzzleGamePopupLayer::init()) return false;
    tray = MedalPuzzleContainer::create();
    if (!tray) return false;
    tray->setAnchorPoint(engine::Vec2::ZERO);
    tray->setPosition(engine::Vec2(0, 100));
    tray->setDelegate(this);
    addChild(tray);
    return true;
}

// The tray holds a plain pointer to this layer, so it is cleared before the base tears down; a
// null tray means init failed early.
void MedalPuzzlePopupLayer::cleanup() {
    if (tray) tray->setDelegate(nullptr);
    PuzzleGamePopupLayer::cleanup();
}

PuzzleGamePieceContainerBase* MedalPuzzlePopupLayer::getPieceContainer() { return tray; }

} // namespace zuvo
