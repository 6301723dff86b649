#pragma once
// The back keys (key codes 6 and 7) of the game's pop-ups: swallowed, and answered on release.
#include <functional>

#include "events/Event.h"

namespace engine {
class EventListenerKeyboard;
class Node;
} // namespace engine

namespace zuvo {

bool isBackKey(engine::EventKeyboard::KeyCode code);

// A keyboard listener bound to owner that stops the back keys when pressed and hands every
// released key to onReleased.
engine::EventListenerKeyboard* listenKeys(
    engine::Node* owner, std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)> onReleased);
// A keyboard listener bound to owner that stops the back keys and calls onBack (when set)
// when one is released. Remove it with the dispatcher when the owner leaves the stage.
engine::EventListenerKeyboard* listenBackKeys(engine::Node* owner, std::function<void()> onBack = nullptr);
// Removes a listener made above and clears the pointer.
void stopListeningBackKeys(engine::EventListenerKeyboard*& listener);

} // namespace zuvo
