// The coin garden under the stepped clock in a zero-gravity physics world: bubbles in their
// box, count-downs, the mascot's blowing and speech, collecting and releasing.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "CoinCenter/CoinBubble.h"
#include "CoinCenter/CoinBubbleContainer.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/CoinVipBubble.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "Main/GameManager.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Utils.h"
#include "coin_center/CoinTest.h"
#include "coin_center/GardenTest.h"
#include "effects/ParticleSystem.h"
#include "files/UserDefault.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "scene/Scene.h"
#include "support/TestFiles.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"
#include "ui/timeline/Timeline.h"

using namespace zuvo;
using namespace cointest;
using nlohmann::json;

TEST_F(GardenTest, BubblesStayInTheBoxAndNeverExceedTheVelocityLimit) {
    CoinBubbleData::m_unMaxCount = 20;
    for (int i = 1; i <= 5; ++i) hold(i, 4 * i, 0, true);
    ZuvoCoinData::getInstance()->setVipCoin(3);
    ZuvoCoinLayer* layer = garden();
    layer->refreshBubbles();
    engine::Node* owner = box(layer)->getOwner();
    ASSERT_EQ(box(layer)->getBubbles().size(), 5u);
    ASSERT_NE(owner->getChildByName("vipbb"), nullptr);
    ASSERT_NE(owner->getPhysicsBody(), nullptr);
    EXPECT_FALSE(owner->getPhysicsBody()->isDynamic());

    const engine::Vec2 lo = owner->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 hi = owner->convertToWorldSpace(engine::Vec2(owner->getContentSize().width, owner->getContentSize().height));
    float fastest = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {  // 90 s of floating and breathing
        frames(1);
        for (engine::Node* n : owner->getChildren()) {
            engine::PhysicsBody* body = n->getPhysicsBody();
            ASSERT_NE(body, nullptr) << n->getName();
            fastest = std::max(fastest, body->getVelocity().length());
            ASSERT_LE(body->getVelocity().length(), 10 + 1e-3) << "frame " << frame;
            const engine::Vec2 c = body->getPosition();
            ASSERT_TRUE(c.x > lo.x && c.x < hi.x && c.y > lo.y && c.y < hi.y) << "frame " << frame << " at " << c.x << "," << c.y;
        }
    }
    EXPECT_GT(fastest, 5.0f);  // they do drift
}

TEST_F(GardenTest, BreathingStaysAroundTheBubblesScale) {
    CoinBubbleData::m_unMaxCount = 10;
    hold(1, 10, 0, true);
    ZuvoCoinLayer* layer = garden();
    layer->refreshBubbles();
    CoinBubble* bubble = box(layer)->getBubble(1);
    ASSERT_NE(bubble, nullptr);
    const float base = bubble->getScale();
    float low = base, high = base;
    for (int i = 0; i < 60 * 120; ++i) {
        frames(1);
        low = std::min(low, bubble->getScale());
        high = std::max(high, bubble->getScale());
    }
    EXPECT_GE(low, base - 0.05f - 1e-4);
    EXPECT_LE(high, base + 0.05f + 1e-4);
    EXPECT_GT(high - low, 0.01f);  // it breathes
}

TEST_F(GardenTest, TheFirstListShowsOnlyRipeBubblesSizedByTheirCoins) {
    struct Case {
        unsigned max, coins;
        float scale;
    };
    // Phone scales 0.3 .. 0.5; a whole-number division would give 0.3 for 10 of 20.
    const Case cases[] = {{0, 3, 0.5f}, {20, 10, 0.4f}, {20, 0, 0.3f}, {20, 40, 0.5f}, {3, 1, 0.3f + 0.2f / 3}};
    for (const Case& c : cases)
        EXPECT_NEAR(CoinBubbleContainer::bubbleScale(c.coins, c.max), c.scale, 1e-5) << c.coins << "/" << c.max;

    CoinBubbleData::m_unMaxCount = 0;
    hold(1, 5, 0, true);
    hold(2, 5, 300);
    hold(3, 5, 0, true);
    hold(4, 5, 900);
    ZuvoCoinLayer* layer = garden();
    layer->refreshBubbles();
    const auto& shown = box(layer)->getBubbles();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getBubbleId(), 1);
    EXPECT_EQ(shown[1]->getBubbleId(), 3);
    EXPECT_FLOAT_EQ(shown[0]->getScale(), 0.5f);  // no largest count yet: the largest size
    EXPECT_EQ(zuvo(layer)->getCurBubbleId(), 2);   // the mascot blows the first unripe one
    EXPECT_TRUE(zuvo(layer)->isBlowing());

    // A new list drops the bubbles it no longer holds.
    CoinBubbleData::getInstance()->removeBubble(1);
    layer->refreshBubbles();
    ASSERT_EQ(box(layer)->getBubbles().size(), 1u);
    EXPECT_EQ(box(layer)->getBubbles()[0]->getBubbleId(), 3);
    EXPECT_EQ(box(layer)->getOwner()->getChildrenCount(), 2u);  // bubble 3 and the membership bubble
}

