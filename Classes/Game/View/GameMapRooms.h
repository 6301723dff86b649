#pragma once
// The map's rooms by their place in the server's list (bottom room first). Room ids need not be
// 1..n, so pages, scrolling and locks go by position; an id only names a room.
#include <string>

namespace zuvo {
namespace maprooms {

// Rooms the server sent (and the tables know).
int count();
// Position of the room with that id, or -1 when the map has none.
int positionOfRoom(unsigned roomId);
// Position of the room that holds the level: the room whose level list has it, else the room
// whose id the level's five-per-room number gives; -1 when neither is on the map.
int positionOfLevel(unsigned level);
// Id of the room at a position; 0 outside the map.
unsigned roomAt(int position);
// Position of a room id that may be missing: a missing id above every room's id is the top
// room, any other missing id the bottom one; 0 for an empty map.
int clampedPositionOfRoom(unsigned roomId);
// A room above the current one (the current room's place when it is missing from the map).
bool isLocked(unsigned roomId);
// The room's last level on the map (its highest level record), 0 when it has none.
unsigned lastLevelOf(unsigned roomId);

// Vertical percent (0 top, 100 bottom) that centres a point y points above the bottom of the
// page at position, for n pages of height h; 0 when nothing can scroll (fewer than two pages,
// no height).
float centreOnPagePercent(int position, float y, float h, int n);
// Vertical percent that shows the page at position whole.
float pagePercent(int position, int n);

// "AD/image_<MD5 of the URL>.png" under the writable folder: a server URL never becomes a path.
std::string activityPictureFile(const std::string& writable, const std::string& imageUrl);

} // namespace maprooms
} // namespace zuvo
