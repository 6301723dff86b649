// The puzzle board: slots from the widget's layout, the snap test, placement, and room boards
// following the notifications.
#include "PuzzleTest.h"

#include "Game/Puzzle/PuzzleGamePopuLayerDelegate.h"

namespace puzzletest {
namespace {

using engine::Vec2;

// Exercises the puzzle board through its public calls, without a pop-up around it. A test first
// loads room data with openRoomWith, because boards take widget and piece state from the room,
// then creates or attaches a board and drops floating copies on it at chosen world points.
// Expected points come from the slot centres of the generated layout, so the tolerances follow
// from its 200 x 100 slots. handlePieceDragging takes its callbacks in the order relocated,
// placed, displaced, and its result says whether the copy snapped. Later tests drive pulling off
// by touch, cancelling, and the done and revoke notifications that reach boards sharing one scene.
class BoardTest : public PuzzleTest {};

// Says yes to every drag start, as a pop-up whose copy took over the touch.
struct AcceptingDelegate : zuvo::PuzzleGamePopuLayerDelegate {
    // Counts drag starts, so a test can tell one pull from a pull that was reported again on a
    // later move.
    int asked = 0;
    // No floating copy is made here; the test drops its own copies afterwards and so controls
    // where they land.
    bool notifyBeginPuzzle(zuvo::PuzzleGameDraggablePieceBase*, zuvo::PuzzleGamePieceDataBase*, engine::Event*,
                           bool fromTray) override {
        ++asked;
        lastFromTray = fromTray;
        // Accepting makes the board take the placed piece off its slot, which the pull test relies
        // on.
        return true;
    }
    // Starts as true so that a later false can come only from a call by the board.
    bool lastFromTray = true;
};

// Piece status 1 means placed and 2 means won but not placed. With {0, 2, 1, 0} only 10113 counts
// as placed, so its slot gets the coloured picture while 10112, though won, stays grey.
TEST_F(BoardTest, BuildsItsSlotsAndShowsPlacedPiecesInColour) {
    openRoomWith(0, {0, 2, 1, 0});
    zuvo::PuzzleGameWidget* board = showBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getSlots().size(), 4u);
    // Slots keep the piece order, so index 2 is the third piece, 10111 + 2 = 10113.
    EXPECT_EQ(board->getSlots()[2]->getName(), "piece_10113");
    EXPECT_FALSE(board->getWidgetNode()->getChildByName("arrow")->isVisible());
    auto texture = [&](const char* slot) {
        return static_cast<engine::Sprite*>(board->getSlot(slot))->getResourceName();
    };
    EXPECT_EQ(texture("piece_10113"), pieceFile("piece", 10113));
    EXPECT_EQ(texture("piece_10112"), pieceFile("gray_piece", 10112));
    EXPECT_FALSE(board->puzzleGameIsCompleted());
    EXPECT_TRUE(board->hasTouchListener()) << "taps on touchable_node";
}

// The unknown id is tried while the layout file still exists, so that null comes from the missing
// row. The known id is tried after the file is removed, so that one comes from the missing layout.
TEST_F(BoardTest, MissingRowOrLayoutGivesNoBoard) {
    openRoomWith(0, {0, 0, 0, 0});
    EXPECT_EQ(zuvo::PuzzleGameWidget::create(999999, 1, true), nullptr);
    std::filesystem::remove(resources + "game_room_1/csb/widget_1.csb");
    EXPECT_EQ(zuvo::PuzzleGameWidget::create(kWidget, 1, true), nullptr);
}

// Attaching to a bare node still gives a board; it just has no touch listener and no slots to fill
// from the node.
TEST_F(BoardTest, ALayoutWithoutTouchableNodeTakesNoTaps) {
    openRoomWith(0, {0, 0, 0, 0});
    engine::Node* node = engine::Node::create();
    zuvo::PuzzleGameWidget* board = zuvo::PuzzleGameWidget::attach(node, kWidget, 1, false);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->hasTouchListener());
}

