// The open medal book on phone and tablet: display pages, tabs, swipes, page turns, voices,
// and reloads that come during a turn.
#include <string>
#include <vector>

#include "Medal/FlipAction.h"
#include "Medal/MedalCategoryTabItem.h"
#include "Medal/MedalFirstPageLayout.h"
#include "Medal/MedalItemView.h"
#include "Medal/MedalListLayer.h"
#include "Medal/MedalListLayerPad.h"
#include "audio/AudioEngine.h"
#include "medal/AlbumTest.h"
#include "visual/NodeGrid.h"
#include "visual/Sprite.h"

using albumtest::idsOf;
using albumtest::page;
using engine::Vec2;

namespace {

bool playing(const std::string& file) {
    for (const auto& info : engine::AudioEngine::getAudioInfos())
        if (info.filePath == file && info.state == engine::AudioEngine::AudioState::PLAYING) return true;
    return false;
}

// First page (1 and 2 merged), category 3 on two pages, 4 and 5 on one each.
std::vector<MedalCategoryVO> album() {
    // Six pages make five display pages: 0 holds categories 1 and 2, 1 and 2 hold category 3, 3
    // holds 4, and 4 holds 5. The tabs are 1, 3, 4 and 5, since category 2 has none of its own.
    // Display page and tab index therefore differ: category 4 is page 3 but tab 2. The checks
    // below rest on these numbers.
    return {page(1, 3), page(2, 4), page(3, 9, 0, 2), page(3, 2, 1, 2), page(4, 2), page(5, 1)};
}

// Goes through the node's own transform, so the point is right for a page placed anywhere inside
// the book.
Vec2 centreOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

class AlbumListTest : public albumtest::AlbumTest {
protected:
    MedalListLayer* phone(const std::vector<MedalCategoryVO>& pages) {
        MedalListLayer* layer = MedalListLayer::create();
        // The scene holds the layer from here on, so a test that removes the layer and still wants
        // to look at it has to retain it first.
        scene()->addChild(layer);
        layer->setCategoryIdAndMedalList(idsOf(pages), pages);
        layer->show(2);
        return layer;
    }
    MedalListLayerPad* tablet(const std::vector<MedalCategoryVO>& pages) {
        // The view needs its tablet size before the layer is created and laid out.
        useTablet();
        MedalListLayerPad* layer = MedalListLayerPad::create();
        scene()->addChild(layer);
        layer->setCategoryIdAndMedalList(idsOf(pages), pages);
        return layer;
    }
    // Keeps the order of the tabs, so a comparison checks order and side together.
    static std::vector<long> categoriesOf(const std::vector<MedalCategoryTabItemPad*>& tabs, bool left) {
        std::vector<long> ids;
        for (auto* tab : tabs)
            if (tab->leftPageTab == left) ids.push_back(tab->categoryId);
        return ids;
    }
    // Gives -1 when that side has no top tab.
    static long topOf(const std::vector<MedalCategoryTabItemPad*>& tabs, bool left) {
        for (auto* tab : tabs)
            if (tab->leftPageTab == left && tab->topTab) return tab->categoryId;
        return -1;
    }
};

} // namespace

TEST_F(AlbumListTest, DisplayPagesMergeTheFirstTwoCategoriesOnly) {
    {
        // The first two pages belong to different categories and share a display page, so three
        // pages make two.
        MedalListLayer* layer = phone({page(1, 2), page(2, 3), page(3, 4)});
        EXPECT_EQ(layer->getDisplayPageCount(), 2);
        EXPECT_EQ(layer->getTabIds(), (std::vector<int>{1, 3}));
        EXPECT_EQ(layer->getTabs().size(), 2u);
        EXPECT_EQ(layer->useMedalPageLayout(1), 1);
        layer->removeFromParent();
    }
    MedalListLayer* layer = phone({page(1, 2, 0, 2), page(1, 3, 1, 2), page(2, 1)});
    // Here the first two pages are both of category 1, and three pages stay three display pages.
    EXPECT_EQ(layer->getDisplayPageCount(), 3);
    EXPECT_EQ(layer->useMedalPageLayout(1), 0);
    auto* first = dynamic_cast<MedalFirstPageLayout*>(layer->getShownPage());
    ASSERT_NE(first, nullptr);
    // Both category-1 pages: two recently gained and three more in the coming-up rows.
    int cells = 0;
    // Adds 1 for each child that is a medal cell and 0 for the rest, so 2 + 3 medals give 5.
    for (engine::Node* child : first->getChildren()) cells += dynamic_cast<MedalItemView*>(child) != nullptr;
    EXPECT_EQ(cells, 5);
}

