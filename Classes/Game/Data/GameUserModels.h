#pragma once
// The child's game profile, the map of rooms and the map's activity list, as the server
// reports them, and their readers.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuvo {

// Reply of "/game/user/info.json". A reply without a key leaves its default; the counts
// default to 0 so that a short reply invents no coins or boxes.
struct UserInfoModel {
    unsigned coin = 0;
    unsigned level = 1;
    // Last level the child may play; never above 5 x the number of rooms.
    unsigned maxLevel = 50;
    unsigned boxCount = 0;
    // Normal boxes earned since the last visit.
    unsigned newBoxCount = 0;
    unsigned currentVIPBoxCount = 0;
    unsigned vipBoxCount = 0;
    // Membership boxes earned since the last visit.
    unsigned newVIPBoxCount = 0;
    std::string introduction;
};

struct GameMapLevelModel {
    unsigned level = 1;
    // 2 in progress, 1 done, other values locked.
    unsigned status = 0;
};

// One room of "/game/plot/profile.json".
struct GameMapModel {
    unsigned plotId = 1;
    std::string name;
    // 2 marks the room in progress.
    unsigned status = 0;
    std::vector<GameMapLevelModel> levelList;
};

// One entry of the map screen's activity list.
struct AppAdActivityModel {
    unsigned id = 0;
    std::string name;
    unsigned redirectId = 0;
    bool haveFlash = false;
    std::string redirectUri;
    std::string imageUrl;
};

// maxLevelCap is 5 x the number of rooms; it also caps the default.
UserInfoModel readUserInfo(const nlohmann::json& data, unsigned maxLevelCap);
// Entries that are not objects are read as all-default rooms, keeping their place.
std::vector<GameMapModel> readMapModels(const nlohmann::json& array);
std::vector<AppAdActivityModel> readAdActivities(const nlohmann::json& array);

} // namespace zuvo
