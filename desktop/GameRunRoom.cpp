#include "GameRunRoom.h"

#include <memory>

#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/GameRoomLayer.h"
#include "Network/NetworkManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace desktop {

namespace {

zuvo::GameRoomLayer* roomOnStage() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<zuvo::GameRoomLayer*>(running->getChildByName(zuvo::GameRoomLayer::kName)) : nullptr;
}

} // namespace

bool enterCurrentRoom() {
    static bool asked = false;
    if (asked) return true;
    // Only once the map's own requests are answered, as a child taps a shown map.
    if (zuvo::NetworkManager::hasInstance() && zuvo::NetworkManager::getInstance()->hasPendingRequests()) return false;
    // Nor while the scene's delayed showing of the map is still to come: it would replace the room.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running && running->isScheduled("delayShowMapLayer")) return false;
    zuvo::GameControl* game = zuvo::GameControl::getInstance();
    auto row = game->getPuzzlingWidgetPtrByLevel(game->currentLevel);
    if (!row) return false;
    auto focus = std::make_shared<zuvo::GameWidgetProperty>(*row);
    focus->focusLevel = game->currentLevel;
    zuvo::GameWidgetControl::getInstance()->requestGameRoomInfo(focus->roomId, focus);
    asked = true;
    return true;
}

bool roomShowsWidgets(std::string& shown) {
    zuvo::GameRoomLayer* room = roomOnStage();
    if (!room || room->getWidgets().empty() || room->getChildByName(zuvo::GameRoomLayer::kMaskName)) return false;
    unsigned done = 0;
    for (const auto& entry : room->getWidgets()) done += entry.second->puzzleGameIsCompleted();
    shown = "room " + std::to_string(room->getRoomId()) + " with " + std::to_string(room->getWidgets().size()) +
            " widgets, " + std::to_string(done) + " done";
    return true;
}

} // namespace desktop
