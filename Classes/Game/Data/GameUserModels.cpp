#include "Game/Data/GameUserModels.h"

#include <algorithm>

#include "Game/Data/JsonRead.h"

namespace zuvo {

using namespace jsonread;

UserInfoModel readUserInfo(const nlohmann::json& data, unsigned maxLevelCap) {
    UserInfoModel info;
    readUnsigned(data, "coin", info.coin);
    readUnsigned(data, "level", info.level);
    readUnsigned(data, "maxLevel", info.maxLevel);
    info.maxLevel = std::min(info.maxLevel, maxLevelCap);
    readUnsigned(data, "boxCount", info.boxCount);
    readUnsigned(data, "newBoxCount", info.newBoxCount);
    readUnsigned(data, "currentVIPBoxCount", info.currentVIPBoxCount);
    readUnsigned(data, "vipBoxCount", info.vipBoxCount);
    readUnsigned(data, "newVIPBoxCount", info.newVIPBoxCount);
    readText(data, "introduction", info.introduction);
    return info;
}

std::vector<GameMapModel> readMapModels(const nlohmann::json& array) {
    std::vector<GameMapModel> rooms;
    if (!array.is_array()) return rooms;
    for (const nlohmann::json& entry : array) {
        GameMapModel room;
        readUnsigned(entry, "plotId", room.plotId);
        readText(entry, "name", room.name);
        readUnsigned(entry, "status", room.status);
        if (const nlohmann::json* levels = findArray(entry, "levelList")) {
            for (const nlohmann::json& item : *levels) {
                GameMapLevelModel level;
                readUnsigned(item, "level", level.level);
                readUnsigned(item, "status", level.status);
                room.levelList.push_back(level);
            }
        }
        rooms.push_back(std::move(room));
    }
    return rooms;
}

std::vector<AppAdActivityModel> readAdActivities(const nlohmann::json& array) {
    std::vector<AppAdActivityModel> activities;
    if (!array.is_array()) return activities;
    for (const nlohmann::json& entry : array) {
        AppAdActivityModel activity;
        readUnsigned(entry, "id", activity.id);
        readText(entry, "name", activity.name);
        readUnsigned(entry, "redirectId", activity.redirectId);
        readFlag(entry, "haveFlash", activity.haveFlash);
        readText(entry, "redirectUri", activity.redirectUri);
        readText(entry, "imageUrl", activity.imageUrl);
        activities.push_back(std::move(activity));
    }
    return activities;
}

} // namespace zuvo
