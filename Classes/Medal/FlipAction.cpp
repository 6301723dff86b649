#include "Medal/FlipAction.h"

#include <algorithm>
#include <cmath>
#include <new>

FlipAction* FlipAction::create(float duration, bool up, bool secondHalf) {
    auto* action = new (std::nothrow) FlipAction();
    if (action && action->initWithDuration(duration, up, secondHalf)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool FlipAction::initWithDuration(float duration, bool up, bool secondHalf) {
    if (!GridAction::initWithDuration(duration, engine::Size(1, 1))) return false;
    _up = up;
    _secondHalf = secondHalf;
    return true;
}

FlipAction* FlipAction::clone() const { return create(_duration, _up, _secondHalf); }

void FlipAction::update(float t) {
    // Without a grid (not started on a grid node) there is nothing to move.
    if (!grid3D()) return;
    constexpr float kHalfPi = 1.57079632679f;
    const float angle = t * kHalfPi + (_secondHalf ? kHalfPi : 0.0f);
    const float c = std::cos(angle / 2);
    // Never below 0 over the turn: float rounding at the end would leave the page lifted by 1.
    const float s = std::max(0.0f, std::sin(angle));
    const float w = getOriginalVertex(engine::Vec2(1, 1)).x;
    const float dx = w - c * w;
    const float dz = std::fabs(std::floor(s * w * 0.25f));
    const float leftZ = _up ? -dz : dz;
    for (float y : {0.0f, 1.0f}) {
        engine::Vec3 left = getOriginalVertex(engine::Vec2(0, y));
        left.x = dx;
        left.z += leftZ;
        setVertex(engine::Vec2(0, y), left);
        engine::Vec3 right = getOriginalVertex(engine::Vec2(1, y));
        right.x -= dx;
        right.z -= leftZ;
        setVertex(engine::Vec2(1, y), right);
    }
}
