// One row of the exchange list: its slots, picture, taps, sparkle and visibility.
#include "CoinCenter/ExchangeItem.h"
#include "Main/GameManager.h"
#include "Network/NetworkManager.h"
#include "coin_center/exchange_tab/ExchangeTabTest.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "ui/Text.h"

using namespace zuvo;
using namespace exchangetest;
using nlohmann::json;

namespace {

std::string textOf(engine::Node* root, const char* name) {
    auto* text = dynamic_cast<engine::ui::Text*>(find(root, name));
    return text ? text->getString() : "<none>";
}

// Starts from the middle of the content box, so the result does not depend on the node's anchor
// point.
engine::Vec2 worldCentre(engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

class ExchangeItemTest : public ExchangeTabTest {
protected:
    // Lists the medals and adds the row that holds `medalId` to the scene.
    ExchangeItem* addRow(const json& categories, unsigned medalId) {
        ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
        // The list has to be received first, because the row map and the medal index used below
        // are looked up from it.
        control->receiveMedalList(categories);
        // The row is passed by address from the control's own map, not as a copy. The medal must
        // be in the list just received for the lookup to succeed.
        ExchangeItem* item = ExchangeItem::create(&control->medalRowMap.at(control->getMedalIndexByMedalId(medalId)));
        if (!item) return nullptr;
        item->setPosition(engine::Vec2(25, 500));
        world->addChild(item);
        return item;
    }
    // Slots are numbered from 1, not 0.
    engine::Node* slot(ExchangeItem* item, int i) { return find(item, ("exchange_item_bg_" + std::to_string(i)).c_str()); }
};

} // namespace

TEST_F(ExchangeItemTest, SlotsShowNamePriceCategoryAndLock) {
    // The two medals differ in price and ownership, so a slot filled from the wrong medal shows up
    // in the price, lock and sparkle checks.
    json owned = medal(12, 45, 1);
    json list = json::array({{{"categoryId", 3}, {"medalExtendVOList", json::array({medal(11, 30, 0), owned})}}});
    servePictures({11, 12});
    ExchangeItem* item = addRow(list, 11);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), find(item, "ui_panel")->getContentSize());

    const unsigned ids[] = {11, 12};
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        engine::Node* s = slot(item, i);
        ASSERT_NE(s, nullptr);
        // The slot's tag carries the medal id.
        EXPECT_EQ(s->getTag(), static_cast<int>(ids[i - 1]));
        // The number in the background's file name is the category id, 3 here.
        EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(s)->getRenderFile(), "view/image/exchange_item_bg_3.png");
        EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(s)->isTouchEnabled());
        EXPECT_EQ(textOf(s, "medal_name_label"), "m" + std::to_string(ids[i - 1]));
        // The layout's own image only marks the place. It stays hidden, and the picture is a
        // separate node with the same parent and position.
        EXPECT_FALSE(find(s, "medal_image")->isVisible());
        engine::ui::ImageView* picture = item->getMedalImage(ids[i - 1]);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getParent(), s);
        EXPECT_EQ(picture->getPosition(), find(s, "medal_image")->getPosition());
    }
    EXPECT_EQ(textOf(slot(item, 1), "price_label"), "30");
    EXPECT_EQ(textOf(slot(item, 2), "price_label"), "45");
    EXPECT_TRUE(find(slot(item, 1), "ip_medal_lock_icon")->isVisible());
    EXPECT_FALSE(find(slot(item, 2), "ip_medal_lock_icon")->isVisible());
    // An id that is not in this row gives null.
    EXPECT_EQ(item->getMedalImage(99), nullptr);

    // The owned medal sparkles after a second, the other does not.
    step(0.9f);
    EXPECT_EQ(particlesUnder(slot(item, 2)), 0);
    step(0.2f);
    EXPECT_EQ(particlesUnder(slot(item, 1)), 0);
    EXPECT_EQ(particlesUnder(slot(item, 2)), 1);
}

TEST_F(ExchangeItemTest, ARowOfOneMedalLeavesTheSecondSlotEmpty) {
    ExchangeItem* item = addRow(json::array({category(1, {11})}), 11);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(slot(item, 1)->isVisible());
    // The unused slot is hidden but still exists in the tree, as the row layout has two slots.
    EXPECT_FALSE(slot(item, 2)->isVisible());
}

// Only medal 11 is cached and only medal 12 is served, so each one can get its picture in just one
// way. The cached one is there at creation; the other shows the placeholder until its download
// arrives and then switches to its cache path.
TEST_F(ExchangeItemTest, APictureComesFromTheCacheOrIsDownloaded) {
    cachePicture(11);
    servePictures({12});
    ExchangeItem* item = addRow(json::array({category(1, {11, 12})}), 11);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getMedalImage(11)->getRenderFile(), cachedPicture(11));
    EXPECT_EQ(item->getMedalImage(12)->getRenderFile(), "view/image/medal_placeholder.png");
    ASSERT_TRUE(waitUntil([&] { return item->getMedalImage(12)->getRenderFile() == cachedPicture(12); }));
    EXPECT_EQ(requestsTo("/img/g12.png@200w"), 1u);
    // A cached picture must not cause a request.
    EXPECT_EQ(requestsTo("/img/g11.png@200w"), 0u);
}

TEST_F(ExchangeItemTest, AMedalWithoutAPictureUrlDownloadsNothing) {
    json bare = medal(11);
    bare["gainImg"] = "";
    ExchangeItem* item = addRow(json::array({{{"categoryId", 1}, {"medalExtendVOList", json::array({bare})}}}), 11);
    ASSERT_NE(item, nullptr);
    // Nothing should happen, so there is no event to wait for; this leaves time for a stray
    // download to reach the server.
    waitFor(0.3);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(ImageDownLoad::getInstance()->getRunningCount(), 0u);
    EXPECT_EQ(item->getMedalImage(11)->getRenderFile(), "view/image/medal_placeholder.png");
}

