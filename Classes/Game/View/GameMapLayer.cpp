/*
 * Builds the scrolling map screen: one full-size page per room stacked in a scroll view, with the
 * buttons, mascot, story pages and effects around it. Creation fixes the level and room in focus,
 * builds the pages near the start, and leaves the others to the per-frame update, which finishes
 * by starting the decorations. A saved guidance step drives a small state machine that leads a new
 * player through two story pages and a tour, and named timers and taps both move it on. When a
 * room has just been unlocked, the focus, the mascot and the glow begin one level back, and the
 * unlock animation carries them forward. The shared game state is read afresh at most steps, so a
 * step or flag has to be stored before the method that reads it is called.
 */
#include "Game/View/GameMapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/VisibleRect.h"
#include "App/ZuvoLog.h"
#include "Game/Data/GameControl.h"
#include "Game/View/AdActivityEntry.h"
#include "Game/View/BackKeys.h"
#include "Game/View/ExitTransitionLayer.h"
#include "Game/View/GameEvents.h"
#include "Game/View/GameImageView.h"
#include "Game/View/GameMapItem.h"
#include "Game/View/GameMapRooms.h"
#include "Game/View/GameStoryLayer.h"
#include "Game/View/LevelupGuideLayer.h"
#include "Game/View/NewHandGuidance.h"
#include "Game/View/WidgetDetails.h"
#include "Game/View/ZuvoNPCMap.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

#ifndef ZUVO_GAME_TEST_SERVERS
#define ZUVO_GAME_TEST_SERVERS ""
#endif

namespace zuvo {

namespace {

constexpr const char* kMapBgm = "MAP_BGM";
constexpr const char* kMapBoxKey = "newMapBoxNum";
constexpr const char* kMapVipBoxKey = "newMapVipBoxNum";
const engine::Color3B kPageColour(90, 170, 210);

GameControl* game() { return GameControl::getInstance(); }

// Appends the user's id, so that players sharing a device keep separate counters: for id "42" the
// first box key becomes "newMapBoxNum42".
std::string userKey(const char* name) { return std::string(name) + Interface::getInstance()->getUserId(); }

// A user with no stored value reads as 0, which the arrival animation takes as nothing to show.
int storedCount(const char* name) {
    return engine::UserDefault::getInstance()->getIntegerForKey(userKey(name).c_str(), 0);
}

// Zeroes both counters and flushes them together. Callers do this before or instead of the flight,
// so boxes already dealt with do not fly in again on the next visit.
void clearStoredCounts() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(userKey(kMapBoxKey).c_str(), 0);
    store->setIntegerForKey(userKey(kMapVipBoxKey).c_str(), 0);
    store->flush();
}

bool atFirstLevel() { return game()->currentLevel == 1; }

// Gives null both when the name is not found and when the node is not a widget, so one check by
// the caller covers both cases.
engine::ui::Widget* widgetIn(engine::Node* root, const char* name) {
    return dynamic_cast<engine::ui::Widget*>(CommonFunction::TLSeekNodeByName(root, name));
}

// The layout may use either kind of label for a number. A null node fails both casts and is
// ignored, so the result of a lookup can be passed in directly.
void setNumberText(engine::Node* node, unsigned value) {
    const std::string text = std::to_string(value);
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
    else if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(node)) atlas->setString(text);
}

float uniform() { return static_cast<float>(engine::Random48::nextDouble()); }
// The remainder keeps the result below n. n must not be 0, since a remainder by zero is undefined;
// the callers here pass 3 and 10.
int randomBelow(int n) { return static_cast<int>(engine::Random48::nextLong() % n); }

} // namespace

// Compares the whole domain with each entry of the comma-separated build setting. Empty entries,
// as a trailing comma would leave, are skipped, and an empty domain is refused before the list is
// read.
bool isGiftTestServer(const std::string& domain) {
    if (domain.empty()) return false;
    for (const std::string& server : CommonFunction::stringSplit(ZUVO_GAME_TEST_SERVERS, ","))
        if (!server.empty() && server == domain) return true;
    return false;
}

