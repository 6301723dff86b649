#pragma once
// The activity (advert) entry of the map and the room: the first activity's picture in the
// entry, kept under the digest of its address, and a tap that leaves for the activity's link.
#include <string>

#include "Game/Data/GameUserModels.h"

namespace engine {
namespace ui {
class Widget;
}
} // namespace engine

namespace zuvo {

constexpr const char* kAdActivityImageName = "adActivityImage";

// Puts the activity's picture (a placeholder until it is downloaded) into entry, replacing an
// earlier one, and makes a tap report trackName, close the game and open the link. Nothing
// without an entry or a picture address.
void showAdActivityEntry(engine::ui::Widget* entry, const AppAdActivityModel& activity, const std::string& trackName);

} // namespace zuvo
