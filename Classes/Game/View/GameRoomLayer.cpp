/*
 * Runs one room screen: it loads the room's layout, wraps the layout's widget nodes as puzzle
 * widgets and leads the player from arrival to puzzles, skins and level-ups. init builds the page
 * through displayUI; the mascot's arrival ends in finishArrival, which goes on to gift boxes and
 * guidance. Touches open pop-ups on root, whose callbacks come back here to show the hidden widget
 * again. A completed puzzle starts the celebration and moves the highlight on. Long shows run
 * behind a touch mask with a fail-safe timer, so their finishing methods can be reached in two
 * ways and must tolerate a second call.
 */
#include "Game/View/GameRoomLayer.h"

#include <cstdio>
#include <new>
#include <set>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/VisibleRect.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Gift/GiftBoxDropOutLayer.h"
#include "Game/Gift/GiftBoxView.h"
#include "Game/Gift/GiftVipBoxView.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"
#include "Game/Store/SelectReplaceWidgetLayer.h"
#include "Game/Store/WidgetReplacePopupLayer.h"
#include "Game/View/GameEvents.h"
#include "Game/View/GameRoomUIView.h"
#include "Game/View/GameVipBuyLayer.h"
#include "Game/View/MessageBoxLayer.h"
#include "Game/View/NewHandGuidance.h"
#include "Game/View/RoomAnimationView.h"
#include "Game/View/ZuvoNPCRoom.h"
#include "Main/GameManager.h"
#include "Network/NetworkManager.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "base/Value.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

using guidance::kFirstWidgetId;
using guidance::kSecondWidgetId;

// Pop-ups are looked up on root by these names, to keep a second one from opening and to answer
// popupOpen. One added under another name would go unnoticed by those checks.
const char* const kPuzzlePopup = "WidgetPuzzlePopupLayer";
const char* const kReplacePopup = "WidgetReplacePopupLayer";
const char* const kSelectLayer = "SelectReplaceWidgetLayer";
const char* const kDetailsLayer = "WidgetDetailsRoom";
// Keys of the two long-press timers. A fixed key lets a release, a new touch or leaving the room
// cancel a timer that has not run yet.
const char* const kLongStartKey = "delayLongTouchStart";
const char* const kLongPlayKey = "delayLongTouchPlay";
const char* const kMaskFailSafeKey = "maskFailSafe_";
const char* const kBirdFailSafeKey = "birdFailSafe";
const char* const kIntroKey = "SOUND_ROOM_INTRODUCE_%d";
const char* const kDayStamp = "zuvo_enter";
constexpr int kWalkIn = 7;
// Mascot animation types for a room are a base plus its id: room 3 is introduced by type 2003 and
// celebrated by type 5003.
constexpr int kIntroBase = 2000;
constexpr int kRoomDoneBase = 5000;

// The pattern must hold exactly one integer conversion. Text beyond 95 characters is cut off by
// snprintf, not written past the buffer.
std::string format(const char* pattern, unsigned n) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// Appending the user id gives two accounts on one device separate counts and flags.
std::string userKey(const std::string& key) { return key + Interface::getInstance()->getUserId(); }

int storedCount(const char* key) {
    return engine::UserDefault::getInstance()->getIntegerForKey(userKey(key).c_str(), 0);
}

bool introPlayed(unsigned roomId) {
    return engine::UserDefault::getInstance()->getBoolForKey(userKey(format(kIntroKey, roomId)).c_str(), false);
}

bool fileExists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

bool isPad() { return GameManager::getInstance()->isPad; }

void setNumber(engine::Node* label, unsigned n) {
    const std::string text = std::to_string(n);
    if (auto* font = dynamic_cast<engine::ui::TextBMFont*>(label)) font->setString(text);
    else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) plain->setString(text);
    else return;
    // From 10 on the label shrinks to 0.8. A node of neither label kind has already returned and
    // keeps its scale.
    if (n >= 10) label->setScale(0.8f);
}

// Whether the mascot will call back after this type: every row it may pick must reach a final
// row, none may loop for ever, and the figure must have each row's animation. Asleep, the
// room mascot shows its sleep instead of anything but an introduction or the walk-in.
bool mascotWillCallBack(GameZuvoNPC* mascot, int type) {
    if (!mascot || !mascot->getTimeline()) return false;
    // Introductions are types 2001 to 2999. The 5000 range of a finished room lies outside, so
    // while the mascot sleeps those types count as giving no callback and playMascotThen goes on
    // at once. Type 8 is let through as well.
    const bool intro = type > kIntroBase && type < kIntroBase + 1000;
    if (Antiaddiction::getInstance()->IsSleeped() && !intro && type != kWalkIn && type != 8) return false;
    // Holds the types on the path now being followed, not everything visited: a type is erased
    // again once its rows are proved to end. So two rows may both lead to type 9, while a chain 5,
    // 6, 5 is refused as a loop. The depth limit also refuses a chain of more than 17 types.
    std::set<unsigned> seen;
    std::function<bool(unsigned, int)> ends = [&](unsigned t, int depth) {
        if (depth > 16 || !seen.insert(t).second) return false;
        const auto rows = GameControl::getInstance()->getNpcAnisByType(t);
        if (rows.empty()) return false;
        for (const auto& row : rows) {
            if (row->playCount == GameZuvoNPC::kLoopForever) return false;
            if (!mascot->getTimeline()->IsAnimationInfoExists(row->name)) return false;
            if (row->isFinal == 1) continue;
            if (!ends(row->nextAniType, depth + 1)) return false;
        }
        seen.erase(t);
        return true;
    };
    return ends(static_cast<unsigned>(type), 0);
}

// Plays a layout's timeline once on its node; done runs at the last frame, or at once without
// a timeline.
void playOnce(engine::Node* node, const std::string& file, const std::function<void()>& done) {
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
    if (!timeline) {
        done();
        return;
    }
    // The timeline runs as an action of the node, so removing the node or stopping its actions
    // ends it without calling done. A caller that must go on whatever happens needs a timer of its
    // own, as the celebration has.
    node->runAction(timeline);
    timeline->setLastFrameCallFunc(done);
    timeline->gotoFrameAndPlay(0, false);
}

engine::Node* findByTag(engine::Node* node, int tag) {
    engine::Node* found = nullptr;
    GameUtils::TraversalNodeTree(node, [tag, &found](engine::Node* n) {
        if (n->getTag() != tag) return true;
        found = n;
        return false;
    });
    return found;
}

void trackWidget(unsigned widgetId, const char* status) {
    Interface::getInstance()->track(format("lv_%d", widgetId), {status});
}

} // namespace

