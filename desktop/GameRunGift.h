#pragma once
// The gift steps of the game's run: the child taps a finished widget and watches its touch
// animation, then taps the room's gift box, watches it open and its pieces reach the puzzle.
#include <string>

namespace desktop {

// Taps the room's ordinary box once the room takes taps; true when the opening has played out
// and the widget puzzle holds the box, with what the box held written to `shown`.
bool openGiftBox(std::string& shown);
// Taps a finished widget of the room once nothing masks the room; true when its animation
// view plays the touch animation, with the widget written to `shown`.
bool playFinishedWidget(std::string& shown);
// Boxes earned since the last visit are falling into the room, whose taps wait for them.
bool giftBoxesFalling();
// A box just opened keeps its touch mask over the room and the widget puzzle (5.5 s after the
// open reply), so a tap there goes nowhere until it is hidden.
bool giftTouchMaskUp();
} // namespace desktop
