#include "Game/GameModule.h"

#include "Game/Antiaddiction.h"
#include "Game/Data/GameBookControl.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/Data/GameMedalControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/ResourcesManager.h"
#include "Main/GameManager.h"
#include "Main/ModuleTable.h"

namespace zuvo {

void registerGameModule() {
    ModuleEntry game;
    game.type = GameManager::kSceneGame;
    // The game scene joins here once it exists.
    game.endVisit = [] { GameControl::exitGame(); };
    // What a visit leaves (nothing after exitGame, some when the engine ends without one), and
    // the medal puzzle data and play energy, which outlive a visit but not the engine.
    game.purge = [] {
        GameBookControl::purgeInstance();
        GameGiftControl::purgeInstance();
        GameWidgetControl::purgeInstance();
        ResourcesManager::purgeInstance();
        GameControl::purgeInstance();
        GameMedalControl::purgeInstance();
        Antiaddiction::purgeInstance();
    };
    registerModule(std::move(game));
}

} // namespace zuvo
