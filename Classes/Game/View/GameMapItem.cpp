/*
 * Builds the map page of one room and turns taps on it into requests to open the room. displayUI
 * loads the page, records its clouds and sets up the level buttons; the buildings are collected
 * afterwards, since they lie inside that page. Level buttons and buildings answer for themselves,
 * while a touch listener on the page judges whether a touch is still a tap and answers taps on the
 * bare ground of a locked room. The flag tapArmed links that listener with the buildings. Level,
 * guidance and unlock state come from GameControl and are read anew at each tap.
 */
#include "Game/View/GameMapItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/VisibleRect.h"
#include "App/ZuvoLog.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/View/GameEvents.h"
#include "Game/View/GameMapRooms.h"
#include "Game/View/MessageBoxLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/TextAtlas.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrameCache.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

namespace zuvo {

namespace {

constexpr const char* kAtlasName = "levelTextAtlas";
constexpr int kLockedReaction = 16;

// The pattern must take exactly one unsigned value: "lv_level_%u" with 3 gives "lv_level_3". Text
// beyond 159 characters is cut off.
std::string formatted(const char* pattern, unsigned a) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

// The two numbers follow each other as the pattern has them: "btn_%u%d.png" with 2 and 3 gives
// "btn_23.png".
std::string formatted(const char* pattern, unsigned a, int b) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

bool isPad() { return GameManager::getInstance()->isPad; }

// Sent as a boxed integer, the form that eventInt can read.
void postLockedReaction() { postGameEvent("kZuvoNPCAniPlayEvent", engine::Integer::create(kLockedReaction)); }

// At this point of the guidance, an open level button or building leads to the level-up layer
// instead of a room.
bool atMascotGuidance() {
    GameControl* game = GameControl::getInstance();
    return game->currentLevel == 1 && game->getGuidanceStep() == 3;
}

} // namespace

GameMapItem* GameMapItem::create(unsigned room) {
    auto* item = new (std::nothrow) GameMapItem();
    if (item && item->initWithRoom(room)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool GameMapItem::initWithRoom(unsigned room) {
    if (!Layout::init()) return false;
    roomId = room;
    // The page spans the window; the touch listener later tests touches against this box.
    setContentSize(engine::Director::getInstance()->getWinSize());
    // A room the server sends without a page of its own keeps an empty page in its place.
    if (!displayUI()) ZLOGD("GameMapItem: no page layout for room %u", roomId);
    addMapBuildingClickEvent();
    return true;
}

bool GameMapItem::displayUI() {
    // Room 3 on a phone loads game_map_layer/MapItemNode_3.csb.
    const std::string file = formatted(isPad() ? "game_map_layer/pad/MapItemNode_%u.csb" : "game_map_layer/MapItemNode_%u.csb", roomId);
    engine::Node* root = engine::LayoutLoader::createNode(file);
    if (!root) return false;
    addChild(root);
    uiPanel = CommonFunction::TLSeekNodeByName(root, "ui_panel");
    // A layout without "ui_panel" uses its root instead, so uiPanel is set from here on and the
    // steps below need no check.
    if (!uiPanel) uiPanel = root;
    // Lets touches on the page reach what lies behind it as well.
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(uiPanel)) panel->setSwallowTouches(false);

    if (engine::Node* bg = uiPanel->getChildByName("bg")) {
        const std::string ani = formatted(isPad() ? "game_map_layer/game_map_%u/pad/bg_ani.csb"
                                                  : "game_map_layer/game_map_%u/sj/bg_ani.csb",
                                          roomId);
        if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(ani)) {
            bg->runAction(timeline);
            // The background animation repeats for as long as the page keeps it.
            timeline->gotoFrameAndPlay(0, true);
        }
        CommonFunction::AdaptiveUIWidth(bg);
    }

    for (const char* side : {"left_clouds", "right_clouds"}) {
        engine::Node* holder = CommonFunction::TLSeekNodeByName(uiPanel, side);
        if (!holder) continue;
        // The first letter decides the way out: left clouds get -1, right clouds +1.
        const float direction = side[0] == 'l' ? -1.f : 1.f;
        // The home position has to be noted before a cloud is moved; both cloud animations reckon
        // from it. So this loop comes before the clouds are cleared below.
        for (engine::Node* cloud : holder->getChildren()) clouds.push_back({cloud, cloud->getPosition(), direction});
    }
    GameControl* game = GameControl::getInstance();
    if (std::shared_ptr<GameRoomProperty> row = game->getRoomPropertyByRoomId(roomId)) {
        // With currentLevel 5, a room row of level 3 loses its clouds at once and one of level 8
        // keeps them. A row of level 5 loses them unless newRoomUnlocked is set, which leaves them
        // for a later animation. Without a row the clouds stay.
        if (row->level < game->currentLevel || (row->level == game->currentLevel && !game->newRoomUnlocked))
            showCloudOutAni(roomId, 0);
    }
    addLevelButtons();
    addFinalArrow();
    return true;
}

void GameMapItem::addLevelButtons() {
    GameControl* game = GameControl::getInstance();
    auto levels = game->getLevelModelVecByRoomId(roomId);
    if (!levels) return;
    // Buttons are named by their place in the room, counted from 1, but tagged with the real
    // level: if the second record is level 7, "level_btn_2" gets tag 7.
    for (std::size_t k = 1; k <= levels->size(); ++k) {
        const GameMapLevelModel& record = (*levels)[k - 1];
        auto* button = dynamic_cast<engine::ui::Button*>(
            uiPanel->getChildByName(formatted("level_btn_%u", static_cast<unsigned>(k))));
        // A record without a button in the layout is passed over; the following ones still get
        // theirs.
        if (!button) continue;
        const unsigned level = record.level;
        // The tag is what getSpriteByLevel searches for and the number that setLevelState writes
        // on the button.
        button->setTag(static_cast<int>(level));
        button->setTouchEnabled(true);
        button->setSwallowTouches(false);
        CommonFunction::AdaptiveUI(button);
        button->addClickEventListener([this, level](engine::Ref*) { onLevelClick(level); });

        engine::ui::TextAtlas* atlas = engine::ui::TextAtlas::create();
        atlas->setName(kAtlasName);
        atlas->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
        atlas->setPosition(engine::Vec2(button->getContentSize().width * 0.5f, 0));
        if (!isPad()) atlas->setScale(0.6f);
        // Has to be attached before setLevelState runs, which finds it by name among the button's
        // children.
        button->addChild(atlas);

        // Status 2 and 1 keep their number as picture state; any other status becomes 3.
        int state = record.status == 2 ? 2 : record.status == 1 ? 1 : 3;
        // While a newly unlocked room is pending, the current level still shows state 3;
        // updateLevelSprite can switch it to 2 afterwards.
        if (level == game->currentLevel && game->newRoomUnlocked) state = 3;
        setLevelState(button, state);
    }
}

void GameMapItem::setLevelState(engine::ui::Button* button, int state) {
    button->loadTextureNormal(formatted("game_map_layer/image/level_btn/btn_%u%d.png", roomId, state));
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(button->getChildByName(kAtlasName)))
        atlas->setProperty(std::to_string(button->getTag()),
                           formatted("game_map_layer/image/level_btn/txt_sz_%u.png", static_cast<unsigned>(state)), 70,
                           104, "0");
}

