// The coin shell and its counter under the stepped clock: digits rolling up, coins falling
// for a gain, the heap's level-up cross-fade, heap taps and the once-a-day opening.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "App/VisibleRect.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinCountNode.h"
#include "CoinCenter/CoinShellLayer.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "coin_center/GardenTest.h"
#include "effects/ParticleSystem.h"
#include "files/UserDefault.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/TextAtlas.h"
#include "ui/timeline/Timeline.h"
#include "visual/ClippingNode.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrameCache.h"

using namespace zuvo;
using namespace cointest;

namespace {

// The digits in the container, left to right by x, then bottom to top.
struct Digit {
    std::string text;
    float x, y;
};

// Children that are not TextAtlas are skipped, and the sort makes the result independent of the
// order in which the digits were added. The tests index into it by column, so a column's digits
// must share exactly the same x.
std::vector<Digit> digits(CoinCountNode* counter) {
    std::vector<Digit> out;
    for (engine::Node* child : counter->getContainer()->getChildren())
        if (auto* d = dynamic_cast<engine::ui::TextAtlas*>(child))
            out.push_back({d->getString(), d->getPositionX(), d->getPositionY()});
    std::sort(out.begin(), out.end(), [](const Digit& a, const Digit& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

// Heaps come back in child order, which the cross-fade test relies on: the outgoing heap is at
// index 0 and the incoming one at index 1. The tag of each holds its level.
std::vector<engine::Node*> heaps(CoinShellLayer* shell) {
    std::vector<engine::Node*> out;
    for (engine::Node* child : shell->getHeapNode()->getChildren())
        if (child->getName() == "heap") out.push_back(child);
    return out;
}

// Falling and jumping coins: the sprites the shell adds to the heap node.
std::size_t coinsIn(CoinShellLayer* shell) {
    // Only sprites without a name count, so the named heaps and area nodes under the same parent
    // stay out of the total.
    std::size_t n = 0;
    for (engine::Node* child : shell->getHeapNode()->getChildren())
        if (dynamic_cast<engine::Sprite*>(child) && child->getName().empty()) ++n;
    return n;
}

} // namespace

class ShellTest : public GardenTest {
protected:
    void SetUp() override {
        GardenTest::SetUp();
        // Every effect name asked for, heard through the coin centre's own table.
        ZuvoCoinSound::setTable([this](const std::string& name) {
            // The name is recorded before the lookup is passed on, so the shell still gets its
            // usual answer while played() can count each request, whatever the lookup returns.
            sounds.push_back(name);
            return ZuvoCoinStaticData::getInstance()->getSoundByName(name);
        });
    }
    std::size_t played(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name); }
    void openedToday(const std::string& who) {
        const std::string key = "coin_shell" + who;
        // Stores today's day number, whole days since the epoch in UTC, under the user's own key.
        // Called before garden(), it makes the shell start already opened, so neither the opening
        // animation nor its sound mixes with what a test measures.
        engine::UserDefault::getInstance()->setIntegerForKey(key.c_str(), static_cast<int>(std::time(nullptr) / 86400));
    }
    CoinShellLayer* shell(ZuvoCoinLayer* layer) const { return layer->getShell(); }
    CoinCountNode* counter(ZuvoCoinLayer* layer) const { return layer->getShell()->getCountNode(); }

    std::vector<std::string> sounds;
};

TEST_F(ShellTest, TheShellAttachesToItsNodeWithTheHeapOfTheLevelAndTheBalance) {
    setBalance(42);
    ZuvoCoinLayer* layer = garden();
    CoinShellLayer* s = shell(layer);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOwner()->getName(), "coin_shell");
    EXPECT_EQ(s->getOwner()->getComponent("CoinShellLayer"), s);
    ASSERT_NE(s->getCountNode(), nullptr);
    EXPECT_EQ(s->getCountNode()->getOwner()->getName(), "count_node");
    EXPECT_EQ(counter(layer)->getText(), "42");
    ASSERT_EQ(heaps(s).size(), 1u);
    // The heap's tag is its level: a balance of 42 gives level 3, and the 300 set further down
    // gives level 5.
    EXPECT_EQ(heaps(s)[0]->getTag(), 3);
    ASSERT_NE(s->getImpactParticle(), nullptr);
    EXPECT_FALSE(s->getImpactParticle()->isActive());
    // The template is hidden; the digits are clones inside the stencil's window.
    auto* stencil = dynamic_cast<engine::ui::TextAtlas*>(s->getCountNode()->getOwner()->getChildByName("lab_stencil"));
    ASSERT_NE(stencil, nullptr);
    EXPECT_FALSE(stencil->isVisible());
    ASSERT_NE(counter(layer)->getClipping()->getStencil(), nullptr);
    EXPECT_FLOAT_EQ(counter(layer)->getClipping()->getAlphaThreshold(), 0.5f);

    // The balance set anew shows at once, with the heap of its level only.
    ZuvoCoinControl::setUserCoin(300);
    EXPECT_EQ(counter(layer)->getText(), "300");
    ASSERT_EQ(heaps(s).size(), 1u);
    EXPECT_EQ(heaps(s)[0]->getTag(), 5);
}

TEST_F(ShellTest, TheCounterRollsEachColumnToItsDigit) {
    openedToday(user);
    setBalance(98);
    CoinCountNode* c = counter(garden());
    c->changeCoinCount(105);
    EXPECT_EQ(c->getText(), "105");
    // Hundreds: 1 from below (no old 0); tens: 9 and 0; units: 8 up to 5 over seven steps.
    std::vector<Digit> rolling = digits(c);
    // Every digit a column passes is its own node: one for the hundreds, two for the tens, and 8,
    // 9, 0, 1, 2, 3, 4, 5 for the units, eleven in all.
    ASSERT_EQ(rolling.size(), 1u + 2u + 8u);
    EXPECT_EQ(rolling[0].text, "1");
    EXPECT_FLOAT_EQ(rolling[0].x, 13.5f);
    // A digit at rest sits at y 38 and rows are 58 apart, so an arriving digit waits one row lower
    // for each step it has to roll.
    EXPECT_FLOAT_EQ(rolling[0].y, 38 - 58);
    EXPECT_EQ(rolling[1].text, "0");
    EXPECT_EQ(rolling[2].text, "9");
    EXPECT_FLOAT_EQ(rolling[2].y, 38);
    EXPECT_FLOAT_EQ(rolling[3].x, 67.5f);
    // Within a column the sort puts the lowest digit first, so index 3 is the final 5 of the
    // units, seven rows below its resting place.
    EXPECT_FLOAT_EQ(rolling[3].y, 38 - 58 * 7);

    step(0.3f + 0.02f);  // the one-step columns have arrived
    rolling = digits(c);
    EXPECT_FLOAT_EQ(rolling[0].y, 38);
    // A row takes 0.3 s, so the seven steps of the units need 2.1 s. This stops at 2.05 s, just
    // before the end, and the next step goes to 2.15 s, by when the rolled digits have been
    // replaced by three still ones.
    step(2.1f - 0.32f - 0.05f);
    EXPECT_EQ(digits(c).size(), 11u);  // the units still roll
    step(0.1f);
    const std::vector<Digit> still = digits(c);
    ASSERT_EQ(still.size(), 3u);
    const char* shown[] = {"1", "0", "5"};
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(still[m].text, shown[m]);
        EXPECT_FLOAT_EQ(still[m].x, 13.5f + 27 * m);
        EXPECT_FLOAT_EQ(still[m].y, 38);
    }
}

