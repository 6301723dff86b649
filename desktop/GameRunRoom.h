#pragma once
// The room step of the game's run: the child taps its current level on the map and waits
// until the room shows its widgets with nothing masking them.
#include <string>

namespace desktop {

class RoomVisit {
public:
    // Taps the current level once the map has been up a second with no reply on its way (again
    // after three seconds when no room came); true when the room screen shows its widgets, with
    // what it shows in `shown`.
    bool reached(std::string& shown);

private:
    double _mapSince = -1;
    double _lastTap = -1;
};

} // namespace desktop