void GameMapItem::addFinalArrow() {
    // The top room stands for the last one, whatever the number of rooms.
    GameControl* game = GameControl::getInstance();
    // Positions count from 0, so the last of 10 rooms is at 9.
    if (!game->allLevelsDone || maprooms::positionOfRoom(roomId) != maprooms::count() - 1) return;
    engine::ui::Button* arrow = engine::ui::Button::create("game_general/image/levelup_arrow/ls_jt.png");
    if (!arrow) return;
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    arrow->setName("levelup_arrow");
    arrow->setPosition(engine::Vec2(visible.width * 0.5f, visible.height * (isPad() ? 0.96f : 0.94f)));
    if (isPad()) arrow->setScale(1.5f);
    // The handler captures nothing of the page: the box goes onto the scene running at the tap,
    // and the tap is tracked even when no box could be made.
    arrow->addClickEventListener([](engine::Ref*) {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        MessageBoxLayer* box = running ? MessageBoxLayer::create() : nullptr;
        if (box) {
            running->addChild(box, 5000);
            box->displayMessageBox(nullptr, nullptr, kBoxConfirmOnly,
                                   GameDataManager::getInstance()->getLocalString("TipForMaxLevel"), "");
            box->playNPCAni(18);
        }
        Interface::getInstance()->track("lv_10arrow_click");
    });
    uiPanel->addChild(arrow, 10);
}

// Looks at the direct children of the panel, and gives null when the tagged node is not a button.
engine::ui::Button* GameMapItem::getSpriteByLevel(unsigned level) const {
    // Untagged nodes carry -1: a level that is no level (0, or one wrapped below it) finds none.
    if (!uiPanel || level == 0 || level > static_cast<unsigned>(INT_MAX)) return nullptr;
    return dynamic_cast<engine::ui::Button*>(uiPanel->getChildByTag(static_cast<int>(level)));
}