TEST_F(ShellTest, OneStepColumnsEndInPlaceWithoutARefresh) {
    openedToday(user);
    setBalance(100);
    CoinCountNode* c = counter(garden());
    c->changeCoinCount(101);
    // From 100 to 101 the hundreds and tens keep one digit each, and only the units hold two, the
    // old 0 and the new 1.
    ASSERT_EQ(digits(c).size(), 4u);
    step(1.0f);
    const std::vector<Digit> after = digits(c);
    ASSERT_EQ(after.size(), 4u);  // no static refresh happened
    EXPECT_EQ(after[2].text, "1");
    EXPECT_FLOAT_EQ(after[2].y, 38);
    EXPECT_EQ(after[3].text, "0");
    EXPECT_FLOAT_EQ(after[3].y, 38 + 58);  // passed above the window
}

TEST_F(ShellTest, ANumberNeverRollsDownAndWideNumbersShrinkToSixDigits) {
    openedToday(user);
    setBalance(105);
    CoinCountNode* c = counter(garden());
    // Going from 105 to 50 replaces the digits at once: two remain before any time is stepped,
    // where a roll would have left extra ones. Repeating the same number also adds none.
    c->changeCoinCount(50);
    EXPECT_EQ(c->getText(), "50");
    EXPECT_EQ(digits(c).size(), 2u);
    c->changeCoinCount(50);
    EXPECT_EQ(digits(c).size(), 2u);

    struct Case {
        int n;
        float width, scale;
    };
    // Each digit is 27 wide and six of them, 162, fill the window. Up to there the scale stays 1;
    // seven digits are 189 wide and shrink by 162 / 189, about 0.86, and ten shrink to 0.6.
    const Case cases[] = {{7, 27, 1}, {999999, 162, 1}, {1234567, 189, 162.0f / 189}, {1000000000, 270, 162.0f / 270}};
    for (const Case& k : cases) {
        c->setCoinCount(k.n);
        EXPECT_FLOAT_EQ(c->getContainer()->getContentSize().width, k.width) << k.n;
        EXPECT_FLOAT_EQ(c->getContainer()->getContentSize().height, 76) << k.n;
        EXPECT_FLOAT_EQ(c->getContainer()->getScale(), k.scale) << k.n;
    }

    // A roll begun while another runs starts from the number shown, with no leftovers.
    c->setCoinCount(98);
    c->changeCoinCount(105);
    // This comes before any time has passed. Starting again from 98 would give 1 + 2 + 9 = 12
    // digits, so the four counted below show that the roll began at 105 and the first roll's
    // digits were removed.
    c->changeCoinCount(106);
    EXPECT_EQ(digits(c).size(), 4u);  // 105 to 106 rolls one column a step
    // Longer than the 2.1 s the first roll would have needed. Had its final refresh survived, it
    // would have cut the four digits to three by now.
    step(2.5f);
    const std::vector<Digit> after = digits(c);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[2].text, "6");
    EXPECT_FLOAT_EQ(after[2].y, 38);
}