TEST_F(GardenTest, ABubbleListBeforeTheComponentsIsHeldUntilTheyExist) {
    hold(1, 5, 0, true);
    ZuvoCoinLayer* layer = garden(false);
    layer->refreshBubbles();  // the list replied before the 0.1 s attachment
    EXPECT_EQ(box(layer), nullptr);
    frames(6);
    layer->addComponent();
    ASSERT_NE(box(layer), nullptr);
    EXPECT_EQ(box(layer)->getBubbles().size(), 1u);
    EXPECT_NE(box(layer)->getOwner()->getChildByName("vipbb"), nullptr);
}

TEST_F(GardenTest, TheCountDownShowsMinutesRoundedUpAndTicksEveryMinute) {
    hold(1, 5, 125);
    ZuvoCoinLayer* layer = garden();
    CoinBubble* bubble = box(layer)->createBubble(1);
    ASSERT_NE(bubble, nullptr);
    engine::ui::TextAtlas* label = bubble->getTimeLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "00/03");  // the text of 184 s
    EXPECT_TRUE(label->isVisible());
    ASSERT_NE(bubble->getFlicker(), nullptr);
    EXPECT_FALSE(bubble->getFlicker()->isActive());

    struct Tick {
        float at;
        int remaining;
        const char* text;
    };
    const Tick ticks[] = {{5, 65, "00/02"}, {65, 5, "00/01"}};
    float now = 0;
    for (const Tick& t : ticks) {
        step(t.at - 0.05f - now);
        EXPECT_NE(CoinBubbleData::getInstance()->getBubble(1).remainSeconds, t.remaining) << "before " << t.at;
        step(0.1f);
        now = t.at + 0.05f;
        EXPECT_EQ(CoinBubbleData::getInstance()->getBubble(1).remainSeconds, t.remaining) << t.at;
        EXPECT_EQ(label->getString(), t.text) << t.at;
    }
    step(125 - now + 0.05f);  // the third tick ripens it
    const CoinBubbleModel record = CoinBubbleData::getInstance()->getBubble(1);
    EXPECT_TRUE(record.isRipe);
    EXPECT_LT(record.remainSeconds, 1);
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(bubble->getFlicker()->isActive());
    EXPECT_FALSE(bubble->isScheduled("update_minute"));
}

TEST_F(GardenTest, AMouthBubbleGetsItsBodyOnlyAfterItsFlight) {
    CoinBubbleData::m_unMaxCount = 10;
    hold(7, 10, 0, true);
    ZuvoCoinLayer* layer = garden();
    CoinBubbleContainer* container = box(layer);
    const engine::Vec2 mouth = container->getOwner()->convertToWorldSpace(engine::Vec2(600, 40));
    EXPECT_EQ(container->createBubbleWithPos(-1, mouth), nullptr);
    CoinBubble* bubble = container->createBubbleWithPos(7, mouth);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(container->createBubbleWithPos(7, mouth), nullptr);  // shown already
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.45f);
    EXPECT_FALSE(bubble->getClickButton()->isTouchEnabled());
    EXPECT_EQ(bubble->getPhysicsBody(), nullptr);
    for (int i = 0; i < 115; ++i) {
        frames(1);
        ASSERT_EQ(bubble->getPhysicsBody(), nullptr) << "frame " << i;
    }
    step(0.2f);
    ASSERT_NE(bubble->getPhysicsBody(), nullptr);
    EXPECT_TRUE(bubble->getClickButton()->isTouchEnabled());
    EXPECT_NEAR(bubble->getScale(), 0.5f, 0.06f);  // its own size, already breathing
    const engine::Vec2 p = bubble->getPosition();
    const engine::Size size = container->getOwner()->getContentSize();
    // The target lies 100 inside the walls; the wobble drifts it by less than 30.
    EXPECT_GT(p.x, 70);
    EXPECT_LT(p.x, size.width - 70);
    EXPECT_GT(p.y, 70);
    EXPECT_LT(p.y, size.height - 70);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(GardenTest, ALevelFlightWobblesWithoutDividingByZero) {
    hold(8, 5, 0, true);
    ZuvoCoinLayer* layer = garden();
    CoinBubbleContainer* container = box(layer);
    engine::Random48::seed(3);
    const engine::Vec2 target = container->randBubblePos();
    engine::Random48::seed(3);  // the flight draws the same target
    CoinBubble* bubble = container->createBubbleWithPos(8, container->getOwner()->convertToWorldSpace(
                                                               engine::Vec2(target.x - 200, target.y)));
    ASSERT_NE(bubble, nullptr);
    float furthest = 0;
    for (int i = 0; i < 110; ++i) {
        frames(1);
        ASSERT_TRUE(std::isfinite(bubble->getPositionY()));
        furthest = std::max(furthest, std::fabs(bubble->getPositionY() - target.y));
    }
    EXPECT_GT(furthest, 5);    // it wobbles across its level path
    EXPECT_LT(furthest, 100);  // by the amplitude, not more
}