// Goes forward by tab, then back and forward by swipes, all in one layer. The page reached by one
// step is where the next begins, so the steps cannot be reordered.
TEST_F(AlbumListTest, PhoneTabsTurnThePageAndSwipesStepThroughIt) {
    MedalListLayer* layer = phone(album());
    ASSERT_EQ(layer->getDisplayPageCount(), 5);
    ASSERT_EQ(layer->getTabs().size(), 4u);  // 1, 3, 4, 5
    EXPECT_EQ(layer->getCurrentPage(), 0);
    EXPECT_EQ(layer->getSelectedTab(), 0);
    EXPECT_NE(dynamic_cast<MedalFirstPageLayout*>(layer->getShownPage()), nullptr);
    EXPECT_TRUE(layer->getTabs()[0]->isSelected());
    EXPECT_EQ(layer->getTabs()[0]->getLocalZOrder(), 40);
    EXPECT_EQ(layer->getTabs()[1]->getLocalZOrder(), 19);

    MedalCategoryTabItem* cat4 = layer->getTabs()[2];
    layer->clickTabItem(cat4);
    EXPECT_TRUE(layer->isTurning());
    EXPECT_NE(layer->getBook()->getChildByTag(MedalListLayer::kTurningPageTag), nullptr);
    // Going forward, the old page is the one that turns, under a tag of its own, while the new
    // page already lies in the book.
    EXPECT_EQ(layer->getGrid()->getTarget(), layer->getBook()->getChildByTag(MedalListLayer::kTurningPageTag));
    EXPECT_TRUE(layer->getGrid()->isVisible());
    EXPECT_EQ(layer->getGrid()->getLocalZOrder(), 42);
    EXPECT_TRUE(playing("Medal/Sound/book_medal.mp3"));
    // Runs the turn to its end. Only then is the old page gone, the grid hidden and the new page
    // open to touches.
    step(0.4f);
    EXPECT_FALSE(layer->isTurning());
    EXPECT_EQ(layer->getBook()->getChildByTag(MedalListLayer::kTurningPageTag), nullptr);
    EXPECT_FALSE(layer->getGrid()->isVisible());
    EXPECT_EQ(layer->getCurrentPage(), 3);
    EXPECT_EQ(layer->getShownPage()->getCategoryId(), 4);
    EXPECT_TRUE(layer->getShownPage()->isTouchEnabled());
    EXPECT_EQ(layer->getSelectedTab(), 2);
    EXPECT_EQ(tracked("medal_list_sort_tab_click"), (std::vector<std::string>{"sort_id=4&"}));
    EXPECT_EQ(tracked("medal_list_page_turning").size(), 1u);

    // A second tap within 400 ms of the first is ignored, and its box shows the old state.
    layer->clickTabItem(layer->getTabs()[1]);
    EXPECT_FALSE(layer->isTurning());
    EXPECT_EQ(layer->getCurrentPage(), 3);
    EXPECT_FALSE(layer->getTabs()[1]->isSelected());

    // A swipe of exactly 20 points turns nothing; one of 21 goes back a page.
    const Vec2 middle = centreOf(layer->getShownPage());
    // The distance has to be greater than 20, and a drag to the right goes back.
    swipe(middle, 20);
    EXPECT_FALSE(layer->isTurning());
    swipe(middle, 21);
    EXPECT_TRUE(layer->isTurning());
    EXPECT_EQ(layer->getGrid()->getTarget(), layer->getShownPage());  // backwards: the new page turns in
    step(0.4f);
    EXPECT_EQ(layer->getCurrentPage(), 2);
    EXPECT_EQ(layer->getShownPage()->getCategoryId(), 3);
    EXPECT_EQ(layer->getSelectedTab(), 1);
    // Each swipe is followed by a full step, so its turn is over before the next one starts: page
    // 2 to 3, then 3 to 4.
    swipe(middle, -21);
    step(0.4f);
    swipe(middle, -21);
    step(0.4f);
    EXPECT_EQ(layer->getCurrentPage(), 4);
    swipe(middle, -40);  // past the last page: nothing
    EXPECT_FALSE(layer->isTurning());
    EXPECT_EQ(layer->getCurrentPage(), 4);
}

