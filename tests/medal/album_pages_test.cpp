// The album's pages and cells: layouts, progress, pictures, taps; and FlipAction's corners.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Medal/FlipAction.h"
#include "Medal/MedalFirstPageLayout.h"
#include "Medal/MedalItemView.h"
#include "Medal/MedalPageLayout.h"
#include "events/EventDispatcher.h"
#include "medal/AlbumTest.h"
#include "ui/LoadingBar.h"
#include "ui/PageViewIndicator.h"
#include "visual/Grid.h"
#include "visual/Label.h"
#include "visual/NodeGrid.h"

using albumtest::medal;
using albumtest::page;
using engine::Vec2;

namespace {

// Keeps the direct children that are cells, in the order getChildren() gives them, and skips
// others such as the page indicator. The tests index the result, so cells[3] has to be the first
// cell of the second row.
std::vector<MedalItemView*> cellsOf(engine::Node* page) {
    std::vector<MedalItemView*> cells;
    for (engine::Node* child : page->getChildren())
        if (auto* cell = dynamic_cast<MedalItemView*>(child)) cells.push_back(cell);
    return cells;
}

class AlbumPagesTest : public albumtest::AlbumTest {};

} // namespace

TEST_F(AlbumPagesTest, FlipActionMovesTheFourCornersByTheTurnsAngle) {
    struct Case {
        float t;
        bool up, second;
    };
    // Both halves are sampled upwards at their start, middle and end. The two downward cases use
    // inner values of t, where the depth is not zero and its sign can be checked.
    const Case cases[] = {{0, true, false},   {0.5f, true, false}, {1, true, false},  {0, true, true},
                          {0.5f, true, true}, {1, true, true},     {0.5f, false, false}, {0.3f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + (c.up ? " up" : " down") + (c.second ? " second" : " first"));
        auto* grid = engine::NodeGrid::create(engine::Rect(0, 0, 820, 1220));
        scene()->addChild(grid);
        FlipAction* flip = FlipAction::create(0.25f, c.up, c.second);
        ASSERT_NE(flip, nullptr);
        grid->runAction(flip);
        // update() is called by hand after runAction(), so the corners are read at exactly this t
        // and no frame time comes into it.
        flip->update(c.t);
        auto* g = dynamic_cast<engine::Grid3D*>(grid->getGrid());
        ASSERT_NE(g, nullptr);
        // A grid of one by one has just four vertices, so looking at x and y of 0 and 1 below
        // covers the whole page.
        ASSERT_EQ(g->getGridSize(), engine::Size(1, 1));
        // Each half turns a quarter circle and the second goes on where the first ended. At t =
        // 0.5 the first half stands at 45 degrees and the second at 90 + 45 = 135.
        const float angle = c.t * 1.5707963f + (c.second ? 1.5707963f : 0);
        const float w = 820;
        // Both side edges move inwards by the same amount. At 90 degrees cos(45°) is about 0.707,
        // so dx is about 240 and the edges stand near x = 240 and x = 580.
        const float dx = w - std::cos(angle / 2) * w;
        // The depth peaks at a quarter of the width, 205 at 90 degrees; at 45 degrees 144.96 is
        // floored to 144. The max() matters at the end of the second half: the float angle lies a
        // hair above pi, so its sine is slightly negative, and floor() would make that -1 and
        // fabs() a depth of 1.
        const float dz = std::fabs(std::floor(std::max(0.0f, std::sin(angle)) * w * 0.25f));
        for (float y : {0.0f, 1.0f}) {
            const engine::Vec3 left = g->getVertex(Vec2(0, y)), right = g->getVertex(Vec2(1, y));
            EXPECT_NEAR(left.x, dx, 0.05f);
            EXPECT_NEAR(right.x, w - dx, 0.05f);
            EXPECT_FLOAT_EQ(left.y, y * 1220);
            EXPECT_FLOAT_EQ(right.y, y * 1220);
            // The two edges lie at opposite depths, and the up flag decides which of them comes
            // forward: the right edge when up, the left edge when down.
            EXPECT_FLOAT_EQ(left.z, c.up ? -dz : dz);
            EXPECT_FLOAT_EQ(right.z, c.up ? dz : -dz);
        }
        grid->removeFromParent();
    }
    // Half way through the turn both halves meet; at its end the page lies mirrored.
    auto* grid = engine::NodeGrid::create(engine::Rect(0, 0, 820, 1220));
    scene()->addChild(grid);
    FlipAction* second = FlipAction::create(0.25f, true, true);
    grid->runAction(second);
    second->update(1);
    auto* g = dynamic_cast<engine::Grid3D*>(grid->getGrid());
    EXPECT_NEAR(g->getVertex(Vec2(0, 0)).x, 820, 0.05f);
    EXPECT_NEAR(g->getVertex(Vec2(1, 0)).x, 0, 0.05f);
    // Compared exactly, not with a tolerance: even a tiny leftover of the sine at the end of the
    // turn, once floored, would show as a whole unit of depth.
    EXPECT_EQ(g->getVertex(Vec2(0, 1)).z, 0);  // flat again
    EXPECT_EQ(g->getVertex(Vec2(1, 1)).z, 0);
}

