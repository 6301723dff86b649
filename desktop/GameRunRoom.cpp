#include "GameRunRoom.h"

#include "Game/Data/GameControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/GameMapItem.h"
#include "Game/View/GameMapLayer.h"
#include "Game/View/GameMapRooms.h"
#include "Game/View/GameRoomLayer.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace desktop {

namespace {

template <typename T>
T* onStage(const char* name) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<T*>(running->getChildByName(name)) : nullptr;
}

bool onScreen(const engine::Vec2& p) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height;
}

void tapAt(const engine::Vec2& p) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, p);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, p);
}

bool describe(zuvo::GameRoomLayer* room, std::string& shown) {
    if (!room || room->getWidgets().empty() || room->getChildByName(zuvo::GameRoomLayer::kMaskName)) return false;
    unsigned done = 0;
    for (const auto& entry : room->getWidgets()) done += entry.second->puzzleGameIsCompleted();
    shown = "room " + std::to_string(room->getRoomId()) + " with " + std::to_string(room->getWidgets().size()) +
            " widgets, " + std::to_string(done) + " done";
    return true;
}

} // namespace

bool RoomVisit::reached(std::string& shown) {
    if (describe(onStage<zuvo::GameRoomLayer>(zuvo::GameRoomLayer::kName), shown)) return true;
    auto* map = onStage<zuvo::GameMapLayer>(zuvo::GameMapLayer::kName);
    const double now = engine::Director::getInstance()->getTotalTime();
    if (!map) {
        _mapSince = -1;
        return false;
    }
    if (_mapSince < 0) _mapSince = now;
    const bool busy = zuvo::NetworkManager::hasInstance() && zuvo::NetworkManager::getInstance()->hasPendingRequests();
    if (now - _mapSince < 1.0 || busy || (_lastTap >= 0 && now - _lastTap < 3.0)) return false;

    const unsigned level = zuvo::GameControl::getInstance()->currentLevel;
    const int position = zuvo::maprooms::positionOfLevel(level);
    zuvo::GameMapItem* page = map->getMapItemByLevel(zuvo::maprooms::roomAt(position));
    engine::ui::Button* button = page ? page->getSpriteByLevel(level) : nullptr;
    if (!button) return false;
    const engine::Size size = button->getContentSize();
    const engine::Vec2 middle = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    if (!onScreen(middle)) {
        // Scrolled to the level's page first; the tap comes on a later frame.
        map->getMapList()->jumpToPercentVertical(zuvo::maprooms::pagePercent(position, zuvo::maprooms::count()));
        return false;
    }
    tapAt(middle);
    _lastTap = now;
    return false;
}

} // namespace desktop
