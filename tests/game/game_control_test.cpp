// The game's state singleton against a real server: every reply kind, the per-user counters,
// the level and room rules, the guidance step and the end of a game visit.
#include <climits>

#include "Game/ResourcesManager.h"
#include "GameTest.h"
#include "Network/NetworkLoadingLayer.h"
#include "Network/ResDownLoadManager.h"
#include "scene/Scene.h"

using zuvo::GameControl;
using zuvo_test::TestHttpServer;
using namespace gametest;

namespace {

// Runs the game singleton against replies from a test HTTP server and checks its fields, the
// events it posts and the counters it stores. A test registers the reply first, sends the request,
// then waits for an event with heard() or for a total request count with settle(), and reads the
// state after that. Waiting by count serves the failure cases, where no success event comes to
// wait for. The room table loaded by loadRooms() has to be in place before user or map replies,
// because it limits levels and rooms. State that needs no reply, such as the room rule and the
// guidance step, is set on the singleton directly.
class GameControlTest : public GameTest {
protected:
    GameControl* game() { return GameControl::getInstance(); }

    // Sends the user-info request with this reply and waits for its outcome.
    void userInfoReply(const nlohmann::json& data, int code = 200) {
        // The reply is registered before the request goes out, so the server already knows what to
        // answer.
        server.json("/game/user/info.json", code, data);
        // settle() takes the total number of requests, not the number of new ones. Counting first
        // lets one test call this helper several times: a second call waits for 2, a third for 3.
        const std::size_t before = server.requestCount();
        game()->requestGameUserInfo();
        settle(before + 1);
    }
};

TEST_F(GameControlTest, UserInfoIsStoredAndAnnounced) {
    // Ten rooms allow 50 levels, so the maxLevel of 30 in the reply passes through uncapped, and
    // level 7 lies well below it.
    loadRooms(10);
    Heard info, errors;
    listen("requestGameUserInfoTag", &info);
    errorCodes(&errors);
    server.json("/game/user/info.json", 200,
                {{"coin", 320}, {"level", 7}, {"maxLevel", 30}, {"boxCount", 4}, {"newBoxCount", 2},
                 {"currentVIPBoxCount", 1}, {"vipBoxCount", 5}, {"newVIPBoxCount", 3}, {"introduction", "hi"}});
    game()->requestGameUserInfo();
    // The request blocks touches with an invisible overlay while it is on its way.
    EXPECT_TRUE(scene()->getChildByName(zuvo::NetworkLoadingLayer::kName));
    ASSERT_TRUE(heard(info));
    EXPECT_FALSE(scene()->getChildByName(zuvo::NetworkLoadingLayer::kName));
    EXPECT_EQ(errors.count, 0);

    const zuvo::UserInfoModel& user = game()->userInfo;
    EXPECT_EQ(user.coin, 320u);
    EXPECT_EQ(user.level, 7u);
    EXPECT_EQ(user.maxLevel, 30u);
    EXPECT_EQ(user.boxCount, 4u);
    EXPECT_EQ(user.newBoxCount, 2u);
    EXPECT_EQ(user.currentVIPBoxCount, 1u);
    EXPECT_EQ(user.vipBoxCount, 5u);
    EXPECT_EQ(user.newVIPBoxCount, 3u);
    EXPECT_EQ(user.introduction, "hi");
    EXPECT_EQ(game()->currentLevel, 7u);
    EXPECT_FALSE(game()->allLevelsDone);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/game/user/info.json");
}

// An empty object is a valid reply in which each field is missing. Counts then become 0 and the
// level becomes 1, and the stored counter of 2 stays as it was because nothing is added to it.
TEST_F(GameControlTest, AShortReplyInventsNoCoinsOrBoxes) {
    loadRooms(10);
    store("newMapBoxNum", 2);
    userInfoReply(nlohmann::json::object());
    const zuvo::UserInfoModel& user = game()->userInfo;
    EXPECT_EQ(user.coin, 0u);
    EXPECT_EQ(user.boxCount, 0u);
    EXPECT_EQ(user.vipBoxCount, 0u);
    EXPECT_EQ(user.newBoxCount, 0u);
    EXPECT_EQ(user.level, 1u);
    // Here the default reaches 50, which ten rooms allow. With nine rooms the same missing field
    // gives 45, as the next test shows.
    EXPECT_EQ(user.maxLevel, 50u);
    EXPECT_EQ(stored("newMapBoxNum"), 2) << "no phantom boxes";
    EXPECT_EQ(stored("newRoomGiftBoxNum"), 0);
}

// Each room holds five levels, so nine rooms cap the value at 9 * 5 = 45. The three replies cover
// a value above the cap (60 becomes 45), a missing value, and one below the cap (20 stays 20),
// which shows that the cap can lower a value but does not raise it.
TEST_F(GameControlTest, MaxLevelIsCappedByTheRooms) {
    loadRooms(9);
    userInfoReply({{"maxLevel", 60}, {"level", 3}});
    EXPECT_EQ(game()->userInfo.maxLevel, 45u);
    userInfoReply({{"level", 3}});
    EXPECT_EQ(game()->userInfo.maxLevel, 45u) << "the default is capped too";
    userInfoReply({{"maxLevel", 20}, {"level", 3}});
    EXPECT_EQ(game()->userInfo.maxLevel, 20u);
}

TEST_F(GameControlTest, NewBoxesRaiseTheFourCountersOfTheUser) {
    loadRooms(10);
    store("newMapBoxNum", 1);
    userInfoReply({{"level", 2}, {"newBoxCount", 3}, {"newVIPBoxCount", 2}});
    // The counters are added to, not replaced: 1 stored plus 3 new gives 4. The room counter had
    // nothing stored, so the same 3 new boxes give 3 there. Map and room each keep a count of
    // their own for the same boxes.
    EXPECT_EQ(stored("newMapBoxNum"), 4);
    EXPECT_EQ(stored("newRoomGiftBoxNum"), 3);
    EXPECT_EQ(stored("newMapVipBoxNum"), 2);
    EXPECT_EQ(stored("newRoomGiftVipBoxNum"), 2);
    // A second reply shows the adding again, 4 + 1 = 5. It leaves out newVIPBoxCount, so the
    // membership counters stay at 2.
    userInfoReply({{"level", 2}, {"newBoxCount", 1}});
    EXPECT_EQ(stored("newMapBoxNum"), 5);
    EXPECT_EQ(stored("newRoomGiftVipBoxNum"), 2);
    // Another child on the same device keeps its own counts.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("newMapBoxNum", 0), 0);
}

// The count of 4000000000 fits an unsigned 32-bit number but not an int, where a plain conversion
// would usually come out as -294967296. One counter starts just below the limit and the other at
// 0, so both a sum that overflows and a count that is too large by itself must stop at INT_MAX.
TEST_F(GameControlTest, ServerCountsSaturateTheStoredCounters) {
    loadRooms(10);
    store("newMapBoxNum", INT_MAX - 1);
    userInfoReply({{"level", 2}, {"newBoxCount", 4000000000u}});
    EXPECT_EQ(stored("newMapBoxNum"), INT_MAX);
    EXPECT_EQ(stored("newRoomGiftBoxNum"), INT_MAX);
}

TEST_F(GameControlTest, PassingTheLastLevelEndsTheGameAndZeroesTheCounters) {
    loadRooms(9);
    store("newMapBoxNum", 5);
    store("newRoomGiftVipBoxNum", 2);
    // Level 46 lies past the maxLevel of 45, which marks the game as finished. The reply still
    // brings new boxes, 3 ordinary and 1 membership, so the test also shows that these are not
    // added once the end is reached: the map counter ends at 0, not at 5 + 3 = 8.
    userInfoReply({{"level", 46}, {"maxLevel", 45}, {"newBoxCount", 3}, {"newVIPBoxCount", 1}});
    EXPECT_TRUE(game()->allLevelsDone);
    // The level is kept as the server sent it and is not pulled back to 45. The room rule further
    // down depends on being able to see a level past the maximum.
    EXPECT_EQ(game()->currentLevel, 46u);
    for (const char* key : {"newMapBoxNum", "newRoomGiftBoxNum", "newMapVipBoxNum", "newRoomGiftVipBoxNum"})
        EXPECT_EQ(stored(key), 0) << key;
}

TEST_F(GameControlTest, UserInfoOfTheWrongKindIsAnErrorNotASilence) {
    loadRooms(10);
    Heard info, errors;
    listen("requestGameUserInfoTag", &info);
    errorCodes(&errors);
    // A level that is neither the initial 45 nor the default 1 makes an unwanted write visible.
    game()->currentLevel = 12;
    userInfoReply(nlohmann::json::array({1, 2}));
    EXPECT_EQ(info.count, 0);
    // The reply code was a success, so the error event carries 200 although the data was an array
    // and could not be used. A listener therefore can't take 200 in an error event to mean that
    // things went well.
    ASSERT_EQ(errors.ints, (std::vector<int>{200})) << "the loading screen must not wait for ever";
    EXPECT_EQ(game()->currentLevel, 12u);
}

TEST_F(GameControlTest, AServerErrorChangesNothing) {
    loadRooms(10);
    Heard info, errors;
    listen("requestGameUserInfoTag", &info);
    errorCodes(&errors);
    game()->currentLevel = 12;
    // The data is well formed and would set level 3 and add 4 boxes. The code 500 alone has to
    // keep it from being applied.
    userInfoReply({{"level", 3}, {"newBoxCount", 4}}, 500);
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(errors.ints, (std::vector<int>{500}));
    EXPECT_EQ(game()->currentLevel, 12u);
    EXPECT_EQ(stored("newMapBoxNum"), 0);
}

TEST_F(GameControlTest, TheMapKeepsAsManyRoomsAsTheTableAndFindsTheCurrentOne) {
    loadRooms(3);
    Heard progress, map;
    listen("kInitResDataProgress", &progress);
    listen("requestGameMapInfoTag", &map);
    // The Heard records don't tell which of two events came first. Two more listeners take numbers
    // from one shared counter, so the expected result is progressAt 1 and mapAt 2. If neither
    // event came, both would stay 0 and the check for less-than would fail as well.
    int order = 0, progressAt = 0, mapAt = 0;
    director()->getEventDispatcher()->addCustomEventListener("kInitResDataProgress", [&](engine::EventCustom*) { progressAt = ++order; });
    director()->getEventDispatcher()->addCustomEventListener("requestGameMapInfoTag", [&](engine::EventCustom*) { mapAt = ++order; });
    // Room 1 is not in progress, room 2 is, with two levels in progress, so the first of them has
    // to be picked. Room 3 sends text in place of its level list and is kept with an empty list.
    // Room 4 is one more than the table of three holds.
    server.json("/game/plot/profile.json", 200,
                nlohmann::json::array({
                    {{"plotId", 1}, {"name", "one"}, {"status", 1}, {"levelList", {{{"level", 1}, {"status", 1}}}}},
                    {{"plotId", 2}, {"status", 2}, {"levelList", {{{"level", 6}, {"status", 1}}, {{"level", 7}, {"status", 2}}, {{"level", 8}, {"status", 2}}}}},
                    {{"plotId", 3}, {"levelList", "not a list"}},
                    {{"plotId", 4}, {"status", 2}, {"levelList", {{{"level", 16}, {"status", 2}}}}},
                }));
    game()->requestGameMapInfo();
    ASSERT_TRUE(heard(map));
    EXPECT_EQ(progress.floats, (std::vector<float>{100.f}));
    EXPECT_LT(progressAt, mapAt) << "progress 100 comes first";

    const auto& rooms = game()->getMapModels();
    ASSERT_EQ(rooms.size(), 3u) << "rooms beyond the table are dropped";
    EXPECT_EQ(rooms[0]->name, "one");
    EXPECT_TRUE(rooms[2]->levelList.empty());
    EXPECT_EQ(game()->currentRoomId, 2u);
    EXPECT_EQ(game()->currentLevel, 7u) << "the first level in progress";
    auto levels = game()->getLevelModelVecByRoomId(2);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->size(), 3u);
    // A dropped room can't be looked up either: the result is null, not an empty list, so callers
    // have to check it before use.
    EXPECT_FALSE(game()->getLevelModelVecByRoomId(4));
}