// Reloads the same album twice from page 2. With no default category set the page stays; with
// category 5 as the default the layer opens page 4, whose tab has index 3.
TEST_F(AlbumListTest, PhoneReloadKeepsThePageOrOpensTheDefaultCategory) {
    MedalListLayer* layer = phone(album());
    // Leaves page 0, so that staying put can be told from starting again at the front.
    layer->flipPage(2, true, false);
    layer->setCategoryIdAndMedalList(idsOf(album()), album());
    EXPECT_EQ(layer->getCurrentPage(), 2);
    MedalDataFactory::getInstance()->setDefaultCategoryId(5);
    layer->setCategoryIdAndMedalList(idsOf(album()), album());
    EXPECT_EQ(layer->getCurrentPage(), 4);
    EXPECT_EQ(layer->getSelectedTab(), 3);
}

// A reload must not take the pages away from a running turn. It is held back and carried out when
// the turn is over.
TEST_F(AlbumListTest, PhoneReloadDuringATurnWaitsForItsEnd) {
    MedalListLayer* layer = phone(album());
    layer->clickTabItem(layer->getTabs()[1]);
    ASSERT_TRUE(layer->isTurning());
    // Kept to show that the same page object is still there after the reload is asked for, not a
    // new one with the same tag.
    engine::Node* turning = layer->getBook()->getChildByTag(MedalListLayer::kTurningPageTag);
    // Category 3, to which the book is turning, is not in this album, so the layer has to settle
    // on a page that exists. Its display pages are 1 with 2, and 6.
    const std::vector<MedalCategoryVO> fewer = {page(1, 1), page(2, 1), page(6, 3)};
    layer->setCategoryIdAndMedalList(idsOf(fewer), fewer);
    EXPECT_TRUE(layer->isReloadPending());
    // Both turning pages are still in the book and the grid still turns the old one.
    EXPECT_EQ(layer->getBook()->getChildByTag(MedalListLayer::kTurningPageTag), turning);
    EXPECT_EQ(layer->getGrid()->getTarget(), turning);
    step(0.4f);
    EXPECT_FALSE(layer->isTurning());
    EXPECT_FALSE(layer->isReloadPending());
    EXPECT_EQ(layer->getBook()->getChildByTag(MedalListLayer::kTurningPageTag), nullptr);
    ASSERT_NE(layer->getShownPage(), nullptr);
    EXPECT_EQ(layer->getTabIds(), (std::vector<int>{1, 6}));
    EXPECT_EQ(layer->getDisplayPageCount(), 2);

    // Leaving the stage mid-turn ends the turn: one page, taking touches.
    layer->selectItem(layer->getTabs()[0], true);
    ASSERT_TRUE(layer->isTurning());
    // Removal drops the scene's hold on the layer. The extra retain keeps it alive for the checks,
    // and the release at the end pairs with it.
    layer->retain();
    layer->removeFromParent();
    // No step runs in between: leaving has to finish the turn by itself, however far it had come.
    EXPECT_FALSE(layer->isTurning());
    EXPECT_EQ(layer->getBook()->getChildByTag(MedalListLayer::kTurningPageTag), nullptr);
    EXPECT_TRUE(layer->getShownPage()->isTouchEnabled());
    layer->release();
}

