/*
 * Reads the running scene to tell whether the room can be played yet and changes nothing in it, so
 * the question can be asked again until it holds.
 */
#include "GameRunRoom.h"

#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/GameRoomLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace desktop {
namespace gameroom {

bool showsWidgets(std::string& shown) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* room = running ? dynamic_cast<zuvo::GameRoomLayer*>(running->getChildByName(zuvo::GameRoomLayer::kName)) : nullptr;
    // A child of another type casts to null and counts as no room; `shown` keeps its old text
    // here.
    if (!room || room->getWidgets().empty() || room->getChildByName(zuvo::GameRoomLayer::kMaskName)) return false;
    unsigned done = 0;
    for (const auto& entry : room->getWidgets()) done += entry.second->puzzleGameIsCompleted();
    shown = "room " + std::to_string(room->getRoomId()) + " with " + std::to_string(room->getWidgets().size()) +
            " widgets, " + std::to_string(done) + " done";
    return true;
}

} // namespace gameroom
} // namespace desktop
