#pragma once
// The room steps of the game's run: the child enters the room of its current level and waits
// until the room shows its widgets with nothing masking them.
#include <string>

namespace desktop {

// Asks once for the room of the current level with its widget as the focus, as a tap on the
// map's level does; true once asked.
bool enterCurrentRoom();
// The room screen is up with its widgets, the mascot's arrival over (no mask); what it shows is
// written to `shown` the first time.
bool roomShowsWidgets(std::string& shown);

} // namespace desktop