GameRoomLayer* GameRoomLayer::create(unsigned roomId, unsigned focusLevel) {
    auto* layer = new (std::nothrow) GameRoomLayer();
    if (layer && layer->init(roomId, focusLevel)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The timers go first, since their callbacks hold this layer and bare widget pointers. The
// releases match the retain made in showRoomWidgets.
GameRoomLayer::~GameRoomLayer() {
    unscheduleAllCallbacks();
    for (auto& entry : widgets) entry.second->release();
    widgets.clear();
}

bool GameRoomLayer::init(unsigned room, unsigned focus) {
    if (!GameBaseLayer::init()) return false;
    setName(kName);
    roomId = room;
    focusLevel = focus;
    GameControl* game = GameControl::getInstance();
    game->openedRoomId = roomId;
    game->roomEntryFlag = true;

    const int boxes = storedCount("newRoomGiftBoxNum");
    const int vipBoxes = storedCount("newRoomGiftVipBoxNum");
    const bool introduced = introPlayed(roomId);
    const bool current = game->isCurUnlockRoom();
    // Clears the day stamp, so that the walk-in, which showZuvoNPC skips once today's stamp
    // exists, also comes before a first introduction.
    if (!introduced && current) engine::UserDefault::getInstance()->setIntegerForKey(userKey(kDayStamp).c_str(), 0);
    // The flag stays true when the room can open straight on the focused level, whose widget then
    // gets its light or animation in showRoomWidgets. In the current room, new boxes, a pending
    // introduction or the day's first visit turn it off, as these have a show of their own to play
    // first. It must be settled before displayUI, which reads it.
    if (current) {
        if (boxes || vipBoxes || !introduced) game->roomEntryFlag = false;
        else if (!GameUtils::IfCurDayForKeyExisted(kDayStamp)) game->roomEntryFlag = false;
    }
    displayUI();
    // Without a layout there is no page: create then deletes the layer and returns null.
    return root != nullptr;
}

engine::Node* GameRoomLayer::seek(const char* name) const {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

void GameRoomLayer::displayUI() {
    const std::string file = isPad() ? format("game_room_%d/pad/GameRoomLayer_Pad.csb", roomId)
                                     : format("game_room_%d/GameRoomLayer.csb", roomId);
    root = engine::LayoutLoader::createNode(file);
    if (!root) return;
    addChild(root, 0, "rootNode");
    CommonFunction::AdaptiveUI(seek("widget_panel"));

    hud = GameRoomUIView::create();
    if (hud) root->addChild(hud, 10);
    animationPanel = seek("animation_panel");
    if (animationPanel)
        if (RoomAnimationView* ambient = RoomAnimationView::create(root)) animationPanel->addChild(ambient);

    if (roomId == 1) {
        engine::Node* plant = seek("waterplant");
        engine::Timeline* sway = plant ? engine::LayoutLoader::createTimeline(
                                             isPad() ? "game_map_layer/game_map_1/pad/shuicao_pad.csb"
                                                     : "game_map_layer/game_map_1/sj/shuicao.csb")
                                       : nullptr;
        if (sway) {
            plant->runAction(sway);
            sway->gotoFrameAndPlay(0, true);
        }
    }

    // The order matters. showZuvoNPC can run through finishArrival to playGiftBox and the guidance
    // within the same call, and those need the box position, the widgets map and the HUD to be in
    // place already.
    showGiftBoxView();
    showRoomWidgets();
    checkCanBuyWidget();
    showZuvoNPC();
    if (roomId == 10) showEndRoomLayer();
}

// Gift boxes.

void GameRoomLayer::showGiftBoxView() {
    engine::Node* place = seek("gift_box");
    if (!place) return;
    // The position is kept because the drop-out layer is later given it for the falling boxes. A
    // layout without a gift_box node has no box view.
    giftBoxX = place->getPositionX();
    giftBoxY = place->getPositionY();
    engine::Node* view = createGiftBoxView();
    if (!view) return;
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setPosition(engine::Vec2(giftBoxX, giftBoxY));
    root->addChild(view, 110);
    CommonFunction::AdaptiveUI(view);
}

void GameRoomLayer::showGiftVipBoxView() {
    engine::Node* button = seek("vip_gift_box");
    if (!button) return;
    button->setVisible(true);
    // As with the ordinary box, the place is kept for the drop-out layer. The layout's button
    // itself is handed to the view, and a node that is not a ui Widget yields no view.
    vipGiftBoxX = button->getPositionX();
    vipGiftBoxY = button->getPositionY();
    engine::Node* view = createGiftVipBoxView(button);
    if (!view) return;
    view->setPosition(engine::Vec2(vipGiftBoxX, vipGiftBoxY));
    root->addChild(view, 110);
}

void GameRoomLayer::onGiftBoxOpened(const PuzzleGiftBoxModel& box) {
    // A box of a later room, or one without pieces, opens nothing here.
    if (box.level > roomId * 5 || box.pieceIdList.empty()) return;
    auto row = GameControl::getInstance()->getPuzzlingWidgetPtrByLevel(box.level);
    PuzzleGameWidget* widget = row ? getWidget(row->id) : nullptr;
    // The box must be for the level now being played and its widget must stand in this room; a box
    // of an earlier level is ignored.
    if (!widget || box.level != GameControl::getInstance()->currentLevel) return;
    if (!presentWidgetPuzzleWithBox(widget, box)) return;
    // As in openPuzzle, the widget is remembered and hidden once the pop-up is really up.
    // closePopuplayerCallback depends on this pointer to show it again.
    puzzlingWidget = widget;
    if (engine::Node* node = widgetNode(widget)) node->setVisible(false);
}

void GameRoomLayer::playGiftBox() {
    // New boxes in the current room drop first, and guidance then waits for the
    // kGiftBoxDropedComplete event. If the drop layer cannot be made, guidance starts from here,
    // so the room does not stall.
    const bool newBoxes = storedCount("newRoomGiftBoxNum") || storedCount("newRoomGiftVipBoxNum");
    if (newBoxes && GameControl::getInstance()->isCurUnlockRoom()) {
        if (engine::Node* drop = createGiftBoxDropOutLayer()) {
            root->addChild(drop, 120);
            return;
        }
    }
    showGuidanceLayer();
}

// Widgets.

PuzzleGameWidget* GameRoomLayer::getWidget(unsigned widgetId) const {
    auto it = widgets.find(widgetId);
    return it == widgets.end() ? nullptr : it->second;
}

// Reverse lookup by walking the map. 0 stands for a widget this room does not know, so no real
// widget may have id 0.
unsigned GameRoomLayer::widgetIdOf(PuzzleGameWidget* widget) const {
    for (const auto& entry : widgets)
        if (entry.second == widget) return entry.first;
    return 0;
}

engine::Node* GameRoomLayer::widgetNode(PuzzleGameWidget* widget) const {
    return widget ? widget->getWidgetNode() : nullptr;
}

// The scale the layout gave the node, recorded before breathing began; 1 for an id without a
// record.
float GameRoomLayer::widgetScale(unsigned widgetId) const {
    auto it = nodeScales.find(widgetId);
    return it == nodeScales.end() ? 1.f : it->second;
}

// 0 stands for an id without a property row. The highlight and breathing compare for equality with
// the current level, so such a widget is left alone as long as that level is 1 or more.
unsigned GameRoomLayer::widgetLevel(unsigned widgetId) const {
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(widgetId);
    return row ? row->level : 0;
}

bool GameRoomLayer::widgetCompleted(unsigned widgetId) const {
    PuzzleGameWidget* widget = getWidget(widgetId);
    return widget && widget->puzzleGameIsCompleted();
}

void GameRoomLayer::showRoomWidgets() {
    GameControl* game = GameControl::getInstance();
    GameWidgetControl* data = GameWidgetControl::getInstance();
    // The number of levels decides how many names are tried: with five levels, widget_1 to
    // widget_5. A name missing from the layout is skipped, and the widget's id comes from the
    // node's tag, not from the number in its name.
    const std::size_t levels = data->getRoomModel().levelList.size();
    for (std::size_t i = 1; i <= levels; ++i) {
        engine::Node* node = seek(format("widget_%u", static_cast<unsigned>(i)).c_str());
        if (!node) continue;
        const unsigned id = static_cast<unsigned>(node->getTag());
        // A tag seen before keeps its first widget. Attaching again would overwrite the map entry
        // and lose the reference retained for it.
        if (widgets.count(id)) continue;
        PuzzleGameWidget* widget = PuzzleGameWidget::attach(node, id, 0, false);
        if (!widget) continue;
        widget->retain();
        // Recorded now, while the node still has its layout scale; the breathing started below
        // changes it.
        nodeScales[id] = node->getScale();
        // A widget without its level record shows as locked.
        auto record = data->getRoomLevelModelByLevel(data->getLevelByPuzzleWidgetId(id));
        const unsigned status = record ? record->status : 0;
        const unsigned level = widgetLevel(id);
        // Status 0 is locked and 2 is the one that gets the outer light. Both lose their temp
        // cover and may go through the breathing call, which starts nothing unless the widget's
        // level is the current one. On a direct entry the focused widget gets the arrival light
        // first, and that ends in the same breathing.
        if (status == 0 || status == 2) {
            if (engine::Node* cover = node->getChildByName("temp")) cover->setVisible(false);
            if (engine::Node* light = node->getChildByName("out_light")) light->setVisible(status == 2);
            if (status == 2 && level == focusLevel && game->roomEntryFlag) runArrivalLight(node);
            else showWidgetBreathingAni(node);
        }
        // While guidance runs on levels 1 to 3, a finished widget stays still on arrival, since
        // tapping it is itself one of the guided steps.
        const bool quietGuidance = game->getIsPlayingGuidance() && game->currentLevel < 4;
        if (level == focusLevel && game->roomEntryFlag && widget->puzzleGameIsCompleted() && !quietGuidance)
            widget->showTouchAniNode();
        widget->setTouchBeginEventCallback([this](engine::Ref* owner) {
            if (auto* touched = dynamic_cast<PuzzleGameWidget*>(owner)) onWidgetTouchBegan(touched);
        });
        widget->setTouchEndEventCallback([this](engine::Ref* owner) {
            if (auto* touched = dynamic_cast<PuzzleGameWidget*>(owner)) onWidgetTouchEnded(touched);
        });
        widgets[id] = widget;
    }
}

void GameRoomLayer::showWidgetBreathingAni(engine::Node* node) {
    if (!node) return;
    const unsigned id = static_cast<unsigned>(node->getTag());
    // Stopped by tag first, so a repeated call does not leave two breathing actions on one node,
    // and a widget that is no longer current comes to rest.
    node->stopActionByTag(kBreathingTag);
    if (widgetLevel(id) != GameControl::getInstance()->currentLevel) return;
    // The recorded scale is preferred because the node may be caught in mid-breath. With a layout
    // scale of 1 it swells to 1.08 and returns to 1; taking 1.04 from a half-swollen node would
    // make it grow a little with each restart.
    const float scale = nodeScales.count(id) ? widgetScale(id) : node->getScale();
    engine::Action* breathe = engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, scale + 0.08f), engine::ScaleTo::create(0.5f, scale)));
    breathe->setTag(kBreathingTag);
    node->runAction(breathe);
}