// Gives an autoreleased layer, so the caller has to add it to a parent or retain it. If init
// fails, the half-built layer is deleted here and the caller gets null.
GameMapLayer* GameMapLayer::create() {
    auto* layer = new (std::nothrow) GameMapLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The level is chosen before init because building the page list already scrolls to it. Once every
// level is done, the user's highest level is used in place of the current one.
GameMapLayer::GameMapLayer() {
    shownLevel = game()->allLevelsDone ? game()->userInfo.maxLevel : game()->currentLevel;
}

GameMapLayer::~GameMapLayer() { unscheduleAllCallbacks(); }

bool GameMapLayer::init() {
    if (!GameBaseLayer::init()) return false;
    setName(kName);
    setContentSize(engine::Director::getInstance()->getWinSize());
    // Set before the interface is built: the initial scroll and the placing of the mascot both
    // read the focus room during displayUI.
    focusRoom = game()->currentRoomId;
    displayUI();
    // The scroll view is the one part the screen cannot do without; its absence makes create
    // return null.
    if (!mapList) return false;
    // With a guide on screen, the early return leaves the map music and the unlock animation to
    // the guide's end callback. Both use the level and room stored in this layer.
    if (game()->newRoomUnlocked) {
        LevelupGuideLayer* guide = LevelupGuideLayer::create();
        if (guide) {
            guide->endCallback = [this] {
                SoundManager::playBackgroundMusic(kMapBgm, true);
                showMapUnlockAni(0, focusRoom, 0, shownLevel);
            };
            addChild(guide, 2, kLevelupGuideName);
            return true;
        }
        // Without its guide the unlock still plays, so the flag cannot stay set for good.
        scheduleOnce([this](float) { showMapUnlockAni(0, focusRoom, 0, shownLevel); }, 0.1f, "delayUnlock");
    }
    SoundManager::playBackgroundMusic(kMapBgm, true);
    return true;
}

void GameMapLayer::displayUI() {
    engine::Node* root = engine::LayoutLoader::createNode(
        gameLayoutPath("game_map_layer/GameMapLayer.csb", "game_map_layer/pad/GameMapLayer_Pad.csb"));
    if (!root) return;
    addChild(root, 0);
    uiPanel = CommonFunction::TLSeekNodeByName(root, "ui_panel");
    if (!uiPanel) return;
    mapList = dynamic_cast<engine::ui::ScrollView*>(CommonFunction::TLSeekNodeByName(uiPanel, "map_listview"));
    if (mapList) {
        // Whatever children the layout file gave the list are dropped first, so that it holds just
        // the page holders added next.
        mapList->removeAllChildren();
        showMapListView();
    }

    if (auto* back = dynamic_cast<engine::ui::Button*>(widgetIn(uiPanel, "return_btn"))) {
        back->ignoreContentAdaptWithSize(true);
        if (GameManager::getInstance()->isAndroidHD) {
            back->loadTextureNormal("game_room_ui/button/btn_return.png");
            back->setScale(1.5f);
        }
        back->addClickEventListener([this](engine::Ref* sender) { onClickReturnBtn(sender); });
        CommonFunction::AdaptiveUI(back);
    }
    if (engine::Node* light = CommonFunction::TLSeekNodeByName(uiPanel, "light")) {
        CommonFunction::AdaptiveUI(light);
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(10.f, 360.f)));
    }
    if (engine::Node* levelBg = CommonFunction::TLSeekNodeByName(uiPanel, "level_bg")) {
        levelBg->setLocalZOrder(0);
        CommonFunction::AdaptiveUI(levelBg);
        if (auto* levelBtn = widgetIn(levelBg, "level_btn")) {
            levelBtn->addClickEventListener([this](engine::Ref*) {
                Interface::getInstance()->track("lv_level_lv_button");
                // The name serves as the lock: while a details dialog is open, another tap is
                // tracked and clicks but opens no second one.
                if (!getChildByName(WidgetDetailsMap::kName)) {
                    if (WidgetDetailsMap* details = WidgetDetailsMap::create()) {
                        addChild(details, 2, WidgetDetailsMap::kName);
                        details->showLevelDisBtn();
                    }
                }
                SoundManager::playEffect("SOUND_CLICK_BTN");
            });
        }
        setNumberText(CommonFunction::TLSeekNodeByName(levelBg, "level_num_label"), game()->currentLevel);
    }
    storyButton = CommonFunction::TLSeekNodeByName(uiPanel, "map_story_btn");
    if (storyButton) {
        CommonFunction::AdaptiveUI(storyButton);
        if (auto* button = dynamic_cast<engine::ui::Widget*>(storyButton)) {
            button->addClickEventListener([this](engine::Ref*) {
                // Until the guidance has reached the mascot step, the guided story owns the story
                // layer and its timers, so the button does nothing.
                if (game()->getGuidanceStep() < guidance::kMapMascot) return;
                Interface::getInstance()->track("lv_level_story_button");
                showStoryLayer(1);
                // Page 1 stays for 30 s, then page 2 for 38 s, 68 s in total if nobody taps. Both
                // timers are named so that switching or closing the story can cancel them; a
                // renamed key has to change in those methods too.
                scheduleOnce(
                    [this](float) {
                        showStoryLayer(2);
                        scheduleOnce([this](float) { hideStoryLayerAction(); }, 38.f, "delayHideStoryLayer");
                    },
                    30.f, "delayStory2Start");
            });
        }
    }
    addTestGiftButton();
}

void GameMapLayer::addTestGiftButton() {
    // The server check comes first, so on other servers no button is even created.
    if (!isGiftTestServer(Interface::getInstance()->getServerDomainName())) return;
    engine::Node* levelBg = CommonFunction::TLSeekNodeByName(uiPanel, "level_bg");
    engine::ui::Button* button = engine::ui::Button::create("game_room_ui/gift_box.png");
    if (!levelBg || !button) return;
    button->setName("test_gift_btn");
    button->setPosition(levelBg->getPosition() - engine::Vec2(0, 400));
    button->addClickEventListener([](engine::Ref*) { game()->requestTestGiftBox(); });
    uiPanel->addChild(button, 5);
}

int GameMapLayer::startPosition() const { return maprooms::clampedPositionOfRoom(static_cast<unsigned>(startRoom)); }

