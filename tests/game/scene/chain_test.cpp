// The game scene's start-up chain against a real server: resource version, patch install,
// tables, profile and map; a failed package download and the next visit's resumed retry;
// the table failure.
#include <algorithm>

#include "SceneTest.h"
#include "files/UserDefault.h"

using namespace scenetest;
using zuvo::GameControl;
using zuvo::GameScene;

namespace {

class ChainTest : public SceneTest {};

TEST_F(ChainTest, VersionPatchTablesProfileAndMapBringTheMap) {
    const std::string md5 = installPackageAndMakePatch();
    answerChain(patchUrl(), md5);
    server.on("GET", "/game/res/game_patch.zip", zuvo_test::TestHttpServer::Reply::file(patchPath()));
    Heard progress, installed, enterMap;
    listen("kInitResDataProgress", &progress);
    listen("kDownLoadSuccess", &installed);
    listen("kEnterMap", &enterMap);

    startGame();
    ASSERT_TRUE(child(GameScene::kLoadingLayerName));
    ASSERT_TRUE(mapShown());

    // The scene asked for each step once, in order, reporting the version it had.
    const std::vector<std::string> expected = {"/game/resources/init.json", "/game/res/game_patch.zip",
                                               "/game/user/info.json", "/game/plot/profile.json"};
    // The map on the stage asks for its activities at its own time; that is not the chain's.
    std::vector<std::string> chain = requestPaths();
    chain.erase(std::remove(chain.begin(), chain.end(), "/popupActivity/getPopupActivityEntryList.json"), chain.end());
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(server.requests().front().query, "version=1");
    // The patch made version 3 of the package, which is unpacked beside it.
    EXPECT_EQ(installed.count, 1);
    EXPECT_EQ(respkg::readFile(writablePath() + "game/version.txt"), "3");
    EXPECT_TRUE(respkg::exists(writablePath() + "game/new_room.bin"));
    EXPECT_FALSE(respkg::exists(writablePath() + "game_patch.zip"));
    EXPECT_EQ(storedVersion(), 3);
    // Progress rose through the table ranges to 100.
    ASSERT_GE(progress.floats.size(), 4u);
    EXPECT_GE(progress.floats[0], 30);
    EXPECT_LE(progress.floats[0], 50);
    EXPECT_GE(progress.floats[1], 60);
    EXPECT_LE(progress.floats[1], 70);
    EXPECT_GE(progress.floats[2], 70);
    EXPECT_LE(progress.floats[2], 80);
    EXPECT_EQ(progress.floats.back(), 100);
    // The profile and the map are stored; the loading screen made way for the map.
    EXPECT_EQ(GameControl::getInstance()->userInfo.coin, 90u);
    EXPECT_EQ(GameControl::getInstance()->currentRoomId, 2u);
    EXPECT_EQ(GameControl::getInstance()->currentLevel, 7u);
    EXPECT_EQ(enterMap.count, 1);
    frames(2);
    EXPECT_FALSE(child(GameScene::kLoadingLayerName));
    EXPECT_EQ(hostCalls("finishActivity"), 0);
    EXPECT_EQ(hostCalls("noticeNativeInitialized"), 1);
}

TEST_F(ChainTest, WithoutANewerVersionTheDataLoadsAtOnceAndOnce) {
    answerChain();
    Heard progress;
    listen("kInitResDataProgress", &progress);
    startGame();
    ASSERT_TRUE(mapShown());
    settle(4);
    const std::vector<std::string> expected = {"/game/resources/init.json", "/game/user/info.json",
                                               "/game/plot/profile.json",
                                               "/popupActivity/getPopupActivityEntryList.json"};
    EXPECT_EQ(requestPaths(), expected);
    // A late install notice does not load the tables or ask for the profile again.
    const std::size_t before = server.requestCount();
    director()->getEventDispatcher()->dispatchCustomEvent("kDownLoadSuccess");
    waitFor(0.3);
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_EQ(std::count(progress.floats.begin(), progress.floats.end(), 100.f), 1);
}

TEST_F(ChainTest, AStalledPatchLeavesTheGameAndTheNextVisitResumesIt) {
    const std::string md5 = installPackageAndMakePatch();
    answerChain(patchUrl(), md5);
    const std::string patch = respkg::readFile(patchPath());
    ASSERT_GT(patch.size(), 2000u);
    auto stalled = zuvo_test::TestHttpServer::Reply::file(patchPath());
    stalled.stallAfterBytes = static_cast<long>(patch.size() / 2);
    server.on("GET", "/game/res/game_patch.zip", stalled);
    zuvo::ResDownLoadManager::getInstance()->setStallTimeOut(std::chrono::milliseconds(300));
    Heard failed;
    listen("kDownLoadResAndPatchError", &failed);

    startGame();
    ASSERT_TRUE(heard(failed));
    // The animated loading screen leaves the game 0.1 s after the failure.
    ASSERT_TRUE(waitUntil([this] { return hostCalls("finishActivity") == 1; }));
    EXPECT_EQ(hostCalls("closeVelmoraIndexPage"), 1);
    EXPECT_FALSE(child(GameScene::kMapLayerName));
    EXPECT_TRUE(respkg::exists(writablePath() + "game_patch.zip.td"));
    EXPECT_EQ(storedVersion(), 1);

    // The visit ends; the next one asks again and the download resumes where it stopped.
    GameControl::exitGame();
    server.on("GET", "/game/res/game_patch.zip", zuvo_test::TestHttpServer::Reply::file(patchPath()));
    startGame();
    ASSERT_TRUE(mapShown());
    std::vector<std::string> ranges;
    for (const auto& r : server.requests())
        if (r.path == "/game/res/game_patch.zip") ranges.push_back(r.header("Range"));
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    EXPECT_EQ(ranges[1].rfind("bytes=", 0), 0u);
    EXPECT_NE(ranges[1], "bytes=0-");
    EXPECT_EQ(respkg::readFile(writablePath() + "game/version.txt"), "3");
    EXPECT_EQ(storedVersion(), 3);
}

TEST_F(ChainTest, APatchWithAnotherDigestIsNotInstalled) {
    installPackageAndMakePatch();
    answerChain(patchUrl(), "0123456789abcdef0123456789abcdef");
    server.on("GET", "/game/res/game_patch.zip", zuvo_test::TestHttpServer::Reply::file(patchPath()));
    Heard failed;
    listen("kDownLoadResAndPatchError", &failed);
    startGame();
    ASSERT_TRUE(heard(failed));
    ASSERT_TRUE(waitUntil([this] { return hostCalls("finishActivity") == 1; }));
    EXPECT_FALSE(respkg::exists(writablePath() + "game/version.txt"));
    EXPECT_EQ(storedVersion(), 1);
    // Nothing past the version was asked for.
    for (const auto& path : requestPaths()) EXPECT_NE(path, "/game/user/info.json");
}

TEST_F(ChainTest, MissingTablesClearThePackageAndLeaveTheGame) {
    answerChain();
    // Tables looked for in a folder that holds none.
    engine::FileUtils::getInstance()->setSearchPaths({"", "game", "animation"});
    ASSERT_TRUE(respkg::makeZip(writablePath() + "game.zip", packageV1()));
    Heard failed;
    listen("kDownLoadResAndPatchError", &failed);
    startGame();
    ASSERT_TRUE(heard(failed));
    ASSERT_TRUE(waitUntil([this] { return hostCalls("finishActivity") == 1; }));
    EXPECT_FALSE(respkg::exists(writablePath() + "game.zip"));
    EXPECT_EQ(storedVersion(), 1);
    const auto toasts = host.callsOf("showToast");
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(std::get<std::string>(toasts.back().args.at(0)), "initStaticData failed");
}

} // namespace

namespace {

TEST(PackageAddressTest, HostAndPathOfThePatchAddress) {
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        const char* path;
    } cases[] = {
        {"http://127.0.0.1:8080/game/res/p.zip", true, "127.0.0.1:8080", "/game/res/p.zip"},
        // A host whose name begins with "game" keeps its name.
        {"http://game.example.com/game/p.zip", true, "game.example.com", "/game/p.zip"},
        {"http://cdn.example.com/static/game/p.zip?v=2", true, "cdn.example.com", "/static/game/p.zip?v=2"},
        {"cdn.example.com/game/p.zip", false, "", ""},
        {"http://cdn.example.com", false, "", ""},
        {"http:///game/p.zip", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string host, path;
        EXPECT_EQ(zuvo::splitPackageAddress(c.address, host, path), c.ok) << c.address;
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.address;
        EXPECT_EQ(path, c.path) << c.address;
    }
}

} // namespace
