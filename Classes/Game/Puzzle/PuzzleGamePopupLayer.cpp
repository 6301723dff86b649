/*
 * Runs one puzzle from opening to closing: it shows the board, handles drags from tray and board,
 * and flies the board home at the end. notifyBeginPuzzle makes a floating copy and takes the
 * finger from its first node; takeOver hands it to the copy in a later action step. After that
 * snapStep offers the copy to the board and releaseStep flies an unsnapped one back. Fresh
 * placements pass through commitPiece and are reported done when onCommitReply knows the ticket.
 * draggedPiece ties the steps together: callbacks of a copy that is no longer the current one are
 * ignored.
 */
#include "Game/Puzzle/PuzzleGamePopupLayer.h"

#include <cstdio>

#include "App/CommonFunction.h"
#include "App/VisibleRect.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Puzzle/PuzzleGamePiece.h"
#include "Game/Puzzle/PuzzleGamePieceContainerBase.h"
#include "Game/Puzzle/PuzzleGamePieceDragging.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Puzzle/PuzzleRefs.h"
#include "Game/Puzzle/RedirectEventTouch.h"
#include "Game/View/GameEvents.h"
#include "Game/View/PieceDragGuide.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace zuvo {

namespace {

constexpr const char* kMascotEvent = "kZuvoNPCAniPlayEvent";
constexpr const char* kLevelButtonsZEvent = "kSetLevelBtnGlobalZoder";
// The mascot's animation while a puzzle is open, and its idle one.
constexpr int kMascotPuzzling = 12;
constexpr int kMascotIdle = 1;

// The commit names its piece by this: a copy of the record, so a reply that comes after the
// piece has left the board (or the pop-up has closed) touches nothing that is gone.
class PieceCommitTicket : public PuzzleGamePieceBase {
public:
    explicit PieceCommitTicket(const PuzzleGamePieceDataBase& record) : data(shareRef(record.clone())) {}
    PuzzleGamePieceDataBase* getPieceData() override { return data.get(); }

private:
    std::shared_ptr<PuzzleGamePieceDataBase> data;
};

engine::Vec2 worldCentre(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Falls back to 1 when the widget has no property record.
float widgetScale(unsigned widgetId) {
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(widgetId);
    return row ? row->scale : 1.0f;
}

} // namespace

// Without a room widget there is nothing to fly from or back to, so opening and closing skip the
// flight.
PuzzleGamePopupLayer::PuzzleGamePopupLayer(unsigned id, unsigned mode) : widgetId(id), snapMode(mode) {}

PuzzleGamePopupLayer::PuzzleGamePopupLayer(PuzzleGameWidget* widget, unsigned mode, DismissCallback callback)
    : widgetId(widget ? widget->getWidgetId() : 0),
      dismissCallback(std::move(callback)),
      roomWidget(holdRef(widget)),
      snapMode(mode) {}

PuzzleGamePopupLayer::~PuzzleGamePopupLayer() {
    // The board is shared and may outlive us, and both it and the dragged copy point back to this
    // layer.
    if (board) board->setDelegate(nullptr);
    if (draggedPiece) draggedPiece->clearTouchCallbacks();
    releaseTouchListener();
}

engine::Node* PuzzleGamePopupLayer::addMask(engine::Node* parent) {
    auto* mask = engine::ui::Layout::create();
    mask->setTouchEnabled(true);
    mask->setContentSize(VisibleRect::getVisibleRect().size);
    // dismiss looks the mask up by this name to clear an earlier one.
    mask->setName("mask");
    parent->addChild(mask, 10000);
    return mask;
}

bool PuzzleGamePopupLayer::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    const engine::Size size = getContentSize();
    if (auto* background = engine::ui::ImageView::create("game_general/image/mask.png")) {
        background->ignoreContentAdaptWithSize(false);
        background->setContentSize(size);
        background->setAnchorPoint(engine::Vec2(0, 0));
        addChild(background);
    }

