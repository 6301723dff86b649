/*
 * Fills a horizontal list with cells for the pieces whose status is not 1 and turns a drag on a
 * won cell into a puzzle drag. The delegate decides whether the drag begins; the cell then stays
 * hidden until a cancel shows it or a placed piece makes the list be rebuilt. For a gift,
 * notifyPieceUpdate() readies a cell first and notifyPieceAnimationDone() reveals its new picture
 * later. Both find the cell by its tag, which holds the piece id.
 */
#include "Game/Puzzle/WidgetPuzzleContainer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Puzzle/PuzzleGamePopuLayerDelegate.h"
#include "Game/Puzzle/WidgetPuzzlePiece.h"
#include "Game/View/GameEvents.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "scene/Director.h"
#include "ui/ListView.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

bool guidedFirstLevel() {
    GameControl* game = GameControl::getInstance();
    return game->currentLevel == 1 && game->getIsPlayingGuidance();
}

} // namespace

WidgetPuzzleContainer* WidgetPuzzleContainer::create(unsigned widgetId) {
    auto* tray = new (std::nothrow) WidgetPuzzleContainer(widgetId);
    if (tray && tray->init()) {
        tray->autorelease();
        return tray;
    }
    delete tray;
    return nullptr;
}

bool WidgetPuzzleContainer::init() {
    if (!PuzzleGamePieceContainerBase::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setAnchorPoint(engine::Vec2(0.5f, 0));
    setPosition(engine::Vec2(win.width / 2, 0));
    engine::Node* layout =
        engine::LayoutLoader::createNode(GameManager::getInstance()->isPad ? kPadLayoutFile : kLayoutFile);
    if (!layout) return false;
    // Has to precede the positioning below, which centres the layout on half of this width.
    if (engine::Node* bg = CommonFunction::TLSeekNodeByName(layout, "listview_bg")) setContentSize(bg->getContentSize());
    layout->setName("listView");
    layout->setPosition(engine::Vec2(getContentSize().width / 2, 0));
    addChild(layout, 0);
    CommonFunction::AdaptiveUI(layout);
    listView = dynamic_cast<engine::ui::ListView*>(CommonFunction::TLSeekNodeByName(layout, "listview"));
    if (!listView) return false;
    listView->setScrollBarEnabled(false);
    listView->setSwallowTouches(false);
    // The cells and the list let touches through; the tray itself keeps them from the
    // pop-up's background, where a tap closes the puzzle.
    setTouchEnabled(true);
    refreshListView();
    return true;
}

void WidgetPuzzleContainer::cleanup() {
    unschedule("delayGuidancePuzzling");
    unschedule("delayshake");
    PuzzleGamePieceContainerBase::cleanup();
}

// Drops the old cells and builds new ones from the current records, so cell pointers kept from
// before a refresh must not be used after it.
void WidgetPuzzleContainer::refreshListView() {
    listView->removeAllItems();
    auto records = GameWidgetControl::getInstance()->getWidgetPiecesModelByWidgetId(widgetId);
    if (!records) return;
    for (const auto& record : *records) {
        if (record->status == 1) continue;
        WidgetPuzzlePiece* cell = WidgetPuzzlePiece::create(record.get(), maxPieceSize());
        if (!cell) continue;
        // getCell() looks cells up by this tag, and the pop-up's guidance reads the piece id back
        // from it.
        cell->setTag(static_cast<int>(record->pieceId));
        cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // A piece not yet won gets no drag callback; notifyPieceUpdate() adds one once it is.
        if (record->isOwned)
            cell->setTouchMovedCallback([this](engine::Ref* owner, engine::Event* event) { dragStart(owner, event); });
        listView->pushBackCustomItem(cell);
    }
}

void WidgetPuzzleContainer::dragStart(engine::Ref* owner, engine::Event* event) {
    auto* cell = dynamic_cast<WidgetPuzzlePiece*>(owner);
    if (!cell || !delegate) return;
    if (guidedFirstLevel()) postGameEvent("kGuidanceDraggingHideLayer");
    char name[32];
    std::snprintf(name, sizeof name, "lv_%u", cell->getPieceData()->pieceId);
    Interface::getInstance()->track(name, {"status=0"});
    // The cell is hidden only after the delegate accepts, so a refused drag leaves the tray as it
    // was.
    if (!delegate->notifyBeginPuzzle(cell, cell->getPieceData(), event, true)) return;
    cell->setVisible(false);
    listView->stopAutoScroll();
}

WidgetPuzzlePiece* WidgetPuzzleContainer::getCell(unsigned pieceId) {
    for (engine::ui::Widget* item : listView->getItems())
        if (item->getTag() == static_cast<int>(pieceId)) return dynamic_cast<WidgetPuzzlePiece*>(item);
    return nullptr;
}

// The list is rebuilt from the records, so the placed piece leaves the tray only if its record
// already has status 1. On levels 1 and 2, step 6 becomes 7, other steps up to 8 become 9, and
// later ones stay: 5 and 8 both give 9.
void WidgetPuzzleContainer::handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase*) {
    refreshListView();
    GameControl* game = GameControl::getInstance();
    if (game->currentLevel != 1 && game->currentLevel != 2) return;
    const int step = game->getGuidanceStep();
    if (step == 6) {
        game->setGuidanceStep(7);
        Interface::getInstance()->track("lv_guide1_1011_succeed__10101");
        postGameEvent("kGuidanceClickPieceToOpenBox");
    } else if (step <= 8) {
        game->setGuidanceStep(9);
        Interface::getInstance()->track("lv_guide1_1011_succeed__10102");
    }
}