void GameMapLayer::showMapListView() {
    const int n = maprooms::count();
    if (!mapList || n == 0) return;
    const engine::Size page = engine::Director::getInstance()->getWinSize();
    GameControl* g = game();
    const int step = g->getGuidanceStep();

    // The room opened last wins; 0 means none was opened and the current room is used. A new
    // player before the mascot step starts at the last room instead, which is the top page,
    // because the tour scrolls from there down to the first.
    startRoom = static_cast<int>(g->openedRoomId ? g->openedRoomId : g->currentRoomId);
    if (g->currentLevel == 1 && step < guidance::kMapMascot) startRoom = static_cast<int>(maprooms::roomAt(n - 1));

    mapList->setInnerContainerSize(engine::Size(page.width, page.height * static_cast<float>(n)));
    mapList->setScrollBarEnabled(false);
    holders.clear();
    for (int i = 0; i < n; ++i) {
        engine::ui::Layout* holder = engine::ui::Layout::create();
        holder->setContentSize(page);
        holder->setAnchorPoint(engine::Vec2(0, 0));
        holder->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
        holder->setBackGroundColor(kPageColour);
        // A holder can be found in two ways: by tag, which is the room id, and by its index in
        // holders, which is the position counted from the bottom. The tag and the order of
        // insertion must both be kept.
        holder->setTag(static_cast<int>(maprooms::roomAt(i)));
        holder->setPosition(engine::Vec2(0, page.height * static_cast<float>(i)));
        // Lower pages draw over the ones above them: position 0 gets order 10 and position 3 gets
        // 7. The mascot is added to the same list at 100, so it stays in front.
        mapList->addChild(holder, 10 - i);
        holders.push_back(holder);
    }

    // The pages around the first one shown; the others follow a page a frame.
    const int start = startPosition();
    // Builds the start page and its neighbours within the list. With 6 rooms and start 3, lowest
    // is 2 and highest is 4, so 3 pages exist at once; with start 0 just pages 0 and 1 are built.
    lowestLoaded = std::max(0, start - 1);
    highestLoaded = std::min(n, start + 2) - 1;
    refreshMapListView(lowestLoaded, highestLoaded + 1);
    loadedPages = highestLoaded - lowestLoaded + 1;
    nextLoadBelow = false;

    // The mapped step is stored before showGuidanceLayer runs, because that method reads the step
    // from the game again. The conditions below still test the step read at the top of this
    // method.
    const int mapped = guidance::mapStep(g->currentLevel, step);
    if (mapped != step) g->setGuidanceStep(mapped);
    const bool guidanceRuns = g->currentLevel == 1 && step <= guidance::kBuyDialog;
    if (guidanceRuns && step <= guidance::kMapIntroduce) {
        // The first story and tour: the boxes earned so far are shown in the room instead.
        guided = true;
        // With both counters at 0, showGiftBoxArrive returns early during the tour.
        clearStoredCounts();
    }

    // Comes after the first pages are built, since centring on a level needs that level's button.
    // A guided visit skips it, so that the tour keeps its own starting place.
    if (!guided) fixedFocusMapLisViewPos();
    // If the first page shown is the current room's, its button already exists and the mascot can
    // be placed now. Otherwise update makes this call once the remaining pages are built; the two
    // tests are opposites, so that it happens in one place or the other.
    if (start == maprooms::clampedPositionOfRoom(g->currentRoomId)) startMapItemComplete();
    if (guidanceRuns) showGuidanceLayer();
    loading = true;
    scheduleUpdate();
}

// Builds the pages from "from" up to but not including "to", with both ends cut to the list. A
// holder that already has its item is skipped, so overlapping ranges do no harm, and a page that
// cannot be created leaves its plain coloured holder.
void GameMapLayer::refreshMapListView(int from, int to) {
    const int n = static_cast<int>(holders.size());
    for (int i = std::max(0, from); i < std::min(n, to); ++i) {
        engine::Node* holder = holders[static_cast<std::size_t>(i)];
        if (holder->getChildByName(kItemName)) continue;
        GameMapItem* item = GameMapItem::create(maprooms::roomAt(i));
        if (!item) continue;
        item->setAnchorPoint(engine::Vec2(0, 0));
        item->setPosition(engine::Vec2(0, 0));
        item->setName(kItemName);
        holder->addChild(item);
    }
}

// Adds one page a frame, alternating above and below, to spread the cost of loading. With 6 rooms
// and pages 2 to 4 built, the order is 5, 1, 0: when the upper side is used up, the lower one
// takes its turn. The frame that adds the last page goes straight on to the finishing work.
void GameMapLayer::update(float) {
    const int n = static_cast<int>(holders.size());
    if (loadedPages < n) {
        int next;
        if (!nextLoadBelow) next = highestLoaded + 1 < n ? ++highestLoaded : --lowestLoaded;
        else next = lowestLoaded > 0 ? --lowestLoaded : ++highestLoaded;
        refreshMapListView(next, next + 1);
        nextLoadBelow = !nextLoadBelow;
        ++loadedPages;
        if (loadedPages < n) return;
    }
    unscheduleUpdate();
    // The flag lets the finishing work run once for each building of the list.
    if (!loading) return;
    loading = false;
    if (startPosition() != maprooms::clampedPositionOfRoom(game()->currentRoomId)) startMapItemComplete();
    // These three decorate position 0, the bottom page, which may be among the last to be built,
    // so they wait until loading is over.
    showBubble();
    showJellyfish();
    showStudioAni();
}

engine::Node* GameMapLayer::getPageHolder(int position) const {
    if (position < 0 || position >= static_cast<int>(holders.size())) return nullptr;
    return holders[static_cast<std::size_t>(position)];
}

GameMapItem* GameMapLayer::getMapItemByLevel(unsigned roomId) const {
    if (!mapList) return nullptr;
    engine::Node* holder = mapList->getChildByTag(static_cast<int>(roomId));
    return holder ? dynamic_cast<GameMapItem*>(holder->getChildByName(kItemName)) : nullptr;
}

