/*
 * Runs the medal tray: two fixed sample pieces made in init, and a tabbed list of medals built by
 * displayUI when the medal data is announced. A drag on a sample or a gained medal is offered to
 * the delegate through notifyBeginPuzzle. The outcome comes back as a record, whose pieceId is
 * matched with the cells' tags to find the medal to update. currentTable outlives a rebuild of the
 * tabs, while the list and its cells are made anew.
 */
#include "Game/MedalPuzzle/MedalPuzzleContainer.h"

#include <new>

#include "App/CommonFunction.h"
#include "Game/Data/GameMedalControl.h"
#include "Game/MedalPuzzle/MedalPuzzlePiece.h"
#include "Game/Puzzle/PuzzleGamePopupLayer.h"
#include "Game/View/GameEvents.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

constexpr const char* kMedalCellPicture = "game_room_ui/pic_xz_nomal.png";
// Appended to a picture's url to ask for a 320 by 320 webp. It opens with the question mark, so it
// suits only a url that has no query yet.
constexpr const char* kResize = "?x-oss-process=image//resize,m_fixed,h_320,w_320/format,webp";

// A plain record of a sample piece; the caller owns its one reference.
PuzzleGamePieceDataBase* sampleRecord(unsigned pieceId, const char* path) {
    auto* record = new PuzzleGamePieceDataBase();
    record->pieceId = pieceId;
    record->imagePath = path;
    return record;
}

} // namespace

MedalPuzzleContainer* MedalPuzzleContainer::create() {
    auto* tray = new (std::nothrow) MedalPuzzleContainer();
    if (tray && tray->init()) {
        tray->autorelease();
        return tray;
    }
    delete tray;
    return nullptr;
}

MedalPuzzleContainer::~MedalPuzzleContainer() = default;

// The ids 1 and 2 are the ones getPieceAnimationPosition looks for, so the two places must change
// together. Losing either sample fails the whole tray.
bool MedalPuzzleContainer::init() {
    if (!PuzzleGamePieceContainerBase::init()) return false;
    setContentSize(engine::Size(engine::Director::getInstance()->getWinSize().width, 160));
    samplePieceA = addSamplePiece("game_room_1/image/pic_cj1.png", engine::Vec2(100, 100), 1);
    samplePieceB = addSamplePiece("game_room_1/image/pic_cj4.png", engine::Vec2(380, 100), 2);
    return samplePieceA && samplePieceB;
}

// The drag callback keeps path as a bare pointer, so it must point to text that outlives the
// piece, as the literals in init do.
MedalPuzzlePiece* MedalPuzzleContainer::addSamplePiece(const char* path, const engine::Vec2& position, unsigned pieceId) {
    MedalPuzzlePiece* piece = MedalPuzzlePiece::create(path);
    if (!piece) return nullptr;
    // Has to be off for the size set next to hold in place of the picture's own size.
    piece->ignoreContentAdaptWithSize(false);
    piece->setContentSize(engine::Size(180, 180));
    piece->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    piece->setPosition(position);
    piece->setTouchMovedCallback([this, pieceId, path](engine::Ref* owner, engine::Event* event) {
        auto* cell = dynamic_cast<MedalPuzzlePiece*>(owner);
        if (!cell || !delegate) return;
        PuzzleGamePieceDataBase* record = sampleRecord(pieceId, path);
        delegate->notifyBeginPuzzle(cell, record, event, true);
        // Gives up the record's first reference; a delegate that needs the record after the call
        // has to retain it.
        record->release();
    });
    addChild(piece);
    return piece;
}

// Registered on each entry and removed in onExit, so coming back on stage does not lead to two
// rebuilds per event.
void MedalPuzzleContainer::onEnter() {
    PuzzleGamePieceContainerBase::onEnter();
    listenOnNode(this, GameMedalControl::kMedalsReadyEvent, [this](engine::EventCustom*) { displayUI(); });
}

void MedalPuzzleContainer::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    PuzzleGamePieceContainerBase::onExit();
}

void MedalPuzzleContainer::displayUI() {
    // A second arrival of the medal data builds the tabs afresh instead of stacking them.
    if (layoutRoot) layoutRoot->removeFromParent();
    // These pointers lead into the layout just removed. They are cleared before the new one loads,
    // so that a failed load leaves no stale tabs and a null list, which fillList and getMedalCell
    // check for.
    tableButtons.clear();
    medalList = nullptr;
    layoutRoot = engine::LayoutLoader::createNode("MedalPuzzleContainer.csb");
    if (!layoutRoot) return;
    addChild(layoutRoot);
    medalList = dynamic_cast<engine::ui::ScrollView*>(CommonFunction::TLSeekNodeByName(layoutRoot, "medal_listview"));
    for (int i = 1; i <= 6; ++i) {
        std::string name = "medal_table_btn_" + std::to_string(i);
        engine::Node* button = CommonFunction::TLSeekNodeByName(layoutRoot, name.c_str());
        if (!button) continue;
        // Tab 1 gets order 6 and tab 6 gets order 1, so earlier tabs overlap later ones and 7
        // stays free for the chosen tab.
        button->setLocalZOrder(7 - i);
        // markTable identifies a tab by this tag, not by its place in the vector, which shifts
        // when a button is missing from the layout.
        button->setTag(i);
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(button))
            widget->addClickEventListener([this, i](engine::Ref*) { selectTable(static_cast<unsigned>(i)); });
        tableButtons.push_back(button);
    }
    markTable(currentTable);
    // Called directly because selectTable would skip the filling for a table that is already
    // current.
    fillList(currentTable);
}

