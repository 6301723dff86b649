/*
 * Runs the coin centre's main page: the garden, the buttons around it and a sliding panel with a
 * task tab and an exchange tab. The widgets are built once in init, listeners are added on
 * entering the stage, and the data requests go out when the entry transition ends. Replies do not
 * return to the caller but arrive as custom events, whose handlers store nothing themselves and
 * redraw from the control and data singletons. The current tab is also kept in GameDataManager,
 * where startRequestHttpInfo reads it to choose what to load. Leaving goes through runReturnPath
 * for both the back button and the back key.
 */
#include "CoinCenter/ZuVoCoinCenterLayer.h"

#include <new>

#include "App/CoinHandover.h"
#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinBubbleContainer.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/TaskControl.h"
#include "CoinCenter/TaskRecords.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ListView.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace zuvo {

namespace {
constexpr const char* kLayout = "view/ZuVoCoinCenterLayer.csb";
constexpr const char* kPadLayout = "view/pad/ZuVoCoinCenterLayer_pad.csb";
constexpr const char* kStarFile = "addlevels_7.csb";
constexpr const char* kStarParticle = "particle/unlockprompt_10.plist";
constexpr const char* kRedDotKey = "first_click_red_sprite";
constexpr float kPanelMoveSeconds = 0.18f;

bool isPad() { return GameManager::getInstance()->isPad; }

engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

// Binds a click to a found widget; a missing node is skipped.
engine::ui::Widget* bindClick(engine::Node* root, const char* name, const engine::ui::Widget::ClickCallback& click,
                              bool adapt = true) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(seek(root, name));
    if (!widget) return nullptr;
    // The two tab buttons pass false here: they sit in the list panel, which is adapted as a
    // whole.
    if (adapt) CommonFunction::AdaptiveUI(widget);
    widget->setTouchEnabled(true);
    widget->addClickEventListener(click);
    return widget;
}

void showIf(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

} // namespace

