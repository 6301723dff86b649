#pragma once
// The room step of the game's run: the room the map's tap opened shows its widgets with
// nothing masking them.
#include <string>

namespace desktop {
namespace gameroom {

// True when the room screen shows its widgets and the mascot's arrival is over; what it shows
// is written to `shown`.
bool showsWidgets(std::string& shown);

} // namespace gameroom
} // namespace desktop