void GameMapItem::updateLevelSprite(unsigned level) {
    engine::ui::Button* button = getSpriteByLevel(level);
    if (!button) return;
    // The button is put into state 2 first, then the light and the breathing are laid on it. A
    // level without a button on this page changes nothing.
    setLevelState(button, 2);
    showSignBreathAni(level);
}

void GameMapItem::showSignBreathAni(unsigned level) {
    engine::ui::Button* button = getSpriteByLevel(level);
    if (!button) return;
    // Asked again, the button keeps one light and one breath.
    button->removeChildByName(kLightName);
    // The old breath must stop before the scale is reset, or it would go on changing it.
    button->stopActionByTag(kBreathTag);
    // emplace stores the scale on the first call and returns that value later. Restarted in
    // mid-breath at 1.1, a button of scale 1.0 still breathes around 1.0; reading the scale afresh
    // would make it grow with each restart.
    const float base = breathBase.emplace(level, button->getScale()).first->second;
    button->setScale(base);

    if (engine::Sprite* light =
            engine::Sprite::create(formatted("game/game_map_layer/image/level_btn/map_item_light_%u.png", roomId))) {
        engine::Texture2D* normal = engine::TextureCache::getInstance()->addImage(
            formatted("game/game_map_layer/image/level_btn/btn_%u2.png", roomId));
        const float width = normal ? normal->getContentSize().width : 0;
        // The light is fitted to the button as the button is to its picture: a button 90 wide with
        // a picture 120 wide gives 0.75. Without a usable picture the scale is 1.
        light->setScale(width > 0 ? button->getContentSize().width / width : 1.f);
        light->setPosition(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        light->setName(kLightName);
        // The order -1 keeps the light beneath the level number.
        button->addChild(light, -1);
    }
    // One breath takes 1.2 s: from base 1.0 up to 1.15 and back.
    auto* breath = engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.6f, base + 0.15f), engine::ScaleTo::create(0.6f, base)));
    breath->setTag(kBreathTag);
    button->runAction(breath);
}

// Room 1 counts as cloudless even if its layout has cloud nodes, so neither animation touches
// them.
bool GameMapItem::hasClouds(unsigned room) const { return room != 1 && !clouds.empty(); }

void GameMapItem::showCloudOutAni(unsigned room, float seconds) {
    if (!hasClouds(room)) return;
    for (const Cloud& cloud : clouds) {
        // Ends a move still under way, so that an opposite one cannot pull the cloud back.
        cloud.node->stopAllActions();
        // Reckoned from the home position, not the current one, so repeated calls do not drive the
        // clouds further out. A left cloud goes to home x minus kCloudTravel.
        const engine::Vec2 away = cloud.home + engine::Vec2(cloud.side * kCloudTravel, 0);
        // At once, the clouds still go where a move would take them, so that moving in brings
        // them back to where they were.
        if (seconds < 0.1f) {
            cloud.node->setPosition(away);
            cloud.node->setVisible(false);
            continue;
        }
        // Hidden when the move is over, so the cloud is seen leaving.
        cloud.node->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, away), engine::Hide::create()));
    }
}

// The target is the recorded home position, so this works from wherever an interrupted move left
// the clouds.
void GameMapItem::showCloudInAni(unsigned room, float seconds) {
    if (!hasClouds(room)) return;
    for (const Cloud& cloud : clouds) {
        cloud.node->stopAllActions();
        cloud.node->runAction(
            engine::Sequence::create(engine::MoveTo::create(seconds, cloud.home), engine::Show::create()));
    }
}

void GameMapItem::addMapBuildingClickEvent() {
    engine::Node* introduce = uiPanel ? CommonFunction::TLSeekNodeByName(uiPanel, "introduce_btn") : nullptr;
    if (!introduce) return;
    for (engine::Node* child : introduce->getChildren()) {
        auto* building = dynamic_cast<engine::ui::Layout*>(child);
        // Children that are not layouts are decoration here and get no touch handling.
        if (!building) continue;
        building->setTouchEnabled(true);
        // The touch must pass on, because the page's own listener has to see it to set tapArmed.
        building->setSwallowTouches(false);
        building->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
            // A touch that ends on a building counts only while tapArmed holds, so a vertical drag
            // across the page does not open the room.
            if (type == TouchEventType::ENDED && tapArmed) onBuildingClick();
        });
        buildings.push_back(building);
    }
}

