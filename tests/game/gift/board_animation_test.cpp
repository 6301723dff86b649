// A finished board shows its widget's animation view on its piece panel.
#include "../puzzle/PuzzleTest.h"

#include "Game/View/WidgetAnimationView.h"
#include "ui/timeline/Timeline.h"

using namespace puzzletest;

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
