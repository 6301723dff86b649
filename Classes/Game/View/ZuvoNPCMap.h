#pragma once
// The map's mascot: a tap opens the room of the current level (or, at the guidance step of
// the map's mascot, the level-up guide).
#include "Game/View/GameZuvoNPC.h"

namespace zuvo {

class ZuvoNPCMap : public GameZuvoNPC {
public:
    static ZuvoNPCMap* create();
    bool init() override;

    void playZuvoAni(int type) override;
    void sleepStatusChange(bool asleep) override;

protected:
    void onTap();
};

} // namespace zuvo
