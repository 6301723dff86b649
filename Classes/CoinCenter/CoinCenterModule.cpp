#include "CoinCenter/CoinCenterModule.h"

#include "App/CoinCenterPush.h"
#include "App/MedalShowcase.h"
#include "CoinCenter/MedalShowLayer.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuVoCoinCenterScene.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Main/GameManager.h"
#include "Main/ModuleTable.h"

namespace zuvo {

void registerCoinCenterModule() {
    ModuleEntry coinCenter;
    coinCenter.type = GameManager::kSceneCoinCenter;
    coinCenter.sceneClasses = {ZuVoCoinCenterScene::kName};
    coinCenter.createScene = [](const std::string&) -> engine::Scene* { return ZuVoCoinCenterScene::create(); };
    // A visit pushed over another module's scene ends here and pops back; any other visit is a
    // page of its own, which the host finishes.
    coinCenter.leavePushedVisit = [] {
        if (!ZuVoCoinCenterControl::hasInstance() || !ZuVoCoinCenterControl::getInstance()->pushedOverScene) return false;
        ZuVoCoinCenterControl::exitZuVoCoinCenter();
        return true;
    };
    coinCenter.endVisit = [] { ZuVoCoinCenterControl::exitZuVoCoinCenter(); };
    // The static tables go with the coin centre's scene; an engine that ends under it drops them here.
    coinCenter.purge = [] {
        ZuVoCoinCenterControl::purgeData();
        ZuvoCoinStaticData::purgeInstance();
    };
    // The album opens this module's showcase through the foundation's seam.
    setMedalShowcaseFactory([](const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained) -> engine::Node* {
        return MedalShowLayer::create(medal, fromAlbum, showUngained);
    });
    // The game's skin store pushes the coin centre over the game.
    setCoinCenterPushMarker([] { ZuVoCoinCenterControl::getInstance()->pushedOverScene = true; });
    registerModule(std::move(coinCenter));
}

} // namespace zuvo
