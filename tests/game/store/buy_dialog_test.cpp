// The skin buy dialog against a real server: buying with enough coins, the coin-centre offer
// when coins are missing, and the ways it closes.
#include "StoreTest.h"

#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuVoCoinCenterScene.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Network/NetworkManager.h"
#include "files/FileUtils.h"
#include "Game/Store/WidgetBuyLayer.h"
#include "Game/View/MessageBoxLayer.h"
#include "Game/View/ZuvoNPCTip.h"
#include "ui/Button.h"
#include "ui/Text.h"

using namespace storetest;
using zuvo::GameWidgetControl;
using zuvo::WidgetBuyLayer;

namespace {

// Fixture for the buy dialog. Each test calls openRoom() first, because open() takes its widget
// from the loaded room through model(), which dereferences the lookup's result unchecked. The
// field visible logs what the dialog sends about the large widget: 0 when it opens, 1 when it
// goes.
class BuyDialogTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Recording starts before any dialog exists, so the 0 sent during opening is caught too.
        record(WidgetBuyLayer::kReplaceWidgetVisibleEvent, &visible, 'b');
    }
    // Some tests enter the coin centre, so its control and its data are dropped here, ahead of the
    // base clean-up that also takes back the scene factory a test may have set.
    void purgeMore() override {
        zuvo::ZuVoCoinCenterControl::exitZuVoCoinCenter();
        zuvo::ZuvoCoinStaticData::purgeInstance();
        StoreTest::purgeMore();
    }
    // Puts a dialog for a widget of the loaded room straight into the scene and runs one frame.
    // Gives null if the dialog cannot be created.
    WidgetBuyLayer* open(unsigned widgetId) {
        WidgetBuyLayer* dialog = WidgetBuyLayer::create(model(widgetId));
        if (!dialog) return nullptr;
        scene()->addChild(dialog);
        frames(1);
        return dialog;
    }
    zuvo::MessageBoxLayer* box() { return scene()->getChildByName<zuvo::MessageBoxLayer*>("MessageBoxLayer"); }
    // Looks the dialog up by name instead of through a pointer, so it can still be asked once the
    // dialog has been removed and the test's pointer no longer counts.
    bool isOpen() { return scene()->getChildByName(WidgetBuyLayer::kName) != nullptr; }

    Events visible;
};

TEST_F(BuyDialogTest, ShowsTheSkinAndItsPriceAndHidesTheLargeWidgetWhileOpen) {
    ASSERT_TRUE(openRoom());
    WidgetBuyLayer* dialog = open(1013);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node(dialog, "price_txt"))->getString(), "80");
    EXPECT_TRUE(isPlaying("SOUND_USE_COIN"));
    EXPECT_EQ(visible.values, std::vector<int>{0});
    engine::Node* panel = node(dialog, "widget_panel");
    ASSERT_EQ(panel->getChildrenCount(), 3u) << "two lights and the skin";
    const float light = node(panel, "light_1")->getRotation();
    // One turn in 20 s is 360 / 20 = 18 degrees in this second. The start angle is subtracted for
    // light_1 only; for light_2 the tolerance of 0.5 must also take up whatever it turned during
    // the frame run by open().
    step(1.0f);
    EXPECT_NEAR(node(panel, "light_1")->getRotation() - light, 18.0f, 0.5f) << "a turn every 20 s";
    EXPECT_NEAR(node(panel, "light_2")->getRotation(), -18.0f, 0.5f) << "the other way";
}

