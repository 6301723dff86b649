// The visit's coin data: levels, the bubble list, collecting, releasing, the membership bubble,
// the tables and their sounds.
#include <memory>

#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "App/ZuvoCoinSound.h"
#include "coin_center/CoinTest.h"
#include "support/TestFiles.h"

using namespace zuvo;
using cointest::CoinTest;
using cointest::RecordingGarden;
using nlohmann::json;

namespace {

// Returns the count by value, so a result kept by a test does not follow later changes.
unsigned balance() { return ZuvoCoinData::getInstance()->getCoinModel().coin; }

// Nothing changes until modifyCoinModel gets the edited copy back.
void setBalance(unsigned coins) {
    ZuvoCoinModel model = ZuvoCoinData::getInstance()->getCoinModel();
    model.coin = coins;
    ZuvoCoinData::getInstance()->modifyCoinModel(model);
}

} // namespace

// The cases sit on both sides of each step: 0 is level 0, 1 to 5 level 1, 6 to 30 level 2, 31 to
// 99 level 3, 100 to 260 level 4, and 261 is already level 5.
TEST(CoinLevels, FollowTheBalanceBoundaries) {
    const std::pair<unsigned, unsigned> cases[] = {{0, 0},   {1, 1},   {5, 1},   {6, 2},   {30, 2},
                                                   {31, 3},  {99, 3},  {100, 4}, {260, 4}, {261, 5}};
    for (auto [coins, level] : cases) EXPECT_EQ(ZuvoCoinData::getLvByCoinCount(coins), level) << coins;
}

TEST_F(CoinTest, MainPageOverwritesOnlyTheKeysItSends) {
    setBalance(7);
    server.json("/coin/task/index.json", 200,
                {{"coin", 120}, {"activityInfo", {{"activityCentre", "zuvo://a"}, {"hasNewActivity", 1}}},
                 {"helpUrl", 3}, {"vipCoin", 9}});
    // The request goes out before await adds its listener. This relies on the reply being handled
    // while await runs frames, not inside the request call.
    ZuVoCoinCenterControl::getInstance()->requestMainPageData();
    ASSERT_TRUE(await("requestMainPageDataMsg"));
    const ZuvoCoinModel& model = ZuvoCoinData::getInstance()->getCoinModel();
    EXPECT_EQ(model.coin, 120u);
    // The level is not in the reply; it follows from the coins, as 120 lies between 100 and 260.
    EXPECT_EQ(model.coinLevel, 4u);
    // The reply carries the number 1 here, which has to read as true.
    EXPECT_TRUE(model.hasNewActivity);
    EXPECT_EQ(model.activityCentre, "zuvo://a");
    EXPECT_EQ(model.helpUrl, "");  // a number is not a link
    EXPECT_EQ(model.vipCoin, 9u);
}

TEST_F(CoinTest, BubbleListKeepsFiveSortedAndRipensTheLastSecond) {
    // Times in the reply are in milliseconds. Each beginTime equals currentTime, so a bubble's
    // remaining time is simply its duration.
    const long long now = 1'000'000;
    json bubbles = json::array();
    // remaining: 1.5 s (not ripe), 0.5 s (ripe), 1.5 s with status 1 (ripe), then far ones.
    bubbles.push_back({{"createTime", 1}, {"beginTime", now}, {"duration", 1500}, {"coin", 3}, {"status", 0}});
    bubbles.push_back({{"createTime", 2}, {"beginTime", now}, {"duration", 500}, {"coin", 3}, {"status", 0}});
    bubbles.push_back({{"createTime", 3}, {"beginTime", now}, {"duration", 1500}, {"coin", 3}, {"status", 1}});
    // Durations fall as the ids rise: 96 s for 4, 95 s for 5, 94 s for 6 and 93 s for 7. Bubbles 6
    // and 7 would beat 4 and 5 if the list were sorted before the cut, so this shows that the
    // first five of the reply are kept and then sorted. These rows also have no status key.
    for (int i = 4; i <= 7; ++i)
        bubbles.push_back({{"createTime", i}, {"beginTime", now}, {"duration", 100000 - i * 1000}, {"coin", i}});
    server.json("/coin/task/bubble/list.json", 200, {{"maxCoin", 20}, {"currentTime", now}, {"bubble", bubbles}});
    ZuvoCoinControl::requestBubbleData();
    ASSERT_TRUE(await("requestBubbleData"));

    const auto& list = CoinBubbleData::getInstance()->getBubbles();
    ASSERT_EQ(list.size(), 5u);  // the sixth and seventh of the reply are dropped
    EXPECT_EQ(CoinBubbleData::m_unMaxCount, 20u);
    // The server time is kept in seconds: 1,000,000 ms becomes 1000.
    EXPECT_EQ(CoinBubbleData::getInstance()->serverTime, now / 1000);
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].remainSeconds, list[i].remainSeconds);
    EXPECT_EQ(list[0].createTime, 2);
    // Half a second is cut down to 0 whole seconds, which puts this bubble first and makes it ripe
    // although its status is 0.
    EXPECT_EQ(list[0].remainSeconds, 0);
    EXPECT_TRUE(list[0].isRipe);
    // Bubbles 1 and 3 have the same times; only the status of 1 makes the third one ripe.
    EXPECT_FALSE(CoinBubbleData::getInstance()->getBubble(1).isRipe);
    EXPECT_TRUE(CoinBubbleData::getInstance()->getBubble(3).isRipe);
    EXPECT_FALSE(CoinBubbleData::getInstance()->haveBubble(6));
    // An unknown id yields a placeholder record with createTime -1, so callers have to check
    // haveBubble or that value.
    EXPECT_EQ(CoinBubbleData::getInstance()->getBubble(6).createTime, -1);

    // Without "currentTime" the list and the server time stay, and the event still comes.
    server.json("/coin/task/bubble/list.json", 200, {{"bubble", json::array()}});
    ZuvoCoinControl::requestBubbleData();
    ASSERT_TRUE(await("requestBubbleData"));
    EXPECT_EQ(CoinBubbleData::getInstance()->getBubbles().size(), 5u);
    EXPECT_EQ(CoinBubbleData::getInstance()->serverTime, now / 1000);
}