TEST(CoinZuvoSpeech, KeyedChoicesFollowTimeLeftAndTheHour) {
    // The choice reads the server's UTC seconds only: the local zone changes nothing.
    setenv("TZ", "America/Los_Angeles", 1);
    tzset();
    const long long day = 20000LL * 86400;  // a midnight UTC
    auto at = [day](int h, int m = 0) { return day + h * 3600LL + m * 60LL; };
    struct Case {
        long long remaining, time;
        const char* key;
    };
    const Case cases[] = {
        {300, at(2), "CLICK_UNCOMPLETED_BB_1"},    {1, at(20), "CLICK_UNCOMPLETED_BB_1"},
        {301, at(2), "CLICK_UNCOMPLETED_BB_2"},    {600, at(2), "CLICK_UNCOMPLETED_BB_2"},
        {600, at(3, 59), "CLICK_UNCOMPLETED_BB_2"}, {600, at(4), "CLICK_UNCOMPLETED_BB_3"},
        {600, at(10), "CLICK_UNCOMPLETED_BB_3"},   {600, at(10, 59), "CLICK_UNCOMPLETED_BB_3"},
        {600, at(11), "CLICK_UNCOMPLETED_BB_4"},   {600, at(20), "CLICK_UNCOMPLETED_BB_4"},
        {14400, at(2), "CLICK_UNCOMPLETED_BB_2"},  {14401, at(2), "CLICK_UNCOMPLETED_BB_3"},
        {5 * 3600, at(2), "CLICK_UNCOMPLETED_BB_3"}, {5 * 3600, at(3, 59), "CLICK_UNCOMPLETED_BB_3"},
        {5 * 3600, at(4), "CLICK_UNCOMPLETED_BB_4"}, {5 * 3600, at(23, 59), "CLICK_UNCOMPLETED_BB_4"},
        {0, at(2), ""},                             {600, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoinZuvoNPC::uncompletedBubbleKey(c.remaining, c.time), c.key) << c.remaining << " at " << c.time;
    unsetenv("TZ");
    tzset();
}

TEST(CoinZuvoSpeech, WeightedChoiceWalksTheRowsInOrder) {
    std::vector<SpeakAniModel> rows(3);
    rows[0].name = "A", rows[0].probability = 0.2f, rows[0].type = 1;
    rows[1].name = "B", rows[1].probability = 0.5f, rows[1].type = 1;
    rows[2].name = "C", rows[2].probability = 0.2f, rows[2].type = 1;
    struct Case {
        double r;
        const char* name;
    };
    const Case cases[] = {{0.0, "A"}, {0.2, "A"}, {0.21, "B"}, {0.7, "B"}, {0.75, "C"}, {0.95, nullptr}};
    for (const Case& c : cases) {
        const SpeakAniModel* row = CoinZuvoNPC::chooseSpeech(rows, 1, 0, 0, c.r);
        // Weights below 1 may choose nothing.
        EXPECT_EQ(row ? row->name : std::string("none"), c.name ? c.name : "none") << c.r;
    }
    // Type 2 with a time left and a time: the key alone decides; a missing key is silence.
    rows[1].name = "CLICK_UNCOMPLETED_BB_1";
    const SpeakAniModel* keyed = CoinZuvoNPC::chooseSpeech(rows, 2, 30, 86400, 0.0);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->name, "CLICK_UNCOMPLETED_BB_1");
    EXPECT_EQ(CoinZuvoNPC::chooseSpeech(rows, 2, 600, 86400, 0.0), nullptr);
    // With remaining 0 it falls back to the weights.
    EXPECT_EQ(CoinZuvoNPC::chooseSpeech(rows, 2, 0, 86400, 0.0)->name, "A");
    EXPECT_EQ(CoinZuvoNPC::chooseSpeech({}, 1, 0, 0, 0.0), nullptr);
}

