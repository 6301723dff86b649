/*
 * Creates the concrete listener kinds and copies them. Each create() returns an autoreleased
 * listener, so a caller that keeps it must retain it or register it, since the dispatcher retains
 * what it is given. Each clone() goes through create() and carries over callbacks and
 * kind-specific settings, while the registration, node, priority and paused state start at their
 * defaults.
 */
#include "events/EventListener.h"

#include <new>

namespace engine {

namespace {
template <typename T>
T* autoreleased(T* p) {
    // A failed allocation passes through as null, so create() and clone() can both return nullptr.
    if (p) p->autorelease();
    return p;
}
} // namespace

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* p = autoreleased(new (std::nothrow) EventListenerCustom());
    if (!p) return nullptr;
    p->_eventName = eventName;
    p->onEvent = callback;
    return p;
}

EventListenerCustom* EventListenerCustom::clone() { return create(_eventName, onEvent); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return autoreleased(new (std::nothrow) EventListenerTouchOneByOne()); }

// The claimed touches stay with the original; the copy starts with none, even if it is made in the
// middle of a touch.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    EventListenerTouchOneByOne* p = create();
    if (!p) return nullptr;
    p->onTouchBegan = onTouchBegan;
    p->onTouchMoved = onTouchMoved;
    p->onTouchEnded = onTouchEnded;
    p->onTouchCancelled = onTouchCancelled;
    p->_swallow = _swallow;
    p->_onlyInside = _onlyInside;
    return p;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() { return autoreleased(new (std::nothrow) EventListenerTouchAllAtOnce()); }

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    EventListenerTouchAllAtOnce* p = create();
    if (!p) return nullptr;
    p->onTouchesBegan = onTouchesBegan;
    p->onTouchesMoved = onTouchesMoved;
    p->onTouchesEnded = onTouchesEnded;
    p->onTouchesCancelled = onTouchesCancelled;
    return p;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new (std::nothrow) EventListenerKeyboard()); }

EventListenerKeyboard* EventListenerKeyboard::clone() {
    EventListenerKeyboard* p = create();
    if (!p) return nullptr;
    p->onKeyPressed = onKeyPressed;
    p->onKeyReleased = onKeyReleased;
    return p;
}

} // namespace engine
