/*
 * Runs one bubble from its layout file: pictures, count-down, motion and tap. The seconds left
 * live in CoinBubbleData, not in the node: countDownBegin reads them, tick lowers them and writes
 * them back, and a tap reads them again to choose between collecting and the mascot's answer. In
 * all three, less than 1 s left means ripe. init starts only the count-down; body and motion wait
 * for startRandAni.
 */
#include "CoinCenter/CoinBubble.h"

#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "effects/ParticleSystem.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

constexpr const char* kLayout = "view/bubble/bubble.csb";
constexpr const char* kMinuteKey = "update_minute";
constexpr const char* kBreatheKey = "breathe_ani";

engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

// Takes a sprite or an image view; any other node, null included, is left alone.
void setPicture(engine::Node* node, const std::string& file) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->setTexture(file);
    else if (auto* image = dynamic_cast<engine::ui::ImageView*>(node))
        image->loadTexture(file);
}

} // namespace

void makeBubbleBody(engine::Node* bubble, float radius) {
    auto* body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0, 1, 0));
    if (!body) return;
    // Both parts are positive, so a bubble sets off up and to the right; parts of 8 and 8 make a
    // speed of about 11.3, which the limit below holds to 10.
    body->setVelocity(engine::Vec2(static_cast<float>(engine::Random48::nextInt(5, 10)),
                                   static_cast<float>(engine::Random48::nextInt(5, 10))));
    body->setVelocityLimit(10);
    bubble->setPhysicsBody(body);
}

// A new breath starts every 4 s, just as long as the two scalings of the last one take.
// breatheBase must live as long as the schedule; a negative value means that no base has been
// taken yet.
void startBubbleMotion(engine::Node* bubble, engine::Node* picture, float* breatheBase) {
    // Around the scale the bubble has when it starts breathing: taken afresh at every breath,
    // each breath would end lower than the last and the bubble would shrink away.
    bubble->schedule(
        [bubble, breatheBase](float) {
            if (*breatheBase < 0) *breatheBase = bubble->getScale();
            const float s = *breatheBase;
            // The swing lies between 0.01 and 0.05: with a base of 0.5 and a swing of 0.03 the
            // bubble grows to 0.53, then shrinks to 0.47.
            const float d = 0.01f + static_cast<float>(engine::Random48::nextDouble() * 0.04);
            bubble->runAction(
                engine::Sequence::create(engine::ScaleTo::create(2, s + d), engine::ScaleTo::create(2, s - d), nullptr));
        },
        4.0f, engine::Scheduler::REPEAT_FOREVER, 0.1f, kBreatheKey);
    if (picture) {
        // r runs from -1 to 1, so a full turn takes 30 to 70 s.
        const float r = static_cast<float>(engine::Random48::nextDouble() * 2 - 1);
        const float turn = engine::Random48::nextDouble() > 0.5 ? 360.0f : -360.0f;
        picture->runAction(engine::RepeatForever::create(engine::RotateBy::create(50 + 20 * r, turn)));
    }
}

// The id goes in through the constructor because init already needs it for the pictures and the
// count-down.
CoinBubble* CoinBubble::create(long long id) {
    auto* bubble = new (std::nothrow) CoinBubble(id);
    if (bubble && bubble->init()) {
        bubble->autorelease();
        return bubble;
    }
    delete bubble;
    return nullptr;
}