TEST_F(GameControlTest, AMapWithoutARoomInProgressLeavesTheDefaults) {
    loadRooms(9);
    Heard map;
    listen("requestGameMapInfoTag", &map);
    // The one room has status 1 and no level list, so nothing is found in progress. Room 9 and
    // level 45, the values a new singleton starts with, then remain.
    server.json("/game/plot/profile.json", 200, nlohmann::json::array({{{"plotId", 1}, {"status", 1}}}));
    game()->requestGameMapInfo();
    ASSERT_TRUE(heard(map));
    EXPECT_EQ(game()->currentRoomId, 9u);
    EXPECT_EQ(game()->currentLevel, 45u);
}

TEST_F(GameControlTest, AMapOfTheWrongKindIsAnError) {
    loadRooms(9);
    Heard map, errors;
    listen("requestGameMapInfoTag", &map);
    errorCodes(&errors);
    server.json("/game/plot/profile.json", 200, {{"plotId", 1}});
    game()->requestGameMapInfo();
    // No map event is expected, so the test waits for the one request to be dealt with.
    settle(1);
    EXPECT_EQ(map.count, 0);
    EXPECT_EQ(errors.ints, (std::vector<int>{200}));
}

TEST_F(GameControlTest, ActivitiesAreReadAndOnlyAnArrayReplacesThem) {
    Heard activities, errors;
    listen("requestAdActivityTag", &activities);
    errorCodes(&errors);
    // The second entry has fields of doubtful form: an id sent as text reads as 0, and a haveFlash
    // of 2 does not count as true. The entry itself is kept, so the list still has two.
    server.json("/popupActivity/getPopupActivityEntryList.json", 200,
                nlohmann::json::array({{{"id", 5}, {"name", "sea"}, {"redirectId", 9}, {"haveFlash", 1},
                                        {"redirectUri", "zuvo://x"}, {"imageUrl", "http://i/1.png"}},
                                       {{"id", "6"}, {"haveFlash", 2}}}));
    game()->requestAdActivity();
    ASSERT_TRUE(heard(activities));
    EXPECT_EQ(server.requests()[0].query, "type=3");
    const auto& list = game()->getAdActivities();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 5u);
    EXPECT_EQ(list[0].name, "sea");
    EXPECT_EQ(list[0].redirectId, 9u);
    EXPECT_TRUE(list[0].haveFlash);
    EXPECT_EQ(list[0].redirectUri, "zuvo://x");
    EXPECT_EQ(list[0].imageUrl, "http://i/1.png");
    EXPECT_EQ(list[1].id, 0u) << "a number sent as text is not taken";
    EXPECT_FALSE(list[1].haveFlash);

    // An object in place of the array leaves the earlier list of two untouched. Unlike the user
    // info and the map, this request posts neither its own event nor an error, so a listener
    // learns nothing from a wrong reply.
    server.json("/popupActivity/getPopupActivityEntryList.json", 200, {{"id", 1}});
    game()->requestAdActivity();
    settle(2);
    EXPECT_EQ(activities.count, 1);
    EXPECT_EQ(game()->getAdActivities().size(), 2u);
    EXPECT_EQ(errors.count, 0);
}