// Does nothing if the level's page or button does not exist yet, so it must follow the building of
// that page. The time grows with the distance in rooms from the one opened last: from position 2
// to 4 at 0.5 s a room it takes 1 s. A time of 0 jumps instead.
void GameMapLayer::scrollToCenterPosByLevel(int level, float secondsPerRoom, bool attenuated) {
    if (!mapList || level <= 0 || maprooms::count() == 0) return;
    const int position = maprooms::positionOfLevel(static_cast<unsigned>(level));
    engine::Node* holder = getPageHolder(position);
    auto* item = holder ? dynamic_cast<GameMapItem*>(holder->getChildByName(kItemName)) : nullptr;
    engine::Node* button = item ? item->getSpriteByLevel(static_cast<unsigned>(level)) : nullptr;
    if (!button) return;
    const float percent = maprooms::centreOnPagePercent(position, button->getPositionY(),
                                                        mapList->getContentSize().height, maprooms::count());
    // From the room shown last; a map opened on no room counts from below the first.
    const int opened = maprooms::positionOfRoom(game()->openedRoomId);
    const float seconds = static_cast<float>(std::abs(position - opened)) * secondsPerRoom;
    if (seconds <= 0) mapList->jumpToPercentVertical(percent);
    else mapList->scrollToPercentVertical(percent, seconds, attenuated);
}

// Chooses what the map shows first. After an unlock it is the previous level, where the mascot
// still stands; if another room than the focus room was opened, it is that room's whole page;
// otherwise it is the shown level itself.
void GameMapLayer::fixedFocusMapLisViewPos() {
    if (!mapList) return;
    GameControl* g = game();
    const unsigned shown = g->openedRoomId ? g->openedRoomId : g->currentRoomId;
    if (g->newRoomUnlocked) {
        // The subtraction is done on an int, so level 1 gives 0, which the scrolling method
        // rejects.
        scrollToCenterPosByLevel(static_cast<int>(shownLevel) - 1, 0, true);
    } else if (shown != focusRoom) {
        mapList->jumpToPercentVertical(maprooms::pagePercent(maprooms::clampedPositionOfRoom(shown), maprooms::count()));
    } else {
        scrollToCenterPosByLevel(static_cast<int>(shownLevel), 0, true);
    }
}

void GameMapLayer::startMapItemComplete() {
    GameControl* g = game();
    if (!g->allLevelsDone) showZuvoNpc();
    if (!g->newRoomUnlocked) {
        if (GameMapItem* item = getMapItemByLevel(focusRoom)) item->showSignBreathAni(g->currentLevel);
        // A one-time request: the flag is cleared as it is read, so later visits do not scroll
        // again unless it is set anew.
        if (g->scrollMapToLevel) {
            g->scrollMapToLevel = false;
            scheduleOnce([this](float) { scrollToCenterPosByLevel(static_cast<int>(shownLevel), 0.5f, true); }, 0.3f,
                         "scroll");
        }
    }
    showGiftBoxArrive();
    // The greeting plays once a day and is marked as played before it starts. It is skipped on a
    // guided visit, and also when there is no mascot, as when every level is done.
    if (guided || !mapNpc || GameUtils::IfCurDayForKeyExisted("hellow_world")) return;
    GameUtils::SetCurDayForKey("hellow_world");
    // The callback chains the page-turning animation after the greeting, unless that one has
    // already played today, for example at the end of the tour.
    mapNpc->setCurAniEndCallFunc([this](int) {
        if (!GameUtils::IfCurDayForKeyExisted("map_zuvo_turnpage")) playTurnPage();
    });
    mapNpc->playZuvoAni(24);
}

// Plays animation 10 and, when it ends, returns to 12, the one the mascot starts with. The
// callback is set before playing so that it belongs to this animation, and it checks the mascot
// again because it runs later.
void GameMapLayer::playTurnPage() {
    if (!mapNpc) return;
    mapNpc->setCurAniEndCallFunc([this](int) {
        if (mapNpc) mapNpc->playZuvoAni(12);
    });
    mapNpc->playZuvoAni(10);
    GameUtils::SetCurDayForKey("map_zuvo_turnpage");
}

// Converts a point on the button, through world space, into the scroll view's inner container, the
// space in which the mascot is placed. Without a "zuvo" marker it takes the middle of the top
// edge: (50, 80) for a button of 100 by 80.
engine::Vec2 GameMapLayer::mascotPointOn(engine::Node*, engine::Node* button) const {
    engine::Node* anchor = button->getChildByName("zuvo");
    const engine::Size size = button->getContentSize();
    const engine::Vec2 local = anchor ? anchor->getPosition() : engine::Vec2(size.width / 2, size.height);
    return mapList->getInnerContainer()->convertToNodeSpace(button->convertToWorldSpace(local));
}

