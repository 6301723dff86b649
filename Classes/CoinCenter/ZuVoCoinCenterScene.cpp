/*
 * Hosts the coin centre: it loads the static data, then adds the return button and the main layer,
 * and while on screen it runs the music, a visit clock and a listener for failed requests. A
 * failure arrives as a custom event with a code and becomes a message box on the running scene.
 * The answer either leaves through the layer's return path or starts a timer that raises the same
 * event again with code -1. The listener and the clock start in onEnter and end in onExit; the
 * shared loaders and sound last until the destructor.
 */
#include "CoinCenter/ZuVoCoinCenterScene.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/TimeUtil.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/ZuVoCenterMessageBox.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuVoCoinCenterLayer.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Main/GameManager.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "physics/PhysicsWorld.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {
constexpr const char* kReturnImage = "game/game_room_ui/button/btn_return.png";
constexpr const char* kTimeOutKey = "httpConnectTimeOut";
} // namespace

ZuVoCoinCenterScene::ZuVoCoinCenterScene() : _constructedAt(TimeUtil::getMillTime()) {}

// Ends singletons other code may also use, so nothing should still count on this static data,
// layout cache or sound engine when the scene dies. It runs after a failed init too, through the
// delete in create.
ZuVoCoinCenterScene::~ZuVoCoinCenterScene() {
    removeListeners();
    unscheduleAllCallbacks();
    ZuvoCoinStaticData::purgeInstance();
    engine::LayoutLoader::destroyInstance();
    SoundManager::end();
}

ZuVoCoinCenterScene* ZuVoCoinCenterScene::create() {
    auto* scene = new (std::nothrow) ZuVoCoinCenterScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool ZuVoCoinCenterScene::init() {
    if (!Scene::initWithPhysics()) return false;
    setName(kName);
    getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
    if (!ZuvoCoinStaticData::getInstance()->initStaticData()) {
        // A pushed visit ends here without popping the scene under it (it is not running yet).
        Interface::getInstance()->exitZuVoCoinCenter();
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (auto* back = engine::ui::Button::create(kReturnImage)) {
        if (GameManager::getInstance()->isPad) {
            back->setScale(1.7f);
            back->setPosition(engine::Vec2(0.05f * win.width, 0.93f * win.height));
        } else {
            back->setPosition(engine::Vec2(0.1f * win.width, 0.93f * win.height));
        }
        CommonFunction::AdaptiveUI(back);
        back->setTouchEnabled(true);
        back->addClickEventListener([](engine::Ref*) {
            ZuvoCoinSound::playEffect("BTN_CLICK");
            ZuVoCoinCenterLayer::runReturnPath();
        });
        // Order 10 keeps the button above the main layer, which is added afterwards at the default
        // order.
        addChild(back, 10);
        _returnButton = back;
    }
    // Comes last because the layer is built after the static data has loaded; a failed load has
    // already returned.
    displayLayer();
    return true;
}

void ZuVoCoinCenterScene::displayLayer() {
    _layer = ZuVoCoinCenterLayer::create();
    if (_layer) addChild(_layer);
}

void ZuVoCoinCenterScene::onEnter() {
    Scene::onEnter();
    ZuvoCoinSound::playBGM("BGM", true);
    // Drops a listener left from an earlier entry, so one error can't open its box twice.
    removeListeners();
    _errorListener = getEventDispatcher()->addCustomEventListener("httpRequestErrorTag", [this](engine::EventCustom* e) {
        // The cast is unchecked: whoever sends this event must pass an engine::Integer or null.
        // Null counts as code 0, the general error.
        auto* code = static_cast<engine::Integer*>(e->getUserData());
        onRequestError(code ? code->getValue() : 0);
    });
    schedule(
        [](float) {
            // Adds one per second, and the check keeps the tick from creating the control just to
            // count.
            if (ZuVoCoinCenterControl::hasInstance()) ++ZuVoCoinCenterControl::getInstance()->visitSeconds;
        },
        1.0f, "enterZuVoCenterTime");
}

void ZuVoCoinCenterScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    Interface::getInstance()->logToFile("ZuVoCoinCenterScene shown after " +
                                        std::to_string(TimeUtil::getMillTime() - _constructedAt) + " ms");
    Interface::getInstance()->track("gold_zuvo");
    Interface::getInstance()->noticeNativeInitialized();
}

void ZuVoCoinCenterScene::onExit() {
    unschedule("enterZuVoCenterTime");
    SoundManager::stopBackgroundMusic();
    removeListeners();
    Scene::onExit();
}

void ZuVoCoinCenterScene::cleanup() {
    unscheduleAllCallbacks();
    Scene::cleanup();
}

void ZuVoCoinCenterScene::removeListeners() {
    // Makes repeated calls harmless, as onEnter, onExit and the destructor all come through here.
    if (!_errorListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_errorListener);
    _errorListener = nullptr;
}

void ZuVoCoinCenterScene::onRequestError(int code) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // One box at a time: a time-out leaves the open box alone, while any other code replaces it
    // with the newer message.
    if (engine::Node* open = running->getChildByName(ZuVoCenterMessageBox::kName)) {
        if (code == -2) return;  // a second time-out changes nothing
        open->removeFromParent();
    }
    // A retry still pending would open another box later, on top of the news shown now.
    unschedule(kTimeOutKey);
    const char* content = "ZUVO_CENTER_HTTP_REQUEST_ERROR";
    const char* effect = "NETWORK_ERROR_TIPS";
    int type = kBoxConfirmOnly;
    // Code -2 gives the time-out text and a box of type kBoxTimeOut, -1 the no-network text, and
    // anything else, such as 0 or 500, the general one; the last two use kBoxConfirmOnly.
    if (code == -2) {
        content = "NETWORK_TIME_OUT";
        effect = "NETWORK_WEAK_TIPS";
        type = kBoxTimeOut;
    } else if (code == -1) {
        content = "NO_HAVE_NETWORK";
        effect = "NETWORK_BREAK_TIPS";
    }
    ZuVoCenterMessageBox* box = ZuVoCenterMessageBox::create();
    if (!box) return;
    running->addChild(box, 5000);
    const std::string text = GameDataManager::getInstance()->getLocalString(content);
    box->displayMessageBox(this, &ZuVoCoinCenterScene::onMessageBoxCallback, type, text.c_str(), "");
    ZuvoCoinSound::playEffect(effect);
}

void ZuVoCoinCenterScene::onMessageBoxCallback(bool ok) {
    if (ok) {
        // The short delay lets the box finish its own callback before the scene is left.
        scheduleOnce([](float) { ZuVoCoinCenterLayer::runReturnPath(); }, 0.1f, "delayExitGame");
        return;
    }
    // Keep waiting; the loading overlay cancels this retry when the slow reply arrives.
    unschedule(kTimeOutKey);
    // When the time is up, code -1 travels through the event listener to onRequestError and shows
    // the no-network box. Clearing the key first makes a repeated answer restart the wait.
    scheduleOnce(
        [](float) {
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("httpRequestErrorTag",
                                                                                       engine::Integer::create(-1));
        },
        kRetrySeconds, kTimeOutKey);
}

} // namespace zuvo
