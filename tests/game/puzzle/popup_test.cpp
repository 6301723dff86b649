// The widget puzzle pop-up with injected touches under the stepped clock: drags from the tray
// to the board and back, the commit and its reply, closing, and the gift opening.
#include "PuzzleTest.h"

#include "App/VisibleRect.h"
#include "Game/Puzzle/WidgetPuzzleContainer.h"
#include "Game/Puzzle/WidgetPuzzlePiece.h"
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"
#include "Game/View/GameEvents.h"
#include "Game/View/PieceDragGuide.h"
#include "effects/ParticleSystem.h"
#include "ui/ListView.h"

namespace puzzletest {
namespace {

using engine::Vec2;
using zuvo::WidgetPuzzlePopupLayer;

// Drives the puzzle pop-up from touch to server reply. A test opens it from a room board or a
// gift, moves fingers with the touch helpers, advances the clock with step or frames, and checks
// the tray, the board and the notifications heard. A drag has to follow the order pickUp,
// dragCopyTo, touchEnded, because the floating copy takes the finger over one frame after the
// pull. Placing a piece sends a commit to the test server, and done is heard once the reply is in.
// The room board and the pop-up's board live side by side and meet through those notifications.
class PopupTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath("game");
        listen(zuvo::kGameNotifyPiecePuzzledDone, &done);
        listen(zuvo::kGameNotifyPiecePuzzledCancel, &cancelled);
        listen(zuvo::kGameNotifyPiecePuzzledRevoke, &revoked);
        listen(zuvo::kGameNotifyWidgetPuzzleCompleted, &completed);
        listen("kZuvoNPCAniPlayEvent", &mascot);
        // Guidance changes behaviour: at step 10 misses bring no hint, and at step 8 in level 1 a
        // background tap does not close. Starting at the done step keeps it out of the tests that
        // do not set a step themselves.
        game()->setGuidanceStep(zuvo::GameControl::kGuidanceDoneStep);
    }

    // Opens the puzzle from a room board standing at the room's place, and lets it fly in.
    WidgetPuzzlePopupLayer* open(const std::vector<unsigned>& pieces) {
        openRoomWith(0, pieces);
        roomBoard = showBoard(1, false);
        // Position and scale differ from those in the open puzzle, so the fly-in has a real
        // distance and size to cover.
        roomBoard->getWidgetNode()->setPosition(100, 900);
        roomBoard->getWidgetNode()->setScale(0.3f);
        EXPECT_TRUE(WidgetPuzzlePopupLayer::present(scene(), roomBoard, [this](zuvo::PuzzleGamePopupLayer*) {
            ++dismissed;
        }));
        // Positions read before the fly-in has ended would be out of date by the time a finger
        // uses them.
        step(0.6f);
        return WidgetPuzzlePopupLayer::current();
    }

    // Read this afresh for each drag, while the cell is in the tray; a placed piece has no cell
    // and the lookup gives null.
    Vec2 cellAt(unsigned pieceId) { return popup()->getTray()->getCell(pieceId)->getWorldPosition(); }
    Vec2 slotAt(unsigned pieceId) {
        // Taken in world space, so it includes the board's current place and scale and can be used
        // directly as a touch point.
        return centre(popup()->getBoard()->getSlot("piece_" + std::to_string(pieceId)));
    }
    WidgetPuzzlePopupLayer* popup() { return WidgetPuzzlePopupLayer::current(); }

    // Pulls a piece up off its cell (or slot) and lets the copy take the finger over.
    void pickUp(const Vec2& at) {
        touchBegan(at);
        // Eight points upwards start the drag. This leaves the finger at `at` + (0, 8), which is
        // the start that dragCopyTo has to be given.
        touchMoved(at + Vec2(0, 8));
        // Without this frame the copy does not yet own the finger, and the next move or lift ends
        // the drag instead of leading it.
        frames(1);
    }
    // Moves the finger so that the floating copy's centre comes to `target`, over several frames.
    void dragCopyTo(const Vec2& target, Vec2 finger) {
        zuvo::PuzzleGamePieceDragging* copy = popup()->getDraggedPiece();
        ASSERT_NE(copy, nullptr);
        // The copy's centre need not lie under the finger, so the finger moves by the distance the
        // centre lacks. If the centre is at (100, 200) and the target at (400, 500), the finger
        // moves by (300, 300) from wherever it is.
        const Vec2 goal = finger + (target - centre(copy));
        for (int i = 1; i <= 4; ++i) {
            // Moves in quarters of the way, with a frame after each. The copy may snap and vanish
            // during these moves, so the loop works from the points computed above and never
            // touches the copy again.
            touchMoved(finger + (goal - finger) * (i / 4.0f));
            frames(1);
        }
        // Kept so that the caller can lift or cancel the finger exactly where the drag left it.
        lastFinger = goal;
    }
    void commitReply(const nlohmann::json& reply) { server.json("/game/piece/commit.json", 200, reply); }
    std::size_t commitsSeen() {
        // Counts over the whole request log, so the figure includes commits from earlier drags in
        // the same test.
        std::size_t n = 0;
        for (const auto& r : server.requests())
            if (r.path == "/game/piece/commit.json") ++n;
        return n;
    }