TEST_F(GardenTest, TheGreetingPlaysOnceADayPerUser) {
    struct Visit {
        std::string user;
        bool greeted;
    };
    const Visit visits[] = {{"u1", true}, {"u1", false}, {"u2", true}, {"u1", false}};
    for (const Visit& v : visits) {
        user = v.user;
        ZuvoCoinLayer* layer = garden();
        EXPECT_EQ(zuvo(layer)->getLastSpeech(), v.greeted ? "ZUVO_HELLO" : "") << v.user;
        EXPECT_EQ(zuvo(layer)->getCurrentAni(), v.greeted ? "speak" : "normal") << v.user;
        layer->removeFromParent();
        frames(1);
    }
    // A stamp of yesterday greets again.
    engine::UserDefault::getInstance()->setIntegerForKey("first_enter_every_day" "u1",
                                                         static_cast<int>(std::time(nullptr) / 86400) - 1);
    user = "u1";
    EXPECT_EQ(zuvo(garden())->getLastSpeech(), "ZUVO_HELLO");
}

TEST_F(GardenTest, TheMascotBlowsUntilReleasedThenLetsTheBubbleGo) {
    GameUtils::SetCurDayForKey("first_enter_every_day");  // greeted already today
    CoinBubbleData::m_unMaxCount = 10;
    hold(5, 10, 600);
    ZuvoCoinLayer* layer = garden();
    CoinZuvoNPC* npc = zuvo(layer);
    EXPECT_EQ(npc->getCurrentAni(), "blow_begin");
    step(0.6f);
    EXPECT_EQ(npc->getCurrentAni(), "blowing");
    EXPECT_FALSE(npc->isFreed());

    // Speaking while blowing plays only the sound.
    npc->speakAni(1, 0, 0);
    EXPECT_FALSE(npc->getLastSpeech().empty());
    EXPECT_EQ(npc->getCurrentAni(), "blowing");

    // Released as the release reply does it: ripe, then freed; let go at the loop's
    // "check_blow", mid-loop.
    hold(5, 10, 600, true);
    npc->freeBubble();
    EXPECT_TRUE(npc->isFreed());
    EXPECT_EQ(box(layer)->getBubble(5), nullptr);
    step(0.6f);
    EXPECT_EQ(npc->getCurrentAni(), "blow_end");
    step(0.5f);  // "new_bb" at frame 20 of blow_end
    CoinBubble* bubble = box(layer)->getBubble(5);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getPhysicsBody(), nullptr);  // still flying from the mouth
    step(1.0f);
    EXPECT_EQ(npc->getCurrentAni(), "normal");
    EXPECT_EQ(npc->getCurBubbleId(), -1);
    EXPECT_FALSE(npc->isBlowing());
}

TEST_F(GardenTest, ABlowThatBeginsFreedEndsAtOnce) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    hold(5, 10, 600);
    ZuvoCoinLayer* layer = garden();
    CoinZuvoNPC* npc = zuvo(layer);
    ASSERT_EQ(npc->getCurrentAni(), "blow_begin");
    npc->freeBubble();
    step(0.55f);  // blow_begin is 30 frames
    EXPECT_EQ(npc->getCurrentAni(), "blow_end");
}