void GameMapLayer::showZuvoNpc() {
    if (!mapList) return;
    if (mapNpc) mapNpc->removeFromParent();
    mapNpc = ZuvoNPCMap::create();
    if (!mapNpc) return;
    mapNpc->setScale(0.7f);
    CommonFunction::AdaptiveUI(mapNpc);
    mapList->addChild(mapNpc, 100);
    mapNpc->playZuvoAni(12);
    // The hand at this step is attached to the mascot, so a request for it made before the mascot
    // existed had no effect. It is repeated here now that there is one.
    if (atFirstLevel() && game()->getGuidanceStep() == guidance::kMapMascot) showGuidanceLayer();

    if (levelUpParticle) levelUpParticle->removeFromParent();
    levelUpParticle = engine::ParticleSystem::create("game_map_layer/particle/particle_levelup.plist");

    // After an unlock both page and level go one back: focus position 3 and level 31 give page 2
    // and level 30. The glow is added there hidden, and showMapUnlockAni later moves it to the new
    // button.
    const bool unlocked = game()->newRoomUnlocked;
    const int focus = maprooms::positionOfRoom(focusRoom);
    // After a room was completed the mascot stands on the completed room's last level.
    engine::Node* holder = getPageHolder(unlocked ? focus - 1 : focus);
    auto* item = holder ? dynamic_cast<GameMapItem*>(holder->getChildByName(kItemName)) : nullptr;
    engine::Node* button = item ? item->getSpriteByLevel(unlocked ? shownLevel - 1 : shownLevel) : nullptr;
    if (!button) return;
    mapNpc->setPosition(mascotPointOn(holder, button));
    if (!levelUpParticle) return;
    const engine::Size size = button->getContentSize();
    levelUpParticle->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    button->addChild(levelUpParticle, unlocked ? -2 : -1);
    levelUpParticle->setVisible(!unlocked);
}

// A touch-enabled sheet over the visible area, at a very high order, takes the taps while the
// unlock animation plays. An earlier mask is removed first, so one removal afterwards is enough.
void GameMapLayer::addMask() {
    removeMask();
    engine::ui::Layout* mask = engine::ui::Layout::create();
    const engine::Rect visible = VisibleRect::getVisibleRect();
    mask->setContentSize(visible.size);
    mask->setPosition(visible.origin);
    mask->setTouchEnabled(true);
    addChild(mask, 10000, kMaskName);
}

void GameMapLayer::removeMask() {
    while (engine::Node* mask = getChildByName(kMaskName)) mask->removeFromParent();
}

// Moves the mascot from the completed room to the new level. The clouds start to leave at 0.5 s,
// the mascot jumps at 2.5 s and lands at 3 s, and then the closing step runs. Without the new
// level's button it gives the mascot its touch back and stops.
void GameMapLayer::showMapUnlockAni(unsigned, unsigned roomId, unsigned, unsigned level) {
    if (mapNpc) mapNpc->setTouchEnable(false);
    engine::Node* holder = mapList ? mapList->getChildByTag(static_cast<int>(roomId)) : nullptr;
    auto* item = holder ? dynamic_cast<GameMapItem*>(holder->getChildByName(kItemName)) : nullptr;
    engine::Node* button = item ? item->getSpriteByLevel(level) : nullptr;
    if (!button) {
        if (mapNpc) mapNpc->setTouchEnable(true);
        return;
    }
    const engine::Vec2 target = mascotPointOn(holder, button);
    const engine::Size size = button->getContentSize();

    if (levelUpParticle) {
        // The extra reference keeps the particles alive between parents; removing them could
        // otherwise release the last one. It is given back once the new button holds them.
        levelUpParticle->retain();
        levelUpParticle->removeFromParent();
        button->addChild(levelUpParticle, -1);
        levelUpParticle->release();
        // Hidden at 0.5 s and shown again at 2.5 s, centred on the new button, just as the mascot
        // begins its jump.
        levelUpParticle->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::Hide::create(), engine::DelayTime::create(2.f),
            engine::Place::create(engine::Vec2(size.width / 2, size.height / 2)), engine::Show::create()));
    }
    addMask();

    // Ends the unlock: the flag is cleared here, so that later visits focus on the new level, and
    // touch comes back to mascot and map. The page is looked up again by room id because this runs
    // seconds after the start.
    auto finish = engine::CallFunc::create([this, roomId, level] {
        if (GameMapItem* page = getMapItemByLevel(roomId)) page->updateLevelSprite(level);
        game()->newRoomUnlocked = false;
        if (mapNpc) mapNpc->setTouchEnable(true);
        scrollToCenterPosByLevel(static_cast<int>(shownLevel), 0.5f, true);
        removeMask();
    });
    auto cloudsOut = engine::CallFunc::create([this, roomId] {
        if (GameMapItem* page = getMapItemByLevel(roomId)) page->showCloudOutAni(roomId, 2.f);
    });
    if (mapNpc) {
        mapNpc->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), cloudsOut,
                                                   engine::DelayTime::create(2.f),
                                                   engine::JumpTo::create(0.5f, target, 200.f, 1), finish));
    } else {
        // Without a mascot the layer runs the same steps itself; 0.5 s plus 2.5 s matches the 3 s
        // of the jumping version, so the clouds get their full 2 s.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), cloudsOut, engine::DelayTime::create(2.5f),
                                           finish));
    }
}

void GameMapLayer::showGiftBoxArrive() {
    const int normalStored = storedCount(kMapBoxKey);
    const int vipStored = storedCount(kMapVipBoxKey);
    if (normalStored <= 0 && vipStored <= 0) return;
    engine::Node* holder = getPageHolder(maprooms::positionOfRoom(focusRoom));
    auto* item = holder ? dynamic_cast<GameMapItem*>(holder->getChildByName(kItemName)) : nullptr;
    engine::Node* button = item ? item->getSpriteByLevel(shownLevel) : nullptr;
    // The counters wait for a visit that can show the boxes.
    if (!button || !button->getParent()) return;
    // Either counter may be 0 or less while the other is positive, so each is raised to at least 0
    // and cut to the number that may fly. The stored counts are cleared in full, including those
    // above the cut.
    const int normal = std::min(std::max(normalStored, 0), kMaxFlyingBoxes);
    const int vip = std::min(std::max(vipStored, 0), kMaxFlyingBoxes);
    clearStoredCounts();

    const engine::Size visible = VisibleRect::getVisibleRect().size;
    // The boxes enter from beyond the upper right corner, 200 past the visible width, converted
    // into the page's own space. They stop 260 above the button, and the last move in flyBoxes
    // lowers them by the same 260; change both together.
    const engine::Vec2 from = holder->convertToNodeSpace(engine::Vec2(visible.width + 200, visible.height));
    const engine::Vec2 to = button->getPosition() + button->getParent()->getPosition() + engine::Vec2(0, 260);
    flyBoxes(holder, "animation/boxspin_1.csb", kBoxName, normal, 0, from, to);
    // The second kind starts in the delay slot after the first: with 3 normal boxes and 2 of the
    // others, the slots are 0 to 2 and then 3 and 4, which start at 0.75 s and 1 s.
    flyBoxes(holder, "animation/box_rotate_2/boxspin_2.csb", kVipBoxName, vip, normal, from, to);
}