// Widget status 2 with skin status 1 makes the board take on the skin: asked for 1011, it reports
// 1012. The piece slots are gone from the node tree as well as from the slot list, and the panel
// holds a single picture.
TEST_F(BoardTest, AFinishedWidgetShowsItsSkinInUseAndNoSlots) {
    openRoomWith(2, {1, 1, 1, 1}, /*skin 1012*/ 1);
    zuvo::PuzzleGameWidget* board = showBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->puzzleGameIsCompleted());
    EXPECT_EQ(board->getWidgetId(), 1012u);
    EXPECT_TRUE(board->getSlots().empty());
    for (unsigned id = 10111; id <= 10114; ++id)
        EXPECT_EQ(zuvo::PuzzleGameWidget::findChildByName(board->getWidgetNode(), "piece_" + std::to_string(id)),
                  nullptr);
    const auto& shown = board->getPiecePanel()->getChildren();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(static_cast<engine::Sprite*>(shown[0])->getResourceName(), "game_room_1/image/widget_1/widget_1012.png");
}

// The same board is asked three times while the room data changes under it, so an answer stored at
// creation would fail here. Skin status 0 gives false and 2 gives true.
TEST_F(BoardTest, HaveAllReplaceAsksEverySkin) {
    openRoomWith(1, {1, 1, 1, 1}, 0);
    zuvo::PuzzleGameWidget* board = showBoard();
    EXPECT_FALSE(board->haveAllReplace());
    openRoomWith(1, {1, 1, 1, 1}, 2);
    EXPECT_TRUE(board->haveAllReplace()) << "read afresh after the room reply";
    // An empty level list leaves no skin to ask, and a check over nothing holds.
    room()->applyRoomInfo({{"plotId", 1}, {"levelList", nlohmann::json::array()}});
    EXPECT_TRUE(board->haveAllReplace()) << "no skins at all";
}

// The search goes root, first child, that child's first child, and so on. A node below the second
// child is therefore missed even though it is in the tree; slot lookup needs more than this
// search, as the next test shows.
TEST_F(BoardTest, FindChildByNameFollowsTheFirstChildChain) {
    engine::Node* root = engine::Node::create();
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    engine::Node* deep = engine::Node::create();
    deep->setName("slot");
    root->addChild(first);
    root->addChild(second);
    first->addChild(deep);
    EXPECT_EQ(zuvo::PuzzleGameWidget::findChildByName(root, "slot"), deep);
    first->removeChild(deep);
    second->addChild(deep);
    EXPECT_EQ(zuvo::PuzzleGameWidget::findChildByName(root, "slot"), nullptr) << "only first children are followed";
}

// An empty node is the first child and the panel the second, so the first-child chain alone ends
// before it reaches the slot. Finding the slot here proves that the board also looks inside
// piece_panel.
TEST_F(BoardTest, SlotsInsideThePiecePanelAreFound) {
    openRoomWith(0, {0, 0, 0, 1});
    // As the room's layouts keep them: off the chain of first children.
    engine::Node* node = engine::Node::create();
    node->addChild(engine::Node::create());
    engine::Node* panel = engine::Node::create();
    panel->setName("piece_panel");
    node->addChild(panel);
    auto* slot = engine::Sprite::create(std::string(ZUVO_RESOURCES_DIR) + "/game/game_general/image/jzq.png");
    slot->setName("piece_10114");
    panel->addChild(slot);
    zuvo::PuzzleGameWidget* board = zuvo::PuzzleGameWidget::attach(node, kWidget, 1, false);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getSlot("piece_10114"), slot);
    // The sprite was created with another picture, so the new resource name shows that attach
    // repainted it for status 1.
    EXPECT_EQ(slot->getResourceName(), pieceFile("piece", 10114)) << "a placed piece in colour";
}

