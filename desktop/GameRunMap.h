#pragma once
// The game run's map steps: the map on the current room, and a tap on the current level.
namespace desktop {
namespace gamemap {

// Every page is loaded, the current level's button is on the screen and the list stands still.
bool onCurrentRoom();
// Taps the current level's button once it is on the screen; true once tapped.
bool tapCurrentLevel();

} // namespace gamemap
} // namespace desktop
