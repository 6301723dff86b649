/*
 * Tracks a touch's start, previous and current points, and lets a touch event own the touches it
 * lists. Copying, assigning and destroying an EventTouch all go through setTouches, which keeps
 * retains and releases balanced.
 */
#include "events/Touch.h"

#include "events/Event.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& point) {
    _id = id;
    _point = _prevPoint = _startPoint = point;
    _startSet = true;
}

void Touch::moveTo(const Vec2& point) {
    // Without a start point the first move becomes the start, so its delta is zero.
    if (!_startSet) {
        setTouchInfo(_id, point);
        return;
    }
    _prevPoint = _point;
    _point = point;
}

EventTouch::EventTouch(const EventTouch& other) : Event(other), _code(other._code) { setTouches(other._touches); }

EventTouch& EventTouch::operator=(const EventTouch& other) {
    if (this != &other) {
        Event::operator=(other);
        _code = other._code;
        setTouches(other._touches);
    }
    return *this;
}

EventTouch::~EventTouch() { setTouches({}); }

void EventTouch::setTouches(const std::vector<Touch*>& touches) {
    // Retained before the old ones go: the two lists may share touches.
    std::vector<Touch*> kept;
    for (Touch* t : touches)
        if (t) {
            t->retain();
            kept.push_back(t);
        }
    kept.swap(_touches);
    // After the swap this holds the old list.
    for (Touch* t : kept) t->release();
}

} // namespace engine
