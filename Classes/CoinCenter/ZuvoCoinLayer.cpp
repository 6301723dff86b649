#include "CoinCenter/ZuvoCoinLayer.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "App/CommonFunction.h"
#include "CoinCenter/CoinBubbleContainer.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "Main/GameManager.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {
constexpr const char* kLayout = "view/ZuvoCoinLayer.csb";
constexpr const char* kPadLayout = "view/pad/ZuvoCoinLayer_pad.csb";
} // namespace

ZuvoCoinLayer::ZuvoCoinLayer() { setCurrent(this); }

ZuvoCoinLayer::~ZuvoCoinLayer() {
    removeListeners();
    if (current() == this) setCurrent(nullptr);
}

ZuvoCoinLayer* ZuvoCoinLayer::create() {
    auto* layer = new (std::nothrow) ZuvoCoinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ZuvoCoinLayer* ZuvoCoinLayer::getCurCoinLayer() { return dynamic_cast<ZuvoCoinLayer*>(current()); }

bool ZuvoCoinLayer::init() {
    if (!Node::init()) return false;
    const bool pad = GameManager::getInstance()->isPad;
    _root = engine::LayoutLoader::createNode(pad ? kPadLayout : kLayout);
    if (!_root) return false;
    setContentSize(_root->getContentSize());
    addChild(_root);
    return true;
}

void ZuvoCoinLayer::onEnter() {
    Node::onEnter();
    engine::EventDispatcher* events = getEventDispatcher();
    removeListeners();
    // Coming back to the app asks for the bubbles again, once the entrance has settled.
    scheduleOnce(
        [this](float) {
            if (_foregroundListener) return;
            _foregroundListener = getEventDispatcher()->addCustomEventListener(
                "kEnterForegroundEvent", [](engine::EventCustom*) { ZuvoCoinControl::requestBubbleData(); });
        },
        0.5f, "delayRegisterEvent");
    _mainPageListener =
        events->addCustomEventListener("requestMainPageDataMsg", [this](engine::EventCustom*) { shellUpdateUI(); });
}

void ZuvoCoinLayer::onExit() {
    unscheduleAllCallbacks();
    removeListeners();
    Node::onExit();
}

void ZuvoCoinLayer::removeListeners() {
    if (!_foregroundListener && !_mainPageListener) return;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    if (_foregroundListener) events->removeEventListener(_foregroundListener);
    if (_mainPageListener) events->removeEventListener(_mainPageListener);
    _foregroundListener = _mainPageListener = nullptr;
}

void ZuvoCoinLayer::addComponent() {
    if (!_root || _container) return;
    // The shell joins "coin_shell" with its own component.
    if (engine::Node* shell = CommonFunction::TLSeekNodeByName(_root, "coin_shell")) CommonFunction::AdaptiveUI(shell);
    if (engine::Node* box = CommonFunction::TLSeekNodeByName(_root, "bb_container")) {
        CommonFunction::AdaptiveUI(box);
        CoinBubbleContainer* container = CoinBubbleContainer::create();
        if (box->Node::addComponent(container)) _container = container;
    }
    if (engine::Node* zuvo = CommonFunction::TLSeekNodeByName(_root, "zuvo")) {
        CommonFunction::AdaptiveUI(zuvo);
        CoinZuvoNPC* npc = CoinZuvoNPC::create();
        if (zuvo->Node::addComponent(npc)) _npc = npc;
    }
    if (_bubblesHeld) refreshBubbles();
}

void ZuvoCoinLayer::refreshBubbles() {
    // A list that came before the components is not lost: it runs once they exist.
    if (!_container) {
        _bubblesHeld = true;
        return;
    }
    _bubblesHeld = false;
    _container->updateBubbles();
    _container->updateVipBubble();
    if (_npc) _npc->freshBubbles();
}

void ZuvoCoinLayer::showCoinFly(unsigned coins, std::function<void(bool)> done) {
    (void)coins;
    if (done) done(false);
}

void ZuvoCoinLayer::showVipCoinFly(unsigned coins, std::function<void()> done) {
    (void)coins;
    if (done) done();
}

void ZuvoCoinLayer::shellGainCoin(int coins) { (void)coins; }

void ZuvoCoinLayer::shellUpdateUI() {}

void ZuvoCoinLayer::takeCoinOfBubble(long long createTime, unsigned coins) {
    if (_container) {
        _container->takeCoinOfBubble(createTime, coins);
        return;
    }
    // No box to burst a bubble in: the coins land at once.
    ZuvoCoinControl::gainCoin(static_cast<int>(std::min<unsigned>(coins, INT32_MAX)));
}

void ZuvoCoinLayer::freeBubble() {
    if (_npc) _npc->freeBubble();
}

void ZuvoCoinLayer::freeBubbleRefused() {
    if (_npc) _npc->freeBubbleFailed();
}

} // namespace zuvo