void GameRoomLayer::runArrivalLight(engine::Node* node) {
    engine::Node* light = node->getChildByName("out_light");
    // Blinks the light five times at 0.4 seconds a blink, 2 seconds in total, then starts the
    // breathing. Without a light the breathing starts at once.
    auto flash = [this, node, light] {
        if (!light) {
            showWidgetBreathingAni(node);
            return;
        }
        light->setVisible(true);
        light->runAction(engine::Sequence::create(
            engine::Repeat::create(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::FadeIn::create(0.2f)), 5),
            engine::CallFunc::create([this, node] { showWidgetBreathingAni(node); })));
    };
    engine::ParticleSystem* spark = engine::ParticleSystem::create("particle/unlockprompt_10.plist");
    if (!spark || !node->getParent()) {
        flash();
        return;
    }
    spark->setPosition(root->convertToNodeSpace(VisibleRect::rightTop()));
    root->addChild(spark, 200);
    const engine::Size size = node->getContentSize();
    // The spark is a child of root while the widget may sit deeper in the layout, so the widget's
    // middle goes through world space into root's. The flight takes 0.5 seconds, and the light
    // starts 0.3 seconds after landing.
    const engine::Vec2 target = root->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    spark->runAction(engine::Sequence::create(engine::EaseInOut::create(engine::MoveTo::create(0.5f, target), 0.5f),
                                              engine::DelayTime::create(0.3f), engine::CallFunc::create(flash),
                                              engine::RemoveSelf::create()));
}

// Touching a widget.

void GameRoomLayer::onWidgetTouchBegan(PuzzleGameWidget* widget) {
    GameControl* game = GameControl::getInstance();
    const unsigned id = widgetIdOf(widget);
    if (game->longPressActive || !id) return;
    // A press is timed just for widgets of earlier levels. The current widget and later ones react
    // to the release alone.
    if (widgetLevel(id) >= game->currentLevel || root->getChildByName(kPuzzlePopup)) return;
    unschedule(kLongStartKey);
    unschedule(kLongPlayKey);
    // Two stages: at 0.3 seconds the particle and sound show that a press has begun, at 0.8 it
    // takes effect. A release before 0.3 cancels both timers and is a plain tap.
    scheduleOnce([this, widget](float) { startLongPress(widget); }, 0.3f, kLongStartKey);
    scheduleOnce([this, widget](float) { playLongPress(widget); }, 0.8f, kLongPlayKey);
}

void GameRoomLayer::startLongPress(PuzzleGameWidget* widget) {
    engine::Node* node = widgetNode(widget);
    if (!node) return;
    if (longPressParticle) longPressParticle->removeFromParent();
    // The particle doubles as the sign of a running press: playLongPress gives up when it is null.
    // The shared flag below is raised even if the effect could not be loaded, and it keeps new
    // presses and the level-up arrow out until endLongPress lowers it.
    longPressParticle = engine::ParticleSystem::create("particle/particle_gq.plist");
    if (longPressParticle) {
        longPressParticle->setPosition(engine::Vec2::ZERO);
        longPressParticle->setScale(0.8f);
        node->addChild(longPressParticle);
        longPressParticle->setGlobalZOrder(3001);
    }
    longPressSoundId = SoundManager::playEffect("EFFECT_11");
    GameControl::getInstance()->longPressActive = true;
    Interface::getInstance()->track("lv_Long press");
}

void GameRoomLayer::playLongPress(PuzzleGameWidget* widget) {
    if (!longPressParticle) return;
    GameControl* game = GameControl::getInstance();
    const unsigned id = widgetIdOf(widget);
    const int step = game->getGuidanceStep();
    // The early return leaves the particle, sound and flag in place. The release clears them in
    // onWidgetTouchEnded, which then handles the touch as the guided tap.
    if (game->currentLevel < 4) {
        // The guidance's taps on these widgets are taps, not presses.
        if ((step == guidance::kTapFirstWidget && id == kFirstWidgetId) ||
            (step == guidance::kTapSecondWidget && id == kSecondWidgetId))
            return;
        guidance::removeOverlay(root);
    }
    // The replace pop-up goes up before the press is ended, so that the coming release finds it on
    // root and does not count as a tap too.
    if (widget->puzzleGameIsCompleted()) showWidgetReplaceLayer(widget);
    endLongPress();
}

// Works from whatever point the press has reached: timers that have already run need no
// cancelling, sound id 0 means nothing is playing, and the particle pointer is cleared because its
// node has left the tree. It is called on release, when the press takes effect and on leaving the
// room.
void GameRoomLayer::endLongPress() {
    unschedule(kLongStartKey);
    unschedule(kLongPlayKey);
    GameControl::getInstance()->longPressActive = false;
    if (longPressSoundId) SoundManager::stopEffect(longPressSoundId);
    longPressSoundId = 0;
    if (longPressParticle) longPressParticle->removeFromParent();
    longPressParticle = nullptr;
}

void GameRoomLayer::onWidgetTouchEnded(PuzzleGameWidget* widget) {
    unschedule(kLongStartKey);
    unschedule(kLongPlayKey);
    GameControl* game = GameControl::getInstance();
    // A press let go between 0.3 and 0.8 seconds is ended here and then goes on as an ordinary
    // tap.
    if (game->longPressActive || longPressParticle) endLongPress();

    const unsigned id = widgetIdOf(widget);
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(id);
    if (!row || root->getChildByName(kReplacePopup)) return;
    // With the selection list open, a tap on a widget in the room picks it for replacing, in place
    // of its normal reaction.
    if (engine::Node* list = root->getChildByName(kSelectLayer)) {
        list->removeFromParent();
        showWidgetReplaceLayer(widget);
        return;
    }
    // A widget of a later level plays a hint sound and opens nothing.
    if (row->level > game->currentLevel) {
        SoundManager::playEffect(format("SOUND_TIPS_8_%d", static_cast<unsigned>(engine::Random48::nextInt(1, 3))));
        trackWidget(id, "status=1");
        return;
    }
    const bool completed = widget->puzzleGameIsCompleted();
    if (completed && Antiaddiction::getInstance()->IsSleeped()) {
        // The event carries the address of this local, so a listener has to read it during the
        // call and must not keep the pointer. The value 1 selects the first tip in onNoGiftBox.
        int from = 1;
        postGameEvent("kNoGiftBoxOpenBookListView", &from);
        trackWidget(id, "status=0");
        return;
    }
    if (!completed) {
        trackWidget(id, "status=1");
        // The guidance moves from the room's introduction to the first box only if the puzzle
        // really opened, and only on level 1.
        if (openPuzzle(widget) && game->currentLevel == 1)
            guidance::advance(guidance::kRoomIntroduce, guidance::kOpenFirstBox, "lv_guide1_seabed_1011");
        return;
    }
    // Type 0 means the widget has no touch reaction; such a tap plays nothing and is not passed on
    // as a click.
    if (row->touchAniType == 0) return;
    trackWidget(id, "status=0");
    widget->showTouchAniNode();
    Antiaddiction::getInstance()->ClickWidget();
    if (game->currentLevel > 3) return;
    guidance::removeOverlay(root);
    const int step = game->getGuidanceStep();
    // Comparing with <= also accepts a tap made before the guidance had reached this step, and
    // moves it forward. Once the step is past, tapping the same widget again does not set it back.
    if (id == kFirstWidgetId && step <= guidance::kTapFirstWidget) {
        game->setGuidanceStep(guidance::kTapSecondWidget);
        Interface::getInstance()->track("lv_guide1_1011_succeed");
    } else if (id == kSecondWidgetId && step <= guidance::kTapSecondWidget) {
        game->setGuidanceStep(guidance::kCoinButton);
        Interface::getInstance()->track("lv_guide2_1021");
        // An overlay without target or hand fills the one second until the coin guide takes its
        // place.
        guidance::showOverlay(root, nullptr, kGuidanceNoHand, kHandRightBelow, 0);
        scheduleOnce(
            [this](float) {
                guidance::removeOverlay(root);
                clickCoinGuide();
            },
            1.f, "delayNextGuidance");
    }
}