TEST_F(BuyDialogTest, EveryWayOfClosingGivesTheLargeWidgetBack) {
    ASSERT_TRUE(openRoom());
    // Each entry closes the dialog in its own way. The last one bypasses the dialog's own
    // controls, so the event that gives the widget back must also come when the node is simply
    // taken out of the scene.
    const std::vector<std::function<void(WidgetBuyLayer*)>> ways = {
        [this](WidgetBuyLayer* d) { tapOn(node(d, "cancel_btn")); },
        [this](WidgetBuyLayer*) { tap(engine::Vec2(20, 20)); },
        [this](WidgetBuyLayer*) { keyPress(static_cast<engine::EventKeyboard::KeyCode>(6)); },
        [](WidgetBuyLayer* d) { d->removeFromParent(); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        // Cleared in each round, so that {0, 1} is the record of this one dialog.
        visible.values.clear();
        WidgetBuyLayer* dialog = open(1013);
        ASSERT_TRUE(isOpen());
        ways[i](dialog);
        frames(1);
        EXPECT_FALSE(isOpen()) << i;
        EXPECT_EQ(visible.values, (std::vector<int>{0, 1})) << i;
    }
    // With no dialog left, a tap at this point must not reach a leftover button. The count covers
    // the four closings as well: none of them may send a purchase.
    tap(engine::Vec2(375, 667));
    EXPECT_EQ(requestsTo("/game/widget/gain.json"), 0u);
}

TEST_F(BuyDialogTest, ABalanceEqualToThePriceBuysAndTheDialogWaitsForTheReply) {
    ASSERT_TRUE(openRoom());
    // Exactly the price of 1013, so a comparison that demanded more than the price would bring up
    // the offer instead of buying.
    game()->userInfo.coin = 80;
    Heard bought;
    listen(GameWidgetControl::kBuyWidgetTag, &bought);
    server.json("/game/widget/gain.json", 200, {{"widgetId", 1013}, {"coin", 0}});
    WidgetBuyLayer* dialog = open(1013);
    auto* confirm = dynamic_cast<engine::ui::Button*>(node(dialog, "confirm_btn"));
    tapOn(confirm);
    // Checked before heard() waits for the reply, while the request is still under way.
    EXPECT_FALSE(confirm->isTouchEnabled()) << "no second purchase while the first is on its way";
    ASSERT_TRUE(heard(bought));
    EXPECT_EQ(bought.ints, std::vector<int>{1013});
    EXPECT_EQ(requestsTo("/game/widget/gain.json"), 1u);
    // The room listed 1013 with status 0, so its ownership can only come from the purchase. The
    // balance of 0 matches the coin value in the reply.
    EXPECT_TRUE(model(1013).isOwned);
    EXPECT_EQ(game()->userInfo.coin, 0u);
    EXPECT_TRUE(isOpen()) << "the skin pop-up removes it";
    EXPECT_FALSE(box());
}

TEST_F(BuyDialogTest, ThePriceComesFromTheRoomNotFromTheDialogsCopy) {
    ASSERT_TRUE(openRoom());
    // 60 lies between the two prices: the copy's 10 would let the purchase through, the room's 80
    // must lead to the offer. The dialog is created directly here because open() would pass the
    // room's own price.
    game()->userInfo.coin = 60;
    zuvo::GameWidgetModel cheap = model(1013);
    cheap.price = 10;
    WidgetBuyLayer* dialog = WidgetBuyLayer::create(cheap);
    scene()->addChild(dialog);
    frames(1);
    tapOn(node(dialog, "confirm_btn"));
    EXPECT_TRUE(box()) << "80 coins are asked by the room";
    EXPECT_EQ(requestsTo("/game/widget/gain.json"), 0u);
}

TEST_F(BuyDialogTest, TooFewCoinsOfferTheCoinCentreAndWithoutItsSceneTheDialogStays) {
    ASSERT_TRUE(openRoom());
    // One coin below the price of 80, the closest balance that must be refused.
    game()->userInfo.coin = 79;
    // The coin centre cannot make its scene.
    zuvo::GameManager::setSceneFactoryForTesting([](const std::string&) -> engine::Scene* { return nullptr; });
    WidgetBuyLayer* dialog = open(1013);
    tapOn(node(dialog, "confirm_btn"));
    zuvo::MessageBoxLayer* offer = box();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->getMessageBoxType(), zuvo::kBoxWithCoins);
    EXPECT_EQ(offer->getLocalZOrder(), 5000);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node(offer, "tips_label"))->getString(), "祖沃币不够啦，去赚一些吧");
    EXPECT_EQ(offer->getNpcTip()->getCurrentType(), 17);
    tapOn(node(offer, "confirm_btn"));
    // Opening the coin centre is delayed by 0.05 s, so time has to pass before the failed attempt
    // can be judged.
    step(0.1f);
    EXPECT_EQ(tracked(), std::vector<std::string>{"lv_zuvo gold center"});
    EXPECT_EQ(director()->getRunningScene(), scene()) << "no coin-centre scene to push";
    EXPECT_EQ(zuvo::GameManager::getInstance()->pushedModules & zuvo::GameManager::kSceneCoinCenter, 0);
    EXPECT_TRUE(isOpen()) << "the dialog stays as it was";
    EXPECT_EQ(requestsTo("/game/widget/gain.json"), 0u);

    // The same button must work a second time: the failed opening may not leave it disabled. This
    // time the offer is declined, which takes the dialog away too.
    tapOn(node(dialog, "confirm_btn"));
    ASSERT_TRUE(box());
    tapOn(node(box(), "cancel_btn"));
    frames(1);
    EXPECT_FALSE(isOpen()) << "declining the offer closes the dialog";
}

