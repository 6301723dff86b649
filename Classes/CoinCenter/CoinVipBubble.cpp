/*
 * Shows the stored VIP coin amount as a number and a heap picture, flies new coins into the panel,
 * and turns a tap into a collect request or an offer. The stored amount is what counts; the label
 * is only what is shown, and it is read back as a number, so it may lag during a flight. The store
 * must therefore be raised before playVipCoinsFlyAni starts, whose arrivals then count the label
 * up to it. A tap changes nothing on display: the number and heap are emptied when the
 * "requestGetVipBubbleTag" event comes, which is heard only while the bubble is on stage.
 */
#include "CoinCenter/CoinVipBubble.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinBubble.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/TextAtlas.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

constexpr const char* kLayout = "view/bubble/vip_bubble.csb";
constexpr const char* kHeapName = "vip_heap";
constexpr const char* kArrivalParticle = "animation/particle/particle_xxpz.plist";

engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

unsigned vipCoin() { return ZuvoCoinData::getInstance()->getCoinModel().vipCoin; }

} // namespace

CoinVipBubble* CoinVipBubble::create() {
    auto* bubble = new (std::nothrow) CoinVipBubble();
    if (bubble && bubble->init()) {
        bubble->autorelease();
        return bubble;
    }
    delete bubble;
    return nullptr;
}

