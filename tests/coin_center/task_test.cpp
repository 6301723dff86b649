// The task tab's data: order, filters, defaults, voice paths and the two claims.
#include "App/CommonFunction.h"
#include "CoinCenter/TaskControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "coin_center/CoinTest.h"
#include "files/FileUtils.h"

using namespace zuvo;
using cointest::CoinTest;
using nlohmann::json;

namespace {

// Feeds the TaskControl singleton with hand-built replies and checks what it stores and announces.
// A reply comes in by one of two routes: over the loopback server after a request, followed by a
// wait for the custom event or for a changed value, or straight through receiveTaskTab when no
// request is under test. The results are read from shared state, namely taskTabInfo and the coin
// model of ZuvoCoinData, or from the record that an event carries. The claim tests that check a
// stored task or chest must load the tab before they post.
json task(const std::string& key, unsigned status, unsigned type = 1) {
    return {{"taskKey", key}, {"status", status}, {"taskType", type}, {"voice", "http://v/" + key + ".v1/say.mp3"},
            {"voiceDone", "http://v/" + key + "/done.ogg"}};
}

std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const auto& t : TaskControl::getInstance()->taskTabInfo.daily) out.push_back(t.taskKey);
    return out;
}

} // namespace

TEST_F(CoinTest, TasksAreListedReadyFirstAndTheRankingTaskOnlyWhenOpen) {
    server.json("/coin/task/daily/info.json", 200,
                {{"daily", json::array({task("a", 1), task("b", 3), task("c", 2), task("d", 1), task("rank", 1, 7),
                                        task("odd", 9)})}});
    TaskControl::getInstance()->requestTaskInfo();
    ASSERT_TRUE(await("requestEveryDayTaskTag"));
    // Status 2 comes first, then 1, then 3. Equal statuses keep the server's order, so a stays
    // ahead of d. The records of type 7 and type 9 are dropped.
    EXPECT_EQ(keys(), (std::vector<std::string>{"c", "a", "d", "b"}));
    // No "progress": the week is 0 of 20 with the earlier weeks' rewards [10, 100].
    const WeakTaskProgressModel& week = TaskControl::getInstance()->taskTabInfo.progress;
    EXPECT_EQ(week.num, 20u);
    EXPECT_EQ(week.numDone, 0u);
    EXPECT_EQ(week.nearestReward, (std::vector<unsigned>{10, 100}));

    velmora = true;
    TaskControl::getInstance()->requestTaskInfo();
    ASSERT_TRUE(await("requestEveryDayTaskTag"));
    // The same reply after the switch: rank has status 1 and was sent after d, so it lands between
    // d and b. Type 9 stays out.
    EXPECT_EQ(keys(), (std::vector<std::string>{"c", "a", "d", "rank", "b"}));
}

TEST_F(CoinTest, TaskVoicePathsFollowTheStatus) {
    TaskControl* control = TaskControl::getInstance();
    control->receiveTaskTab({{"daily", json::array({task("a", 1), task("c", 2), task("b", 3)})}});
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath() + "task/";
    // The file name is the MD5 of the whole address plus its extension. The folder "a.v1" holds a
    // dot too, so the extension has to come from the last dot, giving ".mp3".
    EXPECT_EQ(control->getTaskSoundPath("a"), folder + CommonFunction::MD5(std::string("http://v/a.v1/say.mp3")) + ".mp3");
    EXPECT_EQ(control->getTaskSoundPath("c"), folder + CommonFunction::MD5(std::string("http://v/c/done.ogg")) + ".ogg");
    // A collected task has no voice although its record holds both addresses, and an unknown key
    // also gives an empty path.
    EXPECT_EQ(control->getTaskSoundPath("b"), "");
    EXPECT_EQ(control->getTaskSoundPath("zzz"), "");
}

TEST_F(CoinTest, ATaskRewardIsPostedWithItsKeyAndTheKeyIsEncoded) {
    TaskControl* control = TaskControl::getInstance();
    control->receiveTaskTab({{"daily", json::array({task("read&share", 2)})}});
    server.json("/coin/task/daily/receive.json", 200, {{"coin", 15}, {"multiple", 2}, {"currentVIPCoin", 3}});
    std::string key;
    unsigned coins = 0;
    TaskCoinsModel* kept = nullptr;
    director()->getEventDispatcher()->addCustomEventListener("getTaskRewardTag", [&](engine::EventCustom* e) {
        kept = static_cast<TaskCoinsModel*>(e->getUserData());
        kept->retain();  // the tab keeps it for its reward sequence
        key = kept->taskKey;
        coins = kept->coins;
    });
    control->requestGetTaskReward("read&share");
    ASSERT_TRUE(waitUntil([&] { return kept != nullptr; }));
    // A raw ampersand would end the value at "read" and start a second parameter. The event's
    // record still carries the plain key.
    EXPECT_EQ(server.requests()[0].query, "taskKey=read%26share");
    EXPECT_EQ(key, "read&share");
    EXPECT_EQ(coins, 15u);
    EXPECT_FLOAT_EQ(ZuvoCoinData::getInstance()->getCoinModel().multiple, 2.0f);
    EXPECT_EQ(ZuvoCoinData::getInstance()->getCoinModel().vipCoin, 3u);
    frames(3);  // past the frame's autorelease: the retained record is still whole
    EXPECT_EQ(kept->taskKey, "read&share");
    // Balances the retain in the listener, and must come after the last read of the record.
    kept->release();
}

TEST_F(CoinTest, AClaimWithoutCoinsOrMultiplePostsNothing) {
    // The reply has coins but no "multiple", and that alone is enough to hold the event back.
    server.json("/coin/task/daily/receive.json", 200, {{"coin", 15}, {"currentVIPCoin", 3}});
    Heard heard;
    listen("getTaskRewardTag", &heard);
    TaskControl::getInstance()->requestGetTaskReward("k");
    // No event is expected, so the wait watches a value that the same reply sets. Without it a
    // count of zero could just mean that the reply had not arrived.
    ASSERT_TRUE(waitUntil([&] { return ZuvoCoinData::getInstance()->getCoinModel().vipCoin == 3; }));
    frames(2);
    EXPECT_EQ(heard.count, 0);
}

TEST_F(CoinTest, AWeeklyChestTurnsClaimed) {
    TaskControl* control = TaskControl::getInstance();
    control->receiveTaskTab({{"progress", {{"num", 20}, {"numDone", 12},
                                           {"levelInfo", json::array({{{"level", 1}, {"num", 5}, {"status", 2}},
                                                                      {{"level", 2}, {"num", 10}, {"status", 1}}})}}}});
    server.json("/coin/task/daily/progress/receive.json", 200, {{"coin", 40}, {"multiple", 1}});
    unsigned level = 0, coins = 0;
    director()->getEventDispatcher()->addCustomEventListener("getPreWeakRewardTag", [&](engine::EventCustom* e) {
        auto* reward = static_cast<WeakCoinsModel*>(e->getUserData());
        level = reward->level;
        coins = reward->coins;
    });
    control->requestGetWeakReward(1);
    ASSERT_TRUE(waitUntil([&] { return coins != 0; }));
    EXPECT_EQ(server.requests()[0].query, "level=1");
    EXPECT_EQ(level, 1u);
    EXPECT_EQ(coins, 40u);
    // The claim moves level 1 from status 2 to 3 in the stored data and leaves its neighbour
    // alone.
    EXPECT_EQ(control->getTaskRewrdModelByLevel(1)->status, 3u);
    EXPECT_EQ(control->getTaskRewrdModelByLevel(2)->status, 1u);
}