TEST_F(CoinTest, CollectingABubbleBringsTheBalanceToTheServersTotal) {
    CoinBubbleModel bubble(42, 10, 0, true);
    CoinBubbleData::getInstance()->addOrModifyBubble(bubble);
    // 90 plus the bubble's 10 would be 100, but the server says 110. The different numbers show
    // that the server's total wins over local adding.
    setBalance(90);
    server.json("/coin/task/bubble/receive.json", 200,
                {{"createTime", 42}, {"coin", 10}, {"currentCoin", 110}, {"multiple", 2.0}, {"currentVIPCoin", 4}});
    server.json("/coin/task/bubble/list.json", 200, {{"currentTime", 0}, {"bubble", json::array()}});

    // Its constructor makes it the current garden, so it has to exist before the reply is handled;
    // its destructor clears that again.
    RecordingGarden garden;
    ZuvoCoinControl::requestTakeCoinOfBubble(42);
    ASSERT_TRUE(await("requestBubbleData"));  // the list reloads after a collect
    // The balance is set to the server's total less the coins in flight: 110 - 10 = 100. The
    // garden then gets the 10 coins to show, and gainCoin adds them on landing.
    EXPECT_EQ(balance(), 100u);  // the 10 coins still fly
    ASSERT_GE(garden.calls.size(), 2u);
    EXPECT_EQ(garden.calls[0], "update");
    EXPECT_EQ(garden.calls[1], "take 42 10");
    EXPECT_FALSE(CoinBubbleData::getInstance()->haveBubble(42));
    EXPECT_FLOAT_EQ(ZuvoCoinData::getInstance()->getCoinModel().multiple, 2.0f);
    EXPECT_EQ(ZuvoCoinData::getInstance()->getCoinModel().vipCoin, 4u);
    const auto requests = server.requests();
    // The collect is the first request; the list reload comes after it.
    EXPECT_EQ(requests.front().query, "createTime=42");

    ZuvoCoinControl::gainCoin(10);  // the coins land
    EXPECT_EQ(balance(), 110u);
    EXPECT_EQ(garden.calls.back(), "gain 10");
    // Counted after the landing: collecting and landing together commit to the host once.
    EXPECT_EQ(host.callsOf("commitCoinMedalData").size(), 1u);
}

// With no garden there is no flight to wait for, so the full 110 is there without a call to
// gainCoin. The bubble is not held locally and currentVIPCoin is absent from the reply, and the
// collect still goes through.
TEST_F(CoinTest, CollectWithNoGardenShownAddsTheCoinsAtOnce) {
    setBalance(90);
    server.json("/coin/task/bubble/receive.json", 200,
                {{"createTime", 42}, {"coin", 10}, {"currentCoin", 110}, {"multiple", 1}});
    server.json("/coin/task/bubble/list.json", 200, {{"currentTime", 0}});
    ZuvoCoinControl::requestTakeCoinOfBubble(42);
    ASSERT_TRUE(await("requestBubbleData"));
    EXPECT_EQ(balance(), 110u);
}

TEST_F(CoinTest, CollectReplyMissingARequiredKeyDoesNothing) {
    setBalance(90);
    // currentCoin is left out. Without it the balance before the flight could not be worked out.
    server.json("/coin/task/bubble/receive.json", 200, {{"createTime", 42}, {"coin", 10}, {"multiple", 1}});
    ZuvoCoinControl::requestTakeCoinOfBubble(42);
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }));
    // No event marks a reply that is dropped, so the test gives it 30 frames in which an effect
    // would show.
    frames(30);
    EXPECT_EQ(balance(), 90u);
    EXPECT_EQ(server.requests().size(), 1u);  // no list reload
}