bool CoinVipBubble::init() {
    if (!Node::init()) return false;
    _root = engine::LayoutLoader::createNode(kLayout);
    // Only a missing layout makes create() return null. The nodes looked up below may each be
    // absent, so the methods that start from them test first.
    if (!_root) return false;
    setContentSize(_root->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(_root);
    _label = dynamic_cast<engine::ui::TextAtlas*>(seek(_root, "coin_num_label"));
    _icon = seek(_root, "coins_ge_icon");
    _panel = seek(_root, "coins_panel");
    _clickBtn = dynamic_cast<engine::ui::Button*>(seek(_root, "click_btn"));
    if (_clickBtn) _clickBtn->addClickEventListener([this](engine::Ref*) { onClicked(); });
    updateCoinsLabel(vipCoin());
    updateVipBubbleCoinsHeap();
    return true;
}

void CoinVipBubble::onEnter() {
    Node::onEnter();
    // Guards against a second registration. onExit clears the pointer, so the bubble listens again
    // when it returns to the stage.
    if (_rewardListener) return;
    _rewardListener = getEventDispatcher()->addCustomEventListener("requestGetVipBubbleTag", [this](engine::EventCustom*) {
        clearVipBubble();
        ZuvoCoinSound::playEffect("GET_VIP_BUUBLE_REWARD");
        Interface::getInstance()->track("vip_popo_open");
    });
}

void CoinVipBubble::onExit() {
    if (_rewardListener) {
        getEventDispatcher()->removeEventListener(_rewardListener);
        _rewardListener = nullptr;
    }
    Node::onExit();
}

// Parses the label's own text; 0 when there is no label.
unsigned CoinVipBubble::getShownCoins() const {
    return _label ? static_cast<unsigned>(std::strtoul(_label->getString().c_str(), nullptr, 10)) : 0;
}

void CoinVipBubble::updateCoinsLabel(unsigned coins) {
    if (!_label) return;
    _label->setString(std::to_string(coins));
    // Placed after the text is set, because the width follows the number of digits: a width of 100
    // puts the icon at x 102.6.
    if (_icon) _icon->setPositionX(_label->getContentSize().width * 1.026f);
}

void CoinVipBubble::updateVipBubbleCoinsHeap() {
    if (!_panel) return;
    // Only the heap goes: coins still flying in keep their way.
    _panel->removeChildByName(kHeapName);
    if (!ZuvoCoinStaticData::hasInstance()) return;
    auto row = ZuvoCoinStaticData::getInstance()->getCoinHeapLevelInfo(vipCoin());
    // The old heap is already gone here, so an amount without a heap row leaves the panel bare.
    if (!row || row->coin_heap != 1) return;
    char file[64];
    std::snprintf(file, sizeof file, "view/bubble/vip_heap_%u.png", row->level);
    if (engine::Sprite* heap = engine::Sprite::create(file)) {
        const engine::Size size = _panel->getContentSize();
        heap->setPosition(engine::Vec2(0.51f * size.width, 0.43f * size.height));
        _panel->addChild(heap, 0, kHeapName);
    }
}

void CoinVipBubble::onClicked() {
    Interface* host = Interface::getInstance();
    host->track("vip_popo_click");
    const unsigned coins = vipCoin();
    // A member with coins only sends the request; clearing waits for the event, so a failed
    // request leaves the display as it was.
    if (host->getIsVip()) {
        if (coins > 0)
            ZuvoCoinControl::requestGetVipBubble();
        else
            ZuvoCoinSound::playEffect("CLICK_ZERO_VIP_BUBBLE");
        return;
    }
    host->track("vip_popo_click_notvip");
    if (coins == 0) {
        ZuvoCoinSound::playEffect("CLICK_ZERO_VIP_BUBBLE");
        return;
    }
    ZuvoCoinSound::playEffect(host->getVipType() != 0 ? "CLICK_VIP_BUBBLE_TO_LEVELUP" : "CLICK_VIP_BUBBLE");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kShowBuyVipLayer");
}

// Writes 0 without reading the stored amount, so the display empties whether or not the store has
// been updated yet.
void CoinVipBubble::clearVipBubble() {
    if (_panel) _panel->removeChildByName(kHeapName);
    updateCoinsLabel(0);
}

void CoinVipBubble::startRandAni() {
    initPhysicsBody();
    startBubbleMotion(this, nullptr, &_breatheBase);
}

void CoinVipBubble::initPhysicsBody() { makeBubbleBody(this, kBodyRadius); }

void CoinVipBubble::setPhysicsBodyEnable(bool enabled) {
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(enabled);
}

void CoinVipBubble::setTouchEnable(bool enabled) {
    if (_clickBtn) _clickBtn->setTouchEnabled(enabled);
}

void CoinVipBubble::playVipCoinsFlyAni(const engine::Vec2& world, unsigned short count) {
    if (!_panel) return;
    // Decided before any coin lands, since arrivals move the label towards the stored amount and
    // the old value would be lost. The last coin acts on it.
    heapNeedsLevelUp = ZuvoCoinControl::checkIsNeedLevelUpVipCoinsHeap(getShownCoins(), vipCoin());
    const engine::Size size = _panel->getContentSize();
    // In panel space and just below its bottom edge: a panel of 200 by 100 gives (100, -10).
    _flightTarget = engine::Vec2(0.5f * size.width, -0.1f * size.height);
    for (unsigned i = 0; i < count; ++i) {
        char file[80];
        std::snprintf(file, sizeof file, "view/bubble/gold_coin/vip_gold_coin_%d.png", engine::Random48::nextInt(1, 3));
        engine::Sprite* coin = engine::Sprite::create(file);
        // With no picture an empty sprite flies instead, so each arrival is still counted and the
        // last one still settles the label.
        if (!coin) coin = engine::Sprite::create();
        coin->setPosition(_panel->convertToNodeSpace(world));
        coin->setVisible(false);
        _panel->addChild(coin);
        // Fewer than 16 coins start 0.2 s apart, so 15 take 2.8 s to set off. Larger counts share
        // 3 s: 30 coins start 0.1 s apart.
        const float delay = count < 16 ? i * 0.2f : i * 3.0f / count;
        // Sounds thin out as the coins crowd: all below 16, two in three up to 20 (coins 1, 4, 7
        // are silent), every second one above that.
        const bool sound = count < 16 || (count <= 20 ? i % 3 != 1 : i % 2 == 0);
        const bool last = i + 1 == count;
        auto* start = engine::CallFunc::create([this, coin, world, sound] {
            coin->setVisible(true);
            // Taken again at the start: the bubble has drifted since.
            const engine::Vec2 s = _panel->convertToNodeSpace(world);
            coin->setPosition(s);
            const engine::Vec2 e = _flightTarget;
            // The control points sit at one and two thirds of the way across, each lifted by up to
            // 50 above the start, so the paths differ from coin to coin.
            engine::BezierConfig path;
            path.endPosition = e;
            path.controlPoint_1 = engine::Vec2(s.x + (e.x - s.x) / 3, s.y + 50 * static_cast<float>(engine::Random48::nextDouble()));
            path.controlPoint_2 =
                engine::Vec2(s.x + 2 * (e.x - s.x) / 3, s.y + 50 * static_cast<float>(engine::Random48::nextDouble()));
            coin->runAction(engine::BezierTo::create(0.4f, path));
            if (sound) ZuvoCoinSound::playEffect("VIP_FLY_COIN_EFFECT");
        });
        // The second wait must equal the 0.4 s of the curve, which runs as a separate action;
        // otherwise the coin would count before or after it lands.
        coin->runAction(engine::Sequence::create(engine::DelayTime::create(delay), start, engine::DelayTime::create(0.4f),
                                                 engine::CallFunc::create([this, last] { coinArrived(last); }),
                                                 engine::RemoveSelf::create(), nullptr));
    }
}

// Each coin but the last adds one, never past the stored amount. From 5 to 100 with ten coins,
// nine bring the label to 14 and the last jumps to 100; from 98, two steps reach 100 and the
// others change nothing.
void CoinVipBubble::coinArrived(bool last) {
    const unsigned target = vipCoin();
    if (last) {
        updateCoinsLabel(target);
        if (heapNeedsLevelUp) updateVipBubbleCoinsHeap();
    } else if (getShownCoins() < target) {
        updateCoinsLabel(getShownCoins() + 1);
    }
    if (engine::ParticleSystem* sparks = engine::ParticleSystem::create(kArrivalParticle)) {
        sparks->setPosition(_flightTarget);
        sparks->setDuration(0.5f);
        sparks->setAutoRemoveOnFinish(true);
        _panel->addChild(sparks);
    }
}

} // namespace zuvo