    // Borrowed: the fixture's board list holds the reference and lets it go in TearDown.
    zuvo::PuzzleGameWidget* roomBoard = nullptr;
    Heard done, cancelled, revoked, completed, mascot;
    // Goes up through the callback that open() hands over; a test that calls present itself has to
    // count on its own.
    int dismissed = 0;
    Vec2 lastFinger;
};

// With {2, 2, 1, 0} piece 10113 is already placed, so the tray has cells for 10111, 10112 and
// 10114. The piece not yet won still gets its cell, with a lock on it.
TEST_F(PopupTest, OpensOnceWithTheTrayOfUnplacedPieces) {
    ASSERT_NE(open({2, 2, 1, 0}), nullptr);
    EXPECT_EQ(popup()->getName(), WidgetPuzzlePopupLayer::kName);
    EXPECT_EQ(popup()->getLocalZOrder(), WidgetPuzzlePopupLayer::kZOrder);
    EXPECT_EQ(popup()->getTray()->getListView()->getItemsCount(), 3u) << "placed pieces have no cell";
    EXPECT_TRUE(popup()->getTray()->getCell(10114)->getLockIcon()->isVisible()) << "not won yet";
    EXPECT_FLOAT_EQ(popup()->getBoard()->getWidgetNode()->getScale(), 0.9f) << "flown in to the row's scale";

    WidgetPuzzlePopupLayer* first = popup();
    // Presenting again reports success but keeps the open pop-up, so a caller cannot read the
    // result as a new one having been made.
    EXPECT_TRUE(WidgetPuzzlePopupLayer::present(scene(), roomBoard, nullptr));
    EXPECT_EQ(popup(), first);
    zuvo::PuzzleGiftBoxModel gift;
    gift.level = 1;
    gift.pieceIds = "10114";
    EXPECT_TRUE(WidgetPuzzlePopupLayer::present(scene(), gift, roomBoard, nullptr, nullptr));
    EXPECT_EQ(popup(), first);
    EXPECT_EQ(popup()->getGiftModel().pieceIds, "10114") << "the open puzzle takes the gift";
    EXPECT_FALSE(WidgetPuzzlePopupLayer::present(scene(), engine::Node::create(), nullptr)) << "not a board";
}

// Follows one piece all the way: cell, copy, slot, commit, reply, done. The snap happens while the
// finger is still moving, so the copy is already gone before the finger is lifted.
TEST_F(PopupTest, APieceDraggedToItsSlotIsPlacedAndCommittedOnce) {
    open({2, 2, 2, 0});
    commitReply({{"plotId", 1}, {"level", 1}, {"levelStatus", 2}});
    const Vec2 cell = cellAt(10111);
    pickUp(cell);
    ASSERT_NE(popup()->getDraggedPiece(), nullptr);
    EXPECT_FALSE(popup()->getTray()->getCell(10111)->isVisible()) << "the cell hides while its piece is dragged";
    dragCopyTo(slotAt(10111), cell + Vec2(0, 8));
    EXPECT_EQ(popup()->getDraggedPiece(), nullptr) << "placed: the copy is gone";
    ASSERT_NE(popup()->getBoard()->getPlacedPiece("piece_10111"), nullptr);
    EXPECT_EQ(done.count, 0) << "done waits for the commit's reply";
    touchEnded(lastFinger);
    // The reply is what sets off the rest: record status 1, the piece on the room's board and the
    // removal of the tray cell are checked after it.
    ASSERT_TRUE(heard(done));
    EXPECT_EQ(lastQuery("/game/piece/commit.json"), "plotId=1&level=1&pieceId=10111");
    EXPECT_EQ(record(10111)->status, 1u);
    EXPECT_NE(roomBoard->getPlacedPiece("piece_10111"), nullptr) << "the room's board follows";
    EXPECT_EQ(popup()->getTray()->getCell(10111), nullptr) << "the tray drops the placed piece";

    // Pulled off again and let go: it flies back onto its slot without a second commit.
    const Vec2 slot = slotAt(10111);
    pickUp(slot);
    ASSERT_NE(popup()->getDraggedPiece(), nullptr);
    EXPECT_EQ(popup()->getBoard()->getPlacedPiece("piece_10111"), nullptr);
    // Released 8 points from the slot's centre, where the board still holds back snapping. The
    // piece therefore returns by the fly-back, which 0.3 s covers.
    touchEnded(slot + Vec2(0, 8));
    step(0.3f);
    EXPECT_NE(popup()->getBoard()->getPlacedPiece("piece_10111"), nullptr);
    // Leaves time for a wrong second commit to reach the server before the requests are counted.
    waitFor(0.3);
    EXPECT_EQ(commitsSeen(), 1u);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(cancelled.count, 0);
}