// Tells the page's listener whether a level button, the arrow or a building lies under the point.
// Those answer themselves, and without this test a tap on a locked level would cause the locked
// reaction twice. Hidden ones do not count.
bool GameMapItem::touchesChild(const engine::Vec2& worldPoint) const {
    for (engine::ui::Widget* building : buildings)
        if (building->isVisible() && building->hitTest(worldPoint)) return true;
    if (!uiPanel) return false;
    for (engine::Node* child : uiPanel->getChildren()) {
        auto* button = dynamic_cast<engine::ui::Button*>(child);
        if (button && button->isTouchEnabled() && button->isVisible() && button->hitTest(worldPoint)) return true;
    }
    return false;
}

void GameMapItem::onEnter() {
    Layout::onEnter();
    // Entering twice without an exit keeps the one listener.
    if (touchListener) return;
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = touch->getLocation();
        engine::Node* parent = getParent();
        // The bounding box is in the parent's coordinates, so the touch is converted to them
        // first. A page without a parent takes no touch.
        tapArmed = parent && getBoundingBox().containsPoint(parent->convertToNodeSpace(at));
        touchDown = at;
        // With false the listener declines the touch and gets none of its later events.
        return tapArmed;
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // Vertical travel alone counts, measured from where the finger went down. Once disarmed,
        // the touch stays so even if the finger returns.
        if (std::fabs(touch->getLocation().y - touchDown.y) > kTapSlop) tapArmed = false;
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // Tested at the point of touching down, not of release, since the finger may have slid a
        // little within the slop.
        if (tapArmed && !touchesChild(touchDown) && maprooms::isLocked(roomId)) postLockedReaction();
        (void)touch;
        tapArmed = false;
    };
    touchListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { tapArmed = false; };
    engine::Node* introduce = uiPanel ? CommonFunction::TLSeekNodeByName(uiPanel, "introduce_btn") : nullptr;
    // Bound to introduce_btn when there is one: its children come before it in scene graph order,
    // so a building reads tapArmed at the end of a touch before this listener clears it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, introduce ? introduce : this);
}

void GameMapItem::onExit() {
    if (touchListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    // Cleared so that the next onEnter makes a new listener.
    touchListener = nullptr;
    // Pages extend Layout directly and not GameBaseLayer, so they release unused pictures
    // themselves.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    Layout::onExit();
}

void GameMapItem::onLevelClick(unsigned level) {
    // Tracked before any check, so taps on closed levels are counted too.
    Interface::getInstance()->track(formatted("lv_level_%u", level));
    GameControl* game = GameControl::getInstance();
    std::shared_ptr<GameWidgetProperty> widget = game->getPuzzlingWidgetPtrByLevel(level);
    // A level without a puzzle widget opens nothing: it answers as a locked one.
    const bool open =
        widget && !maprooms::isLocked(widget->roomId) && !game->newRoomUnlocked && level <= game->currentLevel;
    // With currentLevel 5, levels 3 and 5 can open and level 6 gets the locked reaction. A pending
    // new room closes every level for the moment, even those already passed.
    if (!open) {
        postLockedReaction();
        return;
    }
    SoundManager::playEffect("SOUND_CLICK_BTN");
    if (atMascotGuidance()) {
        postGameEvent("kShowMapLevelUpLayer");
        return;
    }
    // Set before the request, because the widget is handed over with it and names the level to
    // focus on.
    widget->focusLevel = widget->level;
    GameWidgetControl::getInstance()->requestGameRoomInfo(widget->roomId, widget);
}

void GameMapItem::onBuildingClick() {
    Interface::getInstance()->track(formatted("lv_level_scene_%u", roomId));
    // A locked building just has its tap tracked; the page's listener stays quiet too, as
    // touchesChild finds the building.
    if (maprooms::isLocked(roomId)) return;
    if (atMascotGuidance()) {
        postGameEvent("kShowMapLevelUpLayer");
    } else {
        GameControl* game = GameControl::getInstance();
        // With currentLevel 12 and a room ending at level 8, level 8 is used and focusLevel
        // becomes 0. If the room ends at 15, level 12 is used and focused.
        const unsigned level = std::min(game->currentLevel, maprooms::lastLevelOf(roomId));
        std::shared_ptr<GameWidgetProperty> widget = game->getPuzzlingWidgetPtrByLevel(level);
        if (widget) {
            widget->focusLevel = level == game->currentLevel ? level : 0;
            GameWidgetControl::getInstance()->requestGameRoomInfo(roomId, widget);
        }
    }
    // Sounds for each tap on an unlocked room, also when no widget was found and nothing is
    // requested.
    SoundManager::playEffect("SOUND_CLICK_BTN");
}

} // namespace zuvo
