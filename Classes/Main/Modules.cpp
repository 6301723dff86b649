// The modules the frame is built with. A new module adds its register call here.
#include "Book/BookModule.h"
#include "CoinCenter/CoinCenterModule.h"
#include "Game/GameModule.h"
#include "Main/ModuleTable.h"
#include "Medal/MedalModule.h"

namespace zuvo {

void registerModules() {
    static bool done = false;
    if (done) return;
    done = true;
    registerBookModule();
    registerMedalModule();
    registerGameModule();
    registerCoinCenterModule();
}

} // namespace zuvo