bool GameRoomLayer::openPuzzle(PuzzleGameWidget* widget) {
    if (!widget || !presentWidgetPuzzle(widget)) return false;
    // Set after the pop-up opened, so a failed attempt leaves the node visible and gives the close
    // callback nothing to restore.
    puzzlingWidget = widget;
    if (engine::Node* node = widgetNode(widget)) node->setVisible(false);
    return true;
}

void GameRoomLayer::closePopuplayerCallback(PuzzleGamePopupLayer*) {
    PuzzleGameWidget* widget = puzzlingWidget;
    // Cleared before the node is restored, so a second close call finds no widget and does
    // nothing.
    puzzlingWidget = nullptr;
    engine::Node* node = widgetNode(widget);
    if (!node) return;
    node->setVisible(true);
    // Stopping the actions can catch the node in mid-breath, so its scale is put back from the
    // recorded one.
    node->stopAllActions();
    node->setScale(widgetScale(widgetIdOf(widget)));
}

void GameRoomLayer::openCurrentLevelPuzzle() {
    // The widget is found through the current level. In a room that does not hold it the lookup
    // yields null and nothing opens.
    const unsigned id = GameWidgetControl::getInstance()->getWidgetIdByLevel(GameControl::getInstance()->currentLevel);
    PuzzleGameWidget* widget = getWidget(id);
    if (widget && !widget->puzzleGameIsCompleted()) openPuzzle(widget);
}

// Coins and skins.

bool GameRoomLayer::checkCanBuyWidget() {
    GameControl* game = GameControl::getInstance();
    GameWidgetControl* data = GameWidgetControl::getInstance();
    // Looks for one skin that is not owned and costs no more than the coins at hand (a price of 50
    // with 50 coins counts), and sets the HUD's coin button by the answer. The search ends at the
    // first widget whose skins start at the current level or later.
    for (const auto& entry : widgets) {
        auto skins = data->getGameWidgetModelVecByWidgetId(entry.first);
        // A widget without skins has nothing to sell; the next one may.
        if (!skins || skins->empty()) continue;
        if (skins->front().level >= game->currentLevel) break;
        for (const GameWidgetModel& skin : *skins) {
            if (skin.isOwned || skin.price > game->userInfo.coin) continue;
            if (hud) hud->coinBtnAction(true);
            return true;
        }
    }
    if (hud) hud->coinBtnAction(false);
    return false;
}

std::vector<PuzzleGameWidget*> GameRoomLayer::getCanUpWidgetsVec() {
    std::vector<PuzzleGameWidget*> candidates;
    const int step = GameControl::getInstance()->getGuidanceStep();
    // During the skin steps of the guidance the level 1 widget is left out. With levels 1 and 2
    // finished at level 3, that leaves one candidate, which is what the guided branches of
    // showSelectReplaceLayer and showGuidanceLayer test for.
    const bool guided = step >= guidance::kSkinList && step <= guidance::kLastReplace;
    for (const auto& entry : widgets) {
        auto model = GameWidgetControl::getInstance()->getGameWidgetModelByWidgetId(entry.first);
        if (!model || !entry.second->puzzleGameIsCompleted()) continue;
        if (guided && model->level == 1) continue;
        candidates.push_back(entry.second);
    }
    return candidates;
}

void GameRoomLayer::showSelectReplaceLayer() {
    if (root->getChildByName(kReplacePopup) || root->getChildByName(kPuzzlePopup)) return;
    // An open list is rebuilt, not kept, so that it shows the present candidates.
    if (engine::Node* old = root->getChildByName(kSelectLayer)) old->removeFromParent();
    const std::vector<PuzzleGameWidget*> candidates = getCanUpWidgetsVec();
    if (candidates.empty()) {
        SoundManager::playEffect("SOUND_NO_COMPLETED_WIDGET");
        return;
    }
    engine::Node* list = createSelectReplaceLayer(candidates);
    if (!list) return;
    root->addChild(list, 1100, kSelectLayer);
    GameControl* game = GameControl::getInstance();
    if (game->currentLevel == 3 && game->getGuidanceStep() == guidance::kSkinList && candidates.size() == 1) {
        // The list entry is found by its tag, the widget's id, so the hand can point at it. With
        // several candidates there is no single entry to point at and no overlay appears.
        engine::Node* target = findByTag(list, static_cast<int>(widgetIdOf(candidates.front())));
        if (NewHandGuidanceLayer* overlay = guidance::showOverlay(root, target, kGuidanceTapHand, kHandRightBelow, 180))
            overlay->displayHand(overlay->getTargetCenter());
    }
}

void GameRoomLayer::showWidgetReplaceLayer(PuzzleGameWidget* widget) {
    if (!widget) return;
    GameControl* game = GameControl::getInstance();
    // Picking the widget completes the guided step, so the overlay goes and the step moves on
    // before the pop-up is shown.
    if (game->currentLevel == 3 && game->getGuidanceStep() == guidance::kSkinList) {
        guidance::removeOverlay(root);
        game->setGuidanceStep(guidance::kReplacePopup);
        Interface::getInstance()->track("lv_guide2_supernatant");
    }
    const unsigned id = widgetIdOf(widget);
    // The callback runs when the pop-up closes. It shows the room's node again and, for a finished
    // widget, starts its default animation, or its touch animation if it has no default. The node
    // is hidden further down only if the pop-up did open, since otherwise nothing would bring it
    // back.
    const bool shown = presentWidgetReplace(widget, [this, widget, id] {
        if (engine::Node* node = widgetNode(widget)) node->setVisible(true);
        if (!widget->puzzleGameIsCompleted()) return;
        auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(id);
        if (!row) return;
        if (row->defaultAniType != 0) widget->showDefaultAniNode();
        else if (row->touchAniType != 0) widget->showTouchAniNode();
    });
    if (!shown) return;
    if (engine::Node* node = widgetNode(widget)) node->setVisible(false);
}

// The mascot.

void GameRoomLayer::showMask(const char* name, float failSafe, std::function<void()> onTimeOut) {
    // One mask per name: a second call replaces the first and starts its time anew.
    removeMask(name);
    auto* mask = engine::ui::Layout::create();
    if (!mask) return;
    mask->setContentSize(VisibleRect::getVisibleRect().size);
    mask->setPosition(convertToNodeSpace(VisibleRect::leftBottom()));
    mask->setTouchEnabled(true);
    mask->setSwallowTouches(true);
    addChild(mask, kMaskZOrder, name);
    // The name is part of the timer key, so the arrival mask and the level-up mask can be up
    // together without cancelling each other's timer.
    const std::string key = std::string(kMaskFailSafeKey) + name;
    const std::string maskName = name;
    // If removeMask has not come within failSafe seconds, the mask goes by itself and onTimeOut
    // finishes the step it was covering.
    scheduleOnce(
        [this, maskName, onTimeOut](float) {
            removeMask(maskName.c_str());
            if (onTimeOut) onTimeOut();
        },
        failSafe, key);
}

