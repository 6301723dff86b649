#include "Game/GameModule.h"

#include "App/CoinHandover.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameBookControl.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/Data/GameMedalControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/GameScene.h"
#include "Game/ResourcesManager.h"
#include "Main/GameManager.h"
#include "Main/ModuleTable.h"

namespace zuvo {

void registerGameModule() {
    ModuleEntry game;
    game.type = GameManager::kSceneGame;
    game.sceneClasses = {"GameScene"};
    game.createScene = [](const std::string&) -> engine::Scene* { return GameScene::create(); };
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
    // The coin centre hands its balance back only to a game it was pushed over.
    setCoinReceiver([](unsigned coins) {
        if (!GameManager::hasInstance() || !(GameManager::getInstance()->pushedModules & GameManager::kSceneGame) ||
            !GameControl::hasInstance())
            return false;
        GameControl::getInstance()->updateZuvoCoins(coins);
        return true;
    });
    registerModule(std::move(game));
}

} // namespace zuvo
