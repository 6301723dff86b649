#include "Network/NetworkLoadingLayer.h"

#include <new>

#include "App/CommonFunction.h"
#include "Network/NetworkManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "visual/Sprite.h"

using namespace engine;

namespace zuvo {

NetworkLoadingLayer* NetworkLoadingLayer::create(bool invisible) {
    auto* layer = new (std::nothrow) NetworkLoadingLayer();
    if (layer && layer->init(invisible)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool NetworkLoadingLayer::init(bool invisible) {
    if (!Layout::init()) return false;
    _invisible = invisible;
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    setContentSize(win);
    setTouchEnabled(true);
    setSwallowTouches(true);

    // Undoes the exact-fit stretch so that the spinner keeps its shape.
    auto* holder = ui::Layout::create();
    holder->setContentSize(win);
    holder->setAnchorPoint(Vec2(0.5f, 0.5f));
    holder->setPosition(Vec2(win.width / 2, win.height / 2));
    CommonFunction::AdaptiveUI(holder);
    addChild(holder);

    Sprite* spinner = Sprite::create(kSpinnerFile);
    // Without its picture the overlay must still block.
    if (!spinner) spinner = Sprite::create();
    if (!spinner) return false;
    spinner->setPosition(Vec2(win.width / 2, win.height / 2));
    spinner->setVisible(false);
    holder->addChild(spinner);
    _spinner = spinner;

    if (!invisible) {
        spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
        spinner->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create()));
    }
    return true;
}

void NetworkLoadingLayer::onEnter() {
    Layout::onEnter();
    // The pending request is not cancelled: its reply may still come, but a retry may replace it.
    scheduleOnce(
        [](float) {
            NetworkManager::onLoadingTimedOut();
            Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("httpRequestErrorTag",
                                                                               Integer::create(-2));
        },
        kTimeOutSeconds, kTimeOutKey);
    if (!_keyListener) {
        _keyListener = EventListenerKeyboard::create();
        _keyListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener, this);
    }
}

void NetworkLoadingLayer::onKeyReleased(EventKeyboard::KeyCode code, Event* event) {
    if (code == EventKeyboard::KeyCode::KEY_BACK || code == EventKeyboard::KeyCode::KEY_BACKSPACE) {
        // No layer below may act on the back key while a request runs.
        if (event) event->stopPropagation();
    }
}

void NetworkLoadingLayer::onExit() {
    unschedule(kTimeOutKey);
    // Also cancels a scene-level retry of the coin centre's time-out box under the same key.
    if (Scene* running = Director::getInstance()->getRunningScene()) running->unschedule(kTimeOutKey);
    if (_keyListener) {
        getEventDispatcher()->removeEventListener(_keyListener);
        _keyListener = nullptr;
    }
    Layout::onExit();
}

} // namespace zuvo
