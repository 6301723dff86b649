#pragma once
// Shared by the game scene suites: the game's shipped resources found as at launch, a real
// server on loopback answering the start-up chain, an installed package and its patch.
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/GameScene.h"
#include "Game/ResourcesManager.h"
#include "Network/ResDownLoadManager.h"
#include "game/GameTest.h"
#include "respkg/RespkgTestUtil.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/LoadingBar.h"

namespace scenetest {

using respkg::Entries;

// The installed package and the one the server's patch makes of it.
inline Entries packageV1() {
    return {{"game/", ""}, {"game/GameMapLayer.csb", "{\"root\":{}}"}, {"game/version.txt", "1"},
            {"game/rooms.bin", respkg::randomBytes(120 * 1024, 7)}};
}
inline Entries packageV3() {
    Entries e = packageV1();
    e[2].second = "3";
    e.push_back({"game/new_room.bin", respkg::randomBytes(60 * 1024, 9)});
    return e;
}

class SceneTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // As launch sets them, the resource root first.
        engine::FileUtils::getInstance()->setSearchPaths(
            {"", "animation", "game", "game/animation", "game/game_sound", "game/doc"});
        zuvo::ResourcesManager::getInstance()->setResourceFolder(writablePath());
    }

    void purgeMore() override {
        zuvo::ResDownLoadManager::purgeInstance();
        zuvo::ResourcesManager::purgeInstance();
        zuvo::GameWidgetControl::purgeInstance();
        zuvo::GameGiftControl::purgeInstance();
        zuvo::Antiaddiction::purgeInstance();
    }

    // The scene as the frame starts it, replacing the fixture's scene at the next frame.
    zuvo::GameScene* startGame() {
        zuvo::GameScene* game = zuvo::GameScene::create();
        director()->replaceScene(game);
        frames(1);
        return game;
    }
    engine::Node* child(const char* name) {
        engine::Scene* running = director()->getRunningScene();
        return running ? running->getChildByName(name) : nullptr;
    }
    engine::Node* box() { return child("MessageBoxLayer"); }
    int boxType() {
        auto* typed = dynamic_cast<zuvo::TypedMessageBox*>(box());
        return typed ? typed->getMessageBoxType() : -1;
    }
    int hostCalls(const char* method) { return static_cast<int>(host.callsOf(method).size()); }
    bool mapShown(double seconds = 10) {
        return waitUntil([this] { return child(zuvo::GameScene::kMapLayerName) != nullptr; }, seconds);
    }

    // The chain's replies; the version reply names the patch when there is one.
    void answerChain(const std::string& patchUrl = "", const std::string& md5 = "") {
        nlohmann::json version = {{"currentVersion", 1}, {"newVersion", patchUrl.empty() ? 1 : 3}};
        if (!patchUrl.empty()) {
            version["patchFile"] = patchUrl;
            version["md5Sum"] = md5;
        }
        server.json("/game/resources/init.json", 200, version);
        server.json("/game/user/info.json", 200, {{"level", 7}, {"maxLevel", 45}, {"newBoxCount", 2}, {"coin", 90}});
        nlohmann::json rooms = nlohmann::json::array();
        for (int room = 1; room <= 3; ++room) {
            nlohmann::json levels = nlohmann::json::array();
            for (int l = 1; l <= 5; ++l) levels.push_back({{"level", (room - 1) * 5 + l}, {"status", room == 2 && l == 2 ? 2 : 1}});
            rooms.push_back({{"plotId", room}, {"name", "room"}, {"status", room == 2 ? 2 : 1}, {"levelList", levels}});
        }
        server.json("/game/plot/profile.json", 200, rooms);
        // The map asks for its activities once it is shown.
        server.json("/popupActivity/getPopupActivityEntryList.json", 200, nlohmann::json::array());
    }

    // game.zip (version 1) installed in the resource folder; a bsdiff patch to version 3 at
    // patchPath(); returns the digest of version 3.
    std::string installPackageAndMakePatch() {
        const std::string installed = writablePath() + "game.zip";
        EXPECT_TRUE(respkg::makeZip(installed, packageV1()));
        EXPECT_TRUE(respkg::makeZip(scratch.file("v3.zip"), packageV3()));
        EXPECT_TRUE(respkg::run("bsdiff '" + installed + "' '" + scratch.file("v3.zip") + "' '" + patchPath() + "'"));
        return zuvo::CommonFunction::MD5(respkg::readFile(scratch.file("v3.zip")));
    }
    std::string patchPath() const { return scratch.file("game_patch.bin"); }
    std::string patchUrl() const { return server.url("/game/res/game_patch.zip"); }

    std::vector<std::string> requestPaths() {
        std::vector<std::string> paths;
        for (const auto& r : server.requests()) paths.push_back(r.path);
        return paths;
    }
    int storedVersion() { return engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", 1); }

    respkg::TempDir scratch;
};

} // namespace scenetest