bool CoinBubble::init() {
    if (!Node::init()) return false;
    _root = engine::LayoutLoader::createNode(kLayout);
    if (!_root) return false;
    // The node's centre is the bubble's centre, where its body sits.
    setContentSize(_root->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(_root);
    _picture = seek(_root, "bubble");
    // The id picks the pictures, so a bubble made again looks the same: 1007 gives bubble_3 and
    // coin_1.
    setPicture(_picture, "view/bubble/bubble_" + std::to_string(bubbleId % 4) + ".png");
    setPicture(seek(_root, "coin"), "view/bubble/coin_" + std::to_string(bubbleId % 2) + ".png");
    _clickBtn = dynamic_cast<engine::ui::Button*>(seek(_root, "click_btn"));
    if (_clickBtn) _clickBtn->addClickEventListener([this](engine::Ref*) { onClicked(); });
    _timeTxt = dynamic_cast<engine::ui::TextAtlas*>(seek(_root, "time_txt"));
    _flicker = dynamic_cast<engine::ParticleSystem*>(seek(_root, "flicker_ptc"));
    countDownBegin();
    return true;
}

void CoinBubble::showTime(int remaining) {
    if (!_timeTxt) return;
    _timeTxt->setVisible(true);
    // Rounded up to the minute: a bubble 1 s from ripe still shows a minute.
    _timeTxt->setString(GameUtils::TimeToString(static_cast<unsigned>(remaining) + 59, kTimeTypeHourMinute, '/'));
}

// Can be called again to take up a changed record, as the old timer is dropped first. An id
// without a record reads as 0 s left and so counts as ripe.
void CoinBubble::countDownBegin() {
    const int r = CoinBubbleData::getInstance()->getBubble(bubbleId).remainSeconds;
    if (r < 1) {
        unschedule(kMinuteKey);
        countDownEnd();
        return;
    }
    if (_flicker) _flicker->stopSystem();
    showTime(r);
    unschedule(kMinuteKey);
    // The first wait is the part minute, so the later ticks fall on whole minutes left. From 150 s
    // they come after 30, 90 and 150 s and store 90, 30 and -30: the last one ripens the bubble
    // just as its time is up.
    schedule([this](float) { tick(); }, 60.0f, engine::Scheduler::REPEAT_FOREVER, static_cast<float>(r % 60), kMinuteKey);
}

void CoinBubble::tick() {
    CoinBubbleData* data = CoinBubbleData::getInstance();
    CoinBubbleModel record = data->getBubble(bubbleId);
    // A bubble the list no longer holds is not stored back as a new one.
    if (record.createTime == -1) {
        unschedule(kMinuteKey);
        return;
    }
    record.remainSeconds -= 60;
    // getBubble gave a copy, so the new time must be stored; storing also marks the record ripe
    // below 1 s.
    data->addOrModifyBubble(record);
    if (record.remainSeconds < 1) {
        unschedule(kMinuteKey);
        countDownEnd();
        return;
    }
    showTime(record.remainSeconds);
}

void CoinBubble::countDownEnd() {
    if (_timeTxt) _timeTxt->setVisible(false);
    if (_flicker) _flicker->resetSystem();
}

void CoinBubble::onClicked() {
    const CoinBubbleModel record = CoinBubbleData::getInstance()->getBubble(bubbleId);
    if (record.remainSeconds < 1) {
        Interface::getInstance()->track("gold_ripe_bobble");
        ZuvoCoinControl::requestTakeCoinOfBubble(bubbleId);
        return;
    }
    ZuvoCoinLayer* layer = ZuvoCoinLayer::getCurCoinLayer();
    if (!layer) return;
    Interface::getInstance()->track("gold_immaturate_bobble");
    if (CoinZuvoNPC* npc = layer->getZuvoNPC()) {
        const long long visit = ZuVoCoinCenterControl::getInstance()->visitSeconds;
        npc->speakAni(2, record.remainSeconds, CoinBubbleData::getInstance()->serverTime + visit);
    }
}

void CoinBubble::startRandAni() {
    initPhysicsBody();
    startBubbleMotion(this, _picture, &_breatheBase);
}

void CoinBubble::initPhysicsBody() {
    // The body follows the node's world scale by itself, a stretched screen included.
    makeBubbleBody(this, kBodyRadius);
}

void CoinBubble::setPhysicsBodyEnable(bool enabled) {
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(enabled);
}

void CoinBubble::setTouchEnable(bool enabled) {
    if (_clickBtn) _clickBtn->setTouchEnabled(enabled);
}

} // namespace zuvo
