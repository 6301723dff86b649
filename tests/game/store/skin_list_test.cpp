// The skin list of the store: one cell per skin with its state, taps that put an owned skin
// on, and the list following the server's answer.
#include "StoreTest.h"

#include <algorithm>

#include "Game/Store/WidgetReplaceContainer.h"
#include "Game/Store/WidgetReplaceableItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"
#include "ui/Text.h"

using namespace storetest;
using zuvo::GameWidgetControl;
using zuvo::WidgetReplaceableItem;
using zuvo::WidgetReplaceContainer;

namespace {

// The list under test hangs directly in the scene with no pop-up around it, so these tests cover
// what the cells do by themselves. One test relies on this: outside the pop-up no buy dialog may
// open.
class SkinListTest : public StoreTest {
protected:
    // Gives null when create refuses the id, so a caller asserts on the result before using it.
    // The scene holds the list, and the pointer stays usable only while the list is its child.
    WidgetReplaceContainer* showList(unsigned widgetId) {
        WidgetReplaceContainer* list = WidgetReplaceContainer::create(widgetId);
        if (list) scene()->addChild(list);
        frames(1);
        return list;
    }
    std::vector<int> tags(WidgetReplaceContainer* list) {
        std::vector<int> out;
        for (engine::ui::Widget* item : list->getListView()->getItems()) out.push_back(item->getTag());
        return out;
    }
    // The answer comes from the background picture alone. The label is only cross-checked, so a
    // cell whose two signs disagree fails here, whatever the caller expected.
    bool usedLook(WidgetReplaceableItem* cell) {
        auto* bg = dynamic_cast<engine::ui::ImageView*>(node(cell, "bg"));
        const bool used = bg->getRenderFile() == "game_room_ui/container/used_bg.png";
        EXPECT_EQ(node(cell, "used_txt")->isVisible(), used);
        return used;
    }
};

TEST_F(SkinListTest, EverySkinOfTheWidgetHasACellShowingWhetherItIsOwnedAndWorn) {
    ASSERT_TRUE(openRoom());
    // Opened with 1012, a skin that is neither the lowest id nor the worn one, yet all three skins
    // of the level must appear.
    WidgetReplaceContainer* list = showList(1012);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(tags(list), (std::vector<int>{1011, 1012, 1013})) << "the skins of the widget's level";
    struct Case {
        unsigned id;
        bool used, priceShown;
        const char* price;
    };
    // The three states a cell can be in: 1011 owned and worn, 1012 owned but not worn, 1013 for
    // sale at 80. The empty prices are never compared, because the text is read only where a price
    // shows.
    for (const Case c : {Case{1011, true, false, ""}, Case{1012, false, false, ""}, Case{1013, false, true, "80"}}) {
        WidgetReplaceableItem* cell = list->getItemByWidgetId(c.id);
        ASSERT_NE(cell, nullptr) << c.id;
        EXPECT_EQ(usedLook(cell), c.used) << c.id;
        EXPECT_EQ(node(cell, "buy_btn")->isVisible(), c.priceShown) << c.id;
        if (c.priceShown) {
            EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node(cell, "price_txt"))->getString(), c.price);
        }
        EXPECT_EQ(node(cell, "ptc") != nullptr, !c.used && c.priceShown) << "owned skins lose their sparkles";
        EXPECT_EQ(cell->getContentSize(), engine::Size(170, 170));
    }
    engine::Vec2 at;
    engine::Size size;
    EXPECT_TRUE(list->getItemPosition(1013, at, size));
    EXPECT_EQ(size, engine::Size(170, 170));
    EXPECT_FALSE(list->getItemPosition(1021, at, size)) << "a skin of another widget";

    // A model without a picture path yields no cell at all rather than an empty one, so whoever
    // creates cells has to expect null.
    zuvo::GameWidgetModel bare = model(1012);
    bare.imagePath.clear();
    EXPECT_EQ(WidgetReplaceableItem::create(bare, WidgetReplaceContainer::maxItemSize()), nullptr);
}