TEST_F(GameControlTest, TestBoxesAskForTheUserInfoAgain) {
    loadRooms(10);
    Heard info;
    listen("requestGameUserInfoTag", &info);
    // The reply carries null data, and that is enough for the user info to be requested next. The
    // box count of 5 is taken from that second reply.
    server.json("/game/resources/initBoxCount.json", 200, nullptr);
    server.json("/game/user/info.json", 200, {{"level", 2}, {"boxCount", 5}});
    game()->requestTestGiftBox();
    ASSERT_TRUE(heard(info));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/game/resources/initBoxCount.json");
    EXPECT_EQ(requests[0].query, "initBoxCount=5");
    EXPECT_EQ(game()->userInfo.boxCount, 5u);
}

// One row of the room rule: level and maxLevel go to the player's progress, opened is the room on
// screen and current is the room the map reported.
struct UnlockCase {
    unsigned level, maxLevel, opened, current;
    bool expected;
};

TEST_F(GameControlTest, TheRoomOnScreenIsTheRoomOfTheCurrentLevel) {
    // A level belongs to room (level - 1) / 5 + 1 in whole numbers, so 5 gives room 1 while 6 and
    // 7 give room 2. Past the maximum, as with 46 of 45, the current room decides instead.
    // Unsigned 0 - 1 is 4294967295, which would name room 858993460, and the last row makes sure
    // that this room does not match.
    const UnlockCase cases[] = {
        {7, 45, 2, 9, true},  {7, 45, 1, 9, false}, {5, 45, 1, 9, true},  {6, 45, 2, 9, true},
        {46, 45, 9, 9, true}, {46, 45, 3, 9, false}, {0, 45, 1, 9, false}, {0, 45, 0, 0, false},
        // Level 0 wraps below zero in the room rule and names no room.
        {0, 45, (0u - 1) / 5 + 1, 9, false},
    };
    for (const UnlockCase& c : cases) {
        game()->currentLevel = c.level;
        game()->userInfo.maxLevel = c.maxLevel;
        game()->openedRoomId = c.opened;
        game()->currentRoomId = c.current;
        EXPECT_EQ(game()->isCurUnlockRoom(), c.expected) << c.level << " " << c.opened;
    }
}