TEST_F(AlbumPagesTest, FlipActionClonesItsFlagsAndIsSafeWithoutAGrid) {
    FlipAction* flip = FlipAction::create(0.25f, false, true);
    FlipAction* copy = flip->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.25f);
    EXPECT_FALSE(copy->isUp());
    EXPECT_TRUE(copy->isSecondHalf());
    // On a node that is no grid node the action runs and moves nothing.
    auto* plain = engine::Node::create();
    scene()->addChild(plain);
    // The copy is run, not the original, so the clone must also work as an action of its own. A
    // step of 0.3 s outlasts its 0.25 s, after which it must have left the node.
    plain->runAction(copy);
    step(0.3f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AlbumPagesTest, PhonePageLaysOutRowsOfThreeAndItsIndicator) {
    // Category 3 with seven medals, as the second of three pages: the index 1 counts from zero, as
    // the indicator's selected index below does.
    MedalCategoryVO p = page(3, 7, 1, 3);
    p.gainedCount = 2;
    p.totalCount = 25;
    auto* layout = MedalPageLayout::create();
    // The size and the category must be in place before addChild(), because the cells are laid out
    // when the layout enters the scene.
    layout->setContentSize(engine::Size(704, 1101));
    layout->setMedalCategory(p);
    scene()->addChild(layout);  // built on its first entrance, with the category set
    EXPECT_EQ(layout->getCategoryId(), 3);
    const auto cells = cellsOf(layout);
    ASSERT_EQ(cells.size(), 7u);
    // w = 684: x0 = rnd(22) = 22; columns 220 apart, rows 238 apart.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Column and row come from the index: cell 4 is in column 1 and row 1, so it lies at x =
        // 22 + 220 = 242 and 238 below the first cell.
        EXPECT_FLOAT_EQ(cells[i]->getPositionX(), 22 + (i % 3) * 220);
        EXPECT_FLOAT_EQ(cells[i]->getPositionY(), cells[0]->getPositionY() - (i / 3) * 238);
        EXPECT_FLOAT_EQ(cells[i]->getScaleX(), 1.0f);  // the placeholder is 200 wide
        EXPECT_EQ(cells[i]->getCellCategory(), 3);
        EXPECT_FALSE(cells[i]->hasGoldenBorder());
    }
    auto* indicator = dynamic_cast<engine::ui::PageViewIndicator*>(layout->getChildByName("pageIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getIndexNodesCount(), 3u);
    EXPECT_EQ(indicator->getSelectedIndex(), 1u);
    // The indicator is centred on the 684 wide content area, not on the full 704, hence x = 342.
    EXPECT_EQ(indicator->getPosition(), Vec2(342, 100));

    auto* single = MedalPageLayout::create();
    single->setContentSize(engine::Size(704, 1101));
    // Made without a page index or count, this page gets no indicator at all.
    single->setMedalCategory(page(4, 2));
    scene()->addChild(single);
    EXPECT_EQ(single->getChildByName("pageIndicator"), nullptr);
}

TEST_F(AlbumPagesTest, TabletLeftPageCellsLieTwentyFurtherRight) {
    // Indexed by the bool: x[0] holds the right page's first column and x[1] the left page's.
    float x[2];
    for (bool left : {false, true}) {
        auto* layout = MedalPageLayoutPad::create(left);
        layout->setContentSize(engine::Size(820, 1220));
        layout->setMedalCategory(page(5, 4));
        scene()->addChild(layout);
        EXPECT_EQ(layout->getBackGroundImageFile(),
                  left ? MedalPageLayoutPad::kLeftBackground : MedalPageLayoutPad::kRightBackground);
        const auto cells = cellsOf(layout);
        ASSERT_EQ(cells.size(), 4u);
        // Cell 3 starts the second row, so the tablet page has three columns as well, but 228
        // apart with rows 274 apart. The cells are 208 wide, a scale of 1.04 on the 200 wide
        // picture.
        EXPECT_FLOAT_EQ(cells[3]->getPositionX(), cells[0]->getPositionX());
        EXPECT_FLOAT_EQ(cells[1]->getPositionX() - cells[0]->getPositionX(), 228);
        EXPECT_FLOAT_EQ(cells[0]->getPositionY() - cells[3]->getPositionY(), 274);
        EXPECT_FLOAT_EQ(cells[0]->getScaleX(), 208.0f / 200);
        x[left] = cells[0]->getPositionX();
    }
    EXPECT_FLOAT_EQ(x[1] - x[0], 20);
}

TEST_F(AlbumPagesTest, FirstPageHasGoldenRecentAndComingUpRows) {
    struct Case {
        bool tablet, left;
        float cell, step;
    };
    for (const Case& c : {Case{false, false, 175, 211}, Case{true, true, 200, 240}}) {
        SCOPED_TRACE(c.tablet ? "tablet" : "phone");
        // Both lists hold one medal more than the page has room for, four and seven, so the count
        // of nine below also proves that the surplus is dropped.
        std::vector<zuvo::MedalDetailVO> recent = {medal(1, 1), medal(2, 1), medal(3, 1), medal(4, 1)};
        std::vector<zuvo::MedalDetailVO> soon;
        for (int i = 0; i < 7; ++i) soon.push_back(medal(20 + i, 1));
        MedalPageLayout* layout = nullptr;
        // The lists are set through the concrete class; from there on both variants are handled
        // through their common base, MedalPageLayout.
        if (c.tablet) {
            auto* first = MedalFirstPageLayoutPad::create(c.left);
            first->setRecentlyGainMedalList(recent);
            first->setGainSoonMedalList(soon);
            layout = first;
            layout->setContentSize(engine::Size(820, 1220));
        } else {
            auto* first = MedalFirstPageLayout::create();
            first->setRecentlyGainMedalList(recent);
            first->setGainSoonMedalList(soon);
            layout = first;
            layout->setContentSize(engine::Size(704, 1101));
        }
        layout->setCategoryId(1);
        scene()->addChild(layout);
        const auto cells = cellsOf(layout);
        ASSERT_EQ(cells.size(), 9u);  // 3 recent, 6 coming up
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(cells[i]->hasGoldenBorder());
            // The cells carry their row's category, not the page's: 1 for the recent row and 2 for
            // the coming-up rows. A tapped cell of category 2 reports its medal in the ungained
            // style.
            EXPECT_EQ(cells[i]->getCellCategory(), i < 3 ? 1 : 2);
            EXPECT_FLOAT_EQ(cells[i]->getScaleX(), c.cell / 200);
        }
        EXPECT_FLOAT_EQ(cells[1]->getPositionX() - cells[0]->getPositionX(), c.step);
        // Cells 0, 3 and 6 start the three rows, so they share one x and each lies lower than the
        // one before.
        EXPECT_FLOAT_EQ(cells[3]->getPositionX(), cells[0]->getPositionX());
        EXPECT_FLOAT_EQ(cells[6]->getPositionX(), cells[3]->getPositionX());
        EXPECT_GT(cells[3]->getPositionY(), cells[6]->getPositionY());
        EXPECT_GT(cells[0]->getPositionY(), cells[3]->getPositionY());
        layout->removeFromParent();
    }
}

