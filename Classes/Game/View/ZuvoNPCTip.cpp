/*
 * Plays the dialog mascot's rows with their sounds, or loops "speak" under a given sound before
 * settling into "normal". The sound is started once per call, even without a timeline.
 */
#include "Game/View/ZuvoNPCTip.h"

#include <new>

#include "App/SoundManager.h"
#include "ui/timeline/Timeline.h"

namespace zuvo {

ZuvoNPCTip* ZuvoNPCTip::create() {
    auto* npc = new (std::nothrow) ZuvoNPCTip();
    if (npc && npc->init()) {
        npc->autorelease();
        return npc;
    }
    delete npc;
    return nullptr;
}

bool ZuvoNPCTip::init() {
    if (!GameZuvoNPC::init()) return false;
    setName("ZuvoNPCTip");
    return true;
}

void ZuvoNPCTip::playZuvoAni(int type) {
    GameZuvoNPC::playZuvoAni(type);
    playNPCSound(currentRow);
}

void ZuvoNPCTip::playSpeakAni(const std::string& sound, unsigned times) {
    repeatCounter = 0;
    const unsigned plays = times == 0 ? 1 : times;
    if (timeline) {
        resetTimeline();
        timeline->play("speak", true);
        timeline->setLastFrameCallFunc([this, plays] {
            // Runs at the end of each pass: with plays at 2, the first makes the counter 1 and
            // loops on, the second makes it 2 and falls through.
            if (++repeatCounter < plays) return;
            timeline->clearLastFrameCallFunc();
            timeline->play("normal", true);
        });
    }
    stopSound();
    soundId = SoundManager::playEffectDirect(sound);
}

} // namespace zuvo