// A tap on the open tab only repeats its pulse; the list and its scroll position are left alone.
void MedalPuzzleContainer::selectTable(unsigned table) {
    markTable(table);
    if (table == currentTable) return;
    fillList(table);
    currentTable = table;
}

// Puts every tab back to its resting order before raising the chosen one: tab 3 goes from 4 to 7,
// above tab 1 at 6.
void MedalPuzzleContainer::markTable(unsigned table) {
    for (engine::Node* button : tableButtons) {
        button->setLocalZOrder(7 - button->getTag());
        button->stopAllActions();
        if (button->getTag() != static_cast<int>(table)) continue;
        button->setLocalZOrder(7);
        button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)));
    }
}

// Empties the list before looking up the table, so a table without data shows no cells rather than
// those of the previous tab.
void MedalPuzzleContainer::fillList(unsigned table) {
    if (!medalList) return;
    medalList->removeAllChildren();
    medals.reset();
    GameMedalControl* data = GameMedalControl::getInstance();
    auto entry = data->getMedalTables().find(table);
    if (entry == data->getMedalTables().end() || !entry->second) return;
    medals = entry->second;
    const float listHeight = medalList->getContentSize().height;
    const std::size_t n = medals->size();
    for (std::size_t i = 0; i < n; ++i) {
        const GameMedalItemInfo& medal = (*medals)[i];
        MedalPuzzlePiece* cell = MedalPuzzlePiece::create(kMedalCellPicture);
        if (!cell) continue;
        // Keeps the cell at the placeholder's size when the medal's picture is loaded, so the
        // width measured next stays right for the spacing.
        cell->ignoreContentAdaptWithSize(false);
        const float w = cell->getContentSize().width;
        // getMedalCell finds the cell by this tag.
        cell->setTag(static_cast<int>(medal.medalId));
        // Each cell takes its width plus 30, with 10 in front: 4 cells of 180 give 850, with
        // centres at 100, 310, 520 and 730. It sits inside the loop because the width is known
        // only from a created cell.
        medalList->setInnerContainerSize(engine::Size((w + 30) * n + 10, listHeight));
        const std::string local = data->getMedalPath(medal.medalId);
        if (!local.empty() && engine::FileUtils::getInstance()->isFileExist(local)) {
            cell->loadTexture(local);
        } else {
            // Only an isGain of exactly 1 counts as gained, for the picture here and for the drag
            // below.
            const std::string& url = medal.isGain == 1 ? medal.gainImg : medal.unGainImg;
            cell->downloadImage(url + kResize, local, "game_medal_image" + std::to_string(medal.medalId));
        }
        cell->setPosition(engine::Vec2(w * 0.5f + 10 + (w + 30) * static_cast<float>(i), listHeight * 0.5f));
        medalList->addChild(cell);
        // Copied because medal is a reference into the table, while the callback runs much later.
        const unsigned medalId = medal.medalId;
        const bool gained = medal.isGain == 1;
        cell->setTouchMovedCallback([this, cell, medalId, gained](engine::Ref*, engine::Event* event) {
            if (!gained || !delegate) return;
            // A medal without a piece record has nothing to drag.
            const auto& pieces = GameMedalControl::getInstance()->getMedalPieces();
            auto piece = pieces.find(medalId);
            if (piece == pieces.end() || !piece->second) return;
            // The cell changes its look only when the delegate accepts the drag.
            if (delegate->notifyBeginPuzzle(cell, piece->second.get(), event, true)) cell->showStartPuzzle();
        });
    }
}

// Searches the cells of the open tab only, so a medal from another tab gives null. Records must
// carry the medal's id as pieceId to be found here.
MedalPuzzlePiece* MedalPuzzleContainer::getMedalCell(unsigned medalId) const {
    if (!medalList) return nullptr;
    for (engine::Node* item : medalList->getInnerContainer()->getChildren())
        if (item->getTag() == static_cast<int>(medalId)) return dynamic_cast<MedalPuzzlePiece*>(item);
    return nullptr;
}

// Gives a sample's centre in world space and its size at its own scale, without the scale of its
// parents: 180 at scale 0.5 gives 90. For a null record or another id it returns false and leaves
// both outputs untouched.
bool MedalPuzzleContainer::getPieceAnimationPosition(const PuzzleGamePieceDataBase* record, engine::Vec2& position,
                                                     engine::Size& size) {
    MedalPuzzlePiece* sample = nullptr;
    if (record && record->pieceId == 1) sample = samplePieceA;
    if (record && record->pieceId == 2) sample = samplePieceB;
    if (!sample) return false;
    const engine::Size s = sample->getContentSize();
    position = sample->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    size = engine::Size(s.width * sample->getScaleX(), s.height * sample->getScaleY());
    return true;
}

// A null record, or a medal whose tab has since been left, is passed over in silence; the cancel
// notice below works the same way.
void MedalPuzzleContainer::handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* record) {
    if (MedalPuzzlePiece* cell = record ? getMedalCell(record->pieceId) : nullptr) cell->showPuzzleSuccess();
}

void MedalPuzzleContainer::handleNotifyPiecePuzzledCancel(PuzzleGamePieceDataBase* record) {
    if (MedalPuzzlePiece* cell = record ? getMedalCell(record->pieceId) : nullptr) cell->showPuzzleFailed();
}

} // namespace zuvo