ZuVoCoinCenterLayer* ZuVoCoinCenterLayer::create() {
    auto* layer = new (std::nothrow) ZuVoCoinCenterLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ZuVoCoinCenterLayer::~ZuVoCoinCenterLayer() {
    // For a layer that went through onExit and cleanup both calls find nothing left to do; they
    // matter for one freed without those steps.
    removeListeners();
    dropPanelTouchListener();
}

// The listener is held, not borrowed: the engine's end may clear the dispatcher's lists before a
// layer that never went on stage is freed. The node's own dispatcher outlives that end.
void ZuVoCoinCenterLayer::dropPanelTouchListener() {
    if (!_panelTouchListener) return;
    // Removed before the release, so the dispatcher lets go while the layer's own reference still
    // keeps the listener valid.
    if (engine::EventDispatcher* events = getEventDispatcher()) events->removeEventListener(_panelTouchListener);
    _panelTouchListener->release();
    _panelTouchListener = nullptr;
}

bool ZuVoCoinCenterLayer::init() {
    if (!Layout::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    // The result is not passed on: after a failed layout the layer must still be created, since it
    // carries the scheduled exit.
    displayUI();
    return true;
}

bool ZuVoCoinCenterLayer::displayUI() {
    _root = engine::LayoutLoader::createNode(isPad() ? kPadLayout : kLayout);
    if (!_root) {
        // Nothing to show: leave the coin centre once the scene is up.
        scheduleOnce([](float) { Interface::getInstance()->exitZuVoCoinCenter(); }, 0.02f, "delayExitGame");
        return false;
    }
    addChild(_root);

    if (engine::Node* gardenHolder = seek(_root, "zuvo_coin_layer")) {
        if (ZuvoCoinLayer* garden = ZuvoCoinLayer::create()) {
            gardenHolder->addChild(garden);
            // The callback asks for the current garden when it fires instead of keeping the
            // pointer, so a garden that has gone by then is skipped. The delay ends early if the
            // layer leaves the stage, as onExit cancels it.
            scheduleOnce(
                [](float) {
                    if (ZuvoCoinLayer* current = ZuvoCoinLayer::getCurCoinLayer()) current->addComponent();
                },
                0.1f, "delayAddComponent");
        }
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "zuvo_coin_decorate_" + std::to_string(i);
        if (engine::Node* decorate = seek(_root, name.c_str())) CommonFunction::AdaptiveUI(decorate);
    }

    // The button is bound but hidden here; the back key reaches the same handler.
    if (auto* back = bindClick(_root, "return_btn", [this](engine::Ref* s) { onClickReturnBtn(s); })) back->setVisible(false);
    bindClick(_root, "zuvo_coin_activity_btn", [this](engine::Ref* s) { onClickActivityBtn(s); });
    if (auto* vip = bindClick(_root, "buy_vip_btn", [this](engine::Ref* s) { onClickVipBtn(s); })) {
        const engine::Size size = vip->getContentSize();
        // Taken after bindClick has adapted the button, so the point matches its final place. A
        // button of 100 by 60 gives the local point (50, 30), which is then turned into world
        // space for the garden, a node with its own coordinates. The garden has to exist already,
        // hence its creation further up.
        const engine::Vec2 centre = vip->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        if (ZuvoCoinLayer* garden = ZuvoCoinLayer::getCurCoinLayer()) garden->setVipCoinSource(centre);
    }
    bindClick(_root, "zuvo_coin_history_btn", [this](engine::Ref* s) { onClickHistoryBtn(s); });
    bindClick(_root, "more_exchange_btn", [this](engine::Ref* s) { onClickMoreExchangeBtn(s); }, false);
    bindClick(_root, "help_btn", [this](engine::Ref* s) { onClickHelpBtn(s); });

    _listPanel = dynamic_cast<engine::ui::Widget*>(seek(_root, "listview_panel"));
    if (_listPanel) {
        CommonFunction::AdaptiveUIWidth(_listPanel);
        _taskUnselectBtn = bindClick(_listPanel, "task_unselect_btn", [this](engine::Ref* s) { onClickTaskUnselectBtn(s); }, false);
        _taskSelectSprite = seek(_listPanel, "task_select_sprite");
        _exchangeUnselectBtn =
            bindClick(_listPanel, "exchange_unselect_btn", [this](engine::Ref* s) { onClickExchangeUnselectBtn(s); }, false);
        _exchangeSelectSprite = seek(_listPanel, "exchange_select_sprite");
        _redSprite = seek(_listPanel, "red_sprite");
        // The dot shows until the exchange tab has been clicked today; onClickExchangeTabRedDot
        // writes the same key.
        showIf(_redSprite, !GameUtils::IfCurDayForKeyExisted(kRedDotKey));
    }
    _taskPanel = seek(_root, "task_panel");
    // The search accepts a null panel, so a layout without the panel just leaves the list null.
    _taskListView = dynamic_cast<engine::ui::ListView*>(seek(_taskPanel, "task_listview"));
    _exchangePanel = seek(_root, "exchange_panel");
    _exchangeListView = dynamic_cast<engine::ui::ListView*>(seek(_exchangePanel, "medal_listview"));
    // Both panels are hidden at first; initTabStatus shows the chosen one.
    showIf(_taskPanel, false);
    showTaskPanel();
    showIf(_exchangePanel, false);
    showExchangePanel();
    if (_listPanel) _listPanel->setTouchEnabled(true);

    // The swipe that raises and lowers the panel exists only in the phone layout.
    if (!isPad() && _listPanel) {
        if (engine::Node* touchNode = _listPanel->getChildByName("touch")) {
            _panelTouchListener = engine::EventListenerTouchOneByOne::create();
            // The layer's own reference, given back in dropPanelTouchListener.
            _panelTouchListener->retain();
            _panelTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onPanelTouchBegan(t, e); };
            _panelTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onPanelTouchEnded(t, e); };
            // Tied to the "touch" child, so the listener's priority follows that node's place in
            // the drawing order.
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(_panelTouchListener, touchNode);
        }
    }
    return true;
}

void ZuVoCoinCenterLayer::onEnter() {
    Layout::onEnter();
    addListeners();
}

