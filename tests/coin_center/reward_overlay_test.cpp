// The coin reward overlays under the stepped clock: which animation and labels show, the tip
// sounds, closing by a tap or at the end (once, even for a tap in the last moment), and the
// blocking mask that stays over the garden while coins fly into the membership bubble.
#include <algorithm>
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/VisibleRect.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinCountNode.h"
#include "CoinCenter/CoinShellLayer.h"
#include "CoinCenter/CoinVipBubble.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "coin_center/GardenTest.h"
#include "ui/TextBMFont.h"
#include "visual/Sprite.h"

using namespace zuvo;
using namespace cointest;

namespace {

// 150 frames at 60 a second, so 2.5 s. Together with the fade, an overlay left alone closes after
// 2.7 s.
constexpr float kAnimation = 150 / 60.0f;  // the overlays' timelines
constexpr float kFade = ZuvoCoinLayer::kOverlayFade;

// Filled through a pointer by the callback, so it has to outlive the overlay. The count is what
// reveals an overlay that reports its closing twice.
struct Closed {
    int count = 0;
    bool tapped = false;
};

// With pay set, every call also adds coins, so a double close shows in the balance too: 100 and 45
// must give 145, not 190.
std::function<void(bool)> recorder(Closed* closed, unsigned pay = 0) {
    return [closed, pay](bool tapped) {
        ++closed->count;
        closed->tapped = tapped;
        if (pay) ZuvoCoinControl::gainCoin(static_cast<int>(pay));
    };
}

// "(none)" marks a label that the chosen animation does not have, as with "coin_num_in" when there
// is no multiplier.
std::string labelText(engine::Node* node, const char* name) {
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(CommonFunction::TLSeekNodeByName(node, name));
    return label ? label->getString() : "(none)";
}

} // namespace

class OverlayTest : public GardenTest {
protected:
    void SetUp() override {
        GardenTest::SetUp();
        // Notes the name of each sound looked up and then passes the request on to the real table,
        // so playback goes on as usual.
        ZuvoCoinSound::setTable([this](const std::string& name) {
            sounds.push_back(name);
            return ZuvoCoinStaticData::getInstance()->getSoundByName(name);
        });
        GameUtils::SetCurDayForKey("first_enter_every_day");
    }
    std::size_t played(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name); }
    void setMultiple(float multiple) {
        ZuvoCoinModel model = ZuvoCoinData::getInstance()->getCoinModel();
        model.multiple = multiple;
        ZuvoCoinData::getInstance()->modifyCoinModel(model);
    }
    // The garden with its membership bubble, coins flying in from the given source.
    ZuvoCoinLayer* gardenWithVipBubble() {
        ZuvoCoinLayer* layer = garden();
        layer->refreshBubbles();
        layer->setVipCoinSource(engine::Vec2(375, 300));
        return layer;
    }
    CoinVipBubble* vipBubble(ZuvoCoinLayer* layer) {
        return dynamic_cast<CoinVipBubble*>(box(layer)->getOwner()->getChildByName("vipbb"));
    }
    // Coins on their way: the coin sprites in the bubble's panel.
    std::size_t flyingCoins(ZuvoCoinLayer* layer) {
        // Coins in flight are recognised as sprites without a name, so the panel's named sprites
        // are left out.
        std::size_t n = 0;
        for (engine::Node* child : vipBubble(layer)->getCoinsPanel()->getChildren())
            if (dynamic_cast<engine::Sprite*>(child) && child->getName().empty()) ++n;
        return n;
    }
    // The overlay's animation, a child of its mask over the scene; null when none is shown.
    engine::Node* animation() {
        // The prefix fits "coin_fly", "coin_fly_vip" and "coin_fly_vip_HD". The animation's parent
        // is the overlay's mask, which is how overlay() finds it.
        for (engine::Node* child : world->getChildren())
            if (dynamic_cast<engine::ui::ImageView*>(child))
                for (engine::Node* node : child->getChildren())
                    if (node->getName().rfind("coin_fly", 0) == 0) return node;
        return nullptr;
    }
    engine::Node* overlay() {
        engine::Node* node = animation();
        return node ? node->getParent() : nullptr;
    }
    void tapOverlay() { tap(VisibleRect::center()); }
    std::string shellCount(ZuvoCoinLayer* layer) { return layer->getShell()->getCountNode()->getText(); }

    std::vector<std::string> sounds;
};

