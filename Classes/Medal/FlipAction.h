#pragma once
// The tablet's page turn: one half of a turn on a 1 x 1 grid (its four corners). The first
// half narrows the turning page towards the spine while it lifts; the second half, run on the
// page that lands, carries it on until it lies mirrored. `up` lifts the left edge away from
// the viewer (a forward turn), else the right edge.
#include "visual/GridActions.h"

class FlipAction : public engine::Grid3DAction {
public:
    static FlipAction* create(float duration, bool up, bool secondHalf);
    bool initWithDuration(float duration, bool up, bool secondHalf);
    FlipAction* clone() const override;
    void update(float t) override;

    bool isUp() const { return _up; }
    bool isSecondHalf() const { return _secondHalf; }

private:
    FlipAction() = default;
    bool _up = true;
    bool _secondHalf = false;
};
