/*
 * Runs one puzzle board on top of a loaded layout node: it finds the slots, tests whether a
 * dragged copy is over one, and puts pieces on them or takes them off. The widget's status decides
 * at set-up whether the board shows a finished picture or open slots. During a drag,
 * handlePieceDragging picks a slot and handlePiecePlaced changes the board, then reports through
 * callbacks held for that one call. Slots and placed pieces are both keyed by slot name, and
 * snapAllowed carries state from a pull-off to the snap tests after it. Boards that are not
 * interactive change through the notifications instead.
 */
#include "Game/Puzzle/PuzzleGameWidget.h"

#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Puzzle/PuzzleGamePiece.h"
#include "Game/Puzzle/PuzzleGamePieceDragging.h"
#include "Game/Puzzle/PuzzleGamePopuLayerDelegate.h"
#include "Game/Puzzle/PuzzleRefs.h"
#include "Game/Puzzle/SpriteView.h"
#include "ui/Widget.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// The content size is in the node's own units, so the conversion to world space brings in position
// and scale. This lets a copy and a slot with different parents be compared.
engine::Vec2 worldCentre(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// A null node is accepted: dynamic_cast of null gives null, and nothing happens.
void switchWidgetTouchOff(engine::Node* node) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setTouchEnabled(false);
}

bool finishedStatus(unsigned status) { return status == 1 || status == 2; }

} // namespace

// Loads the layout by room and by the widget's index, not by widgetId: room 3 and index 12 give
// "game_room_3/csb/widget_12.csb". Returns null when the widget has no row or the layout cannot be
// loaded.
PuzzleGameWidget* PuzzleGameWidget::create(unsigned widgetId, unsigned snapMode, bool interactive) {
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(widgetId);
    if (!row) return nullptr;
    char path[96];
    std::snprintf(path, sizeof path, "game_room_%u/csb/widget_%u.csb", row->roomId, row->index);
    engine::Node* node = engine::LayoutLoader::createNode(path);
    if (!node) return nullptr;
    return attach(node, widgetId, snapMode, interactive);
}