void WidgetPuzzleContainer::handleNotifyPiecePuzzledCancel(PuzzleGamePieceDataBase* piece) {
    if (!piece) return;
    // Undoes the hiding done by dragStart(); the cell kept its place in the list meanwhile.
    if (WidgetPuzzlePiece* cell = getCell(piece->pieceId)) cell->setVisible(true);
    if (guidedFirstLevel()) postGameEvent("kGuidancePuzzlingPiece");
}

// Swaps the record and enables dragging but leaves the old picture up, so a grey cell stays grey
// until notifyPieceAnimationDone(). False without a cell for the piece, and then the outputs are
// untouched.
bool WidgetPuzzleContainer::notifyPieceUpdate(const WidgetPuzzlePieceModel& model, engine::Vec2& position,
                                              engine::Size& size) {
    WidgetPuzzlePiece* cell = getCell(model.pieceId);
    if (!cell) return false;
    cell->updatePieceModel(model);
    cell->setTouchMovedCallback([this](engine::Ref* owner, engine::Event* event) { dragStart(owner, event); });
    position = cell->getWorldPosition();
    size = cell->getContentSize();
    return true;
}

void WidgetPuzzleContainer::notifyPieceAnimationDone(unsigned pieceId) {
    if (WidgetPuzzlePiece* cell = getCell(pieceId)) {
        cell->setVisible(true);
        cell->updatePieceTexture();
    }
}

WidgetPuzzlePiece* WidgetPuzzleContainer::getFirstPieceNode() {
    for (engine::ui::Widget* item : listView->getItems())
        if (auto* cell = dynamic_cast<WidgetPuzzlePiece*>(item))
            if (!cell->getPieceData()->isPlaced) return cell;
    return nullptr;
}

engine::Vec2 WidgetPuzzleContainer::getPiecePosWorld(unsigned pieceId) {
    WidgetPuzzlePiece* cell = getCell(pieceId);
    return cell ? cell->getWorldPosition() : engine::Vec2();
}

void WidgetPuzzleContainer::showFirstPieceShake() {
    WidgetPuzzlePiece* cell = getFirstPieceNode();
    engine::Sprite* image = cell ? cell->getPieceImage() : nullptr;
    // A second tap during a shake is ignored, so relative turns and jumps do not pile up.
    if (!image || image->getNumberOfRunningActions() > 0) return;
    // The turns of -30, 60 and -30 degrees add up to zero in 0.4 seconds, and the last step sets
    // the rotation to exactly 0.
    image->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::RotateBy::create(0.1f, -30), engine::RotateBy::create(0.2f, 60),
                                 engine::RotateBy::create(0.1f, -30),
                                 engine::CallFuncN::create([](engine::Node* n) { n->setRotation(0); })),
        engine::JumpBy::create(0.3f, engine::Vec2(), 50, 1)));
    shaking = true;
    scheduleOnce([this](float) { shaking = false; }, 0.4f, "delayshake");
}

void WidgetPuzzleContainer::arrangePieces(unsigned) {
    auto records = GameWidgetControl::getInstance()->getWidgetPiecesModelByWidgetId(widgetId);
    if (!records) return;
    // Counts the won pieces at the head of the tray, skipping placed ones just as
    // refreshListView() does, so that k is the index of the first cell not yet won.
    std::size_t k = 0;
    for (const auto& record : *records) {
        if (record->status == 1) continue;
        if (!record->isOwned) break;
        ++k;
    }
    const auto& items = listView->getItems();
    const float inner = listView->getInnerContainerSize().width;
    const float width = listView->getContentSize().width;
    // With every piece won there is no such cell, and with equal widths there is nothing to scroll
    // and the division below would be by zero.
    if (items.size() <= k || inner == width) return;
    engine::ui::Widget* cell = items[k];
    // The share of the scroll range that brings the cell's right edge to the view's right edge.
    // With a view of 600, an inner width of 1000 and a cell of 140 centred at 790: (790 - 530) /
    // 400 + 0.001 = 0.651, so the list jumps to 65.1 percent.
    const float share = (cell->getPositionX() - (width - cell->getContentSize().width / 2)) / (inner - width) + 0.001f;
    listView->jumpToPercentHorizontal(100.f * std::clamp(share, 0.f, 1.f));
}

} // namespace zuvo