TEST_F(BuyDialogTest, AcceptingTheOfferPushesTheCoinCentreMarkedAsPushedOver) {
    ASSERT_TRUE(openRoom());
    game()->userInfo.coin = 0;
    std::vector<std::string> made;
    // The factory notes the name asked for and returns an empty scene, so this test covers the
    // push itself and nothing of the coin centre's content.
    zuvo::GameManager::setSceneFactoryForTesting([&made](const std::string& name) -> engine::Scene* {
        made.push_back(name);
        return engine::Scene::create();
    });
    WidgetBuyLayer* dialog = open(1012);
    tapOn(node(dialog, "confirm_btn"));
    tapOn(node(box(), "confirm_btn"));
    // Two frames stay short of the 0.05 s delay, so nothing has been made yet; the step of 0.1 s
    // below goes past it.
    frames(2);
    EXPECT_TRUE(made.empty()) << "after 0.05 s";
    step(0.1f);
    EXPECT_EQ(made, std::vector<std::string>{"ZuVoCoinCenterScene"});
    EXPECT_NE(director()->getRunningScene(), scene());
    EXPECT_TRUE(zuvo::ZuVoCoinCenterControl::hasInstance() && zuvo::ZuVoCoinCenterControl::getInstance()->pushedOverScene);
    // The scene underneath is kept by the director while another runs above it, so the dialog is
    // still attached and its pointer still valid.
    EXPECT_TRUE(dialog->getParent()) << "the dialog waits under the coin centre";
}

TEST_F(BuyDialogTest, TheOfferOpensTheCoinCentreOverTheGameAndTheBalanceComesBack) {
    ASSERT_TRUE(openRoom());
    engine::FileUtils::getInstance()->addSearchPath("zuvoCoinCenter");
    // No scene factory is set in this test, so the real coin centre is built. Its replies are in
    // place before the scene that asks for them; the 120 here is the balance expected back in the
    // game.
    server.json("/coin/task/index.json", 200, {{"coin", 120}});
    server.json("/coin/task/bubble/list.json", 200, {{"list", nlohmann::json::array()}, {"serverTime", 1000}});
    server.json("/coin/task/daily/info.json", 200, nlohmann::json::object());
    zuvo::GameManager::getInstance()->pushedModules |= zuvo::GameManager::kSceneGame;
    game()->userInfo.coin = 10;
    WidgetBuyLayer* dialog = open(1013);
    tapOn(node(dialog, "confirm_btn"));
    tapOn(node(box(), "confirm_btn"));
    step(0.1f);
    frames(2);
    ASSERT_TRUE(dynamic_cast<zuvo::ZuVoCoinCenterScene*>(director()->getRunningScene()));
    EXPECT_EQ(zuvo::GameManager::getInstance()->getRunSceneType(), zuvo::GameManager::kSceneCoinCenter);
    // Waits until no request is pending, so the coin centre has its balance before the back key
    // leaves it.
    ASSERT_TRUE(waitUntil([] { return !zuvo::NetworkManager::getInstance()->hasPendingRequests(); }));

    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), scene()) << "back over the game";
    EXPECT_EQ(game()->userInfo.coin, 120u) << "with the coin centre's balance";
    ASSERT_TRUE(isOpen()) << "the dialog waited under the coin centre";
    // The purchase now goes through because 120 covers the price of 80, and the reply leaves 120 -
    // 80 = 40.
    server.json("/game/widget/gain.json", 200, {{"widgetId", 1013}, {"coin", 40}});
    Heard bought;
    listen(GameWidgetControl::kBuyWidgetTag, &bought);
    tapOn(node(dialog, "confirm_btn"));
    ASSERT_TRUE(heard(bought));
    EXPECT_EQ(game()->userInfo.coin, 40u);
}

TEST_F(BuyDialogTest, AnOfferAnsweredAfterTheDialogClosedDoesNothing) {
    ASSERT_TRUE(openRoom());
    game()->userInfo.coin = 0;
    // The factory can deliver a scene here, so a push made by mistake would show as a different
    // running scene.
    zuvo::GameManager::setSceneFactoryForTesting([](const std::string&) { return engine::Scene::create(); });
    for (const char* answer : {"confirm_btn", "cancel_btn"}) {
        WidgetBuyLayer* dialog = open(1013);
        tapOn(node(dialog, "confirm_btn"));
        ASSERT_TRUE(box());
        // The skin pop-up closes with its dialog, as a purchase reply or a dismissal would.
        dialog->removeFromParent();
        frames(2);
        // The box is a child of the scene, not of the dialog, so it outlives the dialog and can
        // still be answered. Its callbacks must then cope with a dialog that no longer exists.
        tapOn(node(box(), answer));
        // Longer than the 0.05 s delay, so a late push would have happened by now.
        step(0.2f);
        EXPECT_EQ(director()->getRunningScene(), scene()) << answer;
        EXPECT_TRUE(tracked().empty()) << answer;
        EXPECT_FALSE(box()) << answer;
    }
}

} // namespace
