/*
 * Wraps the dispatcher for events whose payload is a boxed number. A posted float is put into an
 * engine::Float and travels as a plain pointer; the readers turn it back and accept either kind of
 * number. The pointer's type is not carried along, so sender and reader must agree on it.
 */
#include "Game/View/GameEvents.h"

#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"

namespace zuvo {

void listenOnNode(engine::Node* node, const std::string& eventName, const std::function<void(engine::EventCustom*)>& fn) {
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(eventName, fn), node);
}

void postGameEvent(const std::string& eventName, void* payload) {
    // Without a director the event is dropped, and asking for the instance does not create one.
    if (!engine::Director::exists()) return;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, payload);
}

// The boxed pointer picks the void* overload, so this does not call itself.
void postGameEvent(const std::string& eventName, float value) { postGameEvent(eventName, engine::Float::create(value)); }

float eventFloat(engine::EventCustom* event, float fallback) {
    // The cast is unchecked: a payload read here must be null or an engine::Ref.
    auto* data = static_cast<engine::Ref*>(event ? event->getUserData() : nullptr);
    if (auto* f = dynamic_cast<engine::Float*>(data)) return f->getValue();
    if (auto* i = dynamic_cast<engine::Integer*>(data)) return static_cast<float>(i->getValue());
    return fallback;
}

int eventInt(engine::EventCustom* event, int fallback) {
    auto* data = static_cast<engine::Ref*>(event ? event->getUserData() : nullptr);
    if (auto* i = dynamic_cast<engine::Integer*>(data)) return i->getValue();
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = dynamic_cast<engine::Float*>(data)) return static_cast<int>(f->getValue());
    return fallback;
}

} // namespace zuvo