TEST_F(GardenTest, ANewListFollowsTheBlowOrEndsIt) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    hold(5, 10, 100);
    ZuvoCoinLayer* layer = garden();
    CoinZuvoNPC* npc = zuvo(layer);
    step(1);
    ASSERT_EQ(npc->getCurrentAni(), "blowing");
    // The same first unripe bubble with a new time: only the ripening timer restarts.
    hold(5, 10, 2);
    layer->refreshBubbles();
    EXPECT_EQ(npc->getCurrentAni(), "blowing");
    step(2.1f);
    EXPECT_TRUE(npc->isFreed());

    // No unripe bubble left: back to "normal" at once, mid-blow.
    CoinBubbleData::getInstance()->removeBubble(5);
    hold(6, 10, 50);
    layer->refreshBubbles();
    ASSERT_EQ(npc->getCurBubbleId(), 6);
    CoinBubbleData::getInstance()->removeBubble(6);
    layer->refreshBubbles();
    EXPECT_EQ(npc->getCurrentAni(), "normal");
    EXPECT_FALSE(npc->isBlowing());
    EXPECT_EQ(npc->getCurBubbleId(), -1);
}

TEST_F(GardenTest, TapsOnTheMascotSendOneReleaseAndAFailedOneReArmsTheTimer) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    hold(5, 10, 600);
    server.on("GET", "/coin/task/bubble/release.json", zuvo_test::TestHttpServer::Reply::statusCode(500).withDelay(300));
    ZuvoCoinLayer* layer = garden();
    CoinZuvoNPC* npc = zuvo(layer);
    step(0.2f);
    engine::Node* mascot = CommonFunction::TLSeekNodeByName(layer->getRootNode(), "zuvo");
    auto* button = dynamic_cast<engine::ui::Button*>(CommonFunction::TLSeekNodeByName(mascot, "click_btn"));
    ASSERT_NE(button, nullptr);
    const engine::Vec2 centre =
        button->convertToWorldSpace(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    tap(centre);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);  // the ripening timer waits for the reply
    tap(centre);  // before the reply
    EXPECT_TRUE(npc->isReleasePending());
    EXPECT_EQ(tracked("gold_zuvo_bobble"), 1u);
    Heard errors;
    listen(NetworkManager::kErrorEvent, &errors);
    ASSERT_TRUE(waitUntil([&] { return errors.count > 0; }));
    EXPECT_EQ(requestsTo("/coin/task/bubble/release.json"), 1u);
    EXPECT_FALSE(npc->isReleasePending());
    EXPECT_TRUE(npc->isBlowing());
    EXPECT_FALSE(npc->isFreed());
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);

    // The timer runs again: the bubble ripens on time and is let go.
    hold(5, 10, 2);
    npc->freshBubbles();
    step(2.2f);
    EXPECT_TRUE(npc->isFreed());

    // A tap with nothing being blown speaks instead.
    CoinBubbleData::getInstance()->removeBubble(5);
    npc->freshBubbles();
    npc->onClick();
    EXPECT_EQ(tracked("gold_zuvo_nobobble"), 1u);
    EXPECT_EQ(npc->getCurrentAni(), "speak");
}

TEST_F(GardenTest, AReleaseThatReleasesNothingReArmsTheTimerToo) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    hold(5, 10, 600);
    server.json("/coin/task/bubble/release.json", 200, {{"createTime", 99}});
    ZuvoCoinLayer* layer = garden();
    CoinZuvoNPC* npc = zuvo(layer);
    npc->onClick();
    ASSERT_TRUE(waitUntil([&] { return !npc->isReleasePending(); }));
    EXPECT_FALSE(npc->isFreed());

    server.json("/coin/task/bubble/release.json", 200, {{"createTime", 5}});
    npc->onClick();
    ASSERT_TRUE(waitUntil([&] { return npc->isFreed(); }));
    EXPECT_EQ(requestsTo("/coin/task/bubble/release.json"), 2u);
    ASSERT_TRUE(waitUntil([&] { return box(layer)->getBubble(5) != nullptr; }, 5));
}

