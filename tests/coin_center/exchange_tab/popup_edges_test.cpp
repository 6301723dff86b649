// The pop-ups the exchange tab opens, at their edges: a category without its lock animation,
// a free medal without rules.
#include "CoinCenter/MedalBuyLayer.h"
#include "CoinCenter/MedalShowLayer.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "Network/SoundDownLoad.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Value.h"
#include "coin_center/exchange_tab/ExchangeTabTest.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

using namespace zuvo;
using namespace exchangetest;
using nlohmann::json;

namespace {

// Runs the pop-ups without the layer that would normally open them, so a test has to supply the
// current medal detail itself.
class PopupEdgeTest : public ExchangeTabTest {
protected:
    // The sound downloader goes before the base teardown and both audio engines end after it, so
    // whatever the base releases still finds the engines running.
    void teardownSingletons() override {
        SoundDownLoad::purgeInstance();
        ExchangeTabTest::teardownSingletons();
        engine::SimpleAudioEngine::end();
        engine::AudioEngine::end();
    }
    // Builds a detail in code, with no server reply. Fields not set here, the gained state among
    // them, keep their defaults.
    IPMedalDetailInfo detail(unsigned id, int price, unsigned category) {
        IPMedalDetailInfo m;
        m.medalId = id;
        m.zuvoCoin = price;
        m.categoryId = category;
        m.name = "m" + std::to_string(id);
        m.description = "not yet";
        return m;
    }
};

} // namespace

TEST_F(PopupEdgeTest, ABuyPopupWithoutItsLockShowsAtOnceAndStillExchanges) {
    server.json("/ipmedal/exchangeMedal.json", 200, json::object());
    ExchangeMedalControl::getInstance()->receiveMedalList(json::array({category(9, {91})}));
    ZuvoCoinModel coins;
    coins.coin = 100;
    ZuvoCoinData::getInstance()->modifyCoinModel(coins);
    // No lock animation is made for category 9.
    const IPMedalDetailInfo m = detail(91, 30, 9);
    ExchangeMedalControl::getInstance()->setCurIPMedalDatailInfo(m);
    MedalBuyLayer* layer = MedalBuyLayer::create(m);
    ASSERT_NE(layer, nullptr);
    // A successful exchange takes the layer out of its parent, which drops the reference the
    // parent held. This extra one keeps the pointer valid for the getParent() check; the release()
    // at the end pairs with it.
    layer->retain();
    world->addChild(layer, 100);
    // No frame has run since addChild, so full opacity here means the box did not wait for a fade.
    EXPECT_EQ(find(layer, "message_box_bg")->getOpacity(), 255);
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(find(layer, "mask"))->isTouchEnabled());

    Heard success;
    listen("showExchangeMedalSuccess", &success);
    layer->onClickConfirm(nullptr);
    ASSERT_TRUE(waitUntil([&] { return success.count > 0; }));
    EXPECT_EQ(success.ints, std::vector<int>{91});
    EXPECT_EQ(layer->getParent(), nullptr);
    // 100 coins less the price of 30.
    EXPECT_EQ(ZuvoCoinData::getInstance()->getCoinModel().coin, 70u);
    layer->release();
}

TEST_F(PopupEdgeTest, AFreeMedalWithoutRulesShowsNoProgress) {
    const IPMedalDetailInfo m = detail(5, 0, 1);  // free, no rules
    ExchangeMedalControl::getInstance()->setCurIPMedalDatailInfo(m);
    MedalShowLayer* layer = MedalShowLayer::create(m, true, true);
    ASSERT_NE(layer, nullptr);
    world->addChild(layer, 100);
    EXPECT_FALSE(find(layer, "medal_progress_bg")->isVisible());
    EXPECT_FALSE(find(layer, "medal_festival_sprite")->isVisible());
    // Lets the layer's timed work run for 1.2 seconds; nothing is compared afterwards, so this
    // step fails only if that work breaks.
    step(1.2f);
}