void GameRoomLayer::removeMask(const char* name) {
    // The timer goes with the mask; otherwise its time-out would fire later for a step already
    // finished.
    unschedule(std::string(kMaskFailSafeKey) + name);
    while (engine::Node* mask = getChildByName(name)) mask->removeFromParent();
}

void GameRoomLayer::playMascotThen(int type, std::function<void()> then) {
    // The number makes the callback good for one use: it runs only while mascotWait still equals
    // it. A newer call changes the count, so the then of an older one is dropped for good.
    const int wait = ++mascotWait;
    auto once = [this, wait, then] {
        if (wait != mascotWait) return;
        // Counted up before then runs, because then may call playMascotThen again. With wait 1 the
        // count becomes 2 here and the nested call takes 3; counting up afterwards would make the
        // nested wait void.
        ++mascotWait;
        if (then) then();
    };
    if (!mascot) {
        once();
        return;
    }
    // A type that loops, lacks rows or gives way to the sleep would leave the caller waiting for
    // ever. It is still played, but the caller goes on at once, and the earlier end callback is
    // cleared so that it does not fire for this animation.
    if (!mascotWillCallBack(mascot, type)) {
        mascot->setCurAniEndCallFunc(nullptr);
        mascot->playZuvoAni(type);
        once();
        return;
    }
    mascot->setCurAniEndCallFunc([once](int) { once(); });
    mascot->playZuvoAni(type);
}

void GameRoomLayer::showZuvoNPC() {
    arrivalDone = false;
    // The mask goes up before the arrival can finish, since finishArrival is what takes it down.
    // Should the walk-in or the introduction fail to report its end, the time-out clears the
    // overlay and goes the same way.
    showMask(kMaskName, kMascotFailSafeSeconds, [this] {
        guidance::removeOverlay(root);
        finishArrival();
    });
    engine::Node* place = seek("zuvo");
    mascot = place ? ZuvoNPCRoom::create() : nullptr;
    if (!mascot) {
        // No place for the mascot: the room opens without it.
        finishArrival();
        return;
    }
    place->addChild(mascot);
    auto room = GameControl::getInstance()->getRoomPropertyByRoomId(roomId);
    if (room && room->zuvoScale > 0) mascot->setScale(room->zuvoScale);
    // The day's first visit to the current room plays the walk-in. The stamp is written before it
    // starts, so coming back the same day goes straight to mascotArrived. Touching the mascot
    // stays off until finishArrival.
    if (GameControl::getInstance()->isCurUnlockRoom() && !GameUtils::IfCurDayForKeyExisted(kDayStamp)) {
        mascot->setTouchEnable(false);
        GameUtils::SetCurDayForKey(kDayStamp);
        playMascotThen(kWalkIn, [this] { mascotArrived(); });
        return;
    }
    mascotArrived();
}

void GameRoomLayer::mascotArrived() {
    if (GameControl::getInstance()->isCurUnlockRoom() && !introPlayed(roomId)) {
        guidance::removeOverlay(root);
        guidance::showOverlay(root, mascot, kGuidanceNoHand, kHandRightBelow, 180);
        // The room counts as introduced before the animation plays, and the flag is flushed at
        // once, so leaving halfway does not bring the introduction back on the next visit.
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setBoolForKey(userKey(format(kIntroKey, roomId)).c_str(), true);
        store->flush();
        playMascotThen(kIntroBase + static_cast<int>(roomId), [this] {
            guidance::removeOverlay(root);
            finishArrival();
        });
        return;
    }
    if (mascot) mascot->playZuvoAni(1);
    finishArrival();
}

// Reached from the normal end, from a missing mascot and from the time-out. arrivalDone lets just
// the first one through, so boxes and guidance do not start twice.
void GameRoomLayer::finishArrival() {
    if (arrivalDone) return;
    arrivalDone = true;
    removeMask(kMaskName);
    playGiftBox();
    if (mascot) mascot->setTouchEnable(true);
}

// Guidance.

void GameRoomLayer::showGuidanceLayer() {
    GameControl* game = GameControl::getInstance();
    if (!game->getIsPlayingGuidance() || game->currentLevel > 3) return;
    bool owned = false;
    if (auto pieces = GameWidgetControl::getInstance()->getWidgetPiecesModelByWidgetId(kFirstWidgetId))
        for (const auto& piece : *pieces) owned = owned || (piece && piece->isOwned);
    int step = game->getGuidanceStep();
    // The saved step may lag behind what the player has done, so roomStep works out the one to
    // show from the level, the saved step and whether a piece of the first widget is owned. A
    // changed step is saved before it is acted on.
    const int next = guidance::roomStep(game->currentLevel, step, owned);
    if (next != step) {
        game->setGuidanceStep(next);
        if (next == guidance::kTapFirstWidget) Interface::getInstance()->track("lv_guide1_1011_succeed__10102");
        step = next;
    }
    switch (step) {
    case guidance::kRoomIntroduce:
        if (game->currentLevel != 1) break;
        clickWidgetGuide(1);
        SoundManager::playEffect("SOUND_CLICK_WIDGET_GUIDE");
        Interface::getInstance()->track("lv_first_seabed");
        break;
    // These four steps are resumed in the same way, by opening the first widget's puzzle.
    case guidance::kOpenFirstBox:
    case guidance::kPlaceFirstPiece:
    case guidance::kOpenSecondBox:
    case guidance::kPlaceSecondPiece:
        openPuzzle(getWidget(kFirstWidgetId));
        break;
    case guidance::kTapFirstWidget:
        clickWidgetGuide(1);
        SoundManager::playEffect("SOUND_CLICK_GUIDE");
        break;
    case guidance::kTapSecondWidget:
        if (game->currentLevel != 3) break;
        clickWidgetGuide(2);
        SoundManager::playEffect("SOUND_CLICK_GUIDE");
        break;
    case guidance::kCoinButton: clickCoinGuide(); break;
    case guidance::kSkinList: showSelectReplaceLayer(); break;
    case guidance::kReplacePopup:
    case guidance::kStoreSkinList:
    case guidance::kBuyDialog:
        // The candidates are collected when the timer runs, not now. The pop-up opens just for a
        // single candidate; with none or several there is no telling which widget the guidance
        // meant.
        scheduleOnce(
            [this](float) {
                const std::vector<PuzzleGameWidget*> candidates = getCanUpWidgetsVec();
                if (candidates.size() == 1) showWidgetReplaceLayer(candidates.front());
            },
            0.1f, "delayContinueGuildance");
        break;
    default: break;
    }
}

void GameRoomLayer::clickWidgetGuide(int index) {
    engine::Node* target = seek(format("widget_%d", static_cast<unsigned>(index)).c_str());
    NewHandGuidanceLayer* overlay = guidance::showOverlay(root, target, kGuidanceTapHand, kHandRightBelow, 180);
    if (overlay) {
        // The hand on the first widget comes half a second after the overlay. By then the overlay
        // may point at something else, hence the check of its target. The second widget gets its
        // hand at once.
        if (index == 1) {
            // Looked up again: the overlay may have gone in the meantime.
            scheduleOnce(
                [this, target](float) {
                    NewHandGuidanceLayer* shown = guidance::findOverlay(root);
                    if (shown && shown->getTarget() == target) shown->displayHand(shown->getTargetCenter());
                },
                0.5f, "delayDisplayHand");
        } else {
            overlay->displayHand(overlay->getTargetCenter());
        }
    }
    // Sent as an event after 0.1 seconds. The callback captures nothing, so it does not depend on
    // the overlay still being there.
    scheduleOnce([](float) { postGameEvent("kZuvoNPCAniPlayEvent", engine::Integer::create(12)); }, 0.1f, "quiet");
}

void GameRoomLayer::clickCoinGuide() {
    SoundManager::playEffect("SOUND_TO_SHOP_GUIDE");
    engine::Node* coins = hud ? hud->getCoinButton() : nullptr;
    if (NewHandGuidanceLayer* overlay = guidance::showOverlay(root, coins, kGuidanceTapHand, kHandRightBelow, 180))
        overlay->displayHand(overlay->getTargetCenter());
    scheduleOnce([](float) { postGameEvent("kZuvoNPCAniPlayEvent", engine::Integer::create(12)); }, 0.1f, "quiet");
}