TEST_F(PopupTest, APieceDoneSendsTheGamesStarFromItToTheTopRightCorner) {
    // The game's animation folder, among the app's search paths, holds the star.
    engine::FileUtils::getInstance()->addSearchPath("game/animation");
    open({2, 2, 2, 0});
    commitReply({{"plotId", 1}, {"level", 1}, {"levelStatus", 2}});
    const Vec2 cell = cellAt(10111);
    pickUp(cell);
    dragCopyTo(slotAt(10111), cell + Vec2(0, 8));
    touchEnded(lastFinger);
    ASSERT_TRUE(heard(done));
    engine::Node* star = popup()->getChildByName("addlevels");
    ASSERT_NE(star, nullptr);
    // The star is a child of the pop-up, so the piece's world centre is converted into the
    // pop-up's space before the two are compared.
    const Vec2 from = popup()->convertToNodeSpace(centre(popup()->getBoard()->getPlacedPiece("piece_10111")->getPieceNode()));
    EXPECT_NEAR(star->getPositionX(), from.x, 0.5);
    EXPECT_NEAR(star->getPositionY(), from.y, 0.5);
    EXPECT_FLOAT_EQ(star->getScale(), 0.75f);
    auto sparkles = [star] {
        int n = 0;
        // The cast result counts as 1 or 0, which leaves children that are not particle systems
        // out of the sum.
        for (engine::Node* child : star->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return n;
    };
    step(0.5f);
    EXPECT_EQ(sparkles(), 0) << "the sparkle joins after 0.6 s";
    // The steps add up to 0.7 s here, past the 0.6 s start of the sparkle. The later checks fall
    // at 0.85 s, with the star under way, and at 1.05 s, when it has been removed.
    step(0.2f);
    EXPECT_EQ(sparkles(), 1);
    step(0.15f);
    const Vec2 corner = popup()->convertToNodeSpace(zuvo::VisibleRect::rightTop() - Vec2(50, 50));
    EXPECT_GT(star->getPositionX(), from.x + (corner.x - from.x) * 0.3f) << "on its way to the corner";
    step(0.2f);
    EXPECT_EQ(popup()->getChildByName("addlevels"), nullptr) << "gone at the corner";
}

// A pop-up whose board takes any piece on any slot, with the widget tray.
class AnySlotPopup : public zuvo::PuzzleGamePopupLayer {
public:
    // The 0 is the snap mode in which any slot takes any piece; the null means that no dismiss
    // callback is given.
    explicit AnySlotPopup(zuvo::PuzzleGameWidget* widget) : PuzzleGamePopupLayer(widget, 0, nullptr) {}
    bool init() override {
        // The base has to be set up first; if it fails, the tray stays null, which the destructor
        // allows for.
        if (!PuzzleGamePopupLayer::init()) return false;
        tray = zuvo::WidgetPuzzleContainer::create(widgetId);
        if (!tray) return false;
        // From here on drags that start in the tray are reported to this pop-up, so the link has
        // to be cut again when it goes.
        tray->setDelegate(this);
        addChild(tray);
        return true;
    }
    // This body runs before the base classes release their children, so the tray can still exist
    // while the pop-up is being taken apart. Clearing the delegate keeps it from calling into an
    // object that is partly gone.
    ~AnySlotPopup() override {
        if (tray) tray->setDelegate(nullptr);
    }
    zuvo::PuzzleGamePieceContainerBase* getPieceContainer() override { return tray; }
    zuvo::WidgetPuzzleContainer* tray = nullptr;
};

// A committed piece moved to another slot stays placed: it is not committed again.
TEST_F(PopupTest, APlacedPieceMovedToAnotherSlotIsNotCommittedAgain) {
    openRoomWith(0, {2, 2, 2, 0});
    roomBoard = showBoard(1, false);
    // Built by hand instead of through present, so WidgetPuzzlePopupLayer::current() does not
    // return it. That is why this test has its own dragTo instead of the fixture's helpers.
    auto* any = new AnySlotPopup(roomBoard);
    ASSERT_TRUE(any->init());
    any->autorelease();
    scene()->addChild(any);
    step(0.6f);
    commitReply({{"plotId", 1}, {"level", 1}, {"levelStatus", 2}});
    auto slotOf = [any](const char* name) { return centre(any->getBoard()->getSlot(name)); };
    auto dragTo = [&](const Vec2& from, const Vec2& target) {
        touchBegan(from);
        touchMoved(from + Vec2(0, 8));
        frames(1);
        zuvo::PuzzleGamePieceDragging* copy = any->getDraggedPiece();
        ASSERT_NE(copy, nullptr);
        const Vec2 finger = from + Vec2(0, 8), goal = finger + (target - centre(copy));
        for (int i = 1; i <= 4; ++i) {
            touchMoved(finger + (goal - finger) * (i / 4.0f));
            frames(1);
        }
        touchEnded(goal);
    };
    dragTo(any->tray->getCell(10111)->getWorldPosition(), slotOf("piece_10111"));
    ASSERT_TRUE(heard(done));
    ASSERT_EQ(commitsSeen(), 1u);

    // The committed piece starts on the board this time and lands on a different slot. The commit
    // goes with the piece being placed for the first time, not with each snap, so the count has to
    // stay at 1.
    dragTo(slotOf("piece_10111"), slotOf("piece_10113"));
    ASSERT_NE(any->getBoard()->getPlacedPiece("piece_10113"), nullptr);
    EXPECT_EQ(any->getBoard()->getPlacedPiece("piece_10113")->getPieceData()->pieceId, 10111u);
    waitFor(0.3);
    EXPECT_EQ(commitsSeen(), 1u);
}

// Each miss takes the fly-back's 0.25 s: at 0.2 s the cancel has not been sent, at 0.3 s it has.
// The counter runs 1, 2 and then back to 0, because the third miss shows the hint and starts the
// count again.
TEST_F(PopupTest, AMissFliesBackToTheCellAndTheThirdShowsTheHint) {
    open({2, 2, 2, 0});
    auto hintShown = [this] {
        for (engine::Node* child : popup()->getChildren())
            if (dynamic_cast<zuvo::PieceDragGuide*>(child)) return true;
        return false;
    };
    for (int miss = 1; miss <= 3; ++miss) {
        const Vec2 cell = cellAt(10112);
        pickUp(cell);
        ASSERT_NE(popup()->getDraggedPiece(), nullptr) << miss;
        // This point is outside the reach of the piece's own slot, so the lift ends in a fly-back
        // and no commit is sent.
        dragCopyTo(Vec2(600, 400), cell + Vec2(0, 8));
        touchEnded(lastFinger);
        EXPECT_NE(popup()->getChildByName("mask"), nullptr) << "touches wait for the fly-back";
        step(0.2f);
        EXPECT_EQ(cancelled.count, miss - 1);
        step(0.1f);
        EXPECT_EQ(cancelled.count, miss) << "after 0.25 s";
        EXPECT_EQ(popup()->getDraggedPiece(), nullptr);
        EXPECT_EQ(popup()->getChildByName("mask"), nullptr);
        EXPECT_TRUE(popup()->getTray()->getCell(10112)->isVisible());
        EXPECT_EQ(hintShown(), miss == 3) << miss;
        EXPECT_EQ(popup()->getMissCount(), miss == 3 ? 0u : static_cast<unsigned>(miss));
    }
    EXPECT_EQ(commitsSeen(), 0u);
}

// Goes one miss past the usual three. As no hint appears, nothing resets the counter and it
// reaches 4.
TEST_F(PopupTest, MissesDuringTheFirstGuidedWidgetShowNoHint) {
    open({2, 2, 2, 0});
    game()->setGuidanceStep(10);
    for (int miss = 1; miss <= 4; ++miss) {
        const Vec2 cell = cellAt(10112);
        pickUp(cell);
        dragCopyTo(Vec2(600, 400), cell + Vec2(0, 8));
        touchEnded(lastFinger);
        step(0.3f);
    }
    EXPECT_EQ(popup()->getMissCount(), 4u) << "the count keeps growing";
    for (engine::Node* child : popup()->getChildren()) EXPECT_EQ(dynamic_cast<zuvo::PieceDragGuide*>(child), nullptr);
}

// A touch cancelled by the system takes the same way out as a miss: one cancel notification, no
// copy left, and the cell visible again.
TEST_F(PopupTest, ACancelledTouchMidDragFliesBack) {
    open({2, 2, 2, 0});
    const Vec2 cell = cellAt(10113);
    pickUp(cell);
    dragCopyTo(Vec2(500, 600), cell + Vec2(0, 8));
    touchCancelled(lastFinger);
    step(0.3f);
    EXPECT_EQ(cancelled.count, 1);
    EXPECT_EQ(popup()->getDraggedPiece(), nullptr);
    EXPECT_TRUE(popup()->getTray()->getCell(10113)->isVisible());
}

// The second touch uses finger id 1 and makes the same pull on another cell while the first copy
// is still held. The pop-up must keep its one copy, and the refused cell must not hide, since no
// drag would ever bring it back.
TEST_F(PopupTest, ASecondFingerStartsNoSecondDrag) {
    open({2, 2, 2, 0});
    const Vec2 first = cellAt(10111), second = cellAt(10112);
    pickUp(first);
    zuvo::PuzzleGamePieceDragging* copy = popup()->getDraggedPiece();
    ASSERT_NE(copy, nullptr);
    touchBegan(second, 1);
    touchMoved(second + Vec2(0, 8), 1);
    frames(1);
    EXPECT_EQ(popup()->getDraggedPiece(), copy);
    EXPECT_TRUE(popup()->getTray()->getCell(10112)->isVisible());
}

// The finger lifts before the copy could take it over: the copy hears at once that it is over.
TEST_F(PopupTest, AFingerLiftedDuringTheHandOverFliesBack) {
    open({2, 2, 2, 0});
    const Vec2 cell = cellAt(10111);
    touchBegan(cell);
    touchMoved(cell + Vec2(0, 8));
    // No frame has run since the pull, so the lift comes before the hand-over. Were it lost, the
    // copy would wait for a finger that is no longer there.
    touchEnded(cell + Vec2(0, 8));
    frames(1);
    step(0.3f);
    EXPECT_EQ(cancelled.count, 1);
    EXPECT_EQ(popup()->getDraggedPiece(), nullptr);
}

// A pulled-off piece whose finger left the copy before it took over is put back on its slot.
TEST_F(PopupTest, APulledOffPieceWhoseDragIsCancelledGoesBackOnTheBoard) {
    open({2, 2, 2, 0});
    commitReply({{"plotId", 1}, {"level", 1}, {"levelStatus", 2}});
    const Vec2 cell = cellAt(10111);
    pickUp(cell);
    dragCopyTo(slotAt(10111), cell + Vec2(0, 8));
    touchEnded(lastFinger);
    ASSERT_TRUE(heard(done));

    const Vec2 slot = slotAt(10111);
    touchBegan(slot);
    touchMoved(slot + Vec2(0, 8));
    EXPECT_EQ(popup()->getBoard()->getPlacedPiece("piece_10111"), nullptr) << "pulled off";
    // The jump and the pull fall within one frame, so at the hand-over the finger is nowhere near
    // the copy. Unlike a lift, this ends the drag within that frame and without a fly-back.
    touchMoved(Vec2(slot.x, 1300)); // before the copy takes the finger over
    frames(1);
    EXPECT_EQ(popup()->getDraggedPiece(), nullptr) << "the finger left the copy: the drag is cancelled";
    EXPECT_NE(popup()->getBoard()->getPlacedPiece("piece_10111"), nullptr) << "back on its slot";
    EXPECT_EQ(cancelled.count, 0) << "a board piece is not a tray cancel";
    // Lifts the finger so that the test does not end with a touch still down.
    touchEnded(Vec2(slot.x, 1300));
}

// The reply has two receivers with different lifetimes. The room data outlives the pop-up and
// still sets the record to status 1, while the pop-up's part, which would announce done, must not
// run after it was removed.
TEST_F(PopupTest, AReplyAfterThePopupClosedTouchesNothing) {
    open({2, 2, 2, 0});
    // Answered later than the server counts the request, as on a loaded machine.
    zuvo_test::TestHttpServer::Reply slow;
    slow.body = zuvo_test::TestHttpServer::envelope(200, {{"plotId", 1}, {"level", 1}, {"levelStatus", 2}});
    slow.contentType = "application/json";
    // The delay holds the reply back long enough for the pop-up to be removed first; an immediate
    // reply could win that race and make the test pass for the wrong reason.
    server.on("GET", "/game/piece/commit.json", slow.withDelay(600));
    const Vec2 cell = cellAt(10111);
    pickUp(cell);
    dragCopyTo(slotAt(10111), cell + Vec2(0, 8));
    ASSERT_NE(popup()->getBoard()->getPlacedPiece("piece_10111"), nullptr);
    touchEnded(lastFinger);
    popup()->removeFromParent(); // closed before the reply is heard
    frames(1);
    EXPECT_EQ(popup(), nullptr);
    settle(1); // the commit has reached the server and its reply has had its chance
    EXPECT_EQ(done.count, 0);
    EXPECT_EQ(record(10111)->status, 1u) << "the room data still takes the commit";
}

// Three pieces are placed already, so 10114 finishes the widget. Measured from done, the pop-up is
// still open at 0.9 s, flying back at 1.1 s and gone at 1.7 s. The completed notification comes
// with the end of the flight and not with the last piece.
TEST_F(PopupTest, TheLastPieceCompletesTheWidgetAndClosesAfterASecond) {
    open({1, 1, 1, 2});
    commitReply({{"plotId", 1}, {"level", 1}, {"levelStatus", 1}});
    const Vec2 cell = cellAt(10114);
    pickUp(cell);
    dragCopyTo(slotAt(10114), cell + Vec2(0, 8));
    touchEnded(lastFinger);
    ASSERT_TRUE(heard(done));
    EXPECT_TRUE(popup()->getBoard()->puzzleGameIsCompleted());
    step(0.9f);
    EXPECT_NE(popup(), nullptr);
    step(0.2f);
    EXPECT_NE(scene()->getChildByName("mask"), nullptr) << "the fly-back swallows touches";
    EXPECT_EQ(completed.count, 0);
    step(0.6f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(completed.count, 1);
    // The notification carries the widget's id, 1011, and not the id of the piece that completed
    // it.
    EXPECT_EQ(completed.ints.front(), static_cast<int>(kWidget));
    EXPECT_EQ(scene()->getChildByName("mask"), nullptr);
    EXPECT_EQ(mascot.ints, std::vector<int>{12}) << "puzzling, and no idle call once a widget was completed";
}

// The mascot hears 12 when the puzzle opens and 1 when it closes unfinished. After a completed
// widget the 1 is left out, as the test before this one checks.
TEST_F(PopupTest, ClosingWithoutACompletedWidgetSetsTheMascotIdle) {
    open({2, 2, 2, 0});
    tap(Vec2(700, 1300));
    step(0.6f);
    ASSERT_EQ(popup(), nullptr);
    EXPECT_EQ(mascot.ints, (std::vector<int>{12, 1}));
}

// The mask hangs on the scene and not on the pop-up, so removing the pop-up does not remove it by
// itself. A mask left behind would go on swallowing every touch in the room.
TEST_F(PopupTest, APopupTakenAwayDuringItsFlyBackTakesTheMaskAlong) {
    open({2, 2, 2, 0});
    tap(Vec2(700, 1300));
    step(0.2f);
    ASSERT_NE(scene()->getChildByName("mask"), nullptr);
    // The room board's parent is the scene, which is also the pop-up's parent; the call removes
    // the pop-up before its flight can end normally.
    roomBoard->getWidgetNode()->getParent()->removeChild(popup()); // the room leaves mid-flight
    EXPECT_EQ(scene()->getChildByName("mask"), nullptr);
}

// The second tap comes 0.1 s after the first, before the pop-up has acted on it or closed. One
// request is expected, or two gift boxes would open over each other.
TEST_F(PopupTest, TwoTapsOnALockedCellAskForOneBox) {
    open({2, 2, 2, 0});
    Heard ask;
    listen(zuvo::WidgetPuzzlePiece::kAutoOpenGiftBoxEvent, &ask);
    const Vec2 cell = cellAt(10114);
    tap(cell);
    step(0.1f);
    tap(cell);
    // Long enough for a fly-back to finish, so a tap wrongly taken as a background tap would show
    // up as a missing pop-up.
    step(0.6f);
    EXPECT_EQ(ask.count, 1);
    EXPECT_NE(popup(), nullptr) << "a tap on the tray is not a tap on the background";
}

// The tray's done notification moves the first guidance steps on.
TEST_F(PopupTest, APieceDoneMovesTheGuidanceStep) {
    open({2, 2, 2, 0});
    struct Case {
        unsigned level;
        int step, after;
    };
    const Case cases[] = {{2, 6, 7}, {1, 3, 9}, {2, 8, 9}, {1, 10, 10}, {3, 6, 6}};
    for (const Case& c : cases) {
        game()->currentLevel = c.level;
        game()->setGuidanceStep(c.step);
        // Fired directly, without a drag or a commit, so the same piece can serve for each case.
        zuvo::PuzzleGameEventObserver::fireEventDone(record(10111).get());
        EXPECT_EQ(game()->getGuidanceStep(), c.after) << c.level << " " << c.step;
    }
}

// The same spot is used three times, so the place is not what decides. A move of 20 points rules
// out the first touch, step 8 in level 1 blocks the second, and step 9 lets the third one close.
TEST_F(PopupTest, ABackgroundTapClosesUnlessItMovedOrGuidanceHoldsIt) {
    open({2, 2, 2, 0});
    touchBegan(Vec2(700, 1300));
    touchMoved(Vec2(700, 1320));
    touchEnded(Vec2(700, 1320));
    step(0.6f);
    ASSERT_NE(popup(), nullptr) << "a moved touch does not close";

    game()->currentLevel = 1;
    game()->setGuidanceStep(8);
    tap(Vec2(700, 1300));
    step(0.6f);
    ASSERT_NE(popup(), nullptr) << "guidance keeps it open";

    game()->setGuidanceStep(9);
    tap(Vec2(700, 1300));
    step(0.6f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(dismissed, 1);
}

// Normally the landing of a flying piece shows the tray and the board. Id 99999 has no cell, so
// nothing flies, and the show has to start without a landing or the pop-up would stay empty.
TEST_F(PopupTest, AGiftWhosePiecesMatchNoCellStillShowsTheBoard) {
    openRoomWith(0, {2, 2, 2, 0});
    zuvo::PuzzleGiftBoxModel gift;
    gift.level = 1;
    gift.pieceIds = "99999";
    int openedCalls = 0;
    ASSERT_TRUE(WidgetPuzzlePopupLayer::present(scene(), gift, nullptr, nullptr,
                                                [&openedCalls](WidgetPuzzlePopupLayer*) { ++openedCalls; }));
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->getTray()->isVisible()) << "the tray waits for the show";
    // Stands in for the end of the box animation, which the gift opening waits for; until then the
    // tray stays hidden.
    zuvo::postGameEvent("kOpenGiftBoxAniComplete");
    step(0.5f);
    EXPECT_TRUE(popup()->isWidgetShown());
    EXPECT_TRUE(popup()->getTray()->isVisible());
    EXPECT_TRUE(popup()->getBoard()->getWidgetNode()->isVisible());
    EXPECT_EQ(openedCalls, 1);
    tap(Vec2(700, 1300));
    // Checked without a step in between: with no room board given there is no place to fly back
    // to, so the tap itself removes the pop-up.
    EXPECT_EQ(popup(), nullptr) << "without a room widget it closes at once";
}

// The badge and the flying cells, found by what they show.
TEST_F(PopupTest, SeveralGiftPiecesGetTheBadgeAndFlyApart) {
    // The badge's picture has to exist in the test's own resource folder; any image will do, since
    // size and look are not checked.
    copyPicture(std::string(ZUVO_RESOURCES_DIR) + "/game/game_general/image/jzq.png", "game_room_ui/perfect.png");
    openRoomWith(0, {0, 0, 0, 0});
    zuvo::PuzzleGiftBoxModel gift;
    gift.level = 1;
    gift.pieceIds = "10111,10112,10113";
    ASSERT_TRUE(WidgetPuzzlePopupLayer::present(scene(), gift, nullptr, nullptr, nullptr));
    zuvo::postGameEvent("kOpenGiftBoxAniComplete");
    step(0.25f); // the book has faded in; the flight has begun
    engine::Node* badge = nullptr;
    std::vector<zuvo::WidgetPuzzlePiece*> flying;
    for (engine::Node* child : popup()->getChildren()) {
        // The badge has no name to search for, so its z-order of 1000 identifies it. The test for
        // a single piece relies on the same number to show that there is none.
        if (child->getLocalZOrder() == 1000) badge = child;
        if (auto* cell = dynamic_cast<zuvo::WidgetPuzzlePiece*>(child)) flying.push_back(cell);
    }
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(flying.size(), 3u);
    engine::Node* perfect = badge->getChildren().front();
    // The flight begins about 0.2 s after the event, so 0.25 + 0.8 = 1.05 s is 0.85 s into it,
    // just short of the badge's 3 x 0.3 = 0.9 s wait. The next 0.3 s lead to 1.15 s, past that
    // wait, and the badge has begun to grow.
    step(0.8f); // 0.85 s into the flight
    EXPECT_FLOAT_EQ(perfect->getScale(), 0.f) << "waits 3 x 0.3 s";
    // A waiting cell is very small but not at scale 0, so 0.02 is used as the line between waiting
    // and growing.
    EXPECT_GT(flying[1]->getScaleX(), 0.02f);
    EXPECT_LT(flying[2]->getScaleX(), 0.02f) << "the third comes 0.3 s after the second";
    step(0.3f);
    EXPECT_GT(perfect->getScale(), 0.f);
    EXPECT_GT(flying[2]->getScaleX(), 0.02f);
}

// The other half of the badge rule: everything matches the test above except that the gift names
// one piece instead of three.
TEST_F(PopupTest, OneGiftPieceGetsNoBadge) {
    copyPicture(std::string(ZUVO_RESOURCES_DIR) + "/game/game_general/image/jzq.png", "game_room_ui/perfect.png");
    openRoomWith(0, {0, 0, 0, 0});
    zuvo::PuzzleGiftBoxModel gift;
    gift.level = 1;
    gift.pieceIds = "10112";
    ASSERT_TRUE(WidgetPuzzlePopupLayer::present(scene(), gift, nullptr, nullptr, nullptr));
    zuvo::postGameEvent("kOpenGiftBoxAniComplete");
    step(0.25f);
    for (engine::Node* child : popup()->getChildren()) EXPECT_NE(child->getLocalZOrder(), 1000);
}

// The room data still gives 10114 status 0, so the cell can be unlocked only by the gift itself.
// The landing falls between 2.3 s and 2.8 s after the box animation, and until then the board must
// not count as shown.
TEST_F(PopupTest, AGiftPieceFliesIntoItsCellAndShowsTheBoard) {
    openRoomWith(0, {2, 2, 2, 0});
    zuvo::PuzzleGiftBoxModel gift;
    gift.level = 1;
    gift.pieceIds = "10114";
    ASSERT_TRUE(WidgetPuzzlePopupLayer::present(scene(), gift, nullptr, nullptr, nullptr));
    zuvo::postGameEvent("kOpenGiftBoxAniComplete");
    step(0.3f);
    EXPECT_FALSE(popup()->isWidgetShown());
    // Fails only if the lock is visible and the record is not owned; a lock still drawn over a
    // record already won is accepted at this early moment. The last check, after the landing, asks
    // for the lock to be gone.
    EXPECT_FALSE(popup()->getTray()->getCell(10114)->getLockIcon()->isVisible() &&
                 popup()->getTray()->getCell(10114)->getPieceData()->isOwned == false)
        << "the cell has the won record";
    step(2.0f);
    EXPECT_FALSE(popup()->isWidgetShown()) << "still flying";
    step(0.5f);
    EXPECT_TRUE(popup()->isWidgetShown()) << "the landed piece shows tray and board";
    EXPECT_FALSE(popup()->getTray()->getCell(10114)->getLockIcon()->isVisible());
}

} // namespace
} // namespace puzzletest