// Snap mode 1: the piece's own slot, a quarter of the slot each way, strict.
TEST_F(BoardTest, OwnSlotToleranceIsAQuarterOfTheSlot) {
    openRoomWith(0, {2, 2, 2, 2});
    struct Case {
        float dx, dy;
        bool snaps;
    };
    const Case cases[] = {{49, 0, true}, {50, 0, false}, {-49, 0, true}, {0, 24, true}, {0, 25, false},
                          {-50, 0, false}};
    for (const Case& c : cases) {
        // A fresh board for each case keeps a piece placed by one offset from affecting the next.
        zuvo::PuzzleGameWidget* board = showBoard(1);
        const Vec2 at = centre(board->getSlot("piece_10111")) + Vec2(c.dx, c.dy);
        int placed = 0;
        const bool done = board->handlePieceDragging(copyAt(record(10111).get(), at), nullptr,
                                                     [&placed](zuvo::PuzzleGamePieceSprite*, const Vec2&) { ++placed; },
                                                     nullptr);
        EXPECT_EQ(done, c.snaps) << c.dx << "," << c.dy;
        EXPECT_EQ(placed, c.snaps ? 1 : 0);
        EXPECT_EQ(board->getPlacedPiece("piece_10111") != nullptr, c.snaps);
    }
    // The slot of 10112 lies 300 points to the right of this spot, far beyond its 50-point limit,
    // so a perfect hit on a neighbour counts as a miss in this mode.
    zuvo::PuzzleGameWidget* board = showBoard(1);
    EXPECT_FALSE(board->handlePieceDragging(copyAt(record(10112).get(), centre(board->getSlot("piece_10111"))),
                                            nullptr, nullptr, nullptr))
        << "another piece's slot";
}

// In snap mode 0 the limit across is 200 / 6 = 33.33 points, so 33.4 misses and 33.3 snaps. The
// tighter limit applies to every slot, whichever piece is dropped.
TEST_F(BoardTest, AnySlotToleranceIsASixthAndTheEarlierSlotWins) {
    openRoomWith(0, {2, 2, 2, 2});
    zuvo::PuzzleGameWidget* board = showBoard(0);
    const Vec2 c = centre(board->getSlot("piece_10112"));
    EXPECT_FALSE(board->handlePieceDragging(copyAt(record(10111).get(), c + Vec2(33.4f, 0)), nullptr, nullptr, nullptr));
    EXPECT_TRUE(board->handlePieceDragging(copyAt(record(10111).get(), c + Vec2(33.3f, 0)), nullptr, nullptr, nullptr));
    EXPECT_NE(board->getPlacedPiece("piece_10112"), nullptr) << "any slot takes any piece";

    // Two slots on one spot: the first in the piece order wins.
    board->getSlot("piece_10114")->setPosition(board->getSlot("piece_10113")->getPosition());
    // The same piece is dropped a second time without being pulled off first. The board has to
    // free slot 10112 itself, or one piece would stand in two places.
    EXPECT_TRUE(board->handlePieceDragging(copyAt(record(10111).get(), centre(board->getSlot("piece_10114"))),
                                           nullptr, nullptr, nullptr));
    EXPECT_NE(board->getPlacedPiece("piece_10113"), nullptr);
    EXPECT_EQ(board->getPlacedPiece("piece_10114"), nullptr);
    EXPECT_EQ(board->getPlacedPiece("piece_10112"), nullptr) << "the same piece stands once";
}