// Sends the boxes one after another, 0.25 s apart, along one curve. From (1000, 1000) to (0, 0)
// the control points are (700, 800) and (300, 700), and the flight takes 1000 / 750, about 1.33 s.
// Each box then shrinks to nothing and removes itself.
void GameMapLayer::flyBoxes(engine::Node* page, const char* file, const char* name, int count, int firstDelaySlot,
                            const engine::Vec2& from, const engine::Vec2& to) {
    engine::BezierConfig path;
    path.controlPoint_1 = engine::Vec2(from.x - 0.3f * (from.x - to.x), from.y - 0.2f * (from.y - to.y));
    path.controlPoint_2 = engine::Vec2(from.x - 0.7f * (from.x - to.x), from.y - 0.3f * (from.y - to.y));
    path.endPosition = to;
    const float flight = std::fabs(from.x - to.x) / 750.f;
    for (int i = 0; i < count; ++i) {
        engine::Node* box = GameUtils::CreateNodeWithTimeline(file, page, from, true);
        if (!box) continue;
        box->setName(name);
        box->setScale(0.4f);
        box->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(firstDelaySlot + i) * 0.25f),
            engine::BezierTo::create(flight, path), engine::DelayTime::create(0.2f),
            engine::Spawn::create(engine::MoveBy::create(0.3f, engine::Vec2(0, -260)), engine::ScaleTo::create(0.3f, 0)),
            engine::RemoveSelf::create()));
    }
}

// Shows whatever the stored guidance step asks for. Timers and taps first store the next step and
// then come back here, directly or through the end of the story's fade. Left alone, the story
// pages last 30 s and 38 s and the tour 16 s.
void GameMapLayer::showGuidanceLayer() {
    switch (game()->getGuidanceStep()) {
    case guidance::kStoryPage1:
        guidance::removeOverlay(this);
        showStoryLayer(1);
        guidance::showOverlay(this, storyLayer, kGuidanceTapHand, kHandRightBelow, 0);
        Interface::getInstance()->track("lv_first_level_page");
        scheduleOnce(
            [this](float) {
                game()->setGuidanceStep(guidance::kStoryPage2);
                showGuidanceLayer();
            },
            30.f, "delayGuidanceStory2");
        break;
    case guidance::kStoryPage2:
        guidance::removeOverlay(this);
        showStoryLayer(2);
        guidance::showOverlay(this, storyLayer, kGuidanceTapHand, kHandRightBelow, 0);
        // A tap can bring page 2 early. The timer of page 1 is then still running and would later
        // set the step back and restart this page.
        unschedule("delayGuidanceStory2");
        scheduleOnce(
            [this](float) {
                game()->setGuidanceStep(guidance::kMapIntroduce);
                // The tour is not started directly: when the fade ends, hideStoryLayerAction calls
                // showGuidanceLayer, which finds the step stored just above.
                hideStoryLayerAction();
            },
            38.f, "delayGuidanceNextStep");
        break;
    case guidance::kMapIntroduce: {
        guidance::removeOverlay(this);
        if (NewHandGuidanceLayer* overlay = NewHandGuidanceLayer::create(nullptr, kGuidanceTapHand, kHandRightBelow, 0))
            addChild(overlay, 0);
        scrollMapToButtom();
        SoundManager::playBackgroundMusic("MAP_INDRODUCE_BGM", false);
        // Cancels what is left of page 2's 38 s after an early tap; it would otherwise put the
        // step back to the tour.
        unschedule("delayGuidanceNextStep");
        // The 16 s match the length of the scroll in scrollMapToButtom; the two have to change
        // together.
        scheduleOnce(
            [this](float) {
                game()->setGuidanceStep(guidance::kMapMascot);
                showGuidanceLayer();
                showCloudInMap();
            },
            16.f, "delayGuidanceIndroduceEnd");
        break;
    }
    case guidance::kMapMascot: {
        SoundManager::playBackgroundMusic(kMapBgm, true);
        guidance::removeOverlay(this);
        if (!mapNpc) break;
        // The hand is found by name and reused, so repeated calls add no second one. Its old pulse
        // is stopped before the new one starts, or two scalings would run on it together.
        auto* hand = dynamic_cast<engine::Sprite*>(mapNpc->getChildByName(kHandName));
        if (!hand) {
            hand = engine::Sprite::create("game_room_ui/pic_hand.png");
            if (!hand) break;
            hand->setName(kHandName);
            hand->setPosition(engine::Vec2(100, 50));
            mapNpc->addChild(hand);
        }
        hand->stopAllActions();
        hand->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f))));
        break;
    }
    default:
        break;
    }
}