// Wraps a node that already exists and leaves it under its present parent. The board comes back
// autoreleased, so a caller that wants to keep it must take its own reference.
PuzzleGameWidget* PuzzleGameWidget::attach(engine::Node* node, unsigned widgetId, unsigned snapMode,
                                           bool interactive) {
    if (!node) return nullptr;
    auto* board = new (std::nothrow) PuzzleGameWidget();
    if (board && board->initOnNode(node, widgetId, snapMode, interactive)) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

PuzzleGameWidget::~PuzzleGameWidget() {
    // Pieces kept elsewhere must not call back into a board that is gone.
    for (auto& [name, piece] : placedPieces) piece->clearTouchCallbacks();
    releaseTouchListener();
}

// Follows a single path: it looks among the direct children, then goes down into the first child
// only. With children A and B, a match directly under A is found, but one under B is not.
engine::Node* PuzzleGameWidget::findChildByName(engine::Node* node, const std::string& name) {
    while (node) {
        if (engine::Node* child = node->getChildByName(name)) return child;
        node = node->getChildren().empty() ? nullptr : node->getChildren().front();
    }
    return nullptr;
}

void PuzzleGameWidget::setWidgetNode(engine::Node* node) { widgetNode = holdRef(node); }

engine::Node* PuzzleGameWidget::findSlot(const std::string& name) const {
    if (name.empty() || !widgetNode) return nullptr;
    // Room layouts keep their slots inside the piece panel, off the chain of first children.
    engine::Node* slot = findChildByName(widgetNode.get(), name);
    return slot ? slot : CommonFunction::TLSeekNodeByName(widgetNode.get(), name.c_str());
}

bool PuzzleGameWidget::initOnNode(engine::Node* node, unsigned id, unsigned mode, bool touchable) {
    setWidgetNode(node);
    widgetId = id;
    snapMode = mode;
    interactive = touchable;
    // Kept in world space, so the place stays meaningful if the node is later moved to another
    // parent. Without a parent, the local position is taken as it is.
    originPosition = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                       : node->getPosition();
    originScale = node->getScale();
    snapAllowed = true;

    if (engine::Node* arrow = node->getChildByName("arrow")) arrow->setVisible(false);
    touchableNode = holdRef(CommonFunction::TLSeekNodeByName(node, "touchable_node"));
    if (touchableNode) {
        // The board listens on this node itself, so the widget's own touch handling is switched
        // off first.
        switchWidgetTouchOff(touchableNode.get());
        setupTouchListener();
    }
    piecePanel = CommonFunction::TLSeekNodeByName(node, "piece_panel");
    switchWidgetTouchOff(piecePanel);

    // Status 1 or 2 shows the finished picture and 0 builds the slots. With another status or no
    // model the slot tables stay empty, so getSlot returns null and nothing can snap.
    auto model = getWidgetModel();
    if (model && finishedStatus(model->status)) {
        showFinishedWidget();
    } else if (model && model->status == 0) {
        initSlots();
    }
    return true;
}

// Replaces the puzzle with one picture. The order matters: the skin is chosen first because the
// piece records and the model below are both looked up by widgetId.
void PuzzleGameWidget::showFinishedWidget() {
    if (auto skins = GameWidgetControl::getInstance()->getGameWidgetModelVecByWidgetId(widgetId)) {
        // The first skin with status 1 wins, and the board takes over its id. If there is none,
        // the board keeps the id it was given.
        for (const GameWidgetModel& skin : *skins)
            if (skin.status == 1) {
                widgetId = skin.widgetId;
                break;
            }
    }
    if (auto records = getPieceModels()) {
        // Uses findSlot rather than getSlot, because slotsByName is not filled for a finished
        // widget.
        for (const auto& record : *records)
            if (engine::Node* slot = findSlot(record->slotName)) slot->removeFromParent();
    }
    auto model = getWidgetModel();
    if (!model || !piecePanel) return;
    if (SpriteView* picture = SpriteView::create(model->imagePath)) {
        piecePanel->removeAllChildren();
        // The view may have been among the children just removed, so the pointer must not outlive
        // them.
        animationView = nullptr;
        picture->setAnchorPoint(engine::Vec2(0, 0));
        piecePanel->addChild(picture);
    }
}

// Fills both slot tables. slotNodes keeps the order of the records, which settles which slot wins
// when several match; slotsByName serves the lookups. Records whose slot is not in the layout are
// skipped. A piece that is already done is shown by its texture alone and gets no entry in
// placedPieces.
void PuzzleGameWidget::initSlots() {
    auto records = getPieceModels();
    if (!records) return;
    for (const auto& record : *records) {
        engine::Node* slot = findSlot(record->slotName);
        if (!slot) continue;
        slotNodes.push_back(holdRef(slot));
        slotsByName[slot->getName()] = holdRef(slot);
        // Placed pieces show in colour; the others keep the layout's grey silhouettes.
        if (record->status == 1)
            if (auto* sprite = dynamic_cast<engine::Sprite*>(slot)) sprite->setTexture(record->imagePath);
    }
}

std::shared_ptr<std::vector<std::shared_ptr<WidgetPuzzlePieceModel>>> PuzzleGameWidget::getPieceModels() const {
    return GameWidgetControl::getInstance()->getWidgetPiecesModelByWidgetId(widgetId);
}

std::shared_ptr<GameWidgetModel> PuzzleGameWidget::getWidgetModel() const {
    return GameWidgetControl::getInstance()->getGameWidgetModelByWidgetId(widgetId);
}

engine::Node* PuzzleGameWidget::getSlot(const std::string& name) const {
    auto it = slotsByName.find(name);
    return it == slotsByName.end() ? nullptr : it->second.get();
}

PuzzleGamePieceSprite* PuzzleGameWidget::getPlacedPiece(const std::string& slotName) const {
    auto it = placedPieces.find(slotName);
    return it == placedPieces.end() ? nullptr : it->second.get();
}

// Snap test.

bool PuzzleGameWidget::handlePieceDragging(PuzzleGamePieceDragging* copy, PieceCallback relocated,
                                           PieceCallback placed, PieceCallback displaced) {
    if (!copy) return false;
    const engine::Vec2 point = worldCentre(copy);
    const float scale = widgetNode ? widgetNode->getScale() : 1.0f;
    // True when the copy's centre lies strictly within share of the slot's size on either side of
    // its centre. A slot 200 wide on a board scaled 0.5 with share 0.25 accepts less than 25 to
    // the left or right. A slot of zero size accepts nothing.
    auto inside = [&point, scale](engine::Node* slot, float share) {
        const engine::Vec2 centre = worldCentre(slot);
        const engine::Size& size = slot->getContentSize();
        const float tx = size.width * scale * share, ty = size.height * scale * share;
        return centre.x - tx < point.x && point.x < centre.x + tx && centre.y - ty < point.y && point.y < centre.y + ty;
    };
    PuzzleGamePieceDataBase* record = copy->getPieceData();
    engine::Node* match = nullptr;
    // Mode 1 lets a piece snap only to the slot named in its record, within the middle half of it.
    // Other modes take the first slot whose middle third holds the point.
    if (snapMode == 1) {
        engine::Node* own = record ? getSlot(record->slotName) : nullptr;
        if (own && inside(own, 0.25f)) match = own;
    } else {
        for (const auto& slot : slotNodes)
            if (inside(slot.get(), 1.0f / 6)) {
                match = slot.get();
                break;
            }
    }
    // A piece pulled off the board does not snap back onto its slot until it has left it.
    if (!match) {
        snapAllowed = true;
    } else if (!snapAllowed) {
        // Over its own slot the piece stays blocked, while reaching a different slot lifts the
        // block at once and the placement goes ahead in this same call.
        snapAllowed = !(record && !record->slotName.empty() && record->slotName == match->getName());
    }

    bool done = false;
    if (match && snapAllowed) {
        onRelocated = std::move(relocated);
        onPlaced = std::move(placed);
        onDisplaced = std::move(displaced);
        done = handlePiecePlaced(copy, match->getName());
    }
    onRelocated = nullptr;
    onPlaced = nullptr;
    onDisplaced = nullptr;
    return done;
}

// Puts a new piece made from the copy's record on the target, after clearing whatever was there.
// The callbacks come last, so they see the board in its final state. False means that no piece was
// placed.
bool PuzzleGameWidget::handlePiecePlaced(PuzzleGamePieceDragging* copy, const std::string& targetName) {
    engine::Node* target = getSlot(targetName);
    if (!target || !copy) return false;
    PuzzleGamePieceDataBase* record = copy->getPieceData();
    // Held here: the callbacks may run after the board let go of them.
    std::shared_ptr<PuzzleGamePieceSprite> displaced, relocated;
    engine::Vec2 oldPoint;
    auto occupied = placedPieces.find(targetName);
    if (occupied != placedPieces.end()) {
        std::shared_ptr<PuzzleGamePieceSprite> old = occupied->second;
        // Read while the node still hangs in its slot, since a world position depends on the
        // parents. Both callbacks for the old piece receive this point.
        oldPoint = old->getWorldPosition();
        if (engine::Node* node = old->getPieceNode()) node->removeFromParent();
        placedPieces.erase(occupied);
        // A piece whose record names slot A is dropped on B, which holds another piece. If A is
        // free, the other piece is rebuilt on A and reported as relocated; if A is taken or
        // unknown, it is reported as displaced. When the record names the target itself, the old
        // piece goes without a callback.
        if (record && record->slotName != targetName) {
            engine::Node* ownSlot = getSlot(record->slotName);
            // The old piece takes the copy's own slot when that slot is free; else it goes.
            if (!ownSlot || placedPieces.count(record->slotName)) {
                displaced = old;
            } else if (auto* moved =
                           PuzzleGamePieceBuilder::create(old->getPieceData(), record->slotName, interactive)) {
                relocated = holdRef(moved);
                putOnSlot(moved, ownSlot);
                setPullOff(moved);
            }
        }
    }
    PuzzleGamePieceSprite* piece = PuzzleGamePieceBuilder::create(record, targetName, interactive);
    if (!piece) return false;
    auto held = holdRef(piece);
    // Keeps a piece id on the board at most once. It must run before putOnSlot, or it would take
    // off the piece just placed.
    removePiecesWithId(piece->getPieceData()->pieceId);
    putOnSlot(piece, target);
    setPullOff(piece);

    if (onDisplaced && displaced) onDisplaced(displaced.get(), oldPoint);
    if (onRelocated && relocated) onRelocated(relocated.get(), oldPoint);
    if (onPlaced) onPlaced(piece, piece->getWorldPosition());
    return true;
}

// Returns the copy to the slot in its record, without callbacks. False with an empty slot name
// tells the caller that the piece has no place on the board to go back to.
bool PuzzleGameWidget::handlePieceDraggingCancel(PuzzleGamePieceDragging* copy) {
    PuzzleGamePieceDataBase* record = copy ? copy->getPieceData() : nullptr;
    if (!record || record->slotName.empty()) return false;
    const bool placed = handlePiecePlaced(copy, record->slotName);
    // Ends the block left by pullOff, so that the next drag starts fresh.
    snapAllowed = true;
    return placed;
}

// Centres the piece in the slot at the slot's size and records it under the slot's name. The slot
// must be cleared beforehand: the map entry is overwritten here, but an older piece's node would
// stay attached.
void PuzzleGameWidget::putOnSlot(PuzzleGamePieceSprite* piece, engine::Node* slot) {
    engine::Node* node = piece->getPieceNode();
    if (!node || !slot) return;
    const engine::Size& size = slot->getContentSize();
    // As the slot's child the piece already takes the slot's scale.
    node->setContentSize(size);
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    node->removeFromParent();
    slot->addChild(node);
    placedPieces[slot->getName()] = holdRef(piece);
}

void PuzzleGameWidget::removePieceOnSlot(const std::string& slotName) {
    auto it = placedPieces.find(slotName);
    if (it == placedPieces.end()) return;
    // Keeps the piece alive after the erase until its node is detached.
    std::shared_ptr<PuzzleGamePieceSprite> piece = it->second;
    placedPieces.erase(it);
    if (engine::Node* node = piece->getPieceNode()) node->removeFromParent();
}

// Searches by id because the piece may sit under a different slot name than the one in the
// caller's record.
void PuzzleGameWidget::removePiecesWithId(unsigned pieceId) {
    for (auto it = placedPieces.begin(); it != placedPieces.end();) {
        PuzzleGamePieceDataBase* data = it->second->getPieceData();
        if (data && data->pieceId == pieceId) {
            std::shared_ptr<PuzzleGamePieceSprite> piece = it->second;
            it = placedPieces.erase(it);
            if (engine::Node* node = piece->getPieceNode()) node->removeFromParent();
        } else {
            ++it;
        }
    }
}

// The callback holds a bare pointer to the board, which is why the destructor clears it from the
// placed pieces.
void PuzzleGameWidget::setPullOff(PuzzleGamePieceSprite* piece) {
    piece->setTouchMovedCallback([this](engine::Ref* owner, engine::Event* event) { pullOff(owner, event); });
}

// Turns a touch move on a placed piece into a drag. The delegate is asked first, and if it
// refuses, the piece stays where it is.
void PuzzleGameWidget::pullOff(engine::Ref* owner, engine::Event* event) {
    auto* piece = dynamic_cast<PuzzleGamePieceSprite*>(owner);
    if (!piece || !delegate) return;
    PuzzleGamePieceDataBase* record = piece->getPieceData();
    if (!delegate->notifyBeginPuzzle(piece, record, event, false)) return;
    // The drag starts over the piece's own slot, where the next snap test would otherwise put it
    // straight back.
    snapAllowed = false;
    if (record && !record->slotName.empty()) removePieceOnSlot(record->slotName);
}

// Shows a piece for display: it is created as not interactive and gets no pull-off callback.
// Whatever was placed on that slot is removed first.
void PuzzleGameWidget::addPiece(const PuzzleGamePieceDataBase* record) {
    if (!record) return;
    removePieceOnSlot(record->slotName);
    engine::Node* slot = getSlot(record->slotName);
    if (!slot) return;
    if (PuzzleGamePieceSprite* piece = PuzzleGamePieceBuilder::create(record, slot->getName(), false))
        putOnSlot(piece, slot);
}

// Notifications.

void PuzzleGameWidget::handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* record) {
    if (interactive || !record || record->slotName.empty()) return;
    // The piece may have moved: if id 7 stood on slot A and the record now says B, A is emptied
    // before B is filled.
    removePiecesWithId(record->pieceId);
    addPiece(record);
}

