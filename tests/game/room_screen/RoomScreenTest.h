#pragma once
// Shared by the room screen suites: the shipped tables and resources found as at launch, a
// room's server record built from the shipped widget table, and the child's place in the game.
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "Game/Antiaddiction.h"
#include "game/RoomTest.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"

namespace roomscreen {

// Level status of a room's five levels: 1 done, 2 in progress, 0 locked; `placed` pieces
// of the level in progress stand on its board, the rest are owned when `owned`.
inline nlohmann::json roomRecord(unsigned roomId, const std::vector<unsigned>& statuses, unsigned placed = 0,
                                 bool owned = true) {
    nlohmann::json levels = nlohmann::json::array();
    auto* game = zuvo::GameControl::getInstance();
    for (unsigned index = 1; index <= statuses.size(); ++index) {
        const unsigned level = (roomId - 1) * 5 + index;
        const unsigned status = statuses[index - 1];
        nlohmann::json widgets = nlohmann::json::array();
        nlohmann::json pieces = nlohmann::json::array();
        for (unsigned id : game->getWidgetsIdByLevel(level)) {
            auto row = game->getWidgetPropertyByWidgetId(id);
            const bool puzzle = !row->pieceIdList.empty();
            widgets.push_back({{"widgetId", id},
                               {"gainType", puzzle ? 1 : 2},
                               {"price", row->buyCoins},
                               {"status", puzzle && status == 1 ? 1 : 0}});
            unsigned n = 0;
            for (const std::string& piece : row->pieceIdList) {
                unsigned pieceStatus = status == 1 ? 1 : 0;
                if (status == 2) pieceStatus = n < placed ? 1 : (owned ? 2 : 0);
                pieces.push_back({{"pieceId", std::stoul(piece)}, {"status", pieceStatus}});
                ++n;
            }
        }
        levels.push_back({{"level", level}, {"ind", index}, {"status", status}, {"widgetList", widgets},
                          {"pieceList", pieces}});
    }
    return {{"plotId", roomId}, {"name", "room"}, {"status", 2}, {"levelList", levels}};
}


class RoomScreenTest : public gametest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // As launch sets them, the resource root first.
        engine::FileUtils::getInstance()->setSearchPaths(
            {"", "animation", "game", "game/animation", "game/game_sound", "game/doc"});
        zuvo::Antiaddiction::setClockForTesting([] { return 1767225600000LL; });
    }
    void purgeMore() override {
        RoomTest::purgeMore();
        zuvo::Antiaddiction::purgeInstance();
        zuvo::Antiaddiction::setClockForTesting(nullptr);
    }

    // The child plays `level`; the room's record is the one open.
    void playAt(unsigned level, unsigned roomId, const std::vector<unsigned>& statuses, unsigned placed = 0) {
        game()->currentLevel = level;
        game()->currentRoomId = (level - 1) / 5 + 1;
        game()->openedRoomId = roomId;
        game()->userInfo.maxLevel = 50;
        ASSERT_TRUE(room()->applyRoomInfo(roomRecord(roomId, statuses, placed)));
    }

    void storeBool(const std::string& key, bool value) {
        engine::UserDefault::getInstance()->setBoolForKey((key + gametest::kUserId).c_str(), value);
    }
    bool storedBool(const std::string& key) {
        return engine::UserDefault::getInstance()->getBoolForKey((key + gametest::kUserId).c_str(), false);
    }

    engine::Node* seek(engine::Node* root, const char* name) { return zuvo::CommonFunction::TLSeekNodeByName(root, name); }

    // Analytics names sent to the host, in order.
    std::vector<std::string> tracked() {
        std::vector<std::string> names;
        for (const auto& call : host.callsOf("trackHabit")) names.push_back(std::get<std::string>(call.args.at(0)));
        return names;
    }
    bool trackedName(const std::string& name) {
        for (const auto& n : tracked())
            if (n == name) return true;
        return false;
    }
};

} // namespace roomscreen
