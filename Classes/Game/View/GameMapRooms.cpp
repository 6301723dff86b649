/*
 * Finds where a room or level stands on the map by scanning the room list, and turns positions
 * into scroll percentages. Nothing is cached: the queries read the list from GameControl afresh,
 * so a position holds good only until that list changes. Position 0 is the bottom page while
 * percent 0 is the top of the scroll, which is why the percent helpers count from the other end.
 */
#include "Game/View/GameMapRooms.h"

#include <algorithm>

#include "App/CommonFunction.h"
#include "Game/Data/GameControl.h"

namespace zuvo {
namespace maprooms {

namespace {

const std::vector<std::shared_ptr<GameMapModel>>& rooms() { return GameControl::getInstance()->getMapModels(); }

} // namespace

int count() { return static_cast<int>(rooms().size()); }

int positionOfRoom(unsigned roomId) {
    const auto& list = rooms();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->plotId == roomId) return static_cast<int>(i);
    return -1;
}

int positionOfLevel(unsigned level) {
    const auto& list = rooms();
    for (std::size_t i = 0; i < list.size(); ++i)
        for (const GameMapLevelModel& record : list[i]->levelList)
            if (record.level == level) return static_cast<int>(i);
    // Levels count from 1, five to a room: level 5 gives (5 - 1) / 5 + 1 = 1 and level 6 gives 2.
    // Level 0 is caught first, because 0 - 1 would wrap round in unsigned arithmetic.
    return level == 0 ? -1 : positionOfRoom((level - 1) / 5 + 1);
}

unsigned roomAt(int position) {
    const auto& list = rooms();
    if (position < 0 || position >= static_cast<int>(list.size())) return 0;
    return list[static_cast<std::size_t>(position)]->plotId;
}

int clampedPositionOfRoom(unsigned roomId) {
    const int found = positionOfRoom(roomId);
    if (found >= 0 || rooms().empty()) return std::max(found, 0);
    for (const auto& room : rooms())
        if (room->plotId >= roomId) return 0;
    return count() - 1;
}

bool isLocked(unsigned roomId) {
    const int position = positionOfRoom(roomId);
    const int current = clampedPositionOfRoom(GameControl::getInstance()->currentRoomId);
    return position < 0 || position > current;
}

unsigned lastLevelOf(unsigned roomId) {
    unsigned last = 0;
    const int position = positionOfRoom(roomId);
    if (position < 0) return 0;
    for (const GameMapLevelModel& record : rooms()[static_cast<std::size_t>(position)]->levelList)
        last = std::max(last, record.level);
    return last;
}

float centreOnPagePercent(int position, float y, float h, int n) {
    if (n < 2 || h <= 0) return 0;
    // With n = 3, h = 100, position 1 and y = 50 this is (1.5 * 100 - 50) * 100 / 200 = 50, the
    // middle.
    const float percent = ((static_cast<float>(n - position) - 0.5f) * h - y) * 100.f / (h * static_cast<float>(n - 1));
    return std::min(100.f, std::max(0.f, percent));
}

float pagePercent(int position, int n) {
    if (n < 2) return 0;
    const float percent = static_cast<float>(n - 1 - position) * 100.f / static_cast<float>(n - 1);
    return std::min(100.f, std::max(0.f, percent));
}

std::string activityPictureFile(const std::string& writable, const std::string& imageUrl) {
    return writable + "AD/image_" + CommonFunction::MD5(imageUrl) + ".png";
}

} // namespace maprooms
} // namespace zuvo