    board = holdRef(PuzzleGameWidget::create(widgetId, snapMode, true));
    // A missing board does not fail init; the pop-up then opens without one, which is why later
    // steps check board first.
    if (board && board->getWidgetNode()) {
        engine::Node* widgetNode = board->getWidgetNode();
        board->setDelegate(this);
        widgetNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        widgetNode->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        widgetNode->setVisible(false);
        // The screen adaptation is applied to a holder, which leaves the widget node's own scale
        // free for the opening and closing flights.
        engine::Node* holder = engine::Node::create();
        addChild(holder);
        CommonFunction::AdaptiveUI(holder);
        widgetNode->setScale(1.0f);
        holder->addChild(widgetNode);
        // Pieces already placed in the room are copied onto the board from their records, slot
        // names included.
        if (roomWidget)
            for (const auto& [slot, piece] : roomWidget->getPlacedPieces()) board->addPiece(piece->getPieceData());
        startWidgetAnimation();
    }

    setupTouchListener();
    // A drag that took the finger away cancels our touch without an end: start afresh.
    setTouchBeginEventCallback([this](engine::Ref*) { touchMoved = false; });
    setTouchMovedCallback([this](engine::Ref*, engine::Event*) { touchMoved = true; });
    setTouchEndEventCallback([this](engine::Ref*) {
        GameControl* game = GameControl::getInstance();
        // The first guided steps keep the pop-up open.
        const bool guided = game->currentLevel == 1 && game->getGuidanceStep() < 9;
        // In level 1 a tap at step 8 is ignored, while one at step 9 closes. touchMoved is set by
        // an upward pull beyond the threshold, so a sideways slide still counts as a tap.
        if (!touchMoved && !guided) dismiss();
        touchMoved = false;
    });
    return true;
}

// Opens the board from the room: it starts centred on the room's widget at that widget's scale,
// then moves and scales at the same time.
void PuzzleGamePopupLayer::startWidgetAnimation() {
    engine::Node* widgetNode = board ? board->getWidgetNode() : nullptr;
    if (!widgetNode) return;
    widgetNode->setVisible(true);
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(widgetId);
    engine::Node* roomNode = roomWidget ? roomWidget->getWidgetNode() : nullptr;
    // Leaves the board visible where init put it, at scale 1 in the middle.
    if (!roomNode || !row || !widgetNode->getParent()) return;
    widgetNode->setPosition(widgetNode->getParent()->convertToNodeSpace(worldCentre(roomNode)));
    widgetNode->setScale(roomNode->getScale());
    const float lift = GameManager::getInstance()->isPad ? 220.f : 100.f;
    const engine::Size size = getContentSize();
    widgetNode->runAction(engine::Spawn::create(
        engine::MoveTo::create(kFlySeconds, engine::Vec2(size.width / 2, size.height / 2 + lift)),
        engine::ScaleTo::create(kFlySeconds, row->scale)));
}

void PuzzleGamePopupLayer::onEnter() {
    LayerColor::onEnter();
    // Other senders may use the same tag, so the payload goes to onCommitReply, which checks
    // whether it is ours.
    listenOnNode(this, GameWidgetControl::kPieceCommitTag, [this](engine::EventCustom* event) {
        onCommitReply(static_cast<PuzzleGamePieceBase*>(event->getUserData()));
    });
    scheduleOnce([](float) { postGameEvent(kMascotEvent, engine::Integer::create(kMascotPuzzling)); }, 0.1f,
                 "quiet");
}

void PuzzleGamePopupLayer::onExit() {
    // Taken off the stage during the fly-back (the room went): the scene is not left blocked.
    if (flyBackMask) flyBackMask->removeFromParent();
    flyBackMask.reset();
    // Completion stores a code of 5 or more in mascotCode, so the idle animation is not posted
    // after a finished puzzle.
    if (mascotCode == 1) postGameEvent(kMascotEvent, engine::Integer::create(kMascotIdle));
    LayerColor::onExit();
}

