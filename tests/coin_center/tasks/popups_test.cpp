// The earlier weeks' pop-up and the membership pop-up: their texts, what their buttons send and
// that they close.
#include "App/GameDataManager.h"
#include "CoinCenter/PreWeaksRewardLayer.h"
#include "CoinCenter/VipBuyLayer.h"
#include "coin_center/tasks/TaskTabTest.h"
#include "ui/Button.h"
#include "ui/Text.h"

using namespace zuvo;
using namespace cointest;

namespace {

// Creates each pop-up directly, adds it to the world node and taps its buttons at their centres on
// the screen. Apart from the layout's own offer text, the expected words are looked up by key, so
// the tests check which string is chosen and not how it reads. After a closing tap at least one
// frame runs before the layer is looked for by name. What the buttons did is read from the
// recorded sounds, the server's requests and the host's calls.
std::string local(const char* key) { return GameDataManager::getInstance()->getLocalString(key); }

} // namespace

class PopupTest : public TaskTabTest {
protected:
    // A missing node, or one of another type, gives "(none)", so the comparison fails with a
    // readable value instead of a null access.
    std::string textOf(engine::Node* root, const char* name) {
        auto* label = dynamic_cast<engine::ui::Text*>(seek(root, name));
        return label ? label->getString() : "(none)";
    }
    std::string titleOf(engine::Node* root, const char* name) {
        auto* button = dynamic_cast<engine::ui::Button*>(seek(root, name));
        return button ? button->getTitleText() : "(none)";
    }
};

TEST_F(PopupTest, TheEarlierWeeksPopupNamesBothRewardsAndConfirmClaimsThem) {
    // If this lookup gave an empty string, both sides of the text checks below could agree without
    // the coin's name being shown.
    ASSERT_FALSE(local("ZUVO_COIN").empty());
    server.json("/coin/task/daily/progress/receive.json", 200, {{"coin", 110}, {"multiple", 1}});
    PreWeaksRewardLayer* layer = PreWeaksRewardLayer::create(10, 100);
    ASSERT_NE(layer, nullptr);
    world->addChild(layer);
    EXPECT_EQ(textOf(layer, "message_content_1"), local("ZUVO_CENTER_PRE_WEAK_REWARD") + "10" + local("ZUVO_COIN"));
    EXPECT_EQ(textOf(layer, "message_content_2"),
              local("ZUVO_CENTER_PRE_PRE_WEAK_REWARD") + "100" + local("ZUVO_COIN"));

    tap(centreOf(seek(layer, "confirm_btn")));
    frames(1);
    EXPECT_EQ(world->getChildByName("PreWeaksRewardLayer"), nullptr);
    ASSERT_TRUE(await("getPreWeakRewardTag"));  // the reply is in: no loading overlay over the next pop-up
    EXPECT_EQ(server.requests()[0].path, "/coin/task/daily/progress/receive.json");
    // Level 0 asks for the earlier weeks' rewards, while a chest of the current week sends its own
    // level.
    EXPECT_EQ(server.requests()[0].query, "level=0");
    EXPECT_EQ(played("BTN_CLICK"), 1u);

    PreWeaksRewardLayer* again = PreWeaksRewardLayer::create(0, 0);
    world->addChild(again);
    tap(centreOf(seek(again, "close_btn")));
    frames(2);
    EXPECT_EQ(world->getChildByName("PreWeaksRewardLayer"), nullptr);
    // Two zero rewards still make a pop-up, and closing it claims nothing: the count stays at the
    // one request from the first part.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(PopupTest, AMemberIsToldSoAndTheButtonCloses) {
    vip = true;
    VipBuyLayer* layer = VipBuyLayer::create();
    ASSERT_NE(layer, nullptr);
    world->addChild(layer);
    EXPECT_EQ(textOf(layer, "message_content"), local("HAVE_IS_VIP_TIPS"));
    EXPECT_EQ(titleOf(layer, "confirm_btn"), local("HAVE_IS_VIP_BTN_KNOW"));
    EXPECT_EQ(played("HAVE_IS_VIP_TIPS"), 1u);
    EXPECT_EQ(trackedWith("open_vip_pop_view").size(), 1u);
    const float angle = seek(layer, "vip_guang_sprite")->getRotation();
    step(3);
    // Half a turn in 3 s is 60 degrees per second. The difference is compared because the sprite
    // need not start at 0.
    EXPECT_NEAR(seek(layer, "vip_guang_sprite")->getRotation() - angle, 180, 1);

    tap(centreOf(seek(layer, "confirm_btn")));
    frames(1);
    EXPECT_EQ(world->getChildByName("VipBuyLayer"), nullptr);
    EXPECT_TRUE(host.callsOf("openRedirectUri").empty());
}

TEST_F(PopupTest, OthersAreOfferedTheMembershipOrItsUpgrade) {
    const std::string layoutText = "开通会员，每天领双倍祖沃币";
    // Type 0 keeps the text that the layout brings, and type 2 gets the upgrade wording.
    const struct {
        int vipType;
        std::string content;
    } cases[] = {{0, layoutText}, {2, local("HAVE_IS_VIP_TIPS_LEVELUP")}};
    for (const auto& c : cases) {
        // Drops the calls of the previous round. Otherwise the second round would count two of
        // each and fail the checks for exactly one.
        host.clear();
        vipType = c.vipType;
        VipBuyLayer* layer = VipBuyLayer::create();
        world->addChild(layer);
        EXPECT_EQ(textOf(layer, "message_content"), c.content);
        if (c.vipType != 0) EXPECT_EQ(titleOf(layer, "confirm_btn"), local("HAVE_IS_VIP_BTN_LEVELUP"));
        tap(centreOf(seek(layer, "confirm_btn")));
        // Asserted, not just expected, because the next line indexes the first call.
        ASSERT_EQ(host.callsOf("collectOrderData").size(), 1u);
        EXPECT_EQ(std::get<std::string>(host.callsOf("collectOrderData")[0].args[2]), "gold_vip_popo");
        EXPECT_EQ(host.callsOf("openRedirectUri").size(), 1u);
        EXPECT_EQ(trackedWith("open_vip_pop_click").size(), 1u);
        // Unlike the member's button, the offer's button leaves the pop-up open, so it has to be
        // closed here before the next round looks for its own.
        tap(centreOf(seek(layer, "close_btn")));
        frames(1);
        EXPECT_EQ(world->getChildByName("VipBuyLayer"), nullptr);
    }
}