// Piece notifications.

void GameRoomLayer::handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase*) {
    SoundManager::playEffect("EFFECT_8");
    // A vibration pulse from 0.5 to 0.6 seconds after the piece is placed; onExit cuts it short if
    // the room is left in between.
    scheduleOnce([](float) { Interface::getInstance()->vibrator(); }, 0.5f, "delayStarVibrator");
    scheduleOnce([](float) { Interface::getInstance()->cancelVibrator(); }, 0.6f, "delayStopVibrator");
    SoundManager::playEffect("SOUND_TIPS_5");
}

void GameRoomLayer::handleNotifyPiecePuzzledCancel(PuzzleGamePieceDataBase*) { SoundManager::playEffect("EFFECT_9"); }

void GameRoomLayer::handleNotifyWidgetReplaced(unsigned, const GameWidgetModel&) {}

// Events.

void GameRoomLayer::onEnter() {
    GameBaseLayer::onEnter();
    SoundManager::playBackgroundMusic(format("ROOM_BGM_%d", roomId), true);
    listenEvents();
}

void GameRoomLayer::listenEvents() {
    listenOnNode(this, "kShowGameBuyVipLayer", [this](engine::EventCustom*) {
        // A second request while the buy layer is up is dropped, as it would stack another one on
        // root.
        if (root->getChildByName("GameVipBuyLayer")) return;
        if (GameVipBuyLayer* buy = GameVipBuyLayer::create()) root->addChild(buy, 1300, "GameVipBuyLayer");
    });
    listenOnNode(this, "kNoGiftBoxOpenBookListView", [this](engine::EventCustom* event) { onNoGiftBox(event); });
    listenOnNode(this, "kGoSelectReplaceLayer", [this](engine::EventCustom*) { showSelectReplaceLayer(); });
    listenOnNode(this, "kOpenWidgetPopLayer", [this](engine::EventCustom*) { openCurrentLevelPuzzle(); });
    listenOnNode(this, GameWidgetControl::kBuyWidgetTag, [this](engine::EventCustom*) { checkCanBuyWidget(); });
    listenOnNode(this, "kPlayPowerAni",
                 [this](engine::EventCustom* event) { playPowerAni(static_cast<unsigned>(eventInt(event, 0))); });
    GameControl* game = GameControl::getInstance();
    // The guidance listeners are added if guidance is running on levels 1 to 3 when the room is
    // entered. Otherwise the end of a box drop needs no answer, because showGuidanceLayer would
    // return at once.
    if (game->currentLevel >= 4 || !game->getIsPlayingGuidance()) return;
    listenOnNode(this, "kGuidanceRoomIntroduce", [this](engine::EventCustom*) {
        guidance::showOverlay(root, nullptr, kGuidanceNoHand, kHandRightBelow, 0);
    });
    listenOnNode(this, "kGiftBoxDropedComplete", [this](engine::EventCustom*) { showGuidanceLayer(); });
}

void GameRoomLayer::onNoGiftBox(engine::EventCustom* event) {
    if (root->getChildByName("bookList")) return;
    const int* from = static_cast<const int*>(event ? event->getUserData() : nullptr);
    struct Tip {
        const char* text;
        int mascotType;
    };
    static const Tip kTips[] = {{"SLEEPED_READ_TIP", 21},
                                {"NORMAL_NO_GIFT_TO_READ_TIPS", 23},
                                {"SLEEPED_CLICK_ZUVO_TIP", 22},
                                {"VIP_NO_GIFT_TO_READ_TIPS", 25}};
    // The event's number runs from 1 to 4 and picks the row one below it: 3 gives
    // SLEEPED_CLICK_ZUVO_TIP with mascot type 22. A missing number, or one out of range, shows an
    // empty text with type 23.
    const bool known = from && *from >= 1 && *from <= 4;
    const std::string text = known ? GameDataManager::getInstance()->getLocalString(kTips[*from - 1].text) : "";
    const int mascotType = known ? kTips[*from - 1].mascotType : 23;
    MessageBoxLayer* box = MessageBoxLayer::create();
    if (!box) return;
    root->addChild(box, 130, "bookList");
    box->displayBookBox(this, [this](bool ok) { bookBoxCallback(ok); }, text, kBoxReadBook);
    box->playNPCAni(mascotType);
    Interface::getInstance()->track("lv_BOX_0");
}

void GameRoomLayer::bookBoxCallback(bool ok) {
    if (!ok) {
        Interface::getInstance()->track("lv_BOX_cancel");
        return;
    }
    Interface::getInstance()->track("lv_BOX_fix");
    // The game is left 0.1 seconds later, after the box's own callback has returned, and not from
    // inside it.
    scheduleOnce(
        [](float) {
            Interface::getInstance()->needCloseIntroduceView();
            Interface::getInstance()->exitGame();
        },
        0.1f, "delayExitGame");
}

void GameRoomLayer::onEnterTransitionDidFinish() {
    GameBaseLayer::onEnterTransitionDidFinish();
    Interface::getInstance()->track(format("lv_page%d", roomId));
    // The map is retired after the transition, as it takes part in the picture until then.
    retireScreen("GameMapLayer", "delayRemoveMapLayer");
}

void GameRoomLayer::onExit() {
    // The vibration is stopped and its start timer dropped, so none begins after the room is left.
    // The loop cancels both long-press timers too.
    Interface::getInstance()->cancelVibrator();
    for (const char* key : {"delayStarVibrator", "delayPlayEnterAni", "delayPlayZuvoUpgrageAni", "delayShowLongTouch",
                            "delayguidanceshowlayer", kLongStartKey, kLongPlayKey})
        unschedule(key);
    // A press cut short by leaving must not block the next screen's buttons.
    if (GameControl::getInstance()->longPressActive) endLongPress();
    GameBaseLayer::onExit();
}

// The level-up celebration.

bool GameRoomLayer::popupOpen() const {
    // Looks on root for these four names alone. Other layers there, such as the book box, do not
    // count as open pop-ups.
    for (const char* name : {kReplacePopup, kPuzzlePopup, kSelectLayer, kDetailsLayer})
        if (root->getChildByName(name)) return true;
    return false;
}

void GameRoomLayer::handleNotifyWidgetPuzzleCompleted(unsigned widgetId) {
    checkCanBuyWidget();
    GameControl* game = GameControl::getInstance();
    auto row = game->getWidgetPropertyByWidgetId(widgetId);
    if (!row) return;
    // The two guided widgets skip the celebration while the guidance is at or before its buy
    // dialog: the next guided step starts directly and the highlight moves on.
    if ((widgetId == kFirstWidgetId || widgetId == kSecondWidgetId) && game->getGuidanceStep() <= guidance::kBuyDialog) {
        showGuidanceLayer();
        moveHighlightFrom(row->index);
        return;
    }
    int roomDone = 0;
    bool arrow = false;
    // The fifth widget completes the room. Its type is played after the level-up, so room 3 gives
    // 5003. The arrow to the map is left out in the last room: with maxLevel 50, room 10 equals 50
    // / 5. With all levels done, the bird's finale is marked as pending for playPowerAni to start.
    if (row->index == 5) {
        roomDone = kRoomDoneBase + static_cast<int>(game->openedRoomId);
        arrow = game->openedRoomId != game->userInfo.maxLevel / 5;
        if (game->allLevelsDone) finalBirdPending = true;
    }
    celebrationDone = false;
    // The mask is already up during the 0.3 seconds before the celebration starts, so no touch
    // gets in between. Its time-out calls the same finishCelebration as the end of the animation.
    showMask(kLevelUpMaskName, kLevelUpFailSafeSeconds,
             [this, widgetId, roomDone, arrow] { finishCelebration(widgetId, roomDone, arrow); });
    scheduleOnce([this, widgetId, roomDone, arrow](float) { startCelebration(widgetId, roomDone, arrow); }, 0.3f,
                 "delay_levelup_ani");
}

