#pragma once
// Shared by the game data suites: the request-client fixture with a real server on loopback,
// a host that knows the child's user id, and helpers for tables and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Main/GameManager.h"
#include "App/SoundManager.h"
#include "Game/Data/GameBookControl.h"
#include "Game/Data/GameControl.h"
#include "Network/NetworkManager.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "network/NetworkTestUtil.h"
#include "support/TestFiles.h"
#include "support/TestHttpServer.h"

namespace gametest {

constexpr const char* kUserId = "u42";

class GameTest : public nettest8::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        values.server = server.url("");
        host.answer(zuvo::javaclass::kMedalActivity, "getUserIdString", engine::JavaValue(std::string(kUserId)));
    }

    void teardownSingletons() override {
        zuvo::GameControl::purgeInstance();
        zuvo::GameBookControl::purgeInstance();
        zuvo::NetworkManager::purgeInstance();
        zuvo::GameManager::purgeInstance();
        zuvo::SoundManager::setSoundLookup(nullptr);
        purgeMore();
    }
    // Suites with more singletons purge them here.
    virtual void purgeMore() {}

    // The game's own tables, found as the app finds them.
    void useShippedTables() { engine::FileUtils::getInstance()->setSearchPaths({"game/doc", "game/game_sound"}); }

    // Tables written by the test, found before anything else.
    std::string tableFolder() {
        const std::string folder = writablePath() + "tables/";
        engine::FileUtils::getInstance()->setSearchPaths({folder});
        return folder;
    }
    void writeTable(const std::string& folder, const std::string& name, const std::string& rows,
                    const std::string& root = "root") {
        testsupport::writeFile(folder + name, "<?xml version=\"1.0\"?>\n<" + root + ">\n" + rows + "</" + root + ">\n");
    }
    // Every table present with one row each, so that a single table can then be varied.
    void writeMinimalTables(const std::string& folder) {
        writeTable(folder, "widget_property.xml", "<w id=\"1011\" level=\"1\" room_id=\"1\" index=\"1\" piece_id_list=\"1,2\"/>\n");
        writeTable(folder, "map_property.xml", "<r id=\"1\" name=\"one\"/>\n");
        writeTable(folder, "medal_property.xml", "<m id=\"1\"/>\n");
        writeTable(folder, "scene_room_animation.xml", "<a id=\"1\" room_id=\"1\"/>\n");
        writeTable(folder, "sound.xml", "<s name=\"A\" file_path=\"a.wav\"/>\n");
        writeTable(folder, "NPC.xml", "<n id=\"1\" type=\"1\"/>\n");
        writeTable(folder, "widget_move_animation.xml", "<v id=\"1011\"/>\n");
    }
    // A room table of n rooms.
    void loadRooms(unsigned n) {
        const std::string folder = tableFolder();
        std::string rows;
        for (unsigned i = 1; i <= n; ++i) rows += "<r id=\"" + std::to_string(i) + "\"/>\n";
        writeTable(folder, "rooms.xml", rows);
        ASSERT_TRUE(zuvo::GameControl::getInstance()->parseGameMapProperty("rooms.xml"));
    }

    int stored(const std::string& name) {
        return engine::UserDefault::getInstance()->getIntegerForKey((name + kUserId).c_str(), 0);
    }
    void store(const std::string& name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey((name + kUserId).c_str(), value);
    }

    // Steps frames until the event was heard `count` times (bounded).
    bool heard(const Heard& h, int count = 1, double seconds = 5.0) {
        return waitUntil([&h, count] { return h.count >= count; }, seconds);
    }
    // Steps frames until the server has seen `count` requests and a little after, so that a
    // reply that should post nothing has had its chance.
    void settle(std::size_t count, double afterSeconds = 0.3) {
        waitUntil([this, count] { return server.requestCount() >= count; });
        // The server counts a request before it answers: its reply is handled only once the
        // client holds no callback, however slowly the machine runs.
        waitUntil([] {
            return !zuvo::NetworkManager::hasInstance() || !zuvo::NetworkManager::getInstance()->hasPendingRequests();
        });
        waitFor(afterSeconds);
    }
    void errorCodes(Heard* h) { listen(zuvo::NetworkManager::kErrorEvent, h); }

    zuvo_test::TestHttpServer server;
};

} // namespace gametest
