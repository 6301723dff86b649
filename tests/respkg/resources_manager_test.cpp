/*
 * Checks a resource manager end to end: the version request and its reply, the clearing of package
 * files, and the installing of a zipped package. The tests use real files in a temporary folder, a
 * local HTTP server and a recording Java host. Two versions are in play: the one stored in
 * UserDefault, and the model the manager holds in memory, so tests set and read both. Replies are
 * delivered through the frame loop, so a test that sends a request must keep running frames until
 * an event shows the outcome.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "App/Interface.h"
#include "Game/ResourcesManager.h"
#include "Network/NetworkManager.h"
#include "RespkgTestUtil.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "jni/HostCalls.h"
#include "jni/JniHelper.h"
#include "network/HttpClient.h"
#include "scene/Director.h"
#include "support/EngineTest.h"
#include "support/TestHttpServer.h"

using namespace zuvo;
using namespace respkg;
using nlohmann::json;

namespace {

// Gives each test a manager that points at `res/` below the writable folder. Being one level down
// leaves room to put files beside the resource folder and prove they stay untouched.
class Resources : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        res = writablePath() + "res/";
        fs::create_directories(res);
        manager = ResourcesManager::getInstance();
        manager->setResourceFolder(res);
    }
    // The singletons go before the base class ends the director and deletes the folder they worked
    // with. The host is a member of this fixture, so its address must be withdrawn before the
    // object is destroyed.
    void TearDown() override {
        NetworkManager::purgeInstance();
        engine::network::HttpClient::destroyInstance();
        ResourcesManager::purgeInstance();
        Interface::purgeInstance();
        engine::JniHelper::setHost(nullptr);
        EngineTest::TearDown();
    }
    static int storedVersion() {
        // The fallback of -1 tells a version that was never stored from the value 1 that a reset
        // stores.
        return engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", -1);
    }
    static void storeVersion(int v) { engine::UserDefault::getInstance()->setIntegerForKey("currentVersion", v); }

    engine::RecordingHost host;
    std::string res;
    ResourcesManager* manager = nullptr;
    TempDir scratch;
};

TEST_F(Resources, StartsInTheWritableFolderWithDefaultVersions) {
    // SetUp has already made an instance and given it a folder, so the defaults show only on a new
    // one.
    ResourcesManager::purgeInstance();
    EXPECT_FALSE(ResourcesManager::hasInstance());
    ResourcesManager* fresh = ResourcesManager::getInstance();
    EXPECT_EQ(fresh->getResourceFolder(), engine::FileUtils::getInstance()->getWritablePath());
    EXPECT_EQ(fresh->getVersionModel().currentVersion, 1u);
    EXPECT_EQ(fresh->getVersionModel().newVersion, 2u);
    EXPECT_FALSE(fresh->isUpdatingProgress);
    EXPECT_EQ(fresh->getPackageName(), "");
}

TEST_F(Resources, VersionRequestAsksWithTheStoredVersionAndPostsItsTag) {
    zuvo_test::TestHttpServer server;
    server.json("/game/resources/init.json", 200,
                {{"currentVersion", 3}, {"newVersion", 4}, {"patchFile", "http://cdn.test/game/p.zip"}, {"md5Sum", "ab"}});
    host.answer("com.pelu.zuvo.base.ZuvoBaseActivity", "getServerDomainName", server.url(""));
    // The stored 3 must come back in the query as `version=3`, while the model is filled from the
    // reply.
    storeVersion(3);
    int posted = 0;
    director()->getEventDispatcher()->addCustomEventListener("requestGameResVersionTag",
                                                            [&posted](engine::EventCustom*) { ++posted; });

    manager->requestRoomResVersionInfo();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs frames until the tag is posted, or for 10 seconds at most, so a lost reply fails the
    // assertion below instead of hanging.
    while (posted == 0 && std::chrono::steady_clock::now() < end) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(posted, 1);
    const auto requests = server.requests();
    // Fatal on purpose: the next line indexes the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "version=3");
    const ResourcesVersionModel& model = manager->getVersionModel();
    EXPECT_EQ(model.currentVersion, 3u);
    EXPECT_EQ(model.newVersion, 4u);
    EXPECT_EQ(model.patchFile, "http://cdn.test/game/p.zip");
    EXPECT_EQ(model.md5Sum, "ab");
}

TEST_F(Resources, FailedVersionRequestAppliesNothingAndPostsNoTag) {
    zuvo_test::TestHttpServer server;
    // The body is well formed, so the status of 500 is the only reason not to apply it.
    server.json("/game/resources/init.json", 500, {{"currentVersion", 3}, {"newVersion", 4}, {"md5Sum", "ab"}});
    host.answer("com.pelu.zuvo.base.ZuvoBaseActivity", "getServerDomainName", server.url(""));
    storeVersion(6);
    // These values differ from the reply (3, 4, "ab") and from the stored 6, so a change from
    // either source would show.
    manager->getVersionModel() = {11, 12, "p0", "m0"};
    int posted = 0, errors = 0;
    director()->getEventDispatcher()->addCustomEventListener("requestGameResVersionTag",
                                                            [&posted](engine::EventCustom*) { ++posted; });
    director()->getEventDispatcher()->addCustomEventListener(NetworkManager::kErrorEvent,
                                                            [&errors](engine::EventCustom*) { ++errors; });

    manager->requestRoomResVersionInfo();
    ASSERT_TRUE(waitUntil([&errors] { return errors > 0; }, 10));
    // The error has arrived; a few more frames give a wrongly posted tag the chance to appear
    // before the count is checked.
    frames(3);
    EXPECT_EQ(posted, 0);
    const ResourcesVersionModel& model = manager->getVersionModel();
    EXPECT_EQ(model.currentVersion, 11u);
    EXPECT_EQ(model.newVersion, 12u);
    EXPECT_EQ(model.md5Sum, "m0");
}

TEST_F(Resources, VersionReplyReadsOnlyKeysOfTheRightKind) {
    storeVersion(6);
    // A reply that is not an object sets both versions to the stored 6 and keeps the patch and
    // checksum. In an object each key stands alone: a missing or unfit one leaves its field as it
    // was. 4294967296 is one more than a uint32_t can hold and would wrap to 0 if it were cast,
    // and 2.5 would be cut to 2.
    struct Case {
        const char* name;
        json reply;
        uint32_t current, next;
        const char* patch;
        const char* md5;
    } cases[] = {
        {"array", json::array({1, 2}), 6, 6, "p0", "m0"},
        {"null", json(), 6, 6, "p0", "m0"},
        {"empty object", json::object(), 11, 12, "p0", "m0"},
        {"some keys", {{"newVersion", 20}, {"md5Sum", "m1"}}, 11, 20, "p0", "m1"},
        {"wrong kinds", {{"currentVersion", "5"}, {"newVersion", true}, {"patchFile", 3}, {"md5Sum", nullptr}}, 11, 12,
         "p0", "m0"},
        {"not whole or out of range", {{"currentVersion", -2}, {"newVersion", 4294967296LL}}, 11, 12, "p0", "m0"},
        {"fraction", {{"currentVersion", 2.5}}, 11, 12, "p0", "m0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResourcesVersionModel& model = manager->getVersionModel();
        // The reference reaches the manager's own model, so without this reset one case would
        // carry over into the next.
        model = {11, 12, "p0", "m0"};
        manager->applyVersionReply(c.reply);
        EXPECT_EQ(model.currentVersion, c.current);
        EXPECT_EQ(model.newVersion, c.next);
        EXPECT_EQ(model.patchFile, c.patch);
        EXPECT_EQ(model.md5Sum, c.md5);
    }
}

TEST_F(Resources, ClearTempResRemovesTheGamePackageFiles) {
    // The last two names must survive: one shares only the extension, the other only the word
    // `game`.
    for (const char* name : {"game.zip", "game_patch.zip", "game_new.zip", "other.zip", "game/keep.txt"})
        writeFile(res + name, "x");
    // Anything but 1 will do, so that the reset to 1 can be seen.
    storeVersion(5);
    manager->clearTempRes();
    for (const char* name : {"game.zip", "game_patch.zip", "game_new.zip"}) EXPECT_FALSE(exists(res + name)) << name;
    EXPECT_TRUE(exists(res + "other.zip"));
    EXPECT_TRUE(exists(res + "game/keep.txt"));
    // Stored for good, not only in memory.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(storedVersion(), 1);

    // Nothing to remove is fine too.
    manager->clearTempRes();
    EXPECT_EQ(storedVersion(), 1);
}

TEST_F(Resources, DeleteFileZipStaysInsideTheResourceFolder) {
    writeFile(writablePath() + "outside.zip", "keep");
    writeFile(res + "sub/inner.zip", "keep");
    // A name must be a plain one. `../outside` would reach the file written above, and `a/../b` is
    // refused even though it resolves to a place inside the folder.
    for (const char* name : {"", "../outside", "sub/inner", "..", "a/../b"}) {
        EXPECT_FALSE(manager->deleteFileZip(name)) << name;
    }
    EXPECT_TRUE(exists(writablePath() + "outside.zip"));
    EXPECT_TRUE(exists(res + "sub/inner.zip"));

    writeFile(res + "pkg.zip", "zip");
    writeFile(res + "pkg/a.txt", "a");
    // Takes both the archive and the folder of the same name. Either step below shows the limits:
    // a zip alone is enough for true, and finding neither gives false.
    EXPECT_TRUE(manager->deleteFileZip("pkg"));
    EXPECT_FALSE(exists(res + "pkg.zip"));
    EXPECT_FALSE(exists(res + "pkg"));
    writeFile(res + "only.zip", "zip");
    EXPECT_TRUE(manager->deleteFileZip("only"));
    EXPECT_FALSE(manager->deleteFileZip("nothing"));
}

TEST_F(Resources, CheckIsFileZipExistInstallsThePackage) {
    const Entries entries = {{"GameMapLayer.csb", "map"}, {"game/a.png", "png"}};
    storeVersion(4);

    // Already unpacked: nothing to do.
    ASSERT_TRUE(makeZip(res + "ready.zip", {{"marker.txt", "new"}}));
    writeFile(res + "ready/GameMapLayer.csb", "map");
    EXPECT_TRUE(manager->checkIsFileZipExist("ready"));
    EXPECT_FALSE(exists(res + "marker.txt"));
    EXPECT_EQ(storedVersion(), 4);

    // A package that is present but not unpacked.
    ASSERT_TRUE(makeZip(res + "pkg.zip", entries));
    EXPECT_TRUE(manager->checkIsFileZipExist("pkg"));
    // Entries land directly in the resource folder, not in a `pkg/` folder below it.
    EXPECT_EQ(readFile(res + "game/a.png"), "png");
    // Installing a package resets the stored version from 4 to 1.
    EXPECT_EQ(storedVersion(), 1);
    EXPECT_EQ(manager->getPackageName(), "pkg");

    // First run: the package comes from the app's own resources.
    ASSERT_TRUE(makeZip(scratch.file("shipped.zip"), {{"shipped.txt", "from the app"}}));
    // The scratch folder lies outside `res`, so the package can be found only through the search
    // path. The manager then keeps its own copy in `res`, as checked below.
    engine::FileUtils::getInstance()->addSearchPath(scratch.path());
    // The install before this one left 1, so a different value is needed to see the next reset.
    storeVersion(4);
    EXPECT_TRUE(manager->checkIsFileZipExist("shipped"));
    EXPECT_EQ(readFile(res + "shipped.txt"), "from the app");
    EXPECT_TRUE(exists(res + "shipped.zip"));
    EXPECT_EQ(storedVersion(), 1);

    // A broken package is cleared away.
    writeFile(res + "broken.zip", "not a zip");
    // Shows that the cleanup follows the name passed in: the patch beside the broken package goes
    // too.
    writeFile(res + "broken_patch.zip", "patch");
    storeVersion(4);
    EXPECT_FALSE(manager->checkIsFileZipExist("broken"));
    EXPECT_FALSE(exists(res + "broken.zip"));
    EXPECT_FALSE(exists(res + "broken_patch.zip"));
    EXPECT_EQ(storedVersion(), 1);

    // Neither in the folder nor among the app's resources.
    storeVersion(4);
    EXPECT_FALSE(manager->checkIsFileZipExist("absent"));
    // The version is reset even though there was nothing to install.
    EXPECT_EQ(storedVersion(), 1);
}

} // namespace