void GameRoomLayer::startCelebration(unsigned widgetId, int roomDone, bool arrow) {
    const char* file = isPad() ? "animation/levelup_ani/levelup_ani_pad.csb" : "animation/levelup_ani/levelup_ani.csb";
    if (engine::Node* old = getChildByName("levelup")) old->removeFromParent();
    engine::Node* show = engine::LayoutLoader::createNode(file);
    // A missing layout ends the celebration at once, but still through finishCelebration, which
    // takes off the mask and moves the highlight.
    if (!show) {
        finishCelebration(widgetId, roomDone, arrow);
        return;
    }
    show->setPosition(convertToNodeSpace(VisibleRect::center()));
    addChild(show, 100000, "levelup");
    CommonFunction::AdaptiveUI(CommonFunction::TLSeekNodeByName(show, "zuvo_npc"));
    CommonFunction::AdaptiveUI(CommonFunction::TLSeekNodeByName(show, "move_node"));
    const unsigned level = GameControl::getInstance()->currentLevel;
    // currentLevel is taken as the level just reached, so the label before it shows one less. At 0
    // the subtraction is avoided, because it would wrap round.
    setNumber(CommonFunction::TLSeekNodeByName(show, "pre_level_label"), level > 0 ? level - 1 : 0);
    setNumber(CommonFunction::TLSeekNodeByName(show, "cur_level_label"), level);
    // Hidden for the length of the show; finishCelebration makes it visible again.
    if (mascot) mascot->setVisible(false);
    scheduleOnce([](float) { SoundManager::playEffect("SOUND_LEVELUP_EFFECT"); }, 0.5f, "delay_SOUND_LEVELUP_EFFECT");

    engine::Node* levelNode = CommonFunction::TLSeekNodeByName(show, "level_node");
    if (levelNode && fileExists("addlevels_7.csb")) {
        if (engine::Node* star = engine::LayoutLoader::createNode("addlevels_7.csb")) {
            star->setVisible(false);
            // The mark's position is in its parent's space and the star becomes a child of
            // level_node, so the point goes through world space. Without the mark the star keeps
            // its default position.
            if (engine::Node* mark = CommonFunction::TLSeekNodeByName(show, "level_pos"))
                if (mark->getParent())
                    star->setPosition(levelNode->convertToNodeSpace(mark->getParent()->convertToWorldSpace(mark->getPosition())));
            star->setScale(0.75f);
            levelNode->addChild(star);
            // The star's own schedules: they go with it when the celebration is removed early.
            star->scheduleOnce(
                [star](float) {
                    star->setVisible(true);
                    if (engine::Timeline* twinkle = engine::LayoutLoader::createTimeline("addlevels_7.csb")) {
                        star->runAction(twinkle);
                        twinkle->gotoFrameAndPlay(0, true);
                    }
                    star->scheduleOnce(
                        [star](float) {
                            if (engine::ParticleSystem* spark = engine::ParticleSystem::create("particle/unlockprompt_10.plist")) {
                                spark->setPosition(engine::Vec2::ZERO);
                                star->addChild(spark);
                            }
                        },
                        0.6f, "delay_xingxing_particle");
                },
                4.6666665f, "delay_xingxing");
        }
    }

    // The node is just hidden here, because the timeline calling back is running on it.
    // finishCelebration removes it half a second later.
    playOnce(show, file, [this, show, widgetId, roomDone, arrow] {
        show->setVisible(false);
        scheduleOnce([this, widgetId, roomDone, arrow](float) { finishCelebration(widgetId, roomDone, arrow); }, 0.5f,
                     "delay_play_fly_next_widget");
    });
}

void GameRoomLayer::finishCelebration(unsigned widgetId, int roomDone, bool arrow) {
    // The end of the animation and the mask's time-out both come here, and the first one wins.
    // Cancelling the timers and removing the levelup node keep a late start or end from following
    // a time-out.
    if (celebrationDone) return;
    celebrationDone = true;
    unschedule("delay_levelup_ani");
    unschedule("delay_play_fly_next_widget");
    if (engine::Node* show = getChildByName("levelup")) show->removeFromParent();
    if (auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(widgetId)) moveHighlightFrom(row->index);
    if (mascot) {
        mascot->setVisible(true);
        if (roomDone) {
            // After type 5 comes the room's own type, and then type 100 if no levels are left. The
            // steps are chained through playMascotThen, so a type that would not call back does
            // not hold up the next.
            playMascotThen(5, [this, roomDone] {
                playMascotThen(roomDone, [this] {
                    if (GameControl::getInstance()->allLevelsDone && mascot) mascot->playZuvoAni(100);
                });
            });
        } else {
            mascot->playZuvoAni(5);
        }
    }
    if (PuzzleGameWidget* widget = getWidget(widgetId)) widget->showTouchAniNode();
    if (arrow) showLevelUpArrow();
    // The mask comes off last, when mascot, highlight and arrow are in place and touches can be
    // taken again.
    removeMask(kLevelUpMaskName);
}

void GameRoomLayer::moveHighlightFrom(unsigned index) {
    // The finished widget goes back to its layout scale, as the breathing may have left it
    // enlarged.
    if (engine::Node* done = seek(format("widget_%d", index).c_str())) {
        const unsigned id = static_cast<unsigned>(done->getTag());
        done->setScale(widgets.count(id) ? widgetScale(id) : 1.f);
        done->stopActionByTag(kBreathingTag);
    }
    const unsigned level = GameControl::getInstance()->currentLevel;
    // Looks among the later places for the widget of the current level: after index 2 it tries
    // widget_3 to widget_5. After index 5 the loop does not run, since the next level is in
    // another room.
    for (unsigned next = index + 1; next <= 5; ++next) {
        engine::Node* node = seek(format("widget_%d", next).c_str());
        if (node && widgetLevel(static_cast<unsigned>(node->getTag())) == level) runArrivalLight(node);
    }
}

void GameRoomLayer::showLevelUpArrow() {
    const char* file = "game_general/csb/levelup_arrow.csb";
    engine::Node* arrow = engine::LayoutLoader::createNode(file);
    if (!arrow) return;
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    arrow->setPosition(engine::Vec2(visible.width * 0.5f, visible.height - 50));
    addChild(arrow, 0, "levelup_arrow");
    if (engine::Timeline* bounce = engine::LayoutLoader::createTimeline(file)) {
        arrow->runAction(bounce);
        bounce->gotoFrameAndPlay(0, true);
    }
    if (auto* button = dynamic_cast<engine::ui::Widget*>(CommonFunction::TLSeekNodeByName(arrow, "click_btn"))) {
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref*) { onClickLevelUpArrow(); });
    }
}

void GameRoomLayer::onClickLevelUpArrow() {
    // Ignored during a long press or while a pop-up is open, so the room is not left from under
    // it.
    if (GameControl::getInstance()->longPressActive || popupOpen()) return;
    SoundManager::playEffect("SOUND_CLICK_BTN");
    NetworkManager::getInstance()->showLoadingLayer(false);
    postGameEvent("kShowGameMapLayer");
}

// Room 10.

void GameRoomLayer::showEndRoomLayer() {
    // Kept in a member because playPowerAni and the finale place their animations on this panel.
    finalPanel = seek("zhizhiniao_panel");
    CommonFunction::AdaptiveUI(finalPanel);
    GameWidgetControl* data = GameWidgetControl::getInstance();
    for (unsigned i = 1; i <= 5; ++i) {
        engine::Node* node = seek(format("widget_%u", i).c_str());
        if (!node) continue;
        auto record = data->getRoomLevelModelByLevel(data->getLevelByPuzzleWidgetId(static_cast<unsigned>(node->getTag())));
        engine::Node* lantern = seek(format("dengzhu_%u", i).c_str());
        // A finished level (status 1) gets the three bars of its lantern changed to the complete
        // texture. The others keep the picture from the layout.
        if (!record || record->status != 1 || !lantern) continue;
        for (unsigned bar = 1; bar <= 3; ++bar)
            if (auto* sprite = dynamic_cast<engine::Sprite*>(lantern->getChildByName(format("progress_bar_%d", bar))))
                sprite->setTexture("game/game_room_10/image/progress_bar_complete.png");
    }
}