void GameMapLayer::scrollMapToButtom() {
    // Clears the clouds at once, with a time of 0, so that the tour shows the rooms beneath. Each
    // page passes its own room id, and showCloudInMap brings the clouds back after the tour.
    for (engine::Node* holder : holders)
        if (auto* item = dynamic_cast<GameMapItem*>(holder->getChildByName(kItemName)))
            item->showCloudOutAni(item->getRoomId(), 0);
    // Runs at constant speed to the bottom page, and the mascot's page-turning animation is timed
    // for the moment the scroll ends.
    if (mapList) mapList->scrollToPercentVertical(100, 16.f, false);
    scheduleOnce([this](float) { playTurnPage(); }, 16.f, "delay_map_item_ani");
}

void GameMapLayer::showCloudInMap() {
    for (engine::Node* holder : holders)
        if (auto* item = dynamic_cast<GameMapItem*>(holder->getChildByName(kItemName)))
            item->showCloudInAni(item->getRoomId(), 0.01f);
}

// Replaces any story page already open and silences the music. The music comes back in the closing
// step of hideStoryLayerAction, so a shown story should be ended through that method.
void GameMapLayer::showStoryLayer(int page) {
    if (storyLayer) {
        storyLayer->removeFromParent();
        storyLayer = nullptr;
    }
    SoundManager::stopBackgroundMusic();
    storyLayer = GameStoryLayer::create(page);
    if (!storyLayer) return;
    storyLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    storyLayer->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    addChild(storyLayer, 2);
}

void GameMapLayer::hideStoryLayerAction() {
    if (!storyLayer) return;
    GameStoryLayer* leaving = storyLayer;
    // A second call during the fade restarts it, instead of leaving two sequences that would each
    // run the closing step.
    leaving->stopAllActions();
    leaving->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(1.f), engine::ScaleTo::create(1.f, 1.5f)),
        engine::CallFunc::create([this, leaving] {
            // Clears the pointer just if it still refers to the page that has faded, so that a
            // newer story page is kept.
            if (storyLayer == leaving) storyLayer = nullptr;
            SoundManager::playBackgroundMusic(kMapBgm, true);
            // For a new player, the end of the story is also what moves the guidance on. The first
            // story step is left out, as it would open the story again.
            if (atFirstLevel() && game()->getGuidanceStep() != guidance::kStoryPage1) showGuidanceLayer();
        }),
        engine::RemoveSelf::create()));
}

// Takes the number of the page being left: 1 leads to page 2, and 2 ends the story. During the
// first guidance the change goes through the stored step; afterwards it is handled here with the
// story button's own timers.
void GameMapLayer::onSwitchStory(int page) {
    GameControl* g = game();
    if (g->currentLevel == 1 && g->getGuidanceStep() <= guidance::kMapIntroduce) {
        if (page == 2) {
            g->setGuidanceStep(guidance::kMapIntroduce);
            hideStoryLayerAction();
        } else if (page == 1) {
            g->setGuidanceStep(guidance::kStoryPage2);
            showGuidanceLayer();
        }
        return;
    }
    if (page == 2) {
        unschedule("delayHideStoryLayer");
        hideStoryLayerAction();
    } else if (page == 1) {
        showStoryLayer(2);
        // Page 2 is already open, so its pending start is cancelled, and the 38 s until hiding are
        // counted from now.
        unschedule("delayStory2Start");
        scheduleOnce([this](float) { hideStoryLayerAction(); }, 38.f, "delayHideStoryLayer");
    }
}

// Both timers are cancelled before the fade; a remaining start timer would open page 2 again after
// the player had closed the story.
void GameMapLayer::closeStory() {
    unschedule("delayStory2Start");
    unschedule("delayHideStoryLayer");
    hideStoryLayerAction();
}

void GameMapLayer::showLevelupGuide(bool guidedLevelUp) {
    // A guide already open stays the only one.
    if (getChildByName(kLevelupGuideName)) return;
    LevelupGuideLayer* guide = LevelupGuideLayer::create();
    if (!guide) return;
    guide->guided = guidedLevelUp;
    addChild(guide, 2, kLevelupGuideName);
}

// Shows the first of the activities and ignores the rest. It runs on an event that may come with
// an empty list, in which case nothing changes.
void GameMapLayer::showActivity() {
    const std::vector<AppAdActivityModel>& activities = game()->getAdActivities();
    if (activities.empty() || !uiPanel) return;
    showAdActivityEntry(widgetIn(uiPanel, "ad_activity_layout"), activities.front(), "lv_level_operate");
}

void GameMapLayer::onClickReturnBtn(engine::Ref*) {
    SoundManager::playEffect("SOUND_CLICK_BTN");
    if (GameManager::getInstance()->isAndroidHD) {
        Interface::getInstance()->exitGame();
        return;
    }
    // Taking away an earlier curtain first leaves a single one, however often the button or the
    // back key is pressed.
    removeChildByName(kExitName);
    if (ExitTransitionLayer* curtain = ExitTransitionLayer::create()) addChild(curtain, 1000, kExitName);
}

void GameMapLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (!isBackKey(code)) return;
    // The back key is used up here so that it does not also reach listeners further along. Other
    // keys pass on untouched.
    if (event) event->stopPropagation();
    onClickReturnBtn(nullptr);
}