TEST_F(ExchangeItemTest, ATapAsksForTheDetailAScrollDoesNot) {
    server.json("/medal/getMedalDetail.json", 200, medal(11));
    ExchangeItem* item = addRow(json::array({category(1, {11, 12})}), 11);
    ASSERT_NE(item, nullptr);
    const engine::Vec2 at = worldCentre(slot(item, 1));
    struct Case {
        float dy;
        bool asks;
    };
    // A move of 5 in either direction already counts as a scroll, while 4 is still a tap.
    for (const Case& c : {Case{5.0f, false}, Case{-5.0f, false}, Case{4.0f, true}}) {
        SCOPED_TRACE(c.dy);
        // The server's log grows over all the cases, so each one compares with the count before
        // its own touch.
        const std::size_t before = requestsTo("/medal/getMedalDetail.json");
        touchBegan(at);
        touchMoved(at + engine::Vec2(0, c.dy));
        touchEnded(at + engine::Vec2(0, c.dy));
        if (c.asks) {
            ASSERT_TRUE(await("GetMedalDetailInfoTag"));
        }
        // If a scroll did send a request, it would still be pending here. Waiting for it lets the
        // count below notice it.
        waitUntil([] { return !NetworkManager::getInstance()->isPending("GetMedalDetailInfoTag"); });
        EXPECT_EQ(requestsTo("/medal/getMedalDetail.json") - before, c.asks ? 1u : 0u);
    }
    EXPECT_EQ(lastQueryOf("/medal/getMedalDetail.json"), "medalId=11");
    const auto tracked = host.callsOf("trackHabit");
    ASSERT_FALSE(tracked.empty());
    // The tap is also reported to the host: first the event name, then its parameters, with the
    // trailing "&" included.
    EXPECT_EQ(std::get<std::string>(tracked.back().args[0]), "gold_IP_undone_medal");
    EXPECT_EQ(std::get<std::string>(tracked.back().args[1]), "medal_id=11&");
}

TEST_F(ExchangeItemTest, ARowFarOutsideTheScreenIsHidden) {
    ExchangeItem* item = addRow(json::array({category(1, {11, 12})}), 11);
    ASSERT_NE(item, nullptr);
    struct Case {
        float centreY;
        bool shown;
    };
    // The limits apply to the row's centre in world coordinates: shown from -399 to 1334, hidden
    // at -400 and at 1335.
    for (const Case& c : {Case{-400, false}, Case{-399, true}, Case{1334, true}, Case{1335, false}, Case{600, true}}) {
        // Shifts the row by the gap between the wanted centre and the present one, so the test
        // needs no knowledge of the row's size or anchor.
        item->setPositionY(item->getPositionY() + c.centreY - worldCentre(item).y);
        // Visibility is brought up to date by a running frame, not by the change of position.
        frames(1);
        EXPECT_EQ(item->isVisible(), c.shown) << c.centreY;
    }
    // A taller screen shows rows above the phone's design height.
    director()->getOpenGLView()->setDesignResolutionSize(750, 1624, engine::ResolutionPolicy::EXACT_FIT);
    // The upper limit follows the design height: 1500 was out of range before and is now shown,
    // and the edge lies between 1624 and 1625.
    for (const Case& c : {Case{1500, true}, Case{1624, true}, Case{1625, false}}) {
        item->setPositionY(item->getPositionY() + c.centreY - worldCentre(item).y);
        frames(1);
        EXPECT_EQ(item->isVisible(), c.shown) << c.centreY << " on a taller screen";
    }
}

TEST_F(ExchangeItemTest, AnExchangeOpensTheLockSparklesAndAsksForTheDetail) {
    server.json("/medal/getMedalDetail.json", 200, medal(12, 30, 1));
    ExchangeItem* item = addRow(json::array({category(2, {11, 12})}), 12);
    ASSERT_NE(item, nullptr);
    // Steps past the one-second delay with neither medal owned. The sparkle seen later can then
    // only come from the exchange.
    step(1.1f);
    EXPECT_EQ(particlesUnder(item), 0);
    item->buyIpMedalSuccess(12);
    EXPECT_TRUE(find(slot(item, 1), "ip_medal_lock_icon")->isVisible());
    EXPECT_FALSE(find(slot(item, 2), "ip_medal_lock_icon")->isVisible());
    // No frame runs between the exchange and these checks: the lock and the sparkle change within
    // the call itself.
    EXPECT_EQ(particlesUnder(slot(item, 2)), 1);
    ASSERT_TRUE(await("GetMedalDetailInfoTag"));
    EXPECT_EQ(lastQueryOf("/medal/getMedalDetail.json"), "medalId=12");
    // Another row's medal changes nothing here.
    item->buyIpMedalSuccess(77);
    // The count covers the whole row, so it is still the one sparkle of medal 12.
    EXPECT_EQ(particlesUnder(item), 1);
}

TEST_F(ExchangeItemTest, TabletsLoadTheTabletRow) {
    // Set before the row is created, since the checks below read the layout chosen at creation.
    // The fixture purges the game manager at the end, so the flag does not reach the next test.
    GameManager::getInstance()->isPad = true;
    ExchangeItem* item = addRow(json::array({category(1, {11, 12})}), 11);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(1000, 420));
    // The tablet layout still fills its second slot.
    EXPECT_NE(item->getMedalImage(12), nullptr);
}