TEST_F(AlbumPagesTest, CellShowsItsFirstRulesProgressOrFestival) {
    struct Case {
        std::string dimen;
        int count, user;
        std::string label;
        float percent;
    };
    // A target of 0 must give 0 percent and not a division by zero. For "brlt" and "srlt" both
    // numbers are divided by 60 and the remainder is dropped: 300 of 600 becomes 5/10, and 30 of
    // 59 becomes 0/0, again with an empty bar.
    const Case cases[] = {{"read", 10, 4, "4/10", 40}, {"read", 0, 3, "3/0", 0}, {"brlt", 600, 300, "5/10", 50},
                          {"srlt", 59, 30, "0/0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimen + " " + c.label);
        zuvo::MedalDetailVO m = medal(7);
        zuvo::MedalRuleVO rule;
        rule.dimen = c.dimen;
        rule.count = c.count;
        rule.userCount = c.user;
        // The empty second rule is there to show that the label and the bar come from the first
        // one.
        m.medalRuleVOList = {rule, zuvo::MedalRuleVO{}};
        MedalItemView* cell = MedalItemView::create();
        cell->updateView(m, 0);
        auto* label = dynamic_cast<engine::Label*>(cell->getChildByName("progressLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.label);
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(
            cell->getChildByName("progressBackground")->getChildByName("progressBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent);
    }
    zuvo::MedalDetailVO festive = medal(8);
    zuvo::MedalRuleVO holiday;
    holiday.holiday = "1-1";
    // The count of days has to run over the end of the year: from 30 December to 1 January is 2,
    // not a negative number.
    holiday.serverDate = "2026-12-30";
    festive.medalRuleVOList = {holiday};
    MedalItemView* cell = MedalItemView::create();
    cell->updateView(festive, 175);
    EXPECT_EQ(cell->getChildByName("progressLabel"), nullptr);
    EXPECT_EQ(MedalItemView::getDiffDays("1-1", "2026-12-30"), 2);
    EXPECT_FLOAT_EQ(cell->getCellScale(), 175.0f / 200);
}

TEST_F(AlbumPagesTest, CellLoadsItsPictureFromTheCacheAndNothingForAnEmptyUrl) {
    zuvo::MedalDetailVO gained = medal(31, 1);
    zuvo::MedalDetailVO bare = medal(32, 1);
    bare.gainImg.clear();
    auto* downloads = zuvo::ImageDownLoadAndroid::getInstance();
    MedalItemView* a = MedalItemView::create();
    scene()->addChild(a);
    a->updateView(gained, 200);
    EXPECT_TRUE(downloads->isPending(zuvo::medalPictureUrl(gained.gainImg)));
    // A gained medal asks for its gained picture alone; the ungained one must not be fetched along
    // with it.
    EXPECT_FALSE(downloads->isPending(zuvo::medalPictureUrl(gained.unGainImg)));
    MedalItemView* b = MedalItemView::create();
    scene()->addChild(b);
    b->updateView(bare, 200);
    // An empty address still yields a non-empty key because the size suffix is appended, so the
    // checks below look for exactly that key among the downloads.
    EXPECT_EQ(zuvo::medalPictureUrl(""), "?size=2");
    EXPECT_FALSE(downloads->isPending("?size=2"));
    EXPECT_TRUE(downloads->getWaitingKeys("?size=2").empty());
    EXPECT_EQ(b->getRenderFile(), MedalItemView::kPlaceholder);
    // Leaving the stage takes the cell off its download.
    a->removeFromParent();
    EXPECT_TRUE(downloads->getWaitingKeys(zuvo::medalPictureUrl(gained.gainImg)).empty());
}

TEST_F(AlbumPagesTest, TapOpensTheMedalAndASwipeDoesNot) {
    std::vector<zuvo::MedalDetailVO> heard;
    director()->getEventDispatcher()->addCustomEventListener(MedalItemView::kClickEvent, [&](engine::EventCustom* e) {
        // The medal is copied, so the checks further down do not depend on how long the sender
        // keeps its payload.
        heard.push_back(*static_cast<zuvo::MedalDetailVO*>(e->getUserData()));
    });
    struct Case {
        int category;
        bool ungain;
    };
    for (const Case& c : {Case{4, false}, Case{2, true}}) {
        SCOPED_TRACE(c.category);
        heard.clear();
        MedalItemView* cell = MedalItemView::create();
        cell->setAnchorPoint(Vec2(0, 1));
        cell->setPosition(Vec2(100, 700));
        cell->updateView(medal(41, 1), 200);
        cell->setCellCategory(c.category);
        scene()->addChild(cell);
        // The limit for a tap lies between these two distances: 15 already counts as a swipe and
        // 14 is still a tap. The swipe goes first, because an accepted tap switches the cell's
        // touch off for a while.
        swipe(Vec2(200, 600), 15);
        EXPECT_TRUE(heard.empty());
        swipe(Vec2(200, 600), 14);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].medalId, 41);
        // The style follows the cell's category, not the medal: the same gained medal is marked
        // ungained when it sits in category 2.
        EXPECT_EQ(heard[0].displayUngainStyle, c.ungain);
        EXPECT_FALSE(cell->isTouchEnabled());  // until its pulse is over
        step(0.25f);
        EXPECT_TRUE(cell->isTouchEnabled());
        EXPECT_FLOAT_EQ(cell->getScaleX(), 1.0f);
        const auto items = tracked("medal_list_click");
        ASSERT_FALSE(items.empty());
        // The last entry is taken because the loop taps once per case and earlier entries may
        // still be in the log.
        EXPECT_EQ(items.back(), "sort_id=" + std::to_string(c.category) + "&medal_id=41&is_gained=1&");
        cell->removeFromParent();
    }
}
