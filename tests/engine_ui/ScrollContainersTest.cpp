/*
 * Drives scroll, list and page views with jumps, timed scrolls and simulated touches, then checks
 * container positions, percents and recorded events. Time moves only when a test calls step, so a
 * position in mid-scroll can be checked exactly and an animation ends only after enough time has
 * been stepped. Positions are those of the inner container's bottom left corner: a vertical view
 * at its top has a negative y, which rises to 0 at the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTest.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/PageView.h"
#include "ui/PageViewIndicator.h"
#include "ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;
using SE = ScrollView::EventType;

namespace {
// The box is not attached to anything yet; the caller hands it to a list or page view. The size
// may be zero where the container sets it.
Layout* box(float w, float h, const std::string& name = "") {
    Layout* l = Layout::create();
    l->setContentSize(Size(w, h));
    l->setName(name);
    return l;
}
} // namespace

// A 200x300 vertical view at the origin over a 200x900 container.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(200, 300));
        view->setInnerContainerSize(Size(200, 900));
        // Attached after both sizes are set, so events holds nothing caused by the sizing itself.
        view->addEventListener([this](Ref*, SE t) { events.push_back(t); });
        scene()->addChild(view);
    }
    int count(SE t) const { return static_cast<int>(std::count(events.begin(), events.end(), t)); }
    ScrollView* view = nullptr;
    std::vector<SE> events;
};

TEST_F(ScrollViewTest, JumpsGoToTheEdgesAndPercents) {
    // The view starts at the top: 300 - 900 = -600. A percent p then gives y = -600 * (1 - p /
    // 100), so 25 gives -450.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    view->jumpToBottom();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100);
    EXPECT_EQ(count(SE::SCROLL_TO_BOTTOM), 1);
    view->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -450);
    view->jumpToPercentVertical(250); // kept within the container
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
    view->jumpToTop();
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
    EXPECT_EQ(count(SE::SCROLL_TO_TOP), 1);
    // A lower bound, because a jump may report its move more than once.
    EXPECT_GE(count(SE::CONTAINER_MOVED), 3);
}

TEST_F(ScrollViewTest, TimedScrollsRunOnTheClockAndEndOnce) {
    // Halfway in time from -600 to -300. The even scroll has covered half the way, 150. The
    // attenuated one has covered 1 - 0.5 cubed = 0.875 of it, 262.5, which leaves it at -337.5.
    struct Case { bool attenuated; float yAtHalf; } cases[] = {{false, -450}, {true, -337.5f}};
    for (const Case& c : cases) {
        view->jumpToTop();
        // Drops what the jump to the top sent, so the counts below belong to the timed scroll
        // alone.
        events.clear();
        view->scrollToPercentVertical(50, 1.0f, c.attenuated);
        EXPECT_TRUE(view->isAutoScrolling());
        step(0.5f);
        EXPECT_NEAR(view->getInnerContainerPosition().y, c.yAtHalf, 0.5f) << c.attenuated;
        // Brings the total to 1.1 seconds, past the end of the scroll. It must land exactly on the
        // target and not overshoot.
        step(0.6f);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -300);
        EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 50);
        EXPECT_EQ(count(SE::AUTOSCROLL_ENDED), 1);
        EXPECT_FALSE(view->isAutoScrolling());
    }
    view->scrollToBottom(1.0f, false);
    step(0.2f);
    view->stopAutoScroll();
    float y = view->getInnerContainerPosition().y;
    step(1.0f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, y);
    // Still the one from the last pass of the loop: stopping a scroll by hand sends no end event.
    EXPECT_EQ(count(SE::AUTOSCROLL_ENDED), 1);
}

TEST_F(ScrollViewTest, BothDirectionsAndHorizontalPercents) {
    view->setDirection(ScrollView::Direction::BOTH);
    view->setInnerContainerSize(Size(600, 900));
    view->jumpToPercentBothDirection(Vec2(50, 50));
    // The container can move 400 sideways and 600 up and down, so half of each is 200 and 300.
    // Sideways the percent grows as x falls, which puts the right edge at -400.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, -300));
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 50);
    view->jumpToRight();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -400);
    EXPECT_EQ(count(SE::SCROLL_TO_RIGHT), 1);
}

TEST_F(ScrollViewTest, APullPastTheEdgeBouncesBackWhenAllowed) {
    view->setBounceEnabled(true);
    touchBegan(Vec2(100, 200));
    touchMoved(Vec2(100, 180));
    touchMoved(Vec2(100, 160));
    EXPECT_LT(view->getInnerContainerPosition().y, -600); // past the top, at half speed
    // The finger moved 40 down in two steps and the container followed by half of that, 20.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -620);
    touchEnded(Vec2(100, 160));
    // The event comes on release, when the way back starts; the end event follows once the bounce
    // has run its time.
    EXPECT_EQ(count(SE::BOUNCE_TOP), 1);
    step(ScrollView::kBounceBackSeconds + 0.05f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -600);
    EXPECT_EQ(count(SE::AUTOSCROLL_ENDED), 1);
}

TEST_F(UiTest, AListViewPlacesItsItemsFromTheTop) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::RIGHT);
    scene()->addChild(list);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(box(100, 50, "item" + std::to_string(i)));
    list->insertCustomItem(box(100, 80, "tall"), 1);
    ASSERT_EQ(list->getItemsCount(), 4u);
    EXPECT_EQ(list->getItem(1)->getName(), "tall");
    EXPECT_EQ(list->getIndex(list->getItem(2)), 2);
    EXPECT_EQ(list->getItem(4), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
    // Heights 50, 80, 50, 50 and three margins: 260, less than the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
    // Right gravity gives x = 200 - 100. Downwards from 300, each item takes its height and then a
    // margin of 10: 250, 160, 100, 40.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 250));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(100, 160));
    EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(100, 40));

    list->removeItem(0);
    EXPECT_EQ(list->getItem(0)->getName(), "tall");
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 220));
    // The list has to notice that a child left without a call to removeItem; otherwise its count
    // and indexes would refer to an item that is gone.
    list->getItem(0)->removeFromParent(); // taken out by other means
    EXPECT_EQ(list->getItemsCount(), 2u);
    list->removeAllItems();
    EXPECT_EQ(list->getItemsCount(), 0u);
}

TEST_F(UiTest, AListViewJumpsToAnItemByAnchors) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    scene()->addChild(list);
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(box(200, 100));
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 1000));
    // Item 5 spans 400..500 from the bottom of the container; its middle meets the view's.
    list->jumpToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 150 - 450);
    // The container can travel 1000 - 300 = 700, and at y = -300 it has 300 left to the bottom,
    // which makes about 57 percent.
    EXPECT_NEAR(list->getScrolledPercentVertical(), (1 - 300.f / 700) * 100, 0.01);
    // The last item's bottom at the view's bottom is the bottom edge of the container.
    list->jumpToItem(9, Vec2(0, 0), Vec2(0, 0));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
    list->scrollToItem(0, Vec2(0, 1), Vec2(0, 1), 0.5f);
    step(0.6f);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -700);
}

// Three pages of 300x200 in a view at the origin.
class PageViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pages = PageView::create();
        pages->setContentSize(Size(300, 200));
        for (int i = 0; i < 3; ++i) pages->addPage(box(0, 0, "page" + std::to_string(i)));
        // Records the page index as seen from inside the event, which shows that the index is
        // already the new one when listeners run.
        pages->addEventListener([this](Ref*, PageView::EventType) { turns.push_back(pages->getCurrentPageIndex()); });
        pages->setIndicatorEnabled(true);
        scene()->addChild(pages);
    }
    // Moves in four equal steps, for example 225, 200, 175 and 150 for a drag from 250 to 150. No
    // time passes in between, so the turn has not run when it returns.
    void drag(float fromX, float toX) {
        touchBegan(Vec2(fromX, 100));
        for (int i = 1; i <= 4; ++i) touchMoved(Vec2(fromX + (toX - fromX) * i / 4, 100));
        touchEnded(Vec2(toX, 100));
    }
    PageView* pages = nullptr;
    std::vector<ssize_t> turns;
};

TEST_F(PageViewTest, ADragPastTheThresholdTurnsThePage) {
    // The pages were added with no size at all, so the view has given them its own.
    EXPECT_EQ(pages->getItem(2)->getContentSize(), Size(300, 200));
    drag(250, 150); // 100 to the left, over 15% of 300
    EXPECT_TRUE(turns.empty()); // the event comes when the turn ends
    step(PageView::kTurnSeconds + 0.05f);
    EXPECT_EQ(turns, std::vector<ssize_t>{1});
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -300);
    EXPECT_EQ(pages->getIndicator()->getSelectedIndex(), 1u);

    drag(150, 130); // 20 only: springs back to the same page
    step(PageView::kTurnSeconds + 0.05f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -300);

    drag(100, 250); // back to the first page
    step(PageView::kTurnSeconds + 0.05f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(PageViewTest, ScrollToPageAndTheIndicator) {
    PageViewIndicator* ind = pages->getIndicator();
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->getIndexNodesCount(), 3u);
    pages->scrollToPage(2);
    step(PageView::kTurnSeconds + 0.05f);
    // Going from page 0 to page 2 sends one event for the page reached and none for the page
    // passed.
    EXPECT_EQ(turns, std::vector<ssize_t>{2});
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -600);
    EXPECT_EQ(ind->getSelectedIndex(), 2u);
    EXPECT_EQ(ind->getIndexNode(2)->getColor(), ind->getSelectedIndexColor());
    pages->scrollToPage(7); // no such page
    step(1.0f);
    EXPECT_EQ(turns.size(), 1u);
    // Removes the page being shown. The index must fall back to the new last page, and the
    // indicator must lose a node with it.
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(ind->getIndexNodesCount(), 2u);
    pages->setCurrentPageIndex(0); // a jump sends no event
    EXPECT_EQ(turns.size(), 1u);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
}
