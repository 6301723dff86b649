/*
 * Wraps the touches of a live event in a new autoreleased one, so a running touch can be replayed
 * to a chosen node.
 */
#include "Game/Puzzle/RedirectEventTouch.h"

#include <new>

#include "scene/Node.h"

namespace zuvo {

RedirectEventTouch* RedirectEventTouch::create(engine::EventTouch* sourceEvent, EventCode code, engine::Node* target) {
    if (!sourceEvent) return nullptr;
    auto* event = new (std::nothrow) RedirectEventTouch();
    if (!event) return nullptr;
    event->setTouches(sourceEvent->getTouches());
    event->setEventCode(code);
    event->setCurrentTarget(target);
    event->redirectTarget = target;
    // Keeps the node alive as long as the event; the destructor gives this reference back.
    engine::safeRetain(target);
    event->autorelease();
    return event;
}

RedirectEventTouch::~RedirectEventTouch() { engine::safeRelease(redirectTarget); }

} // namespace zuvo