void PuzzleGamePopupLayer::cleanup() {
    // Also stops a pending takeOver, whose action holds a plain pointer to this layer.
    stopAllActions();
    LayerColor::cleanup();
}

// Picks the mascot code: 5 when the record's index is not 5. Otherwise, or without a record, the
// open room decides: room 9 gives 6, room 3 gives 5003.
void PuzzleGamePopupLayer::handleNotifyWidgetPuzzleCompleted(unsigned id) {
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(id);
    const unsigned room = GameControl::getInstance()->openedRoomId;
    if (row && row->index != 5)
        mascotCode = 5;
    else
        mascotCode = room == 9 ? 6 : static_cast<int>(room) + 5000;
}

// Closing.

void PuzzleGamePopupLayer::dismiss() {
    // Further taps during the flight change nothing, and notifyBeginPuzzle refuses new drags from
    // here on.
    if (dismissing) return;
    dismissing = true;
    engine::Node* roomNode = roomWidget ? roomWidget->getWidgetNode() : nullptr;
    engine::Node* widgetNode = board ? board->getWidgetNode() : nullptr;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The flight needs both ends and a scene for the mask; if one is missing the pop-up closes at
    // once.
    if (!roomNode || !widgetNode || !widgetNode->getParent() || !scene) {
        finishDismiss();
        return;
    }
    scene->removeChildByName("mask");
    // The mask lies on the scene, not on this layer, so finishDismiss and onExit both have to take
    // it away.
    flyBackMask = holdRef(addMask(scene));
    // An opening flight may still be running and would pull against the closing one.
    widgetNode->stopAllActions();
    widgetNode->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::MoveTo::create(kFlySeconds, widgetNode->getParent()->convertToNodeSpace(worldCentre(roomNode))),
            engine::ScaleTo::create(kFlySeconds, roomNode->getScale())),
        engine::CallFunc::create([this] { finishDismiss(); })));
    // The tray slides down by its own height over the same time as the board's flight.
    if (engine::Node* tray = getPieceContainer())
        tray->runAction(engine::MoveBy::create(kFlySeconds, engine::Vec2(0, -tray->getContentSize().height)));
}

// Last step of both ways of closing. The dismiss callback comes first, while the board and its
// pieces are still here to be read, and removal from the parent comes last.
void PuzzleGamePopupLayer::finishDismiss() {
    // Removing ourselves below may free us: stay alive to the end.
    retain();
    if (dismissCallback) dismissCallback(this);
    if (board && board->puzzleGameIsCompleted()) fireWidgetPuzzleCompleted(widgetId);
    postGameEvent(kLevelButtonsZEvent, engine::Integer::create(0));
    if (flyBackMask) flyBackMask->removeFromParent();
    flyBackMask.reset();
    removeFromParent();
    release();
}

// Dragging.