void GameRoomLayer::playPowerAni(unsigned widgetId) {
    auto model = GameWidgetControl::getInstance()->getGameWidgetModelByWidgetId(widgetId);
    if (!model || model->status != 1) return;
    const unsigned level = widgetLevel(widgetId);
    // Levels 46 to 50 belong to lanterns 1 to 5, so level 48 lights dengzhu_3. At 45 or below
    // there is no lantern, and the unsigned subtraction is not made.
    engine::Node* lantern = level > 45 ? seek(format("dengzhu_%d", level - 45).c_str()) : nullptr;
    // Ends the lighting with or without its animation, so a missing lantern or file does not hold
    // back the finale. The pending flag is cleared before the finale starts, so later lightings do
    // not play it again.
    auto lit = [this, lantern] {
        if (lantern) lantern->setVisible(true);
        if (!finalBirdPending) return;
        finalBirdPending = false;
        playNiaoLongAni();
    };
    const char* file = "game/game_room_10/image/Scene/sj/dengzhu.csb";
    if (!lantern || !finalPanel || !fileExists(file)) {
        lit();
        return;
    }
    lantern->setVisible(false);
    const std::string name = format("dengzhu_%d", level);
    // The glow is named by level, such as dengzhu_48, and stays on the panel hidden after use, so
    // a repeat finds it here and plays on the same node.
    engine::Node* glow = finalPanel->getChildByName(name);
    if (!glow) {
        glow = engine::LayoutLoader::createNode(file);
        if (!glow) {
            lit();
            return;
        }
        glow->setName(name);
        if (lantern->getParent())
            glow->setPosition(finalPanel->convertToNodeSpace(lantern->getParent()->convertToWorldSpace(lantern->getPosition())));
        glow->setScale(lantern->getScale());
        finalPanel->addChild(glow);
    }
    // A glow still playing is stopped before it starts afresh. Its earlier end callback is dropped
    // with it, and the new run brings its own.
    glow->stopAllActions();
    glow->setVisible(true);
    playOnce(glow, file, [glow, lit] {
        glow->setVisible(false);
        lit();
    });
}

// The finale has three steps: the cage animation here, then playzhizhiniaoAni, then
// showZhiZhiBirdSuccess. A step whose layout is missing passes straight to the next, and the
// fail-safe timer goes directly to the last.
void GameRoomLayer::playNiaoLongAni() {
    // A mask left from an earlier call is used again, not doubled.
    if (!getChildByName(kBirdMaskName)) {
        if (engine::Node* mask = GameUtils::CreateMask(this, false)) {
            mask->setName(kBirdMaskName);
            mask->setLocalZOrder(kMaskZOrder);
        }
    }
    scheduleOnce([this](float) { showZhiZhiBirdSuccess(); }, kBirdFailSafeSeconds, kBirdFailSafeKey);
    engine::Node* cover = seek("zhezhao");
    if (engine::Node* bird = seek("zhizhiniao")) bird->setVisible(false);
    if (cover) cover->setVisible(false);
    const char* file = "game/game_room_10/image/Scene/sj/niaolong.csb";
    engine::Node* cage = finalPanel && fileExists(file) ? engine::LayoutLoader::createNode(file) : nullptr;
    if (!cage) {
        playzhizhiniaoAni();
        return;
    }
    // The cage goes where the hidden cover stands. The cover may have another parent, so its
    // position is converted through world space.
    if (cover && cover->getParent())
        cage->setPosition(finalPanel->convertToNodeSpace(cover->getParent()->convertToWorldSpace(cover->getPosition())));
    if (isPad()) cage->setScale(1.3f);
    finalPanel->addChild(cage);
    playOnce(cage, file, [this, cage] {
        cage->setVisible(false);
        playzhizhiniaoAni();
    });
}

void GameRoomLayer::playzhizhiniaoAni() {
    if (engine::Node* dragon = seek("jiaojiaolong")) dragon->setVisible(false);
    const char* file = isPad() ? "game/game_room_10/image/Scene/pad/finally_pad.csb"
                               : "game/game_room_10/image/Scene/pad/finally.csb";
    engine::Node* finale = fileExists(file) ? engine::LayoutLoader::createNode(file) : nullptr;
    if (!finale) {
        showZhiZhiBirdSuccess();
        return;
    }
    addChild(finale, 0, "finally");
    playOnce(finale, file, [this, finale] {
        finale->setVisible(false);
        // Removed after this frame: the timeline calling back is one of its actions.
        scheduleOnce(
            [this](float) {
                if (engine::Node* old = getChildByName("finally")) old->removeFromParent();
            },
            0.f, "removeFinally");
        showZhiZhiBirdSuccess();
    });
}

void GameRoomLayer::showZhiZhiBirdSuccess() {
    // Sets the end state and may be called by both the animation and the fail-safe timer. The
    // timer is cancelled, the masks are removed, and the two final pictures are added just if no
    // node of that name is there yet.
    unschedule(kBirdFailSafeKey);
    while (engine::Node* mask = getChildByName(kBirdMaskName)) mask->removeFromParent();
    engine::Node* bird = seek("zhizhiniao");
    engine::Node* cage = seek("zhezhao");
    engine::Node* dragon = seek("jiaojiaolong");
    // The layout's figures are hidden but stay in the tree, as their positions and parents are
    // needed for the final pictures.
    for (engine::Node* node : {bird, cage, dragon})
        if (node) node->setVisible(false);
    if (bird && bird->getParent() && !bird->getParent()->getChildByName("bird_success")) {
        if (engine::Sprite* freed = engine::Sprite::create(isPad() ? "game/game_room_10/pad/bird_success_pad.png"
                                                                  : "game/game_room_10/image/bird_success.png")) {
            freed->setName("bird_success");
            freed->setPosition(bird->getPosition());
            freed->setAnchorPoint(bird->getAnchorPoint());
            bird->getParent()->addChild(freed);
        }
    }
    if (dragon && dragon->getParent() && !dragon->getParent()->getChildByName("dragon_failed")) {
        if (engine::Sprite* beaten = engine::Sprite::create(isPad() ? "game/game_room_10/pad/dragon_failed_pad.png"
                                                                   : "game/game_room_10/image/dragon_failed.png")) {
            beaten->setName("dragon_failed");
            beaten->setPosition(dragon->getPosition());
            dragon->getParent()->addChild(beaten);
        }
    }
}

// Calls into other screens: filled where those screens are built.

bool GameRoomLayer::presentWidgetPuzzle(PuzzleGameWidget* widget) {
    // On the root, where the HUD and the room look for open pop-ups.
    return WidgetPuzzlePopupLayer::present(root, widget,
                                           [this](PuzzleGamePopupLayer* popup) { closePopuplayerCallback(popup); });
}

// Puzzles opened from a box share the close callback with tapped ones, so puzzlingWidget has to be
// set for both.
bool GameRoomLayer::presentWidgetPuzzleWithBox(PuzzleGameWidget* widget, const PuzzleGiftBoxModel& box) {
    return WidgetPuzzlePopupLayer::present(
        root, box, widget, [this](PuzzleGamePopupLayer* popup) { closePopuplayerCallback(popup); }, nullptr);
}

engine::Node* GameRoomLayer::createGiftBoxView() {
    return GiftBoxView::create([this](GiftBoxView*, const PuzzleGiftBoxModel& box) { onGiftBoxOpened(box); });
}

engine::Node* GameRoomLayer::createGiftVipBoxView(engine::Node* button) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(button);
    if (!widget) return nullptr;
    return GiftVipBoxView::create(widget, [this](GiftVipBoxView*, const PuzzleGiftBoxModel& box) { onGiftBoxOpened(box); });
}

engine::Node* GameRoomLayer::createGiftBoxDropOutLayer() {
    // Uses the positions stored when the box views were built, so showGiftBoxView has to run
    // before playGiftBox.
    return GiftBoxDropOutLayer::create(engine::Vec2(giftBoxX, giftBoxY), engine::Vec2(vipGiftBoxX, vipGiftBoxY));
}

bool GameRoomLayer::presentWidgetReplace(PuzzleGameWidget* widget, std::function<void()> onClose) {
    return WidgetReplacePopupLayer::present(root, widget, [onClose](WidgetReplacePopupLayer*) {
        if (onClose) onClose();
    });
}

engine::Node* GameRoomLayer::createSelectReplaceLayer(const std::vector<PuzzleGameWidget*>& candidates) {
    return SelectReplaceWidgetLayer::create(this, candidates);
}

} // namespace zuvo
