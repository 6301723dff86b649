#include "Main/GameManager.h"

#include "App/AndroidControl.h"
#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Main/ModuleTable.h"
#include "Network/ImageDownLoad.h"
#include "Network/ImageDownLoadAndroid.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "Network/SoundDownLoad.h"
#include "network/HttpClient.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

bool isDirectorRunning = false;

namespace {

GameManager::SceneFactory s_sceneFactory;

constexpr const char* kCoinCenterScene = "ZuVoCoinCenterScene";

} // namespace

GameManager::GameManager() {
    registerModules();
    Interface::setCoinCenterPushedExit([] { return hasInstance() && getInstance()->leavePushedCoinCenter(); });
}

GameManager::~GameManager() = default;

void GameManager::setSceneFactoryForTesting(SceneFactory factory) { s_sceneFactory = std::move(factory); }

engine::Scene* GameManager::createModuleScene(const std::string& className) {
    engine::Scene* scene = nullptr;
    if (s_sceneFactory) {
        scene = s_sceneFactory(className);
    } else if (const ModuleEntry* module = findModuleByScene(className)) {
        if (module->createScene) scene = module->createScene(className);
    }
    if (scene && scene->getName().empty()) scene->setName(className);
    return scene;
}

int GameManager::getRunSceneType() {
    if (pushedModules & kSceneMedal) runSceneType = kSceneMedal;
    if (pushedModules & kSceneGame) runSceneType = kSceneGame;
    if (pushedModules & kSceneCoinCenter) runSceneType = kSceneCoinCenter;
    return runSceneType;
}

const char* GameManager::moduleSceneClass(int type, bool tablet) {
    switch (type) {
    case kSceneMedal: return tablet ? "MedalListScenePad" : "MedalListScene";
    case kSceneGame: return "GameScene";
    case kSceneCoinCenter: return kCoinCenterScene;
    default: return nullptr;
    }
}

void GameManager::pushScene(int type) {
    auto* director = engine::Director::getInstance();
    const char* className = moduleSceneClass(type, isPad);
    engine::Scene* scene = className ? createModuleScene(className) : nullptr;
    if (!scene) return;
    pushedModules |= type;
    runSceneType = type;
    // Run-with-scene does nothing while a scene runs: the album would count as entered
    // without ever showing, so over a running scene it is pushed like the others.
    if (type == kSceneMedal && !director->getRunningScene() && director->getSceneCount() == 0)
        director->runWithScene(scene);
    else
        director->pushScene(scene);
}

void GameManager::replaceScene(int type) {
    const bool ipad = engine::Application::getInstance() &&
                      engine::Application::getInstance()->getTargetPlatform() == engine::Platform::IPad;
    const char* className = moduleSceneClass(type, ipad);
    engine::Scene* scene = className ? createModuleScene(className) : nullptr;
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

void GameManager::popCoinCenter() {
    // Cleared, not toggled: a second exit must not mark the coin centre as entered again.
    pushedModules &= ~kSceneCoinCenter;
    if (!engine::Director::exists()) return;
    auto* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    // Only the coin centre itself is popped, never the scene under it.
    if (running && running->getName() == kCoinCenterScene && director->getSceneCount() > 1) director->popScene();
}

bool GameManager::leavePushedCoinCenter() {
    const ModuleEntry* coinCenter = findModuleByType(kSceneCoinCenter);
    if (!coinCenter || !coinCenter->leavePushedVisit || !coinCenter->leavePushedVisit()) return false;
    popCoinCenter();
    return true;
}

void GameManager::exitEngine() {
    // The modules end first, while the shared services they reach still exist: run after the
    // purges below, an exit that cancels its requests would make the request client again.
    const int entered = hasInstance() ? getInstance()->pushedModules : 0;
    for (const ModuleEntry& module : moduleTable())
        if ((entered & module.type) && module.endVisit) module.endVisit();
    for (const ModuleEntry& module : moduleTable())
        if (module.purge) module.purge();
    purgeInstance();

    engine::network::HttpClient::destroyInstance();
    NetworkManager::purgeInstance();
    engine::LayoutLoader::destroyInstance();
    SoundManager::purgeSoundManager();
    SoundManager::end();
    CommonFunction::destroyThreadPool();
    ImageDownLoadAndroid::purgeInstance();
    ImageDownLoad::purgeInstance();
    SoundDownLoad::purgeInstance();

    // Ending a director that does not exist would only create one.
    if (engine::Director::exists()) engine::Director::getInstance()->end();
}

void GameManager::unloadProgram() {
    ResDownLoadManager::purgeInstance();
    GameDataManager::purgeInstance();
    Interface::purgeInstance();
    AndroidControl::purgeInstance();
}

} // namespace zuvo