// The tablet shows two display pages side by side and turns in two halves. Grid 1 turns the old
// page away in the first, and grid 2 brings the new page down in the second.
TEST_F(AlbumListTest, TabletSpreadTabsAndTwoHalfTurns) {
    MedalListLayerPad* layer = tablet(album());
    ASSERT_EQ(layer->getDisplayPageCount(), 5);
    EXPECT_EQ(layer->getLeftPage(), 0);
    EXPECT_EQ(layer->getRightPage(), 1);
    EXPECT_NE(dynamic_cast<MedalFirstPageLayoutPad*>(layer->getPage(MedalListLayerPad::kLeftPageTag)), nullptr);
    EXPECT_EQ(layer->getPage(MedalListLayerPad::kRightPageTag)->getCategoryId(), 3);
    EXPECT_EQ(categoriesOf(layer->getTabs(), true), (std::vector<long>{1}));
    EXPECT_EQ(categoriesOf(layer->getTabs(), false), (std::vector<long>{3, 4, 5}));
    EXPECT_EQ(layer->getLeftTopCategory(), 1);
    EXPECT_EQ(layer->getRightTopCategory(), 3);
    // Top tabs over the pages, the others stacked below in order.
    std::vector<int> z;
    for (auto* tab : layer->getTabs()) {
        z.push_back(tab->getLocalZOrder());
        EXPECT_TRUE(tab->isVisible());
    }
    // In the tab order 1, 3, 4, 5: the top tabs have 55 on the left and 65 on the right, and the
    // other two go down from 39.
    EXPECT_EQ(z, (std::vector<int>{55, 65, 39, 38}));

    MedalCategoryTabItemPad* cat4 = nullptr;
    for (auto* tab : layer->getTabs())
        if (tab->categoryId == 4) cat4 = tab;
    ASSERT_NE(cat4, nullptr);
    MedalPageLayoutPad* oldRight = layer->getPage(MedalListLayerPad::kRightPageTag);
    layer->clickTab(cat4);
    ASSERT_TRUE(layer->isTurning());
    // The landing left page lies mirrored over the right half, beside the old left page.
    MedalPageLayoutPad* newLeft = nullptr;
    for (engine::Node* child : layer->getBook()->getChildren())
        if (auto* p = dynamic_cast<MedalPageLayoutPad*>(child); p && p->isFlippedX()) newLeft = p;
    ASSERT_NE(newLeft, nullptr);
    // This is 1630 to the right of the left page's own place at 124, where the page ends up once
    // it has landed.
    EXPECT_FLOAT_EQ(newLeft->getPositionX(), 124 + 1630);
    EXPECT_EQ(layer->getGrid(1)->getTarget(), oldRight);
    EXPECT_EQ(layer->getGrid(1)->getLocalZOrder(), 44);
    EXPECT_EQ(layer->getGrid(1)->getNumberOfRunningActions(), 1u);
    layer->clickTab(cat4);  // ignored while turning
    step(0.3f);
    // Second half: the old right page is gone and the new left page lands.
    EXPECT_EQ(layer->getGrid(1)->getTarget(), nullptr);
    EXPECT_EQ(layer->getGrid(2)->getTarget(), newLeft);
    EXPECT_TRUE(layer->isTurning());
    step(0.3f);
    EXPECT_FALSE(layer->isTurning());
    // Category 4 is display page 3. The spreads here start at 0, 2 and 4, so page 2 lies on the
    // left and category 4 shows on the right.
    EXPECT_EQ(layer->getLeftPage(), 2);
    EXPECT_EQ(layer->getRightPage(), 3);
    // The page that landed becomes the left page itself; it is unmirrored and moved, not replaced.
    EXPECT_EQ(layer->getPage(MedalListLayerPad::kLeftPageTag), newLeft);
    EXPECT_FALSE(newLeft->isFlippedX());
    EXPECT_FLOAT_EQ(newLeft->getPositionX(), 124);
    EXPECT_EQ(newLeft->getLocalZOrder(), 30);
    EXPECT_TRUE(newLeft->isTouchEnabled());
    EXPECT_EQ(layer->getPage(MedalListLayerPad::kRightPageTag)->getLocalZOrder(), 40);
    // Page 2 belongs to category 3, so that tab has moved to the left side and is on top there,
    // while 4 is now on top on the right.
    EXPECT_EQ(categoriesOf(layer->getTabs(), true), (std::vector<long>{1, 3}));
    EXPECT_EQ(topOf(layer->getTabs(), true), 3);
    EXPECT_EQ(categoriesOf(layer->getTabs(), false), (std::vector<long>{4, 5}));
    EXPECT_EQ(topOf(layer->getTabs(), false), 4);
    // The two halves count as one page turn.
    EXPECT_EQ(tracked("medal_list_page_turning").size(), 1u);
    EXPECT_EQ(tracked("medal_list_sort_tab_click"), (std::vector<std::string>{"sort_id=4&"}));

    // A swipe right on the right page or left on the left page does nothing.
    swipe(centreOf(layer->getPage(MedalListLayerPad::kRightPageTag)), 60);
    swipe(centreOf(layer->getPage(MedalListLayerPad::kLeftPageTag)), -60);
    EXPECT_FALSE(layer->isTurning());
    // Forward to the last spread: its right page lies beyond the last page, empty and without tabs.
    swipe(centreOf(layer->getPage(MedalListLayerPad::kRightPageTag)), -60);
    ASSERT_TRUE(layer->isTurning());
    step(0.6f);
    EXPECT_EQ(layer->getLeftPage(), 4);
    MedalPageLayoutPad* empty = layer->getPage(MedalListLayerPad::kRightPageTag);
    ASSERT_NE(empty, nullptr);
    // The last display page is 4, so there is no page 5 to show. The layer still provides a right
    // page, with category 0.
    EXPECT_EQ(empty->getCategoryId(), 0);
    EXPECT_TRUE(categoriesOf(layer->getTabs(), false).empty());
    // Back by a swipe right on the left page.
    swipe(centreOf(layer->getPage(MedalListLayerPad::kLeftPageTag)), 60);
    ASSERT_TRUE(layer->isTurning());
    EXPECT_EQ(layer->getGrid(1)->getLocalZOrder(), 45);
    step(0.6f);
    EXPECT_EQ(layer->getLeftPage(), 2);
    EXPECT_FALSE(layer->getPage(MedalListLayerPad::kRightPageTag)->isFlippedX());
}