TEST_F(GardenTest, ACollectBurstsTheBubbleAndPaysWhenTheOverlayCloses) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    setBalance(90);
    hold(42, 10, 0, true);
    ZuvoCoinLayer* layer = garden();
    layer->refreshBubbles();
    CoinBubble* bubble = box(layer)->getBubble(42);
    ASSERT_NE(bubble, nullptr);
    server.json("/coin/task/bubble/receive.json", 200, {{"createTime", 42}, {"coin", 10}, {"currentCoin", 100}, {"multiple", 1}});
    server.json("/coin/task/bubble/list.json", 200, {{"currentTime", 0}, {"bubble", json::array()}});
    bubble->onClicked();
    EXPECT_EQ(tracked("gold_ripe_bobble"), 1u);
    ASSERT_TRUE(waitUntil([&] { return box(layer)->getBubble(42) == nullptr; }));
    EXPECT_TRUE(hasMask(layer));  // blocked while the burst plays
    EXPECT_EQ(balance(), 90u);
    step(0.4f);  // "trigger_next" at frame 20: the reward overlay opens
    EXPECT_EQ(balance(), 90u);
    step(2.5f + ZuvoCoinLayer::kOverlayFade + 0.05f);  // its 150 frames and the fade
    EXPECT_EQ(balance(), 100u);
    step(ZuvoCoinLayer::kFlightDelay + ZuvoCoinLayer::flightBlockSeconds(10, false));
    EXPECT_FALSE(hasMask(layer));
    step(5);
    EXPECT_EQ(balance(), 100u);  // paid once, the fail-safe finds nothing to do

    // A reply for a bubble that is not shown adds its coins at once.
    layer->takeCoinOfBubble(77, 5);
    EXPECT_EQ(balance(), 105u);
    EXPECT_FALSE(hasMask(layer));
}

TEST_F(GardenTest, ABurstWithoutItsEventStillUnblocksAndPays) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    const std::string folder = writablePath() + "override/";
    testsupport::writeFile(folder + "view/bubble/bb_bom.csb",
                           R"({"root": {"type": "Node"}, "timeline": {"duration": 30}})");
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    setBalance(0);
    hold(42, 10, 0, true);
    ZuvoCoinLayer* layer = garden();
    layer->refreshBubbles();
    layer->takeCoinOfBubble(42, 10);
    EXPECT_TRUE(hasMask(layer));
    step(30 / 60.0f + CoinBubbleContainer::kBurstFailSafe - 0.1f);
    EXPECT_TRUE(hasMask(layer));
    EXPECT_EQ(balance(), 0u);
    step(0.2f);
    EXPECT_FALSE(hasMask(layer));
    EXPECT_EQ(balance(), 10u);
}

TEST_F(GardenTest, TappingATooEarlyBubbleMakesTheMascotSayHowLong) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    hold(3, 5, 0, true);
    ZuvoCoinLayer* layer = garden();
    CoinBubble* bubble = box(layer)->createBubble(3);
    hold(3, 5, 4000);  // the record says it still needs time
    CoinBubbleData::getInstance()->serverTime = 20000LL * 86400 + 2 * 3600;  // 02:00 UTC
    bubble->onClicked();
    EXPECT_EQ(tracked("gold_immaturate_bobble"), 1u);
    EXPECT_EQ(zuvo(layer)->getLastSpeech(), "CLICK_UNCOMPLETED_BB_2");
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(GardenTest, TheMembershipBubbleAnswersByMembershipAndCoins) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    struct Case {
        bool vip;
        int vipType;
        unsigned coins;
        bool hint, request;
    };
    const Case cases[] = {
        {false, 0, 5, true, false}, {false, 2, 5, true, false}, {false, 0, 0, false, false},
        {true, 1, 5, false, true},  {true, 1, 0, false, false},
    };
    server.json("/coin/task/vipReward/receive.json", 200, {{"coin", 5}, {"currentCoin", 5}});
    Heard hints, rewards;
    listen("kShowBuyVipLayer", &hints);
    listen("requestGetVipBubbleTag", &rewards);
    for (const Case& c : cases) {
        vip = c.vip;
        vipType = c.vipType;
        ZuvoCoinData::getInstance()->setVipCoin(c.coins);
        ZuvoCoinLayer* layer = garden();
        layer->refreshBubbles();
        auto* bubble = dynamic_cast<CoinVipBubble*>(box(layer)->getOwner()->getChildByName("vipbb"));
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getShownCoins(), c.coins);
        const int hintsBefore = hints.count, rewardsBefore = rewards.count;
        const std::size_t before = requestsTo("/coin/task/vipReward/receive.json");
        bubble->onClicked();
        if (c.request) {
            ASSERT_TRUE(waitUntil([&] { return rewards.count > rewardsBefore; }));
            EXPECT_EQ(bubble->getShownCoins(), 0u);  // emptied by the reward
        } else {
            frames(2);
        }
        EXPECT_EQ(hints.count - hintsBefore, c.hint ? 1 : 0) << c.vip << " " << c.coins;
        EXPECT_EQ(requestsTo("/coin/task/vipReward/receive.json") - before, c.request ? 1u : 0u);
        layer->removeFromParent();
        frames(1);
    }
    EXPECT_EQ(tracked("vip_popo_click"), 5u);
    EXPECT_EQ(tracked("vip_popo_click_notvip"), 3u);
    EXPECT_EQ(tracked("vip_popo_open"), 1u);
}