// Slot 10111 holds 10112 when 10113 lands on it. The old piece goes to the slot named by the
// newcomer, piece_10113, and not to the one that carries its own number. Two pieces stay on the
// board and no displaced report is made.
TEST_F(BoardTest, APieceDroppedOnAnOccupiedSlotMovesTheOldOneToItsOwnSlot) {
    openRoomWith(0, {2, 2, 2, 2});
    zuvo::PuzzleGameWidget* board = showBoard(0);
    const Vec2 s = centre(board->getSlot("piece_10111"));
    ASSERT_TRUE(board->handlePieceDragging(copyAt(record(10112).get(), s), nullptr, nullptr, nullptr));
    std::vector<std::string> reports;
    auto report = [&reports](const char* what) {
        return [&reports, what](zuvo::PuzzleGamePieceSprite* p, const Vec2&) {
            // The slot name is read inside the callback, so the report also shows that the piece's
            // data already names its new slot by then.
            reports.push_back(std::string(what) + " " + std::to_string(p->getPieceData()->pieceId) + " on " +
                              p->getPieceData()->slotName);
        };
    };
    ASSERT_TRUE(board->handlePieceDragging(copyAt(record(10113).get(), s), report("relocated"), report("placed"),
                                           report("displaced")));
    // The order is part of the rule: the old piece is reported in its new place before the
    // newcomer is reported as placed.
    EXPECT_EQ(reports, (std::vector<std::string>{"relocated 10112 on piece_10113", "placed 10113 on piece_10111"}));
    EXPECT_EQ(board->getPlacedPiece("piece_10111")->getPieceData()->pieceId, 10113u);
    EXPECT_EQ(board->getPlacedPiece("piece_10113")->getPieceData()->pieceId, 10112u);
    EXPECT_EQ(board->getPlacedCount(), 2u);
    EXPECT_EQ(board->getSlot("piece_10111")->getChildrenCount(), 1u) << "the old picture left the slot";
}

// The relocation needs the newcomer's own slot name as its target. Without one the old piece has
// nowhere to go, so it leaves the board through the displaced callback and the count stays at 1.
TEST_F(BoardTest, APieceWithoutASlotNameDisplacesTheOldOne) {
    openRoomWith(0, {2, 2, 2, 2});
    zuvo::PuzzleGameWidget* board = showBoard(0);
    const Vec2 s = centre(board->getSlot("piece_10111"));
    ASSERT_TRUE(board->handlePieceDragging(copyAt(record(10112).get(), s), nullptr, nullptr, nullptr));
    // The name is cleared on a clone because the room's record is shared; the holder keeps the
    // clone alive until the test ends.
    auto loose = zuvo::shareRef(record(10113)->clone());
    loose->slotName.clear();
    unsigned displaced = 0;
    ASSERT_TRUE(board->handlePieceDragging(
        copyAt(loose.get(), s), nullptr, nullptr,
        [&displaced](zuvo::PuzzleGamePieceSprite* p, const Vec2&) { displaced = p->getPieceData()->pieceId; }));
    EXPECT_EQ(displaced, 10112u);
    EXPECT_EQ(board->getPlacedCount(), 1u);
}

// Pulled up off the board, a piece does not fall back onto its own slot until it has left it.
TEST_F(BoardTest, APulledOffPieceSnapsBackOnlyAfterLeavingItsSlot) {
    openRoomWith(0, {2, 2, 2, 2});
    zuvo::PuzzleGameWidget* board = showBoard(1);
    AcceptingDelegate delegate;
    board->setDelegate(&delegate);
    const Vec2 s = centre(board->getSlot("piece_10111"));
    auto* placing = copyAt(record(10111).get(), s);
    ASSERT_TRUE(board->handlePieceDragging(placing, nullptr, nullptr, nullptr));
    // The copy still lies at the slot's centre, exactly where the next touch goes down.
    placing->removeFromParent(); // as the pop-up does

    touchBegan(s);
    // Ten points upwards is enough to count as a pull, yet it stays well inside the 25-point snap
    // limit.
    touchMoved(s + Vec2(0, 10));
    touchEnded(s + Vec2(0, 10));
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_FALSE(delegate.lastFromTray);
    EXPECT_EQ(board->getPlacedPiece("piece_10111"), nullptr) << "taken off at the pull";
    EXPECT_FALSE(board->isSnapAllowed());

    // An offset of 10 is within the 50-point limit and would normally snap. It is refused because
    // the piece has not yet been seen outside its slot.
    EXPECT_FALSE(board->handlePieceDragging(copyAt(record(10111).get(), s + Vec2(10, 0), false), nullptr, nullptr, nullptr));
    // This drop fails too, being 300 points away, but it is what lifts the hold: the last drop at
    // the centre then succeeds.
    EXPECT_FALSE(board->handlePieceDragging(copyAt(record(10111).get(), s + Vec2(300, 0), false), nullptr, nullptr, nullptr));
    EXPECT_TRUE(board->isSnapAllowed());
    EXPECT_TRUE(board->handlePieceDragging(copyAt(record(10111).get(), s, false), nullptr, nullptr, nullptr));
}

