#include "Medal/MedalModule.h"

#include "Main/GameManager.h"
#include "Main/ModuleTable.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalDataFactory.h"

namespace zuvo {

void registerMedalModule() {
    ModuleEntry medal;
    medal.type = GameManager::kSceneMedal;
    // The album's scenes join here once they exist; until then only the frame's test seam makes them.
    medal.endVisit = [] { MedalControl::exitMedal(); };
    medal.purge = [] {
        MedalDataFactory::purgeInstance();
        MedalControl::purgeInstance();
    };
    registerModule(std::move(medal));
}

} // namespace zuvo