TEST_F(GardenTest, CoinsFlyIntoTheMembershipBubbleFromTheGivenSource) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    ZuvoCoinData::getInstance()->setVipCoin(2);
    ZuvoCoinLayer* layer = garden();
    layer->refreshBubbles();
    auto* bubble = dynamic_cast<CoinVipBubble*>(box(layer)->getOwner()->getChildByName("vipbb"));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(layer->getVipCoinSource(), engine::Vec2::ZERO);
    layer->setVipCoinSource(engine::Vec2(375, 300));  // the membership button's centre
    ZuvoCoinData::getInstance()->setVipCoin(7);
    box(layer)->flyCoinsToVipBubble(layer->getVipCoinSource(), 5);
    engine::Node* panel = bubble->getCoinsPanel();
    std::size_t flying = 0;
    for (engine::Node* n : panel->getChildren())
        if (!n->isVisible()) ++flying;
    EXPECT_EQ(flying, 5u);
    step(0.45f);  // the first coin has landed
    EXPECT_EQ(bubble->getShownCoins(), 3u);
    step(0.8f);   // 0.8 + 0.4 s: the last one
    EXPECT_EQ(bubble->getShownCoins(), 7u);
}

TEST_F(GardenTest, ComingBackToTheAppAsksForTheBubblesAgainOnceSettled) {
    GameUtils::SetCurDayForKey("first_enter_every_day");
    server.json("/coin/task/bubble/list.json", 200, {{"currentTime", 0}, {"bubble", json::array()}});
    garden();
    auto* events = director()->getEventDispatcher();
    step(0.3f);
    events->dispatchCustomEvent("kEnterForegroundEvent");
    frames(10);
    EXPECT_EQ(requestsTo("/coin/task/bubble/list.json"), 0u);  // not listening yet
    step(0.3f);
    events->dispatchCustomEvent("kEnterForegroundEvent");
    ASSERT_TRUE(await("requestBubbleData"));
    EXPECT_EQ(requestsTo("/coin/task/bubble/list.json"), 1u);
}

TEST_F(GardenTest, TabletsUseTheirLayoutAndLargerBubbles) {
    struct Restore {
        ~Restore() { GameManager::getInstance()->isPad = false; }
    } restore;
    GameManager::getInstance()->isPad = true;
    GameUtils::SetCurDayForKey("first_enter_every_day");
    CoinBubbleData::m_unMaxCount = 10;
    hold(1, 10, 0, true);
    hold(2, 10, 600);
    ZuvoCoinLayer* layer = garden();
    layer->refreshBubbles();
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 2048);
    EXPECT_FLOAT_EQ(CoinBubbleContainer::bubbleScale(0, 10), 0.5f);
    EXPECT_FLOAT_EQ(box(layer)->getBubble(1)->getScale(), 0.8f);
    auto* vipBubble = box(layer)->getOwner()->getChildByName("vipbb");
    ASSERT_NE(vipBubble, nullptr);
    EXPECT_FLOAT_EQ(vipBubble->getScale(), 1.0f);
    CoinBubble* blown = box(layer)->createBubbleWithPos(2, engine::Vec2(1800, 700));
    ASSERT_NE(blown, nullptr);
    EXPECT_FLOAT_EQ(blown->getScale(), 0.77f);
}

TEST_F(GardenTest, LeavingTheStageCutsTheSpeechShort) {
    // The shell stands open already, so the mascot's speech is the one effect playing.
    const std::string opened = "coin_shell" + user;
    engine::UserDefault::getInstance()->setIntegerForKey(opened.c_str(), static_cast<int>(std::time(nullptr) / 86400));
    ZuvoCoinLayer* layer = garden();
    ASSERT_EQ(zuvo(layer)->getLastSpeech(), "ZUVO_HELLO");
    auto* audio = engine::SimpleAudioEngine::getInstance();
    const std::set<unsigned> speaking = audio->getEffectIds();
    ASSERT_FALSE(speaking.empty());
    layer->removeFromParent();
    for (unsigned id : speaking) EXPECT_FALSE(audio->isEffectPlaying(id)) << id;
}
