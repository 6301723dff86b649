#pragma once
// A finger on the screen, in design coordinates (y up).
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _prevPoint; }
    // Sets the first point of a touch (start, previous and current).
    void setTouchInfo(int id, const Vec2& point);
    // Moves the touch: the current point becomes the previous one.
    void moveTo(const Vec2& point);
    // The dispatcher has seen this finger lift or be cancelled; a touch the program made
    // itself is never over.
    bool isOver() const { return _over; }

private:
    friend class EventDispatcher;
    int _id = 0;
    bool _over = false;
    bool _startSet = false;
    Vec2 _point, _prevPoint, _startPoint;
};

} // namespace engine