TEST_F(ShellTest, AGainDropsAtMostFiftyCoinsAndPlaysItsImpact) {
    struct Case {
        unsigned gain;
        std::size_t falling;
        const char* sound;
    };
    // The gains sit on the edges of the sound bands: 14 is the last of the lowest, 15 and 30 open
    // the next two. 60 exceeds the cap, so only 50 coins fall although the balance grows by all
    // 60.
    const Case cases[] = {{60, 50, "COIN_IMPACT_3"}, {14, 14, "COIN_IMPACT_0"}, {15, 15, "COIN_IMPACT_1"},
                          {30, 30, "COIN_IMPACT_2"}, {1, 1, "COIN_IMPACT_0"}};
    openedToday(user);
    for (const Case& k : cases) {
        setBalance(300);  // level 5 throughout: no level-up
        ZuvoCoinLayer* layer = garden();
        CoinShellLayer* s = shell(layer);
        sounds.clear();
        ZuvoCoinControl::gainCoin(static_cast<int>(k.gain));
        EXPECT_EQ(balance(), 300u + k.gain);
        EXPECT_EQ(coinsIn(s), k.falling) << k.gain;
        engine::Node* bottom = s->getHeapNode()->getChildByName("bottom_area");
        // The landing area grows with the heap, 10 points a level on top of 200, which is 250 at
        // level 5.
        EXPECT_FLOAT_EQ(bottom->getContentSize().height, 200 + 10 * 5);
        for (engine::Node* child : s->getHeapNode()->getChildren())
            if (dynamic_cast<engine::Sprite*>(child) && child->getName().empty()) {
                // Coins are added all at once but stay hidden until their own start, so they can
                // be counted right after the gain, before any is seen falling.
                EXPECT_FALSE(child->isVisible());
                EXPECT_EQ(child->getLocalZOrder(), 2);
            }
        // The two steps bracket the impact: nothing at 0.45 s, sound and particles by 0.55 s. The
        // sound is expected once per gain, not once per coin.
        step(0.45f);
        EXPECT_EQ(played(k.sound), 0u);
        EXPECT_FALSE(s->getImpactParticle()->isActive());
        step(0.1f);
        EXPECT_EQ(played(k.sound), 1u) << k.gain;
        EXPECT_TRUE(s->getImpactParticle()->isActive());
        EXPECT_FLOAT_EQ(s->getImpactParticle()->getDuration(), 1.0f);
        // The last coin starts by 1 s, falls at least 1200 points a second from the top of
        // the screen and hops three times at most.
        const float top = s->getHeapNode()->getChildByName("top_area")->getPositionY() + 60;
        step(1.0f + (top + 50) / 1200 + 0.6f + 0.1f);
        EXPECT_EQ(coinsIn(s), 0u) << k.gain;
        layer->removeFromParent();
        frames(1);
    }
    EXPECT_EQ(CoinShellLayer::getCoinFallSound(0), "");
    // Asked directly, these fix the upper edges of the bands: 29 and 49 still belong to the lower
    // sound, and 50 is the first gain with the loudest.
    EXPECT_EQ(CoinShellLayer::getCoinFallSound(29), "COIN_IMPACT_1");
    EXPECT_EQ(CoinShellLayer::getCoinFallSound(49), "COIN_IMPACT_2");
    EXPECT_EQ(CoinShellLayer::getCoinFallSound(50), "COIN_IMPACT_3");
}