void ZuVoCoinCenterLayer::addListeners() {
    // Makes a repeated call harmless: without it an event would be handled twice and the first set
    // of pointers would be left in the list.
    removeListeners();
    engine::EventDispatcher* events = getEventDispatcher();
    auto on = [this, events](const char* name, const std::function<void(engine::EventCustom*)>& fn) {
        // The pointer is stored without a retain, so these listeners must be taken off through
        // removeListeners, which also clears the list.
        _listeners.push_back(events->addCustomEventListener(name, fn));
    };
    on("requestMainPageDataMsg", [this](engine::EventCustom*) { updateMainUI(); });
    on("requestBubbleData", [](engine::EventCustom*) {
        // The garden holds the list until its components exist.
        if (ZuvoCoinLayer* garden = ZuvoCoinLayer::getCurCoinLayer()) garden->refreshBubbles();
    });
    // Selects the tab as well as refilling it, so a tab click without data needs only to send the
    // request.
    on("requestEveryDayTaskTag", [this](engine::EventCustom*) { updateTabStatus(TAB_TASK, true); });
    on("getPreWeakRewardTag", [this](engine::EventCustom* e) {
        // The payload comes as a void pointer and the cast checks nothing, so the sender must pass
        // exactly this class; null is skipped. The same holds for the task reward below.
        if (auto* model = static_cast<WeakCoinsModel*>(e->getUserData())) showGetWeakRewardSuccess(model);
    });
    on("getTaskRewardTag", [this](engine::EventCustom* e) {
        if (auto* model = static_cast<TaskCoinsModel*>(e->getUserData())) showGetTaskRewardSuccess(model);
    });
    on("requestIPMedalGiftTag", [this](engine::EventCustom*) { updateMedalGiftLevel(); });
    on("GetIPAllMedalInfoByIdListTag", [this](engine::EventCustom*) { updateTabStatus(TAB_EXCHANGE, true); });
    on("GetMedalDetailInfoTag", [this](engine::EventCustom*) {
        // A reply that comes after the exchange data was purged must not create the control again.
        if (!ExchangeMedalControl::hasInstance()) return;
        // A medal already gained opens its own view; another value leads to the exchange.
        if (ExchangeMedalControl::getInstance()->curMedalDetailInfo.isGain == 1) showMedalLayer();
        else showBuyLayer();
    });
    on("showExchangeMedalSuccess", [this](engine::EventCustom* e) {
        // The medal id is wrapped in an engine::Integer, since event data is passed as a pointer.
        if (auto* id = static_cast<engine::Integer*>(e->getUserData()))
            onExchangeMedalSuccess(static_cast<unsigned>(id->getValue()));
    });
    on("kUpdateTaskStatus", [](engine::EventCustom*) { TaskControl::getInstance()->requestTaskInfo(); });
    // Another account has other coins, tasks and medals, so the whole set of requests is sent
    // again.
    on("kChangeUserAccount", [this](engine::EventCustom*) { startRequestHttpInfo(); });
    on("kShowBuyVipLayer", [this](engine::EventCustom*) { showVipBuyLayer(); });

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    events->addEventListenerWithSceneGraphPriority(keys, this);
    // Kept in the same list, so the key listener goes away together with the custom ones.
    _listeners.push_back(keys);
}

void ZuVoCoinCenterLayer::removeListeners() {
    if (_listeners.empty()) return;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListener* listener : _listeners) events->removeEventListener(listener);
    _listeners.clear();
}

void ZuVoCoinCenterLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE) return;
    // The key is used up here, so no layer further down also acts on it.
    if (event) event->stopPropagation();
    onClickReturnBtn(nullptr);
}

void ZuVoCoinCenterLayer::onEnterTransitionDidFinish() {
    Layout::onEnterTransitionDidFinish();
    Interface::getInstance()->track(Interface::getInstance()->getIsVip() ? "zuvo_coin_view_vip" : "zuvo_coin_view_notvip");
    // The listeners were added in onEnter, which runs earlier, so a quick reply finds them in
    // place.
    startRequestHttpInfo();
}

void ZuVoCoinCenterLayer::onExit() {
    unscheduleUpdate();
    unschedule("delayRequestBubble");
    unschedule("delayAddComponent");
    unscheduleAllCallbacks();
    removeListeners();
    // Sprite frames hold references to their textures, so unused frames go first; the other way
    // round their textures would still count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    Layout::onExit();
}