TEST_F(GameControlTest, CountUpdatesAndTheGuidanceStepOfTheUser) {
    game()->userInfo.newBoxCount = 3;
    game()->userInfo.newVIPBoxCount = 2;
    // Once the new boxes have dropped, both new counts go back to 0, so they are not dropped
    // twice. The update calls below replace a value and do not add to it.
    game()->updateDropGiftBoxSuccess();
    EXPECT_EQ(game()->userInfo.newBoxCount, 0u);
    EXPECT_EQ(game()->userInfo.newVIPBoxCount, 0u);
    game()->updateBoxCount(8);
    game()->updateVipBoxCount(4);
    game()->updateZuvoCoins(77);
    EXPECT_EQ(game()->userInfo.boxCount, 8u);
    EXPECT_EQ(game()->userInfo.vipBoxCount, 4u);
    EXPECT_EQ(game()->userInfo.coin, 77u);

    EXPECT_EQ(game()->getGuidanceStep(), 0);
    EXPECT_TRUE(game()->getIsPlayingGuidance());
    // Steps 16 and 17 are the two sides of the limit: guidance still runs at 16 and is over at 17.
    // The step is also written to the user's stored values.
    game()->setGuidanceStep(16);
    EXPECT_TRUE(game()->getIsPlayingGuidance());
    game()->setGuidanceStep(17);
    EXPECT_FALSE(game()->getIsPlayingGuidance());
    EXPECT_EQ(stored("NewHandGuidanceStep"), 17);
}

