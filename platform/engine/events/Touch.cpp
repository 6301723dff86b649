#include "events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& point) {
    _id = id;
    _point = _prevPoint = _startPoint = point;
    _startSet = true;
}

void Touch::moveTo(const Vec2& point) {
    if (!_startSet) {
        setTouchInfo(_id, point);
        return;
    }
    _prevPoint = _point;
    _point = point;
}

} // namespace engine