TEST_F(OverlayTest, TheBlockingMaskStaysForTheFlightAfterEitherClose) {
    struct Case {
        bool member;
        unsigned coins;
        bool tap;
        std::size_t flying;
        float blocked;  // after the overlay closed, besides the 1.5 s before the flight
    };
    // At most 30 coins fly, however many were won: 45 gives 30, but 16 gives 16. A close by tap
    // blocks 0.4 s longer than one at the end, and the rows with 10 coins block one second less
    // than those with 15 or more.
    const Case cases[] = {
        {false, 45, true, 30, 3.4f}, {false, 45, false, 30, 3.0f}, {true, 45, true, 30, 3.4f},
        {true, 10, true, 10, 2.4f},  {true, 10, false, 10, 2.0f},  {false, 15, true, 15, 3.4f},
        {false, 16, false, 16, 3.0f},
    };
    for (const Case& c : cases) {
        vip = c.member;
        ZuvoCoinData::getInstance()->setVipCoin(0);
        ZuvoCoinLayer* layer = gardenWithVipBubble();
        Closed closed;
        layer->showCoinFly(c.coins, recorder(&closed));
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(animation()->getName(), c.member ? "coin_fly_vip_HD" : "coin_fly");
        EXPECT_EQ(labelText(animation(), "coin_num_out"), "+" + std::to_string(c.coins));
        step(0.1f);
        EXPECT_GT(overlay()->getOpacity(), 0);  // fading in
        if (c.tap) {
            step(0.9f);
            tapOverlay();
        }
        // The overlay goes 0.2 s after the tap or the animation's end and tells the caller.
        int shown = 6 + (c.tap ? 54 : 0);
        while (closed.count == 0 && shown < 600) {
            // The blocking mask must come only with the close, as until then the overlay itself
            // covers the garden.
            EXPECT_FALSE(hasMask(layer));
            frames(1);
            ++shown;
        }
        EXPECT_NEAR(shown, ((c.tap ? 1.0f : kAnimation) + kFade) * 60, 2);
        EXPECT_EQ(closed.count, 1);
        EXPECT_EQ(closed.tapped, c.tap);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_TRUE(hasMask(layer));
        step(ZuvoCoinLayer::kFlightDelay - 0.05f);
        EXPECT_EQ(flyingCoins(layer), 0u);
        step(0.1f);
        EXPECT_EQ(flyingCoins(layer), c.flying) << c.coins;
        // The steps since the close add up to the flight delay plus blocked minus 0.1 s, so the
        // mask must still be there; the next 0.2 s end 0.1 s past its time.
        step(c.blocked - 0.15f);
        EXPECT_TRUE(hasMask(layer)) << c.coins << " " << c.tap;
        step(0.2f);
        EXPECT_FALSE(hasMask(layer)) << c.coins << " " << c.tap;
        EXPECT_EQ(closed.count, 1);
        layer->removeFromParent();
        frames(1);
    }
    // The totals cover the seven rows: three for members and four for others, with two taps in
    // each group.
    EXPECT_EQ(tracked("gold_vip_award"), 3u);
    EXPECT_EQ(tracked("gold_novip_award"), 4u);
    EXPECT_EQ(tracked("gold_vip_award_button"), 2u);
    EXPECT_EQ(tracked("gold_novip_award_button"), 2u);
}

TEST_F(OverlayTest, ATapInTheLastMomentAddsTheCoinsOnce) {
    setBalance(100);
    ZuvoCoinLayer* layer = gardenWithVipBubble();
    Closed closed;
    layer->showCoinFly(45, recorder(&closed, 45));
    // The tap comes at 2.4 s and its fade lasts until 2.6 s, so the animation's own end at 2.5 s
    // falls inside the fade. That end must not start a second close.
    step(kAnimation - 0.1f);  // inside the last 0.2 s
    tapOverlay();
    tapOverlay();  // a second tap while it fades
    step(kFade + 0.05f);
    EXPECT_EQ(closed.count, 1);
    EXPECT_TRUE(closed.tapped);
    EXPECT_EQ(balance(), 145u);
    // With the end's 3.0 s the mask would already be gone here; with the tap's 3.4 s it has a
    // moment left.
    step(ZuvoCoinLayer::kFlightDelay + 3.4f - 0.1f);
    EXPECT_TRUE(hasMask(layer));  // the tap's timing holds, not the end's
    step(0.2f);
    EXPECT_FALSE(hasMask(layer));
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(balance(), 145u);
    EXPECT_EQ(tracked("gold_novip_award_button"), 1u);
}