void ZuVoCoinCenterLayer::cleanup() {
    // Dropped here and not in onExit: the listener is made once in displayUI and onEnter does not
    // make it again, so a layer that leaves the stage and returns still needs it.
    dropPanelTouchListener();
    Layout::cleanup();
}

void ZuVoCoinCenterLayer::startRequestHttpInfo() {
    ZuVoCoinCenterControl::getInstance()->requestMainPageData();
    scheduleOnce([](float) { ZuvoCoinControl::requestBubbleData(); }, 0.1f, "delayRequestBubble");
    ZuVoCoinCenterControl* visit = ZuVoCoinCenterControl::getInstance();
    // Both conditions are needed: a medal id of 12 without a pushed scene is not a target, and the
    // stored tab then decides.
    const bool targeted = visit->pushedOverScene && visit->curExchangeMedalId != 0;
    if (targeted || GameDataManager::getInstance()->getZuVoCenterGlobalData().defaultTab == TAB_EXCHANGE) {
        // The exchange tab is shown at once, before its two replies are in.
        initTabStatus(TAB_EXCHANGE);
        ExchangeMedalControl::getInstance()->requestIPMedalGiftInfo();
        ExchangeMedalControl::getInstance()->requestIPMedalCategoryList();
    } else {
        // The task tab follows its reply.
        TaskControl::getInstance()->requestTaskInfo();
    }
}

void ZuVoCoinCenterLayer::initTabStatus(short tab) {
    curTabType = tab;
    // Remembered outside the layer, so a reload after an account change comes back to the same
    // tab; runReturnPath sets it back to 0.
    GameDataManager::getInstance()->setZuVoCenterGlobalTabData(tab);
    // The four are switched together or not at all, so a layout lacking one of them does not show
    // a half-changed pair.
    if (_taskUnselectBtn && _taskSelectSprite && _exchangeUnselectBtn && _exchangeSelectSprite) {
        _taskUnselectBtn->setVisible(tab != TAB_TASK);
        _exchangeSelectSprite->setVisible(tab != TAB_TASK);
        _taskSelectSprite->setVisible(tab == TAB_TASK);
        _exchangeUnselectBtn->setVisible(tab == TAB_TASK);
    }
    showIf(_taskPanel, tab == TAB_TASK);
    // Whatever is not the task tab counts as the exchange tab, so exactly one panel is visible
    // when both exist.
    showIf(_exchangePanel, tab != TAB_TASK);
}

void ZuVoCoinCenterLayer::updateTabStatus(short tab, bool refresh) {
    initTabStatus(tab);
    // Without refresh only the visible tab changes and the lists keep their rows.
    if (!refresh) return;
    if (tab == TAB_TASK) {
        updateTaskPanel();
        refreshTaskListView();
    } else if (tab == TAB_EXCHANGE) {
        fillExchangeList();
    }
}

void ZuVoCoinCenterLayer::onClickTaskUnselectBtn(engine::Ref*) {
    Interface::getInstance()->track("gold_task_tap");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // Loaded tasks are shown at once without a new request. With an empty list the tab stays as it
    // is until the reply's event switches it.
    if (TaskControl::getInstance()->taskTabInfo.daily.empty()) TaskControl::getInstance()->requestTaskInfo();
    else initTabStatus(TAB_TASK);
}

void ZuVoCoinCenterLayer::onClickExchangeUnselectBtn(engine::Ref*) {
    Interface::getInstance()->track("gold_exchangetap");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    ExchangeMedalControl* exchange = ExchangeMedalControl::getInstance();
    // Follows the same rule as the task tab: loaded rows are shown directly, otherwise the reply's
    // event makes the switch.
    if (!exchange->medalRowMap.empty()) {
        initTabStatus(TAB_EXCHANGE);
    } else {
        exchange->requestIPMedalGiftInfo();
        exchange->requestIPMedalCategoryList();
    }
    // The dot goes with the click itself, whether or not the medals are loaded.
    onClickExchangeTabRedDot();
}

void ZuVoCoinCenterLayer::onClickExchangeTabRedDot() {
    if (!_redSprite || !_redSprite->isVisible()) return;
    // The mark is tied to the current day, so the dot stays away when the page is opened again
    // today.
    if (!GameUtils::IfCurDayForKeyExisted(kRedDotKey)) GameUtils::SetCurDayForKey(kRedDotKey);
    _redSprite->setVisible(false);
}

