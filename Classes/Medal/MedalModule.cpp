/*
 * Registers the album in the module table: the scene type, the two scene class names it answers
 * to, and the hooks that build a scene, end a visit and purge the singletons.
 */
#include "Medal/MedalModule.h"

#include "Main/GameManager.h"
#include "Main/ModuleTable.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalDataFactory.h"
#include "Medal/MedalListScene.h"
#include "Medal/MedalListScenePad.h"

namespace zuvo {

void registerMedalModule() {
    ModuleEntry medal;
    medal.type = GameManager::kSceneMedal;
    medal.sceneClasses = {"MedalListScene", "MedalListScenePad"};
    // A name listed in sceneClasses needs its own branch here; any other name yields null.
    medal.createScene = [](const std::string& className) -> engine::Scene* {
        if (className == "MedalListScenePad") return MedalListScenePad::create();
        if (className == "MedalListScene") return MedalListScene::create();
        return nullptr;
    };
    medal.endVisit = [] { MedalControl::exitMedal(); };
    medal.purge = [] {
        MedalDataFactory::purgeInstance();
        MedalControl::purgeInstance();
    };
    registerModule(std::move(medal));
}

} // namespace zuvo
