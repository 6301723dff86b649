// A finished board shows its widget's animation view on its piece panel; an open puzzle of a
// finished widget takes no gift box.
#include "../puzzle/PuzzleTest.h"

#include "Game/Gift/GiftBoxView.h"
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"
#include "Game/View/WidgetAnimationView.h"
#include "ui/Widget.h"
#include "ui/timeline/Timeline.h"

using namespace puzzletest;

// Checks a board whose widget is finished: its piece panel holds one animation view, which plays
// at once and is used again for the touch animation, and its open pop-up turns a gift-box tap into
// nothing. Both tests open room 1 before they take the board from it.
TEST_F(PuzzleTest, AFinishedBoardPlaysItsWidgetsAnimationsInOneView) {
    openRoomWith(1, {1, 1, 1, 1});
    zuvo::PuzzleGameWidget* board = showBoard(1, false);
    ASSERT_NE(board, nullptr);
    board->showDefaultAniNode();
    engine::Node* panel = board->getPiecePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    auto* view = dynamic_cast<zuvo::WidgetAnimationView*>(panel->getChildren()[0]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getWidgetId(), kWidget);
    ASSERT_NE(view->getTimeline(), nullptr);
    EXPECT_TRUE(view->getTimeline()->isPlaying());
    board->showTouchAniNode();
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_TRUE(view->isTouchPlaying());
}

TEST_F(PuzzleTest, AGiftBoxTapWhileTheCompletePuzzleIsOpenDoesNothing) {
    engine::FileUtils::getInstance()->addSearchPath("game");
    // Guidance is done, level 1 belongs to the room on screen and two boxes are held, so none of
    // these can be what stops the tap.
    game()->setGuidanceStep(zuvo::GameControl::kGuidanceDoneStep);
    game()->currentLevel = 1;
    game()->openedRoomId = 1;
    game()->currentRoomId = 1;
    game()->userInfo.boxCount = 2;
    openRoomWith(1, {1, 1, 1, 1});
    zuvo::PuzzleGameWidget* roomBoard = showBoard(1, false);
    ASSERT_NE(roomBoard, nullptr);
    engine::Node* room = engine::Node::create();
    scene()->addChild(room);
    zuvo::GiftBoxView* box = zuvo::GiftBoxView::create(nullptr);
    ASSERT_NE(box, nullptr);
    room->addChild(box);
    Heard opens;
    listen("kOpenWidgetPopLayer", &opens);

    // The first tap is the control: it proves that the event is posted when no pop-up is there.
    box->startOpenBox(true);
    EXPECT_EQ(opens.count, 1) << "without the pop-up the tap asks for it";
    ASSERT_TRUE(zuvo::WidgetPuzzlePopupLayer::present(room, roomBoard, nullptr));
    step(0.6f);
    // The count stays at the 1 from before, and the button was not disabled.
    box->startOpenBox(true);
    EXPECT_EQ(opens.count, 1);
    EXPECT_TRUE(box->getButton()->isEnabled());
    EXPECT_EQ(server.requestCount(), 0u);
}