void ZuVoCoinCenterLayer::upListPanel() {
    if (!_listPanel) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Stopping a move in progress also drops its final callback, so isPanelUp keeps the value of
    // the last move that was completed.
    _listPanel->stopAllActions();
    // In a window of 750 by 1000 the panel goes to (375, 900). The flag changes after the 0.18
    // seconds of travel, so during the move the panel still counts as down.
    _listPanel->runAction(engine::Sequence::create(
        engine::MoveTo::create(kPanelMoveSeconds, engine::Vec2(0.5f * win.width, 0.9f * win.height)),
        engine::CallFunc::create([this] { isPanelUp = true; }), nullptr));
    ZuvoCoinSound::playEffect("TOUCH_SCROOL_EFFECT");
}

void ZuVoCoinCenterLayer::downListPanel() {
    if (!_listPanel) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    _listPanel->stopAllActions();
    // In the same window of 750 by 1000 this is (375, 500), the centre.
    _listPanel->runAction(engine::Sequence::create(
        engine::MoveTo::create(kPanelMoveSeconds, engine::Vec2(0.5f * win.width, 0.5f * win.height)),
        engine::CallFunc::create([this] { isPanelUp = false; }), nullptr));
    ZuvoCoinSound::playEffect("TOUCH_SCROOL_EFFECT");
}

bool ZuVoCoinCenterLayer::onPanelTouchBegan(engine::Touch* touch, engine::Event* event) {
    _touchStart = touch->getLocation();
    if (!_listPanel) return false;
    engine::Node* parent = _listPanel->getParent();
    // The touch is in world coordinates and the bounding box in those of the panel's parent, so
    // the point is converted before the two are compared.
    const engine::Vec2 local = parent ? parent->convertToNodeSpace(_touchStart) : _touchStart;
    // Refusing the touch here means that onPanelTouchEnded is not called for it, so only swipes
    // that begin on the panel move it.
    if (!_listPanel->getBoundingBox().containsPoint(local)) return false;
    // A raised panel keeps the touch from listeners behind it; a lowered one lets it pass.
    if (isPanelUp && event) event->stopPropagation();
    return true;
}

void ZuVoCoinCenterLayer::onPanelTouchEnded(engine::Touch* touch, engine::Event*) {
    // The y axis points up, so a positive difference is an upward swipe.
    handlePanelSwipe(touch->getLocation().y - _touchStart.y);
}

void ZuVoCoinCenterLayer::handlePanelSwipe(float dy) {
    // A swipe in the direction the panel already lies does nothing, and neither does one of
    // exactly the swipe distance or less.
    if (-dy > kSwipeDistance && isPanelUp) {
        const bool fewTasks = _taskListView && _taskListView->getItemsCount() <= 7;
        // While a list scrolls, a downward swipe is left to the list. A task list of up to 7 rows
        // is the exception: with 7 rows the panel goes down, with 8 it stays up until the
        // scrolling has ended.
        if (!isScrolling || (curTabType == TAB_TASK && fewTasks)) downListPanel();
    } else if (dy > kSwipeDistance && !isPanelUp) {
        upListPanel();
    }
}

void ZuVoCoinCenterLayer::updateMainUI() {
    if (!_root) return;
    const ZuvoCoinModel& coins = ZuvoCoinData::getInstance()->getCoinModel();
    // Shown only when the server sent an exchange link, the same one that onClickMoreExchangeBtn
    // opens.
    showIf(seek(_root, "zuvo_coin_decorate_4"), !coins.exchangeCentre.empty());
    engine::Node* activity = seek(_root, "zuvo_coin_activity_btn");
    showIf(activity, !coins.activityCentre.empty());
    if (activity && coins.hasNewActivity) {
        // This method runs again with every main page reply. Stopping the old sway and setting the
        // button upright keeps sways from piling up and the tilt from carrying over.
        activity->stopAllActions();
        activity->setRotation(0);
        // The turns of +10, -20 and +10 degrees add up to 0, so the button ends each round
        // upright. A round takes 0.6 + 1.2 + 0.6 seconds of sway and a pause of 3, 5.4 seconds in
        // all.
        activity->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseOut::create(engine::RotateBy::create(0.6f, 10.0f), 1.1f),
            engine::EaseInOut::create(engine::RotateBy::create(1.2f, -20.0f), 1.1f),
            engine::EaseIn::create(engine::RotateBy::create(0.6f, 10.0f), 1.1f), engine::DelayTime::create(3.0f),
            nullptr)));
    }
}

