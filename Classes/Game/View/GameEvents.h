#pragma once
// Custom events as the game's screens use them: listeners bound to a node (they pause with it
// and go when it is cleaned up or its base layer leaves), and posts with an optional payload.
#include <functional>
#include <string>

namespace engine {
class EventCustom;
class Node;
} // namespace engine

namespace zuvo {

void listenOnNode(engine::Node* node, const std::string& eventName, const std::function<void(engine::EventCustom*)>& fn);
void postGameEvent(const std::string& eventName, void* payload = nullptr);
// Posts a boxed float.
void postGameEvent(const std::string& eventName, float value);
// The payload as a boxed float (or integer), fallback when there is none.
float eventFloat(engine::EventCustom* event, float fallback = 0.f);
// The payload as a boxed integer (or float), fallback when there is none.
int eventInt(engine::EventCustom* event, int fallback = 0);

} // namespace zuvo
