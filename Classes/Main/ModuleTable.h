#pragma once
// How a module joins the frame. Each module fills one ModuleEntry in its own folder
// (Book/BookModule.cpp: registerBookModule) and Main/Modules.cpp calls that function once at
// start-up; GameManager then creates the module's scenes and ends its visit through the table.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace zuvo {

struct ModuleEntry {
    // Run-scene type of the module, which is also its bit of GameManager::pushedModules
    // (GameManager::kSceneBook, kSceneMedal, kSceneGame, kSceneCoinCenter).
    int type = 0;
    // Scene classes this module makes ("GameScene", "ZuVoCoinCenterScene", "MedalListScene",
    // "MedalListScenePad"); may be empty (the book player starts its own scenes).
    std::vector<std::string> sceneClasses;
    // Makes one of sceneClasses, autoreleased; null when it fails.
    std::function<engine::Scene*(const std::string& className)> createScene;
    // End of a visit, run by exitEngine when the module's bit is set.
    std::function<void()> endVisit;
    // Purges the singletons the module owns; run by exitEngine for every module, entered or not
    // (each purge goes through its singleton's existence query, so nothing is made to be purged).
    std::function<void()> purge;
    // Leaves a visit pushed over another module's scene (the coin centre over the game or the
    // album); false when the visit is a page of its own, which the host then finishes.
    std::function<bool()> leavePushedVisit;
};

// Adds a module; a second entry of the same type replaces the first.
void registerModule(ModuleEntry entry);
// Takes a module out again (tests that stand in a module of their own).
void unregisterModule(int type);
// Every registered module, in the order they registered (registers them on first use).
const std::vector<ModuleEntry>& moduleTable();
// The module that makes this scene class, or of this type; null when none.
const ModuleEntry* findModuleByScene(const std::string& className);
const ModuleEntry* findModuleByType(int type);

// Called once at start-up (and on first use of the table): each module's register function.
void registerModules();

} // namespace zuvo