bool PuzzleGamePopupLayer::notifyBeginPuzzle(PuzzleGameDraggablePieceBase* piece, PuzzleGamePieceDataBase* data,
                                             engine::Event* event, bool fromTray) {
    // Remembered for showDragHint, which names the slot to point at after repeated misses.
    currentPieceId = data ? data->pieceId : 0;
    auto* touchEvent = dynamic_cast<engine::EventTouch*>(event);
    // One drag at a time: a second is refused while a copy is still floating or flying back.
    if (!piece || !piece->getPieceTexture() || !touchEvent || touchEvent->getTouches().empty() || draggedPiece ||
        dismissing)
        return false;
    // Origin and size are kept for releaseStep, which flies a missed copy back to exactly this
    // place.
    dragOrigin = piece->getWorldPosition();
    engine::Node* source = event->getCurrentTarget();
    dragOriginSize = engine::Size();
    // The size as drawn: a source of 100 by 80 at scale 0.5 gives 50 by 40.
    if (source)
        dragOriginSize = engine::Size(source->getContentSize().width * source->getScaleX(),
                                      source->getContentSize().height * source->getScaleY());

    auto* copy = PuzzleGamePieceDragging::create(piece->getPieceTexture(), convertToNodeSpace(dragOrigin),
                                                 dragOriginSize, data, fromTray);
    if (!copy) return false;
    // Set before the callbacks can run, since snapStep and releaseStep ignore a copy that is not
    // draggedPiece.
    draggedPiece = holdRef(copy);
    // Stays hidden until the hand-over is certain, so a refused drag shows no flicker.
    copy->setVisible(false);
    addChild(copy);
    copy->setScale(widgetScale(widgetId));
    CommonFunction::AdaptiveUI(copy);
    copy->setTouchMovedCallback([this, copy](engine::Ref*, engine::Event*) { snapStep(copy); });
    copy->setTouchEndEventCallback([this, copy](engine::Ref*) { releaseStep(copy); });
    copy->setTouchCancelEventCallback([this, copy](engine::Ref*) { releaseStep(copy); });

    // Asked before the finger is taken from its first node, so a refused drag leaves it there.
    if (!copy->touchHits(touchEvent->getTouches().front())) {
        forgetCopy(copy);
        return false;
    }
    // Built now from the live touch event but parked, to be dispatched by takeOver with the copy's
    // hit area as its only target.
    parkedTouch = holdRef(RedirectEventTouch::create(touchEvent, engine::EventTouch::EventCode::BEGAN,
                                                       copy->getTouchableNode()));
    // The first node gets a cancel, so that it lets go of the finger before the copy claims it.
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(
        RedirectEventTouch::create(touchEvent, engine::EventTouch::EventCode::CANCELLED, source));
    copy->setVisible(true);
    // Runs as an action, so the began is sent once the current touch dispatch is over and not from
    // inside it.
    runAction(engine::CallFunc::create([this] { takeOver(); }));
    return true;
}

// Delivers the parked began to the copy and lifts it above the finger. Taking parkedTouch out
// first means the event is sent at most once.
void PuzzleGamePopupLayer::takeOver() {
    std::shared_ptr<RedirectEventTouch> parked = std::move(parkedTouch);
    parkedTouch.reset();
    PuzzleGamePieceDragging* copy = draggedPiece.get();
    if (!parked || !copy || parked->getTouches().empty()) return;
    engine::Touch* touch = parked->getTouches().front();
    // The finger may have left the copy since the drag was accepted; then the piece goes back
    // without a flight.
    if (!copy->touchHits(touch)) {
        cancelDrag();
        return;
    }
    // Callbacks run by the dispatch may forget the copy, so this reference keeps it alive until
    // the checks below are done.
    std::shared_ptr<PuzzleGamePieceDragging> held = draggedPiece;
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(parked.get());
    // The began may have ended the drag already (the finger had lifted).
    if (draggedPiece.get() != copy || !copy->isDragging()) return;
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation()) + engine::Vec2(0, kFloatAbove);
    copy->setPosition(at);
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    // The lifted position must be on screen: on a width of 750, x 9 or 751 ends the drag, while 10
    // and 750 do not.
    if (at.x < 10 || at.x > visible.width || at.y < 10 || at.y > visible.height) cancelDrag();
}

// Ends a drag at once, with no flight: a tray piece is announced as cancelled, a board piece is
// handed back to the board.
void PuzzleGamePopupLayer::cancelDrag() {
    parkedTouch.reset();
    // A reference of our own, because forgetCopy may drop the last other one.
    std::shared_ptr<PuzzleGamePieceDragging> copy = draggedPiece;
    if (!copy) return;
    if (copy->isFromTray())
        fireEventCancel(copy->getPieceData());
    else if (board)
        board->handlePieceDraggingCancel(copy.get()); // a piece pulled off the board goes back
    forgetCopy(copy.get());
}

