/*
 * Turns three server replies into plain records: each reader starts from a default-built record
 * and overwrites the fields the reply supplies. The two list readers return an empty list for
 * anything but an array, and otherwise keep one record per entry, in the reply's order.
 */
#include "Game/Data/GameUserModels.h"

#include <algorithm>

#include "Game/Data/GameJsonRead.h"

namespace zuvo {

using namespace jsonread;

UserInfoModel readUserInfo(const nlohmann::json& data, unsigned maxLevelCap) {
    UserInfoModel info;
    read(data, "coin", info.coin);
    read(data, "level", info.level);
    read(data, "maxLevel", info.maxLevel);
    // Applied after the read so that it caps the default too: with a cap of 40, a reply without
    // the key gives min(50, 40) = 40, while a reported 30 stays 30.
    info.maxLevel = std::min(info.maxLevel, maxLevelCap);
    read(data, "boxCount", info.boxCount);
    read(data, "newBoxCount", info.newBoxCount);
    read(data, "currentVIPBoxCount", info.currentVIPBoxCount);
    read(data, "vipBoxCount", info.vipBoxCount);
    read(data, "newVIPBoxCount", info.newVIPBoxCount);
    read(data, "introduction", info.introduction);
    return info;
}

std::vector<GameMapModel> readMapModels(const nlohmann::json& array) {
    std::vector<GameMapModel> rooms;
    if (!array.is_array()) return rooms;
    for (const nlohmann::json& entry : array) {
        GameMapModel room;
        read(entry, "plotId", room.plotId);
        read(entry, "name", room.name);
        read(entry, "status", room.status);
        // A room without a levelList array is still added, with no levels, so positions in the
        // result match those in the reply.
        if (const nlohmann::json* levels = findArray(entry, "levelList")) {
            for (const nlohmann::json& item : *levels) {
                GameMapLevelModel level;
                read(item, "level", level.level);
                read(item, "status", level.status);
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
        read(entry, "id", activity.id);
        read(entry, "name", activity.name);
        read(entry, "redirectId", activity.redirectId);
        readFlag(entry, "haveFlash", activity.haveFlash);
        read(entry, "redirectUri", activity.redirectUri);
        read(entry, "imageUrl", activity.imageUrl);
        activities.push_back(std::move(activity));
    }
    return activities;
}

} // namespace zuvo