// These start values matter elsewhere: room 9 and level 45 are what remains when a map reply names
// no room in progress.
TEST_F(GameControlTest, InitialState) {
    EXPECT_EQ(game()->currentLevel, 45u);
    EXPECT_EQ(game()->currentRoomId, 9u);
    EXPECT_EQ(game()->openedRoomId, 0u);
    EXPECT_TRUE(game()->roomEntryFlag);
    // The flags are joined into one check, so a failure says that one of them was set but not
    // which.
    EXPECT_FALSE(game()->newRoomUnlocked || game()->longPressActive || game()->scrollMapToLevel ||
                 game()->allLevelsDone || game()->loadingScreenShown);
}

TEST_F(GameControlTest, ExitGameEndsTheVisit) {
    loadRooms(10);
    Heard info;
    listen("requestGameUserInfoTag", &info);
    // The delay keeps the request under way while exitGame() runs, which is what the cancelling is
    // tested on.
    server.on("GET", "/game/user/info.json", TestHttpServer::Reply::text(TestHttpServer::envelope(200, {{"level", 3}})).withDelay(200));
    game()->requestGameUserInfo();
    // These singletons are brought up first. Without them, the hasInstance() checks below would
    // hold even if exitGame() did nothing about them.
    zuvo::GameBookControl::getInstance();
    zuvo::ResourcesManager::getInstance();
    zuvo::ResDownLoadManager::getInstance();

    GameControl::exitGame();
    EXPECT_FALSE(GameControl::hasInstance());
    EXPECT_FALSE(zuvo::GameBookControl::hasInstance());
    EXPECT_FALSE(zuvo::ResourcesManager::hasInstance());
    EXPECT_EQ(host.callsOf("updateUserDetail").size(), 1u);
    EXPECT_FALSE(zuvo::NetworkManager::getInstance()->isPending("requestGameUserInfoTag"));
    // The wait gives the delayed reply time to arrive. From exitGame() on the test asks
    // hasInstance() and does not call game(), since getInstance() could create the singleton anew
    // and spoil the last check.
    settle(1, 0.5);
    EXPECT_EQ(info.count, 0) << "a cancelled request calls nothing";
    EXPECT_FALSE(GameControl::hasInstance()) << "a late reply does not bring the game back";
}