void GameMapLayer::showBubble() {
    GameMapItem* item = dynamic_cast<GameMapItem*>(getPageHolder(0) ? getPageHolder(0)->getChildByName(kItemName) : nullptr);
    engine::Node* bg = item && item->getUiPanel() ? item->getUiPanel()->getChildByName("bg") : nullptr;
    if (!bg) return;
    engine::ParticleSystem* bubbles = engine::ParticleSystem::create("particle/paopao.plist");
    if (!bubbles) return;
    bubbles->setName("paopao");
    bubbles->setPosition(engine::Vec2(VisibleRect::getVisibleRect().size.width * 0.5f, -50));
    bubbles->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    bg->addChild(bubbles);
}

void GameMapLayer::showStudioAni() {
    GameMapItem* item = dynamic_cast<GameMapItem*>(getPageHolder(0) ? getPageHolder(0)->getChildByName(kItemName) : nullptr);
    engine::Node* bg = item && item->getUiPanel() ? item->getUiPanel()->getChildByName("bg") : nullptr;
    if (!bg) return;
    const bool pad = GameManager::getInstance()->isPad;
    const std::pair<const char*, const char*> plays[] = {
        {"waterplant", pad ? "game_map_layer/game_map_1/pad/shuicao_pad.csb" : "game_map_layer/game_map_1/sj/shuicao.csb"},
        {"devilfish", "game_map_layer/game_map_1/zhangyu.csb"}};
    for (const auto& play : plays) {
        engine::Node* node = bg->getChildByName(play.first);
        engine::Timeline* timeline = node ? engine::LayoutLoader::createTimeline(play.second) : nullptr;
        if (!timeline) continue;
        // The timeline is an action, so it has to be run on its node; it then loops from frame 0.
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
}

// Every 5 s releases 0, 1 or 2 jellyfish. The background is looked up at each tick, and a tick
// that does not find it adds none.
void GameMapLayer::showJellyfish() {
    schedule(
        [this](float) {
            GameMapItem* item =
                dynamic_cast<GameMapItem*>(getPageHolder(0) ? getPageHolder(0)->getChildByName(kItemName) : nullptr);
            engine::Node* bg = item && item->getUiPanel() ? item->getUiPanel()->getChildByName("bg") : nullptr;
            if (!bg) return;
            for (int count = randomBelow(3); count > 0; --count) addJellyfish(bg);
        },
        5.f, "jellfish");
}

void GameMapLayer::addJellyfish(engine::Node* bg) {
    char file[80];
    std::snprintf(file, sizeof file, "game_map_layer/image/jellyfish/sm0%d.png", randomBelow(3) + 1);
    engine::Sprite* fish = engine::Sprite::create(file);
    if (!fish) return;
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    fish->setName("jellyfish");
    // Starts at the lower left and drifts to 50 past the right edge. With a draw of 0.5
    // throughout, the start is (-100, 75), the trip takes 5 s and the end lies at three quarters
    // of the visible height.
    fish->setPosition(engine::Vec2(-200 + uniform() * 200, -50 + uniform() * 250));
    bg->addChild(fish);
    const float wait = uniform();
    const float travel = 4 + uniform() * 2;
    const engine::Vec2 end(visible.width + 50, visible.height * (0.5f + 0.5f * uniform()));
    fish->runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::MoveTo::create(travel, end),
                                             engine::RemoveSelf::create()));
    // No pulse at all when the draw is 0 (a pulse's length would divide by it).
    const int pulses = randomBelow(10);
    // The pulses run beside the drift and split its time evenly. With 5 pulses over 5 s each lasts
    // 1 s, starting 0 to 4 s after the wait, so the last ends as the fish is removed. Each closes
    // with a turn back to angle 0, so that the tilts do not add up.
    for (int i = 0; i < pulses; ++i) {
        const float length = travel / static_cast<float>(pulses);
        const float turn = length / 3;
        fish->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait + length * static_cast<float>(i)),
            engine::Spawn::create(engine::ScaleTo::create(length, 0.8f + uniform() * 0.6f),
                                  engine::Sequence::create(engine::RotateBy::create(turn, uniform() * 15),
                                                           engine::RotateBy::create(turn, -(15 + uniform() * 15)),
                                                           engine::RotateTo::create(turn, 0)))));
    }
}

void GameMapLayer::onEnter() {
    GameBaseLayer::onEnter();
    listenOnNode(this, "kShowMapLevelUpLayer", [this](engine::EventCustom*) {
        showLevelupGuide(atFirstLevel() && game()->getGuidanceStep() == guidance::kMapMascot);
    });
    listenOnNode(this, "kSwitchStoryLayer", [this](engine::EventCustom* event) { onSwitchStory(eventInt(event, 1)); });
    listenOnNode(this, "kCloseStoryLayer", [this](engine::EventCustom*) { closeStory(); });
    // This listener is in place before the request below, so that an answer arriving at once is
    // not missed.
    listenOnNode(this, GameControl::kAdActivityTag, [this](engine::EventCustom*) { showActivity(); });
    game()->requestAdActivity();
    keyListener = listenKeys(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void GameMapLayer::onEnterTransitionDidFinish() {
    GameBaseLayer::onEnterTransitionDidFinish();
    Interface::getInstance()->track("lv_level_page");
    retireScreen("GameRoomLayer", "delayRemoveRoomLayer");
}

// Stops the page loading and gives up the back key before the base class leaves, undoing the key
// listener set in onEnter.
void GameMapLayer::onExit() {
    unscheduleUpdate();
    stopListeningBackKeys(keyListener);
    GameBaseLayer::onExit();
}

} // namespace zuvo
