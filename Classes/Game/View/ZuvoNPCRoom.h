#pragma once
// The room's mascot: taps (one or two), sleep with its clock, and the walk-in.
#include "Game/View/GameZuvoNPC.h"

namespace zuvo {

class ZuvoNPCRoom : public GameZuvoNPC {
public:
    static ZuvoNPCRoom* create();
    bool init() override;

    // Asleep, anything but a room introduction or the walk-in (out) shows the sleep instead.
    void playZuvoAni(int type) override;
    // The walk-in (7) moves the figure along the parent's "start_pos" and control points.
    void addAction(int type) override;
    void sleepStatusChange(bool asleep) override;

    static constexpr float kDoubleTapSeconds = 0.25f;

protected:
    void onTap();

    bool firstTapPending = false;
    bool shown = true;
};

} // namespace zuvo