void PuzzleGameWidget::handleNotifyPiecePuzzledRevoke(PuzzleGamePieceDataBase* record) {
    if (interactive || !record) return;
    PuzzleGamePieceSprite* piece = getPlacedPiece(record->slotName);
    // The id is compared because the slot may have been taken by another piece since; a revoke for
    // piece 7 must leave piece 9 there.
    if (piece && piece->getPieceData()->pieceId == record->pieceId) removePieceOnSlot(record->slotName);
}

void PuzzleGameWidget::handleNotifyWidgetPuzzleCompleted(unsigned id) {
    if (id != widgetId) return;
    if (engine::Node* light = findChildByName(widgetNode.get(), "out_light")) light->setVisible(false);
}

// Finished widget.

bool PuzzleGameWidget::puzzleGameIsCompleted() const {
    auto model = getWidgetModel();
    return model && finishedStatus(model->status);
}

// True when no skin is left unfinished, which includes a widget with no skins at all.
bool PuzzleGameWidget::haveAllReplace() const {
    auto skins = GameWidgetControl::getInstance()->getGameWidgetModelVecByWidgetId(widgetId);
    if (!skins) return true;
    for (const GameWidgetModel& skin : *skins)
        if (!finishedStatus(skin.status)) return false;
    return true;
}

// Swaps the picture and then adopts the skin's id, so later lookups of status, pieces and skins go
// by the new one. The id changes even when the layout has no piece panel.
void PuzzleGameWidget::replace(const GameWidgetModel& skinModel) {
    if (piecePanel) {
        piecePanel->removeAllChildren();
        animationView = nullptr;
        if (SpriteView* picture = SpriteView::create(skinModel.imagePath)) {
            picture->setAnchorPoint(engine::Vec2(0, 0));
            piecePanel->addChild(picture);
        }
    }
    widgetId = skinModel.widgetId;
}

void PuzzleGameWidget::showDefaultAniNode() { runWidgetAnimation(false); }

void PuzzleGameWidget::showTouchAniNode() { runWidgetAnimation(true); }

} // namespace zuvo