TEST_F(ShellTest, FallingCoinsStartAtTheTopOfTheScreenAndLandInTheBottomArea) {
    openedToday(user);
    setBalance(300);
    ZuvoCoinLayer* layer = garden();
    CoinShellLayer* s = shell(layer);
    engine::Node* heapNode = s->getHeapNode();
    ZuvoCoinControl::gainCoin(20);
    engine::Node* top = heapNode->getChildByName("top_area");
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    EXPECT_FLOAT_EQ(top->getPositionY(), heapNode->convertToNodeSpace(engine::Vec2(visible.width, visible.height)).y);
    const engine::Rect start = top->getBoundingBox();
    std::vector<engine::Node*> coins;
    for (engine::Node* child : heapNode->getChildren())
        if (dynamic_cast<engine::Sprite*>(child) && child->getName().empty()) {
            // Without the extra reference a coin that finished and left the heap node could be
            // freed while the loops below still read it. Each retain is matched by the release at
            // the end.
            child->retain();  // looked at after they may have gone
            coins.push_back(child);
        }
    for (engine::Node* coin : coins) EXPECT_TRUE(start.containsPoint(coin->getPosition()));
    // They spin through the four coin frames, 0.1 s each.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    auto* first = dynamic_cast<engine::Sprite*>(coins.front());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isFrameDisplayed(cache->getSpriteFrameByName("gold_coin_1.png")));
    // At 0.15 s the second frame shows. At 0.45 s four frames of 0.1 s have passed and the cycle
    // is back at the first.
    step(0.15f);
    EXPECT_TRUE(first->isFrameDisplayed(cache->getSpriteFrameByName("gold_coin_2.png")));
    step(0.3f);
    EXPECT_TRUE(first->isFrameDisplayed(cache->getSpriteFrameByName("gold_coin_1.png")));
    // Just after the earliest possible landing every coin still falls or has come down
    // in the area, widened by one hop at most.
    engine::Rect area = heapNode->getChildByName("bottom_area")->getBoundingBox();
    // The area grows by 100 to the left, right and bottom, but its top edge stays where it was,
    // because that edge decides below whether a coin has come down.
    area.origin = area.origin - engine::Vec2(100, 100);
    area.size = engine::Size(area.size.width + 200, area.size.height + 100);
    // The time is counted from the gain: a start at 1 s at the latest, plus the fall at 1200
    // points a second to the widened lower edge. The 0.45 s already stepped are taken off.
    step(1.0f + (start.getMaxY() - area.getMinY()) / 1200 + 0.01f - 0.45f);
    std::size_t landed = 0;
    for (engine::Node* coin : coins)
        if (coin->getParent() && coin->getPositionY() < area.getMaxY()) {
            EXPECT_TRUE(area.containsPoint(coin->getPosition()));
            ++landed;
        }
    EXPECT_GT(landed, 0u);
    for (engine::Node* coin : coins) coin->release();
}

