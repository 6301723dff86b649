/*
 * Claims the back keys for a node and reports their release. Both ways of listening end in
 * listenKeys, which binds the listener to the owner; listenBackKeys merely wraps the caller's
 * function in a filter. The returned pointer is what stopListeningBackKeys needs later.
 */
#include "Game/View/BackKeys.h"

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"

namespace zuvo {

bool isBackKey(engine::EventKeyboard::KeyCode code) {
    const int key = static_cast<int>(code);
    return key == 6 || key == 7;
}

engine::EventListenerKeyboard* listenKeys(
    engine::Node* owner, std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)> onReleased) {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    // Other keys travel on when pressed. Releases go to onReleased unfiltered, so that function
    // has to stop the event itself.
    listener->onKeyPressed = [](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (isBackKey(code)) event->stopPropagation();
    };
    listener->onKeyReleased = std::move(onReleased);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

engine::EventListenerKeyboard* listenBackKeys(engine::Node* owner, std::function<void()> onBack) {
    return listenKeys(owner, [onBack](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (!isBackKey(code)) return;
        event->stopPropagation();
        if (onBack) onBack();
    });
}

void stopListeningBackKeys(engine::EventListenerKeyboard*& listener) {
    if (!listener) return;
    // Unregistered before the pointer is cleared; a second call finds null and returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener = nullptr;
}

} // namespace zuvo