TEST_F(GameControlTest, BookListFromTheHost) {
    zuvo::GameBookControl* books = zuvo::GameBookControl::getInstance();
    books->parseBookListJson(R"([{"sourceId": 12, "image": "http://c/12.png", "other": 1}, {"sourceId": 13}])");
    ASSERT_EQ(books->getBookList().size(), 2u);
    EXPECT_EQ(books->getBookList()[0].sourceId, 12);
    EXPECT_EQ(books->getBookList()[0].image, "http://c/12.png");
    EXPECT_EQ(books->getBookList()[1].image, "");

    // This is valid JSON nested 100001 arrays deep. A parser that calls itself once for each level
    // could run out of stack on it.
    const std::string deep = "[" + std::string(100000, '[') + std::string(100000, ']') + "]";
    // Each of these inputs has to leave the list of two in place: cut-off JSON, an object, empty
    // text, null and the deep nesting.
    for (const std::string& unchanged : {std::string("[{\"sourceId\": 1"), std::string("{\"sourceId\": 1}"),
                                         std::string(), std::string("null"), deep}) {
        books->parseBookListJson(unchanged);
        // The deep input is 200002 characters long, so a failure message shows just the first 20.
        EXPECT_EQ(books->getBookList().size(), 2u) << unchanged.substr(0, 20);
    }

    // Values of the wrong kind are skipped, not read.
    books->parseBookListJson(R"([{"sourceId": "12", "image": 5}, 7, [1], {"sourceId": 1.5, "image": "x"}, {"sourceId": 99999999999}])");
    // The number 7 and the array are dropped and the three objects are kept. Their unusable fields
    // fall back to 0 or empty text: an id sent as text, an image sent as a number, the fraction
    // 1.5, and 99999999999, which is too large for an int.
    ASSERT_EQ(books->getBookList().size(), 3u);
    EXPECT_EQ(books->getBookList()[0].sourceId, 0);
    EXPECT_EQ(books->getBookList()[0].image, "");
    EXPECT_EQ(books->getBookList()[1].sourceId, 0);
    EXPECT_EQ(books->getBookList()[1].image, "x");
    EXPECT_EQ(books->getBookList()[2].sourceId, 0);
}

} // namespace
