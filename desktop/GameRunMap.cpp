/*
 * Finds the button of the game's current level on the map, waits until it can be tapped, and taps
 * it. Both steps look the button up anew on every call and give false while any part of the chain
 * from scene to button is absent.
 */
#include "GameRunMap.h"

#include "ChildTouches.h"
#include "Game/Data/GameControl.h"
#include "Game/View/GameMapItem.h"
#include "Game/View/GameMapLayer.h"
#include "Game/View/GameMapRooms.h"
#include "Trace.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace desktop {
namespace gamemap {

namespace {

zuvo::GameMapLayer* map() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<zuvo::GameMapLayer*>(running->getChildByName(zuvo::GameMapLayer::kName)) : nullptr;
}

// Goes from the current room's page to the current level's button; null if the map, the page or
// the button is not there yet.
engine::ui::Button* currentButton() {
    zuvo::GameMapLayer* screen = map();
    zuvo::GameControl* game = zuvo::GameControl::getInstance();
    zuvo::GameMapItem* page = screen ? screen->getMapItemByLevel(game->currentRoomId) : nullptr;
    return page ? page->getSpriteByLevel(game->currentLevel) : nullptr;
}

// Judges by the node's centre, edges included: on a 960 by 640 view a centre at y 640 counts and
// one at 641 does not.
bool onScreen(engine::Node* node) {
    const engine::Vec2 p = centreOf(node);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return p.x >= 0 && p.y >= 0 && p.x <= visible.width && p.y <= visible.height;
}

} // namespace

bool onCurrentRoom() {
    zuvo::GameMapLayer* screen = map();
    if (!screen || screen->getLoadedPages() < zuvo::maprooms::count()) return false;
    engine::ui::Button* button = currentButton();
    // A list still scrolling would carry the button away from the point measured here.
    if (!button || !onScreen(button) || screen->getMapList()->isAutoScrolling()) return false;
    Trace::line("map", "room %u of %d on the screen, level %u at y %.0f", zuvo::GameControl::getInstance()->currentRoomId,
                zuvo::maprooms::count(), zuvo::GameControl::getInstance()->currentLevel, centreOf(button).y);
    return true;
}

// Keeps no memory of the tap, so the caller must stop calling once it gives true.
bool tapCurrentLevel() {
    engine::ui::Button* button = currentButton();
    if (!button || !onScreen(button)) return false;
    const engine::Vec2 p = centreOf(button);
    Trace::line("tap", "level %u at (%.0f, %.0f)", zuvo::GameControl::getInstance()->currentLevel, p.x, p.y);
    tapAt(p);
    return true;
}

} // namespace gamemap
} // namespace desktop