TEST_F(CoinTest, ReleaseRipensAHeldBubbleAndIgnoresAnUnknownOne) {
    // Neither bubble is ripe, and bubble 1 goes in first, so its later move to the end is visible.
    CoinBubbleModel a(1, 3, 50, false), b(2, 3, 60, false);
    CoinBubbleData::getInstance()->addOrModifyBubble(a);
    CoinBubbleData::getInstance()->addOrModifyBubble(b);
    RecordingGarden garden;

    server.json("/coin/task/bubble/release.json", 200, {{"createTime", 99}});
    ZuvoCoinControl::requestFreeBubble(99);
    // Waits until the request is no longer pending as well; otherwise the checks for no effect
    // could pass just because the reply had not been handled yet.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty() && !NetworkManager::getInstance()->isPending("requestFreeBubble"); }));
    frames(2);
    EXPECT_TRUE(garden.calls.empty());
    // Looking up an unknown id gives a record with createTime -1. Writing that record back would
    // add a false bubble, which this check and the size check would catch.
    EXPECT_FALSE(CoinBubbleData::getInstance()->haveBubble(-1));
    EXPECT_EQ(CoinBubbleData::getInstance()->getBubbles().size(), 2u);

    server.json("/coin/task/bubble/release.json", 200, {{"createTime", 1}});
    ZuvoCoinControl::requestFreeBubble(1);
    ASSERT_TRUE(waitUntil([&] { return !garden.calls.empty(); }));
    EXPECT_EQ(garden.calls, std::vector<std::string>{"free"});
    const auto& list = CoinBubbleData::getInstance()->getBubbles();
    // The order is now 2, 1, even though 1 was held with 50 seconds and 2 with 60: a released
    // bubble goes last whatever its time was.
    EXPECT_EQ(list.back().createTime, 1);  // moved to the end
    EXPECT_TRUE(list.back().isRipe);
}

TEST_F(CoinTest, MembershipBubbleFliesThenLands) {
    // 10 + 25 would give 35, while the server's total is 45, so the result shows which one is
    // followed.
    setBalance(10);
    ZuvoCoinData::getInstance()->setVipCoin(25);
    server.json("/coin/task/vipReward/receive.json", 200, {{"coin", 25}, {"currentCoin", 45}});
    RecordingGarden garden;
    ZuvoCoinControl::requestGetVipBubble();
    ASSERT_TRUE(await("requestGetVipBubbleTag"));
    EXPECT_EQ(balance(), 20u);  // set so that the flying coins reach 45
    // The membership coins are cleared when the reply is handled, before the flight ends.
    EXPECT_EQ(ZuvoCoinData::getInstance()->getCoinModel().vipCoin, 0u);
    // Calling an empty std::function throws, so the test stops here if the garden was given no
    // callback.
    ASSERT_TRUE(garden.landed);
    // Landing adds the 25 coins to the 20, with false passed as the callback's argument.
    garden.landed(false);
    EXPECT_EQ(balance(), 45u);
    EXPECT_EQ(garden.calls.back(), "gain 25");
}

TEST_F(CoinTest, ServerCountsNeverWrapTheBalance) {
    setBalance(5);
    // 5 - 30 stops at 0; plain unsigned arithmetic would give 4294967271.
    ZuvoCoinControl::gainCoin(-30);  // an exchange priced above the balance
    EXPECT_EQ(balance(), 0u);
    setBalance(4294967290u);
    // The sum would be 4294967390, above the largest 32-bit value, and would wrap to 94. It stops
    // at the maximum instead.
    ZuvoCoinControl::gainCoin(100);
    EXPECT_EQ(balance(), 4294967295u);
}

