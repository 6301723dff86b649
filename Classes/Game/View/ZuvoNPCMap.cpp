/*
 * Runs the map mascot's animations, sleep display and taps on top of GameZuvoNPC. Every animation
 * request goes through playZuvoAni, which asks Antiaddiction first, so sleep overrides the type
 * asked for. A tap ends in a level-up event, in a room request for the current level's widget, or
 * in nothing.
 */
#include "Game/View/ZuvoNPCMap.h"

#include <new>

#include "App/SoundManager.h"
#include "App/ZuvoLog.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/Layout.h"

namespace zuvo {

ZuvoNPCMap* ZuvoNPCMap::create() {
    auto* npc = new (std::nothrow) ZuvoNPCMap();
    if (npc && npc->init()) {
        npc->autorelease();
        return npc;
    }
    delete npc;
    return nullptr;
}

bool ZuvoNPCMap::init() {
    if (!GameZuvoNPC::init()) return false;
    if (touchPanel) touchPanel->addClickEventListener([this](engine::Ref*) { onTap(); });
    return true;
}

void ZuvoNPCMap::playZuvoAni(int type) {
    // The early return also skips playNPCSound, so a request made during sleep shows row 4
    // silently.
    if (Antiaddiction::getInstance()->IsSleeped()) {
        setClock(true);
        GameZuvoNPC::playZuvoAni(4);
        return;
    }
    GameZuvoNPC::playZuvoAni(type);
    playNPCSound(currentRow);
}

void ZuvoNPCMap::sleepStatusChange(bool asleep) {
    setClock(asleep);
    // This asks Antiaddiction again: a wake-up request for 1 still shows 4 while IsSleeped holds.
    playZuvoAni(asleep ? 4 : 1);
    if (!asleep) return;
    stopSound();
    soundId = SoundManager::playEffect("SOUND_TIPS_17");
}

void ZuvoNPCMap::onTap() {
    GameControl* game = GameControl::getInstance();
    // A newly unlocked room blocks both outcomes below, the guidance event included.
    if (game->newRoomUnlocked) return;
    if (game->currentLevel == 1 && game->getGuidanceStep() == 3) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kShowMapLevelUpLayer");
        return;
    }
    std::shared_ptr<GameWidgetProperty> widget = game->getPuzzlingWidgetPtrByLevel(game->currentLevel);
    // Past the last level there is no puzzle widget: a room request without one would open no room.
    if (!widget) {
        ZLOGD("ZuvoNPCMap: no puzzle widget of level %u", game->currentLevel);
        return;
    }
    GameWidgetControl::getInstance()->requestGameRoomInfo(game->currentRoomId, widget);
}

} // namespace zuvo
