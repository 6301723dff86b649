#pragma once
// The gift steps of the game's run: the child taps the room's gift box and watches it open,
// then taps a finished widget and watches its touch animation.
#include <string>

namespace desktop {

// Taps the room's ordinary box once the room takes taps; true when the opening has played out,
// with what the box held written to `shown`.
bool openGiftBox(std::string& shown);
// Taps a finished widget of the room once the opening's mask has gone; true when its animation
// view plays the touch animation, with the widget written to `shown`.
bool playFinishedWidget(std::string& shown);

} // namespace desktop