void PuzzleGamePopupLayer::forgetCopy(PuzzleGamePieceDragging* copy) {
    if (!copy) return;
    // The callbacks capture this layer and the copy, so they are cleared before the copy is let
    // go.
    copy->clearTouchCallbacks();
    copy->stopAllActions();
    copy->removeFromParent();
    // A newer drag is left alone when an older copy is forgotten.
    if (draggedPiece.get() == copy) draggedPiece.reset();
}

// Offers the copy to the board after a move. A placed piece goes to the server and waits for the
// reply, a relocated one is reported done at once and clears the miss count, and a displaced one
// leaves for the tray.
void PuzzleGamePopupLayer::snapStep(PuzzleGamePieceDragging* copy) {
    if (!board || draggedPiece.get() != copy) return;
    auto placed = [this](PuzzleGamePieceSprite* piece, const engine::Vec2&) { commitPiece(piece); };
    auto relocated = [this](PuzzleGamePieceSprite* piece, const engine::Vec2&) {
        fireEventDone(piece->getPieceData());
        onPiecePuzzledDone(piece);
        missCount = 0;
    };
    auto displaced = [this](PuzzleGamePieceSprite* piece, const engine::Vec2& point) { displacePiece(piece, point); };
    // True means the board has dealt with the piece, so the floating copy is no longer needed.
    if (board->handlePieceDragging(copy, relocated, placed, displaced)) forgetCopy(copy);
}

void PuzzleGamePopupLayer::commitPiece(PuzzleGamePieceSprite* piece) {
    PuzzleGamePieceDataBase* record = piece ? piece->getPieceData() : nullptr;
    if (!record) return;
    // A piece put back where it already counts as placed is not committed again.
    for (const auto& pending : commits)
        if (pending->getPieceData()->pieceId == record->pieceId) return;
    if (auto models = board->getPieceModels())
        for (const auto& model : *models)
            if (model->pieceId == record->pieceId && model->status == 1) return;
    auto ticket = shareRef<PuzzleGamePieceBase>(new PieceCommitTicket(*record));
    // Stored before the request goes out: the list owns the ticket while its plain pointer
    // travels, and even an immediate reply finds it.
    commits.push_back(ticket);
    GameWidgetControl::getInstance()->requestPuzzlePieceInfo(widgetId, record->pieceId, ticket.get());
}

void PuzzleGamePopupLayer::onCommitReply(PuzzleGamePieceBase* ticket) {
    // Only our own commits: a payload is compared, never followed, until it is known.
    auto it = commits.begin();
    while (it != commits.end() && it->get() != ticket) ++it;
    if (!ticket || it == commits.end()) return;
    // Keeps the ticket and its record alive after the erase below.
    std::shared_ptr<PuzzleGamePieceBase> held = *it;
    commits.erase(it);
    PuzzleGamePieceDataBase* record = held->getPieceData();
    PuzzleGamePieceSprite* piece = board ? board->getPlacedPiece(record->slotName) : nullptr;
    // The slot may hold another piece by now. The done event still goes out with the ticket's
    // record, but no piece is passed on.
    if (piece && piece->getPieceData()->pieceId != record->pieceId) piece = nullptr;
    fireEventDone(record);
    onPiecePuzzledDone(piece);
}

// Sends a piece pushed out of its slot back to its tray cell. It flies as a separate copy that
// never becomes draggedPiece, so the drag that pushed it out is not disturbed.
void PuzzleGamePopupLayer::displacePiece(PuzzleGamePieceSprite* piece, const engine::Vec2& point) {
    PuzzleGamePieceDataBase* record = piece->getPieceData();
    PuzzleGamePieceContainerBase* tray = getPieceContainer();
    engine::Vec2 target;
    engine::Size cell;
    engine::Node* node = piece->getPieceNode();
    if (tray && tray->getPieceContainerNode() && node && tray->getPieceAnimationPosition(record, target, cell)) {
        const engine::Size size(node->getContentSize().width * node->getScaleX(),
                                node->getContentSize().height * node->getScaleY());
        if (auto* flying = PuzzleGamePieceDragging::create(piece->getPieceTexture(), convertToNodeSpace(point), size,
                                                           record, false)) {
            addChild(flying);
            flying->moveBackTo(convertToNodeSpace(target), cell, [](PuzzleGamePieceDragging* done) {
                // The record is held on its own, so it can be announced after the copy has gone.
                auto data = holdRef(done->getPieceData());
                done->removeFromParent();
                fireEventRevoke(data.get());
            });
            return;
        }
    }
    // Without a tray, a known cell or a copy, the piece is revoked straight away with no flight.
    fireEventRevoke(record);
}