// Cancelling finds the slot by the name in the piece's data and ignores position, so a copy at
// (900, 900) still goes home. With the name cleared there is no slot to return to and the call
// gives false.
TEST_F(BoardTest, CancelPutsAPulledPieceBackWithoutCallbacks) {
    openRoomWith(0, {2, 2, 2, 2});
    zuvo::PuzzleGameWidget* board = showBoard(1);
    auto* copy = copyAt(record(10112).get(), Vec2(900, 900), false);
    EXPECT_TRUE(board->handlePieceDraggingCancel(copy));
    EXPECT_NE(board->getPlacedPiece("piece_10112"), nullptr);
    auto loose = zuvo::shareRef(record(10113)->clone());
    loose->slotName.clear();
    EXPECT_FALSE(board->handlePieceDraggingCancel(copyAt(loose.get(), Vec2(900, 900), false)));
}

// Both boards show the same widget and hear the same notifications, but only the non-interactive
// one acts on them. If the interactive board followed as well, it would handle pieces that its own
// pop-up already places.
TEST_F(BoardTest, RoomBoardsFollowDoneAndRevoke) {
    openRoomWith(0, {2, 2, 2, 2});
    zuvo::PuzzleGameWidget* roomBoard = showBoard(1, false);
    zuvo::PuzzleGameWidget* popupBoard = showBoard(1, true);
    zuvo::PuzzleGameEventObserver::fireEventDone(record(10112).get());
    ASSERT_NE(roomBoard->getPlacedPiece("piece_10112"), nullptr);
    EXPECT_FALSE(roomBoard->getPlacedPiece("piece_10112")->hasTouchListener()) << "room pieces take no touches";
    EXPECT_EQ(popupBoard->getPlacedCount(), 0u) << "the pop-up's board places its own";

    // The clone names the right slot but carries the wrong piece id. A revoke must match the piece
    // standing there, so a check on the slot name alone would fail here.
    auto other = zuvo::shareRef(record(10113)->clone());
    other->slotName = "piece_10112";
    zuvo::PuzzleGameEventObserver::fireEventRevoke(other.get());
    EXPECT_NE(roomBoard->getPlacedPiece("piece_10112"), nullptr) << "another piece's revoke";
    zuvo::PuzzleGameEventObserver::fireEventRevoke(record(10112).get());
    EXPECT_EQ(roomBoard->getPlacedPiece("piece_10112"), nullptr);

    roomBoard->addPiece(record(10114).get());
    EXPECT_NE(roomBoard->getPlacedPiece("piece_10114"), nullptr);
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(kWidget);
    EXPECT_FALSE(roomBoard->getWidgetNode()->getChildByName("out_light")->isVisible());
}

// After the swap the board goes by the skin's id, and the panel holds one child, so the earlier
// picture was removed and not covered.
TEST_F(BoardTest, ReplaceShowsAnotherSkin) {
    openRoomWith(1, {1, 1, 1, 1}, 2);
    zuvo::PuzzleGameWidget* board = showBoard(1, false);
    // Taken by value, so the expected image path below does not depend on the room's model staying
    // as it is.
    zuvo::GameWidgetModel skin = *room()->getGameWidgetModelByWidgetId(1012);
    board->replace(skin);
    EXPECT_EQ(board->getWidgetId(), 1012u);
    ASSERT_EQ(board->getPiecePanel()->getChildren().size(), 1u);
    EXPECT_EQ(static_cast<engine::Sprite*>(board->getPiecePanel()->getChildren()[0])->getResourceName(),
              skin.imagePath);
}

} // namespace
} // namespace puzzletest
