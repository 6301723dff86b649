/*
 * Taps a finished widget and the room's gift box, and reports what came of each. Both steps are
 * polled once per frame: they wait until nothing covers the room, tap once, remember that in a
 * static variable, and on later frames look for the result. The other two functions tell further
 * steps when falling boxes or the box's touch mask would swallow a tap.
 */
#include "GameRunGift.h"

#include "ChildTouches.h"
#include "Game/Gift/GiftBoxDropOutLayer.h"
#include "Game/Gift/GiftBoxView.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"
#include "Game/View/GameRoomLayer.h"
#include "Game/View/WidgetAnimationView.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/Widget.h"
#include "ui/timeline/Timeline.h"

namespace desktop {

namespace {


// Null when no scene is running or the room is not on it, so callers must check before using it.
zuvo::GameRoomLayer* roomOnStage() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<zuvo::GameRoomLayer*>(running->getChildByName(zuvo::GameRoomLayer::kName)) : nullptr;
}

// A drop of boxes is recognised by its type among the children of the room's root, not by a name.
bool dropping(zuvo::GameRoomLayer* room) {
    for (engine::Node* child : room->getRoot()->getChildren())
        if (dynamic_cast<zuvo::GiftBoxDropOutLayer*>(child)) return true;
    return false;
}

// Nothing over the room blocks a tap: no mask, no drop of boxes, no open puzzle, no opening's
// touch mask.
bool roomTakesTaps(zuvo::GameRoomLayer* room, zuvo::GiftBoxView* box) {
    // A mask can hang on the room or on the scene above it, so both are searched for both mask
    // names. A null box is allowed and just skips the touch-mask test.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    for (engine::Node* holder : {static_cast<engine::Node*>(room), static_cast<engine::Node*>(scene)})
        if (holder && (holder->getChildByName(zuvo::GameRoomLayer::kMaskName) ||
                       holder->getChildByName(zuvo::GameRoomLayer::kLevelUpMaskName)))
            return false;
    if (dropping(room) || zuvo::WidgetPuzzlePopupLayer::current()) return false;
    return !box || !box->getTouchMask() || !box->getTouchMask()->isVisible();
}

zuvo::GiftBoxView* boxOf(zuvo::GameRoomLayer* room) {
    return dynamic_cast<zuvo::GiftBoxView*>(room->getRoot()->getChildByName("GiftBoxView"));
}

} // namespace

bool giftBoxesFalling() {
    zuvo::GameRoomLayer* room = roomOnStage();
    return room && dropping(room);
}

bool giftTouchMaskUp() {
    zuvo::GameRoomLayer* room = roomOnStage();
    zuvo::GiftBoxView* box = room ? boxOf(room) : nullptr;
    return box && box->getTouchMask() && box->getTouchMask()->isVisible();
}

bool openGiftBox(std::string& shown) {
    // Two stages: tapped stops a second tap while the box opens, and opened is set by the event
    // that ends the animation.
    static bool tapped = false;
    static bool opened = false;
    zuvo::GameRoomLayer* room = roomOnStage();
    zuvo::GiftBoxView* box = room ? boxOf(room) : nullptr;
    if (!box) return false;
    if (!tapped) {
        if (!roomTakesTaps(room, box) || !box->getButton()->isEnabled()) return false;
        // Registered before the tap so the event cannot be missed, and only once, because tapped
        // bars the way back here.
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "kOpenGiftBoxAniComplete", [](engine::EventCustom*) { opened = true; });
        tapAt(centreOf(box->getButton()));
        tapped = true;
        return false;
    }
    if (!opened) return false;
    // The room hands the pieces to the widget puzzle of the box's level.
    zuvo::WidgetPuzzlePopupLayer* puzzle = zuvo::WidgetPuzzlePopupLayer::current();
    // The end of the animation and the puzzle's appearance may fall on different frames, so the
    // step keeps waiting for the puzzle.
    if (!puzzle) return false;
    const zuvo::PuzzleGiftBoxModel& model = puzzle->getGiftModel();
    shown = "level " + std::to_string(model.level) + " pieces \"" + model.pieceIds + "\" in the puzzle of widget " +
            std::to_string(puzzle->getWidgetId()) + ", " + box->getCountLabel()->getString() + " boxes left";
    return true;
}

bool playFinishedWidget(std::string& shown) {
    // 0 means nothing tapped yet, so the step relies on widget ids being above 0.
    static unsigned tappedWidget = 0;
    zuvo::GameRoomLayer* room = roomOnStage();
    if (!room) return false;
    if (tappedWidget == 0) {
        if (!roomTakesTaps(room, boxOf(room))) return false;
        for (const auto& entry : room->getWidgets()) {
            zuvo::PuzzleGameWidget* widget = entry.second;
            // Takes the first completed widget that has a node to tap; if there is none, the
            // search is repeated on the next frame.
            if (!widget->puzzleGameIsCompleted() || !widget->getWidgetNode()) continue;
            tapAt(centreOf(widget->getWidgetNode()));
            tappedWidget = entry.first;
            return false;
        }
        return false;
    }
    // Looked up afresh by id on each frame, so no widget pointer is kept between frames.
    zuvo::PuzzleGameWidget* widget = room->getWidget(tappedWidget);
    engine::Node* panel = widget ? widget->getPiecePanel() : nullptr;
    if (!panel) return false;
    for (engine::Node* child : panel->getChildren()) {
        auto* view = dynamic_cast<zuvo::WidgetAnimationView*>(child);
        if (!view || !view->isTouchPlaying()) continue;
        engine::Timeline* timeline = view->getTimeline();
        // With widget 12 and a timeline playing from frame 30 this reads "widget 12 plays its
        // touch timeline from frame 30"; without a playing timeline the shorter wording is used.
        shown = "widget " + std::to_string(tappedWidget) + (timeline && timeline->isPlaying() ? " plays its touch timeline from frame " + std::to_string(timeline->getStartFrame()) : " plays its touch animation");
        return true;
    }
    return false;
}

} // namespace desktop
