#pragma once
// Run-scene type, tablet flags and the modules entered in this engine run.
#include <functional>
#include <string>

#include "App/Singleton.h"
#include "base/Ref.h"

namespace engine {
class Scene;
}

namespace zuvo {

// Set by the host's director-running entry; guards exitEngine against running twice.
extern bool isDirectorRunning;

class GameManager : public engine::Ref, public Singleton<GameManager> {
public:
    // Run-scene types; the module types double as bits of pushedModules.
    enum : int { kSceneBook = 1, kSceneMedal = 2, kSceneGame = 4, kSceneCoinCenter = 8 };

    virtual ~GameManager();

    // The highest entered module (8, then 4, then 2), else the host's value.
    int getRunSceneType();
    void pushScene(int type);
    void replaceScene(int type);
    // Leaving a coin centre pushed over another module: clears bit 8 and pops when the
    // running scene is the coin centre.
    void popCoinCenter();
    // Leaving the coin centre: when its module says the visit was pushed over another module's
    // scene (and has ended it), pops back and answers true.
    bool leavePushedCoinCenter();
    // Tears down every entered module and the shared singletons, then ends the engine. Reaches
    // the manager only if it exists. The host's end entry, the desktop player and the test
    // fixtures all end the engine here.
    static void exitEngine();
    // What outlives an engine run in one process (the host bridge, the app data, the package
    // downloader, which the modules' own exits end): dropped when the program goes away, by
    // the desktop player and the tests after exitEngine.
    static void unloadProgram();

    // A new module scene by class name ("MedalListScene", "MedalListScenePad", "GameScene",
    // "ZuVoCoinCenterScene"), autoreleased and named after its class; null when it fails.
    static engine::Scene* createModuleScene(const std::string& className);
    // The scene class of a module type (the album's tablet form when tablet); null for others.
    static const char* moduleSceneClass(int type, bool tablet);
    // Tests stand in for module scenes; an empty function restores the real ones.
    using SceneFactory = std::function<engine::Scene*(const std::string& className)>;
    static void setSceneFactoryForTesting(SceneFactory factory);

    bool isPad = false;
    bool isAndroidHD = false;
    int pushedModules = 0;
    int runSceneType = 0;

private:
    friend Singleton<GameManager>;
    GameManager();
};

} // namespace zuvo