TEST_F(AlbumListTest, TabletVoiceFollowsTheDefaultCategoryThenTheTopTabs) {
    // Has to be set before the layer gets its pages, as the first spread depends on it: category 5
    // is page 4, which opens on the left.
    MedalDataFactory::getInstance()->setDefaultCategoryId(5);
    MedalListLayerPad* layer = tablet(album());
    EXPECT_EQ(layer->getLeftPage(), 4);
    EXPECT_TRUE(playing("Medal/Sound/story_medal.mp3"));
}

// The same rule as on the phone, but here the reload must also wait through the change from the
// first half to the second.
TEST_F(AlbumListTest, TabletReloadDuringATurnWaitsForItsEnd) {
    MedalListLayerPad* layer = tablet(album());
    swipe(centreOf(layer->getPage(MedalListLayerPad::kRightPageTag)), -60);
    ASSERT_TRUE(layer->isTurning());
    // This makes only two display pages, so the spread the book is turning to, which starts at
    // page 2, will not exist after the reload.
    const std::vector<MedalCategoryVO> fewer = {page(1, 1), page(2, 1), page(7, 3)};
    layer->setCategoryIdAndMedalList(idsOf(fewer), fewer);
    EXPECT_TRUE(layer->isReloadPending());
    step(0.3f);
    EXPECT_TRUE(layer->isTurning());  // the second half still runs on its retained page
    step(0.3f);
    EXPECT_FALSE(layer->isTurning());
    EXPECT_FALSE(layer->isReloadPending());
    EXPECT_EQ(layer->getLeftPage(), 0);
    EXPECT_EQ(layer->getPage(MedalListLayerPad::kRightPageTag)->getCategoryId(), 7);
    // Neither grid may keep a target, since the pages they turned are replaced by the reload.
    EXPECT_EQ(layer->getGrid(1)->getTarget(), nullptr);
    EXPECT_EQ(layer->getGrid(2)->getTarget(), nullptr);

    // Leaving the stage mid-turn lands the spread.
    swipe(centreOf(layer->getPage(MedalListLayerPad::kRightPageTag)), -60);
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(layer->isTurning());
    EXPECT_NE(layer->getPage(MedalListLayerPad::kLeftPageTag), nullptr);
    layer->release();
}