void PuzzleGamePopupLayer::showDragHint() {
    char name[32];
    // Slots are looked up by piece number: piece 12 belongs to the slot named piece_12.
    std::snprintf(name, sizeof name, "piece_%u", currentPieceId);
    engine::Node* slot = board ? board->getSlot(name) : nullptr;
    engine::Vec2 from;
    // No hint without a slot or a starting point for it.
    if (!slot || !slot->getParent() || !dragHintStart(currentPieceId, from)) return;
    if (auto* guide = PieceDragGuide::create(from, slot->getParent()->convertToWorldSpace(slot->getPosition())))
        addChild(guide);
}

// Handles a finger that lifts or is cancelled before the copy snapped; a snapped copy is already
// forgotten, so whatever gets here is a miss.
void PuzzleGamePopupLayer::releaseStep(PuzzleGamePieceDragging* copy) {
    if (!copy || draggedPiece.get() != copy) return;
    if (++missCount >= kMissesBeforeHint) {
        // During the first guided widget the count keeps growing and no hint shows.
        if (!(widgetId == 1011 && GameControl::getInstance()->getIsPlayingGuidance())) {
            missCount = 0;
            showDragHint();
        }
    }
    // No further touch may start a second release while the copy flies.
    copy->clearTouchCallbacks();
    PuzzleGamePieceContainerBase* tray = getPieceContainer();
    engine::Node* container = tray ? tray->getPieceContainerNode() : nullptr;
    engine::Vec2 target;
    engine::Size cell;
    bool intoTray = false;
    if (container && container->getParent()) {
        const engine::Size own(copy->getContentSize().width * copy->getScaleX() / 2,
                               copy->getContentSize().height * copy->getScaleY() / 2);
        const engine::Vec2 centre = container->getParent()->convertToNodeSpace(
            copy->convertToWorldSpace(engine::Vec2(own.width, own.height)));
        // The bounding box is in the parent's coordinates, hence the conversion above. If the tray
        // knows no cell for the record, the copy flies to its origin instead.
        intoTray = container->getBoundingBox().containsPoint(centre) &&
                   tray->getPieceAnimationPosition(copy->getPieceData(), target, cell);
    }
    // Holds off touches on the pop-up during the flight; both landing callbacks remove it.
    engine::Node* mask = addMask(this);
    if (intoTray) {
        copy->moveBackTo(convertToNodeSpace(target), cell, [this, mask](PuzzleGamePieceDragging* done) {
            mask->removeFromParent();
            auto data = holdRef(done->getPieceData());
            // Dropped on the tray, a tray piece only ends its drag, while one pulled off the board
            // is revoked from it.
            if (done->isFromTray())
                fireEventCancel(data.get());
            else
                fireEventRevoke(data.get());
            forgetCopy(done);
        });
        return;
    }
    // Dropped elsewhere, the copy returns to where the drag began; a board piece is then given
    // back to the board and not revoked.
    copy->moveBackTo(convertToNodeSpace(dragOrigin), dragOriginSize, [this, mask](PuzzleGamePieceDragging* done) {
        mask->removeFromParent();
        if (done->isFromTray())
            fireEventCancel(done->getPieceData());
        else if (board)
            board->handlePieceDraggingCancel(done);
        forgetCopy(done);
    });
}

} // namespace zuvo
