#pragma once
// The mascot inside dialogs: it plays the sound of its rows, or speaks a given sound a number
// of times and then rests.
#include <string>

#include "Game/View/GameZuvoNPC.h"

namespace zuvo {

class ZuvoNPCTip : public GameZuvoNPC {
public:
    static ZuvoNPCTip* create();
    bool init() override;

    void playZuvoAni(int type) override;
    // "speak" loops until it has played `times` times (0 counts as once), then "normal".
    virtual void playSpeakAni(const std::string& sound, unsigned times);
};

} // namespace zuvo