TEST_F(ShellTest, CrossingALevelCrossFadesTheHeapsAfterTheirWait) {
    openedToday(user);
    setBalance(25);
    ZuvoCoinLayer* layer = garden();
    CoinShellLayer* s = shell(layer);
    ZuvoCoinControl::gainCoin(10);  // 25 -> 35: level 2 -> 3
    std::vector<engine::Node*> both = heaps(s);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->getTag(), 2);
    EXPECT_EQ(both[1]->getTag(), 3);
    EXPECT_EQ(both[1]->getOpacity(), 0);
    // Nothing may change during the wait. The fades are half done at 2.0 s and over by 2.6 s,
    // which fits one second of fading from 1.5 s.
    step(1.45f);
    EXPECT_EQ(both[0]->getOpacity(), 255);
    EXPECT_EQ(both[1]->getOpacity(), 0);
    step(0.55f);  // half-way through the fades
    EXPECT_NEAR(both[0]->getOpacity(), 128, 10);
    EXPECT_NEAR(both[1]->getOpacity(), 128, 10);
    step(0.6f);
    // The list is fetched again because the old heap has been removed by now, so the pointers kept
    // in both must not be used any more.
    ASSERT_EQ(heaps(s).size(), 1u);
    EXPECT_EQ(heaps(s)[0]->getTag(), 3);
    EXPECT_EQ(heaps(s)[0]->getOpacity(), 255);

    // No heap of the old level (already replaced): only the new one fades in.
    s->levelup(1, 4);
    ASSERT_EQ(heaps(s).size(), 2u);
    step(2.6f);
    EXPECT_EQ(heaps(s).size(), 2u);
    EXPECT_EQ(heaps(s)[1]->getTag(), 4);
    EXPECT_EQ(heaps(s)[1]->getOpacity(), 255);
    // And the next refresh leaves the heap of the level alone.
    s->updateUI();
    ASSERT_EQ(heaps(s).size(), 1u);
    EXPECT_EQ(heaps(s)[0]->getTag(), 3);
}

TEST_F(ShellTest, HeapTapsThrowCoinsEachTimeButSoundOnceWhileCooling) {
    openedToday(user);
    setBalance(20);
    ZuvoCoinLayer* layer = garden();
    CoinShellLayer* s = shell(layer);
    auto* btn = dynamic_cast<engine::ui::Button*>(CommonFunction::TLSeekNodeByName(heaps(s)[0], "btn"));
    ASSERT_NE(btn, nullptr);
    const engine::Vec2 centre =
        btn->convertToWorldSpace(engine::Vec2(btn->getContentSize().width / 2, btn->getContentSize().height / 2));
    std::size_t thrown = 0;
    for (int i = 0; i < 3; ++i) {
        // Coins from earlier taps are still jumping, so each tap is judged by the difference and
        // not by the total.
        const std::size_t before = coinsIn(s);
        tap(centre);
        const std::size_t now = coinsIn(s) - before;
        EXPECT_GE(now, 1u);
        EXPECT_LE(now, 5u);
        thrown += now;
        step(0.1f);
    }
    EXPECT_EQ(tracked("gold_goldheap_2"), 3u);
    EXPECT_EQ(played("CLICK_COIN_HEAP"), 1u);
    EXPECT_TRUE(s->isCooling());
    step(0.1f);  // 0.35 s after the first
    // The later taps must not restart the cooling: it began with the first tap and runs out even
    // though the third came only shortly before.
    EXPECT_FALSE(s->isCooling());
    tap(centre);
    EXPECT_EQ(played("CLICK_COIN_HEAP"), 2u);
    step(0.85f);  // the longest jump
    EXPECT_EQ(coinsIn(s), 0u);
    EXPECT_GE(thrown, 3u);
}