void ZuVoCoinCenterLayer::flyStarAni(const engine::Vec2& from, const engine::Vec2& to, TAB_TYPE tab) {
    engine::Node* star = engine::FileUtils::getInstance()->isFileExist(kStarFile) ? engine::LayoutLoader::createNode(kStarFile)
                                                                                   : nullptr;
    if (!star) {
        // Without the star the task list must still follow the reward.
        if (tab == TAB_TASK) TaskControl::getInstance()->requestTaskInfo();
        return;
    }
    star->setPosition(from);
    star->setScale(0.75f);
    addChild(star);
    if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kStarFile)) {
        star->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    // The star waits half a second, bursts and asks for the tasks, then flies for another half
    // second and removes itself. The action runs on the star, so the captured pointer is valid
    // whenever the callback runs.
    star->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([star, tab] {
            if (engine::FileUtils::getInstance()->isFileExist(kStarParticle))
                if (engine::ParticleSystem* particle = engine::ParticleSystem::create(kStarParticle)) star->addChild(particle);
            // Sent before the flight, so the reply has that half second to arrive while the star
            // is still moving.
            if (tab == TAB_TASK) TaskControl::getInstance()->requestTaskInfo();
        }),
        engine::MoveTo::create(0.5f, to), engine::RemoveSelf::create(), nullptr));
}

void ZuVoCoinCenterLayer::runReturnPath() {
    // The instance checks here and below keep the way out from creating managers that have already
    // been purged.
    if (GameDataManager::hasInstance()) GameDataManager::getInstance()->setZuVoCenterGlobalTabData(0);
    // A game that was covered by this page gets its new coin total. This comes before the exit,
    // since the end of a visit purges the coin data.
    if (ZuVoCoinCenterControl::hasInstance() && ZuVoCoinCenterControl::getInstance()->pushedOverScene &&
        ZuvoCoinData::hasInstance())
        handCoinsToGame(ZuvoCoinData::getInstance()->getCoinModel().coin);
    Interface::getInstance()->exitZuVoCoinCenter();
}

void ZuVoCoinCenterLayer::onClickReturnBtn(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    runReturnPath();
}

void ZuVoCoinCenterLayer::onClickActivityBtn(engine::Ref* sender) {
    Interface::getInstance()->track("gold_active_button");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // Opening the activity ends the sway that updateMainUI started; the button is set upright
    // because the sway can stop at any angle.
    if (auto* button = dynamic_cast<engine::Node*>(sender)) {
        button->stopAllActions();
        button->setRotation(0);
    }
    Interface::getInstance()->openZuvoCenter(true);
}

void ZuVoCoinCenterLayer::onClickVipBtn(engine::Ref*) {
    Interface::getInstance()->track("gold_vip_double");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // A member gets the pop-up through the event that this layer itself listens for; others go
    // straight to the purchase page.
    if (Interface::getInstance()->getIsVip())
        getEventDispatcher()->dispatchCustomEvent("kShowBuyVipLayer");
    else
        Interface::getInstance()->gotoVipBuyLayer("gold_vip_double");
}

void ZuVoCoinCenterLayer::onClickHistoryBtn(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    Interface::getInstance()->gotoCoinHistoryLayer();
}

void ZuVoCoinCenterLayer::onClickMoreExchangeBtn(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // The link comes with the main page reply; until then this passes whatever the coin model
    // starts with.
    Interface::getInstance()->openRedirectUri(ZuvoCoinData::getInstance()->getCoinModel().exchangeCentre, true, false);
}

void ZuVoCoinCenterLayer::onClickHelpBtn(engine::Ref*) {
    Interface::getInstance()->track("zuvo_help_button");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    Interface::getInstance()->openRedirectUri(ZuvoCoinData::getInstance()->getCoinModel().helpUrl, true, true);
}

} // namespace zuvo
