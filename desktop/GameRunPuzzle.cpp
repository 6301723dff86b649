/*
 * Opens the current level's widget puzzle, drags each piece the child owns onto the board, and
 * waits for the puzzle to finish. The steps must run in that order: openWidgetPuzzle registers the
 * listener whose count widgetPuzzleCompleted reads. Dragging is a small state machine kept in
 * drag, which advances by at most one phase per frame so that the game can react to each touch.
 */
#include "GameRunPuzzle.h"

#include <string>

#include "ChildTouches.h"
#include "GameRunGift.h"
#include "Trace.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/Puzzle/PuzzleGamePieceDragging.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Puzzle/WidgetPuzzleContainer.h"
#include "Game/Puzzle/WidgetPuzzlePiece.h"
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"
#include "Game/View/GameRoomLayer.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ListView.h"

namespace desktop {

namespace {

using engine::EventTouch;
using engine::Vec2;

bool busy() {
    return zuvo::NetworkManager::hasInstance() && zuvo::NetworkManager::getInstance()->hasPendingRequests();
}

zuvo::GameRoomLayer* room() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<zuvo::GameRoomLayer*>(running->getChildByName(zuvo::GameRoomLayer::kName)) : nullptr;
}

// Nothing of the pop-up is still moving.
bool settled(zuvo::WidgetPuzzlePopupLayer* popup) {
    // A board that is missing or still moving would give wrong positions for its slots, so every
    // part has to be present and at rest.
    engine::Node* board = popup->getBoard() ? popup->getBoard()->getWidgetNode() : nullptr;
    return board && board->getNumberOfRunningActions() == 0 && popup->getTray() &&
           popup->getTray()->getNumberOfRunningActions() == 0 && !popup->getChildByName("mask") &&
           !popup->getDraggedPiece();
}

// The drag under way and the totals of the run. finger is where the touch stands when the travel
// starts, goal where it must end, and frame counts the moves sent so far.
struct Drag {
    enum class Phase { Idle, Lifted, Moving, Waiting } phase = Phase::Idle;
    Vec2 finger, goal;
    unsigned pieceId = 0;
    int frame = 0;
    int placed = 0;
    int misses = 0;
};

Drag drag;
int completions = 0;

} // namespace

bool openWidgetPuzzle() {
    static bool tapped = false;
    // A puzzle that is open without this step's own tap does not pass it.
    if (zuvo::WidgetPuzzlePopupLayer* popup = zuvo::WidgetPuzzlePopupLayer::current()) return tapped && settled(popup);
    zuvo::GameRoomLayer* layer = room();
    if (tapped || !layer || busy() || layer->getChildByName(zuvo::GameRoomLayer::kMaskName) || giftBoxesFalling())
        return false;
    // A widget that is absent, has nothing to touch or is already complete leaves the step
    // waiting, with no tap sent.
    const unsigned id =
        zuvo::GameWidgetControl::getInstance()->getWidgetIdByLevel(zuvo::GameControl::getInstance()->currentLevel);
    zuvo::PuzzleGameWidget* widget = layer->getWidget(id);
    if (!widget || !widget->getTouchableNode() || widget->puzzleGameIsCompleted()) return false;
    // Added before the tap that opens the puzzle, and only once since tapped is set below, so one
    // completion is counted once.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        zuvo::kGameNotifyWidgetPuzzleCompleted, [](engine::EventCustom*) { ++completions; });
    const Vec2 at = centreOf(widget->getTouchableNode());
    Trace::line("puzzle", "tap on widget %u at (%.0f, %.0f)", id, at.x, at.y);
    touch(EventTouch::EventCode::BEGAN, at);
    touch(EventTouch::EventCode::ENDED, at);
    tapped = true;
    return false;
}

// Called once per frame. It gives true when at least one piece was placed and either the pop-up
// has closed or the tray has no visible owned piece left; with none placed it goes on waiting.
bool placeEveryPiece() {
    zuvo::WidgetPuzzlePopupLayer* popup = zuvo::WidgetPuzzlePopupLayer::current();
    if (!popup) return drag.placed > 0;
    zuvo::WidgetPuzzleContainer* tray = popup->getTray();
    switch (drag.phase) {
    case Drag::Phase::Idle: {
        // settled() also makes sure that the tray exists before its list is read below.
        if (busy() || !settled(popup)) return false;
        zuvo::WidgetPuzzlePiece* cell = nullptr;
        for (engine::ui::Widget* item : tray->getListView()->getItems()) {
            auto* c = dynamic_cast<zuvo::WidgetPuzzlePiece*>(item);
            if (c && c->isVisible() && c->getPieceData()->isOwned) {
                cell = c;
                break;
            }
        }
        if (!cell) return drag.placed > 0;
        drag.pieceId = cell->getPieceData()->pieceId;
        drag.finger = cell->getWorldPosition();
        touch(EventTouch::EventCode::BEGAN, drag.finger);
        // The touch is moved 8 units up after it lands, so the piece receives a drag and not a
        // mere press; the next frame checks that it was lifted.
        drag.finger = drag.finger + Vec2(0, 8);
        touch(EventTouch::EventCode::MOVED, drag.finger);
        drag.phase = Drag::Phase::Lifted;
        return false;
    }
    case Drag::Phase::Lifted: {
        zuvo::PuzzleGamePieceDragging* copy = popup->getDraggedPiece();
        engine::Node* slot = popup->getBoard()->getSlot("piece_" + std::to_string(drag.pieceId));
        // The piece did not lift or has no slot: the touch is ended so that no finger stays down,
        // and the piece can be tried again after the wait.
        if (!copy || !copy->isDragging() || !slot) {
            touch(EventTouch::EventCode::ENDED, drag.finger);
            drag.phase = Drag::Phase::Waiting;
            ++drag.misses;
            return false;
        }
        // The finger need not be at the copy's centre, so it travels by the distance between the
        // two centres. With the finger at (100, 50), the copy at (100, 90) and the slot at (300,
        // 400), the goal is (300, 360).
        drag.goal = drag.finger + (centreOf(slot) - centreOf(copy));
        drag.frame = 0;
        drag.phase = Drag::Phase::Moving;
        return false;
    }
    case Drag::Phase::Moving: {
        const Vec2 from = drag.finger;
        ++drag.frame;
        // finger keeps its starting value during the travel, so the six moves are evenly spaced:
        // from x 100 to x 300, frame 3 sends 200 and frame 6 sends 300.
        touch(EventTouch::EventCode::MOVED, from + (drag.goal - from) * (drag.frame / 6.0f));
        if (drag.frame < 6) return false;
        touch(EventTouch::EventCode::ENDED, drag.goal);
        // Asked right after the release, so it tells whether the board took the piece. A missed
        // piece that is back in the tray is found again by the Idle phase.
        const bool placed = popup->getBoard()->getPlacedPiece("piece_" + std::to_string(drag.pieceId)) != nullptr;
        Trace::line("puzzle", "piece %u %s", drag.pieceId, placed ? "placed" : "missed its slot");
        drag.placed += placed;
        drag.misses += !placed;
        drag.phase = Drag::Phase::Waiting;
        return false;
    }
    case Drag::Phase::Waiting:
        // The next piece is not touched until requests are answered and the pop-up is at rest.
        if (busy() || !settled(popup)) return false;
        drag.phase = Drag::Phase::Idle;
        return false;
    }
    return false;
}

// Waits for the pop-up to go as well as for the event, so the next step finds the room uncovered
// by the puzzle.
bool widgetPuzzleCompleted() { return completions > 0 && !zuvo::WidgetPuzzlePopupLayer::current(); }

} // namespace desktop