TEST_F(ShellTest, TheEmptyHeapLetsTheMascotSpeakInstead) {
    openedToday(user);
    setBalance(0);
    ZuvoCoinLayer* layer = garden();
    CoinShellLayer* s = shell(layer);
    ASSERT_EQ(heaps(s)[0]->getTag(), 0);
    // The handler is called directly with level 0. The click is still tracked, but the speech
    // takes the place of both the coins and the heap sound.
    s->onHeapClicked(0);
    EXPECT_EQ(tracked("gold_goldheap_0"), 1u);
    EXPECT_EQ(zuvo(layer)->getLastSpeech(), "ZUVO_BUBBLE_READY");
    EXPECT_EQ(coinsIn(s), 0u);
    EXPECT_EQ(played("CLICK_COIN_HEAP"), 0u);
}

TEST_F(ShellTest, TheShellOpensOnceADayPerUser) {
    struct Visit {
        std::string user;
        bool opens;
    };
    // The order matters: the second visit finds the day stored by the first and skips the opening,
    // and the third shows that another user's visit does not count.
    const Visit visits[] = {{"u1", true}, {"u1", false}, {"u2", true}};
    for (const Visit& v : visits) {
        user = v.user;
        sounds.clear();
        ZuvoCoinLayer* layer = garden();
        engine::Timeline* timeline = shell(layer)->getTimeline();
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->getCurrentFrame(), v.opens ? 0 : CoinShellLayer::kOpenedFrame) << v.user;
        EXPECT_EQ(played("SHELL_OPEN"), v.opens ? 1u : 0u) << v.user;
        const std::string key = "coin_shell" + v.user;
        // The day is stored whether or not the shell opened, so a repeated visit leaves the same
        // value.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0), std::time(nullptr) / 86400);
        layer->removeFromParent();
        frames(1);
    }
}

TEST(CoinShellBounce, AHopThatWouldLeaveTheAreaIsMadeInPlaceAndLowerEachTime) {
    const engine::Rect area(0, 0, 220, 200);
    struct Case {
        engine::Vec2 landing, d;
        std::vector<engine::Vec2> by;
        std::vector<float> height;
    };
    const Case cases[] = {
        // Inside twice: the second hop is the first shrunk by 0.5.
        {{20, 190}, {80, -60}, {{80, -60}, {40, -30}}, {50, 25}},
        // The first hop would leave below: it and every later one stay in place, lower.
        {{100, 30}, {80, -60}, {{0, 0}, {0, 0}, {0, 0}}, {50, 25, 12.5f}},
        // Leaving at the side is the same.
        {{150, 150}, {80, -60}, {{0, 0}, {0, 0}}, {50, 25}},
    };
    for (const Case& c : cases) {
        // One factor for each expected hop: the length of this list sets how many hops are
        // planned, and the first hop still has the full height of 50.
        const std::vector<float> shrink(c.by.size(), 0.5f);
        const auto hops = CoinShellLayer::planBounce(c.landing, area, c.d, 50, shrink);
        ASSERT_EQ(hops.size(), c.by.size());
        for (std::size_t k = 0; k < hops.size(); ++k) {
            EXPECT_FLOAT_EQ(hops[k].by.x, c.by[k].x) << k;
            EXPECT_FLOAT_EQ(hops[k].by.y, c.by[k].y) << k;
            EXPECT_FLOAT_EQ(hops[k].height, c.height[k]) << k;
        }
    }
}