TEST_F(OverlayTest, TheMultiplierAndMembershipChooseTheLabelsAndTips) {
    struct Case {
        float multiple;
        bool member;
        const char* out;
        const char* in;
        const char* tip;
        float tipAt;
    };
    // With a multiplier of 2 the animation starts from the coins before doubling, 25 / 2 = 12
    // rounded down, and ends at the full 25. The multiplier also decides over membership: both
    // kinds of user get the same animation and no spoken tip.
    const Case cases[] = {
        {2, false, "+12", "+25", nullptr, 0},
        {2, true, "+12", "+25", nullptr, 0},
        {1, false, "+25", "(none)", "BUY_VIP_TIPS", 1.0f},
        {1, true, "+25", "(none)", "IS_VIP_TIPS", 0},
    };
    for (const Case& c : cases) {
        vip = c.member;
        setMultiple(c.multiple);
        ZuvoCoinLayer* layer = gardenWithVipBubble();
        sounds.clear();
        Closed closed;
        layer->showCoinFly(25, recorder(&closed));
        EXPECT_EQ(animation()->getName(), c.multiple > 1 ? "coin_fly_vip" : c.member ? "coin_fly_vip_HD" : "coin_fly");
        EXPECT_EQ(labelText(animation(), "coin_num_out"), c.out);
        EXPECT_EQ(labelText(animation(), "coin_num_in"), c.in);
        EXPECT_EQ(played("COIN_FLY"), 1u);
        if (c.tip && c.tipAt > 0) {
            EXPECT_EQ(played(c.tip), 0u);
            step(c.tipAt - 0.05f);
            EXPECT_EQ(played(c.tip), 0u);
            step(0.1f);
        }
        if (c.tip) EXPECT_EQ(played(c.tip), 1u) << c.tip;
        step(2);
        // Both names are added up, so the wrong tip in addition to the right one would fail as
        // well.
        EXPECT_EQ(played("BUY_VIP_TIPS") + played("IS_VIP_TIPS"), c.tip ? 1u : 0u) << c.multiple << c.member;
        // Outlasts the closing, the flight and the mask, so nothing of this row is left when its
        // layer is removed.
        step(8);
        EXPECT_EQ(closed.count, 1);
        layer->removeFromParent();
        frames(1);
    }
}

TEST_F(OverlayTest, TheMembershipOverlayShowsTheCoinsAndClosesOnceWithoutAFlight) {
    for (bool tapIt : {false, true}) {
        vip = true;
        ZuvoCoinLayer* layer = gardenWithVipBubble();
        sounds.clear();
        Closed closed;
        // This overlay shares the animation and the closing rules with showCoinFly(), but brings
        // no blocking mask, no flight, no tip and no tracking.
        layer->showVipCoinFly(7, recorder(&closed));
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(animation()->getName(), "coin_fly_vip_HD");
        EXPECT_EQ(labelText(animation(), "coin_num_out"), "+7");
        EXPECT_EQ(played("COIN_FLY"), 1u);
        if (tapIt) {
            // Again a tap shortly before the end, so the tap and the end compete and only the tap
            // may be reported.
            step(kAnimation - 0.1f);
            tapOverlay();
            step(kFade + 0.05f);
        } else {
            step(kAnimation + kFade - 0.05f);
            EXPECT_EQ(closed.count, 0);
            step(0.1f);
        }
        EXPECT_EQ(closed.count, 1);
        EXPECT_EQ(closed.tapped, tapIt);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(hasMask(layer));
        step(5);
        EXPECT_EQ(closed.count, 1);
        EXPECT_EQ(flyingCoins(layer), 0u);
        layer->removeFromParent();
        frames(1);
    }
    EXPECT_EQ(played("IS_VIP_TIPS") + played("BUY_VIP_TIPS"), 0u);
    EXPECT_EQ(tracked("gold_vip_award") + tracked("gold_vip_award_button"), 0u);
}

TEST_F(OverlayTest, AMembershipRewardPaysWhenItsOverlayCloses) {
    vip = true;
    setBalance(20);
    ZuvoCoinData::getInstance()->setVipCoin(6);
    ZuvoCoinLayer* layer = gardenWithVipBubble();
    server.json("/coin/task/vipReward/receive.json", 200, {{"coin", 6}, {"currentCoin", 26}});
    vipBubble(layer)->onClicked();
    ASSERT_TRUE(waitUntil([&] { return overlay() != nullptr; }));
    // The reply has arrived, as the overlay is up, but its balance of 26 is held back until the
    // overlay closes; the label shows just the 6 coins of the reward.
    EXPECT_EQ(balance(), 20u);
    EXPECT_EQ(labelText(animation(), "coin_num_out"), "+6");
    step(kAnimation + kFade + 0.05f);
    EXPECT_EQ(balance(), 26u);
    EXPECT_EQ(shellCount(layer), "26");
}

TEST_F(OverlayTest, TabletsShowTheOverlayLarger) {
    // The tablet flag lives in a singleton, so it is reset on every way out of the test and cannot
    // change the sizes in a later one.
    struct Restore {
        ~Restore() { GameManager::getInstance()->isPad = false; }
    } restore;
    float scales[2] = {0, 0};
    for (int pad = 0; pad < 2; ++pad) {
        GameManager::getInstance()->isPad = pad == 1;
        ZuvoCoinLayer* layer = gardenWithVipBubble();
        // The callback may be null; the overlay still has to close by itself.
        layer->showCoinFly(5, nullptr);
        scales[pad] = animation()->getScaleX();
        step(kAnimation + kFade + 0.05f);
        step(5);
        EXPECT_EQ(overlay(), nullptr);
        layer->removeFromParent();
        frames(1);
    }
    // Only the ratio is checked, so the phone's own scale may change without breaking this test.
    EXPECT_FLOAT_EQ(scales[1] / scales[0], 1.3f);
}