TEST_F(SkinListTest, OnlyATapOnAnOwnedSkinNotWornPutsItOn) {
    ASSERT_TRUE(openRoom());
    answerSwaps(1, 1012, 1011);
    WidgetReplaceContainer* list = showList(1011);
    tapOn(node(list->getItemByWidgetId(1011), "bg"));
    tapOn(node(list->getItemByWidgetId(1013), "skin"));
    // Requests travel to the server in the background. A count taken right after the taps could be
    // zero simply because nothing had arrived yet, so time passes first.
    settle(1, 0.2);
    EXPECT_EQ(requestsTo("/game/widget/use.json"), 0u) << "the worn skin and a skin for sale";

    // A finger that scrolls the list across the owned skin.
    engine::Node* owned = node(list->getItemByWidgetId(1012), "bg");
    // (85, 85) is the middle of a 170 by 170 cell. The finger then goes 30 and 60 points sideways
    // at the same height, which makes the gesture a scroll and not a tap.
    const engine::Vec2 start = owned->convertToWorldSpace(engine::Vec2(85, 85));
    touchBegan(start);
    touchMoved(start + engine::Vec2(-30, 0));
    touchEnded(start + engine::Vec2(-60, 0));
    settle(1, 0.2);
    EXPECT_EQ(requestsTo("/game/widget/use.json"), 0u) << "scrolling does not put it on";

    Heard swapped;
    listen(GameWidgetControl::kReplaceWidgetTag, &swapped);
    tapOn(node(list->getItemByWidgetId(1012), "bg"));
    ASSERT_TRUE(heard(swapped));
    EXPECT_EQ(requestsTo("/game/widget/use.json"), 1u);
    // The cells are fetched again by id after this frame. Pointers taken before the swap may
    // belong to cells that the rebuild has replaced.
    frames(1);
    EXPECT_TRUE(usedLook(list->getItemByWidgetId(1012))) << "the list is rebuilt from the answer";
    EXPECT_FALSE(usedLook(list->getItemByWidgetId(1011)));
    // Tracking does not depend on a request being sent: 1011 and 1013 are logged here although
    // their taps sent nothing.
    EXPECT_EQ(tracked(), (std::vector<std::string>{"lv_store_replace_1011", "lv_store_replace_1013",
                                                   "lv_store_replace_1012", "lv_store_replace_1012"}));
}

TEST_F(SkinListTest, TheBuyDialogOpensOnlyInsideTheStoreAndNeverForAnOwnedSkin) {
    ASSERT_TRUE(openRoom());
    WidgetReplaceContainer* list = showList(1011);
    for (unsigned id : {1011u, 1012u, 1013u}) tapOn(node(list->getItemByWidgetId(id), "panel"));
    frames(1);
    EXPECT_FALSE(scene()->getChildByName("WidgetBuyLayer")) << "a list outside the skin pop-up buys nothing";
    const std::vector<std::string> names = tracked();
    // Inside the pop-up the same tap on 1013 logs this event, so its absence shows that the
    // purchase was never started, not merely that no dialog was drawn.
    EXPECT_EQ(std::count(names.begin(), names.end(), "lv_store_buy_1013"), 0);
}

TEST_F(SkinListTest, ANotificationOfAnotherSkinMovesTheUsedLook) {
    ASSERT_TRUE(openRoom());
    WidgetReplaceContainer* list = showList(1011);
    // The first argument is the skin taken off, the second the model of the one put on. The looks
    // are read with no frame in between, so the cells must react within the call.
    zuvo::PuzzleGameEventObserver::fireEventReplaced(1011, model(1013));
    EXPECT_FALSE(usedLook(list->getItemByWidgetId(1011)));
    EXPECT_TRUE(usedLook(list->getItemByWidgetId(1013)));
    EXPECT_FALSE(node(list->getItemByWidgetId(1013), "buy_btn")->isVisible());
}

TEST_F(SkinListTest, ATapOnTheLargeWidgetShakesTheSkinsNotWorn) {
    ASSERT_TRUE(openRoom());
    WidgetReplaceContainer* list = showList(1011);
    const engine::Vec2 rest = node(list->getItemByWidgetId(1013), "skin")->getPosition();
    list->shakeSkin();
    // A sample in the middle of the movement: after 0.1 s the owned skin is tilted by about 30
    // degrees and the one for sale is off the ground. At 0.45 s in all, both must be at rest
    // again.
    step(0.1f);
    EXPECT_FLOAT_EQ(node(list->getItemByWidgetId(1011), "skin")->getRotation(), 0.0f) << "the worn skin stays";
    EXPECT_NEAR(node(list->getItemByWidgetId(1012), "skin")->getRotation(), -30.0f, 1.0f);
    EXPECT_GT(node(list->getItemByWidgetId(1013), "skin")->getPositionY(), rest.y) << "it jumps";
    step(0.35f);
    for (unsigned id : {1012u, 1013u}) {
        EXPECT_FLOAT_EQ(node(list->getItemByWidgetId(id), "skin")->getRotation(), 0.0f) << id;
        EXPECT_EQ(node(list->getItemByWidgetId(id), "skin")->getNumberOfRunningActions(), 0u) << id;
    }
    EXPECT_EQ(node(list->getItemByWidgetId(1013), "skin")->getPosition(), rest);
}

} // namespace