TEST_F(CoinTest, ABoxOfAFailedRequestIsReleased) {
    // Reports its own destruction through a flag, so the test can see when the last reference
    // goes.
    struct Box : engine::Ref {
        explicit Box(bool* gone) : gone(gone) {}
        ~Box() override { *gone = true; }
        bool* gone;
    };
    // The boxes write to these locals when they die, so both must be gone before the test returns;
    // releaseAll at the end sees to the first one.
    bool transportGone = false, refusedGone = false;
    auto* box = new Box(&transportGone);
    // From here the test holds no lasting reference. What keeps this box alive past the next
    // frames is the accepted send.
    box->autorelease();
    server.on("GET", "/coin/task/broken.json", zuvo_test::TestHttpServer::Reply::statusCode(500));
    Heard errors;
    listen(NetworkManager::kErrorEvent, &errors);
    ASSERT_TRUE(coinrequest::send("test", "brokenTag", "/coin/task/broken.json",
                                  [](const char*, bool, json&, const char*, void*) {}, box));
    // A second send of a pending tag is refused; its box goes with its autorelease.
    auto* refused = new Box(&refusedGone);
    refused->autorelease();
    EXPECT_FALSE(coinrequest::send("test", "brokenTag", "/coin/task/broken.json",
                                   [](const char*, bool, json&, const char*, void*) {}, refused));
    ASSERT_TRUE(waitUntil([&] { return errors.count > 0; }));
    // Frames let the autorelease pool drain, which frees the refused box and would free the first
    // one too if the request did not hold it.
    frames(2);
    EXPECT_TRUE(refusedGone);
    EXPECT_FALSE(transportGone);  // a failure in transport calls no callback: held until the visit ends
    coinrequest::releaseAll();
    EXPECT_TRUE(transportGone);
}

TEST_F(CoinTest, TablesLoadOnceAndSoundsPlayByName) {
    ZuvoCoinStaticData* tables = ZuvoCoinStaticData::getInstance();
    // This must come before initStaticData, which this fixture's SetUp does not call. An id of 0
    // means that nothing was played.
    EXPECT_EQ(ZuvoCoinSound::playEffect("BTN_CLICK"), 0u) << "silent before the tables load";
    ASSERT_TRUE(tables->initStaticData());
    const std::size_t greetings = tables->getSpeakModelVec(0).size();
    ASSERT_GT(greetings, 0u);
    ASSERT_TRUE(tables->initStaticData());
    EXPECT_EQ(tables->getSpeakModelVec(0).size(), greetings);  // a second load replaces the first
    // A type without rows gives an empty list.
    EXPECT_TRUE(tables->getSpeakModelVec(12345).empty());
    EXPECT_EQ(tables->getSoundByName("BTN_CLICK")->filePath, "coin_sound/click.wav");
    // An unknown name gives an empty record rather than null, so the pointer can be read without a
    // check.
    EXPECT_TRUE(tables->getSoundByName("NO_SUCH_SOUND")->name.empty());
    EXPECT_NE(ZuvoCoinSound::playEffect("BTN_CLICK"), 0u);
    EXPECT_EQ(ZuvoCoinSound::playEffect("NO_SUCH_SOUND"), 0u);

    // The first heap level ends at 49 and the second starts at 50. Going from 10 to 49 therefore
    // stays within a level, while one more coin crosses into the next.
    EXPECT_EQ(tables->getCoinHeapLevelInfo(49)->level, 1u);
    EXPECT_EQ(tables->getCoinHeapLevelInfo(50)->level, 2u);
    EXPECT_FALSE(ZuvoCoinControl::checkIsNeedLevelUpVipCoinsHeap(10, 49));
    EXPECT_TRUE(ZuvoCoinControl::checkIsNeedLevelUpVipCoinsHeap(49, 50));
}

TEST_F(CoinTest, TableRowsFollowTheRootRule) {
    const std::string folder = writablePath();
    // The row itself is well formed and covers 0 to 9 coins; only the root element's name differs
    // from the root used in the second file.
    testsupport::writeFile(folder + "heap.xml",
                           "<other><level level=\"1\" coins_min=\"0\" coins_max=\"9\" coin_heap=\"1\"/></other>");
    testsupport::writeFile(folder + "speak.xml",
                           "<root><a name=\"X\" type=\"2\" duration=\"1.6\"/><b name=\"Y\"/><c type=\"2\"/></root>");
    ZuvoCoinStaticData* tables = ZuvoCoinStaticData::getInstance();
    EXPECT_TRUE(tables->parseVipCoinHeapLevel(folder + "heap.xml"));  // loaded, no rows
    // 5 coins lie inside the skipped row, whose coin_heap is 1. Reading 0 shows that the row was
    // not taken, and the lookup still returns a record on an empty table.
    EXPECT_EQ(tables->getCoinHeapLevelInfo(5)->coin_heap, 0u);
    // A file that cannot be read returns false, unlike one that loads without rows.
    EXPECT_FALSE(tables->parseVipCoinHeapLevel(folder + "missing.xml"));
    ASSERT_TRUE(tables->parseZuvoSpeakAni(folder + "speak.xml"));
    ASSERT_EQ(tables->getSpeakModelVec(2).size(), 2u);  // rows of any element name, in file order
    EXPECT_EQ(tables->getSpeakModelVec(2)[0].name, "X");
    // Only row Y is here. The full tables are not loaded in this test, so no other rows of type 0
    // mix in.
    EXPECT_EQ(tables->getSpeakModelVec(0).size(), 1u);  // a missing type reads as 0
    EXPECT_FLOAT_EQ(tables->getSpeakModelVec(0)[0].duration, 0.0f);
}
