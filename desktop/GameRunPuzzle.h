#pragma once
// The puzzle steps of the game's run: the child taps the current level's widget in the room,
// drags every won piece from the tray to its slot with real touches, and the widget completes.
namespace desktop {

// Taps the widget once; true once its puzzle is open and has flown in.
bool openWidgetPuzzle();
// Drags one piece per call sequence, waiting for each commit; true once none is left.
bool placeEveryPiece();
// The pop-up has closed and the widget's completion was raised.
bool widgetPuzzleCompleted();

} // namespace desktop
