/*
 * Keeps the bubble nodes of its owner in step with the records in CoinBubbleData. Ripe records get
 * a node at a random place through initBubbles, unripe ones fly in through createBubbleWithPos,
 * and updateBubbles drops nodes whose record has gone. Each node in _bubbles carries a reference
 * of the list's own besides its parent's, so list and node tree have to change together.
 * takeCoinOfBubble bursts a bubble and pays its coins when the show ends. The membership bubble is
 * only a named child and is not in _bubbles.
 */
#include "CoinCenter/CoinBubbleContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "App/GameUtils.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinBubble.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/CoinVipBubble.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "physics/PhysicsBody.h"
#include "scene/Node.h"
#include "ui/ImageView.h"
#include "ui/timeline/Timeline.h"

namespace zuvo {

float CoinBubbleContainer::minBbScl = 0.3f;
float CoinBubbleContainer::maxBbScl = 0.5f;
float CoinBubbleContainer::bbSclFromZuvo = 0.45f;

namespace {

constexpr const char* kBurst = "view/bubble/bb_bom.csb";
constexpr const char* kVipName = "vipbb";
constexpr int kBurstTimelineTag = 1;

bool isPad() { return GameManager::getInstance()->isPad; }

double uniform() { return engine::Random48::nextDouble(); }

// Capped before the cast, which could otherwise turn a huge count negative: 3000000000 becomes
// 2147483647.
int coinsAsInt(unsigned coins) { return static_cast<int>(std::min<unsigned>(coins, INT32_MAX)); }

} // namespace

CoinBubbleContainer::CoinBubbleContainer() {
    setName(COMPONENT_NAME);
    const bool pad = isPad();
    minBbScl = pad ? 0.5f : 0.3f;
    maxBbScl = pad ? 0.8f : 0.5f;
    bbSclFromZuvo = pad ? 0.77f : 0.45f;
}

CoinBubbleContainer::~CoinBubbleContainer() {
    // Releases what onRemove has not; onRemove empties the list, so no bubble is released twice.
    for (CoinBubble* b : _bubbles) b->release();
}

CoinBubbleContainer* CoinBubbleContainer::create() {
    auto* c = new (std::nothrow) CoinBubbleContainer();
    if (c && c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

void CoinBubbleContainer::onAdd() { initPhysics(); }

// Gives up the list's references only; the nodes stay children of the owner.
void CoinBubbleContainer::onRemove() {
    for (CoinBubble* b : _bubbles) b->release();
    _bubbles.clear();
}

void CoinBubbleContainer::initPhysics() {
    engine::Node* owner = getOwner();
    if (!owner) return;
    // The walls take the owner's size as it is now, so the owner needs its final size before the
    // component is added.
    owner->setPhysicsBody(
        engine::PhysicsBody::createEdgeBox(owner->getContentSize(), engine::PhysicsMaterial(0, 1, 0), 1));
}

// Keeps 100 clear of each wall: a width of 750 gives x from 100 to 650. At a width of 200 or less,
// or without an owner, x is 100.
engine::Vec2 CoinBubbleContainer::randBubblePos() const {
    const engine::Size size = getOwner() ? getOwner()->getContentSize() : engine::Size::ZERO;
    const float x = 100 + static_cast<float>(uniform() * std::max(0.0f, size.width - 200));
    const float y = 100 + static_cast<float>(uniform() * std::max(0.0f, size.height - 200));
    return engine::Vec2(x, y);
}

float CoinBubbleContainer::bubbleScale(unsigned coins, unsigned maxCoins) {
    // A floating division: a whole-number one would give every bubble below the largest the
    // smallest size.
    const float f = maxCoins == 0 ? 1.0f : std::min(static_cast<float>(coins) / static_cast<float>(maxCoins), 1.0f);
    // On a phone 50 coins of at most 200 give 0.3 + 0.25 * 0.2 = 0.35; counts above the maximum
    // stay at 0.5.
    return minBbScl + f * (maxBbScl - minBbScl);
}

// The owner is not checked here, so callers must have done it.
void CoinBubbleContainer::addBubble(CoinBubble* bubble) {
    bubble->retain();
    _bubbles.push_back(bubble);
    getOwner()->addChild(bubble);
}

bool CoinBubbleContainer::haveBubble(long long id) const { return getBubble(id) != nullptr; }

CoinBubble* CoinBubbleContainer::getBubble(long long id) const {
    for (CoinBubble* b : _bubbles)
        if (b->getBubbleId() == id) return b;
    return nullptr;
}

// Does not look for a bubble with the same id; initBubbles checks that before the call.
CoinBubble* CoinBubbleContainer::createBubble(long long id) {
    if (!getOwner()) return nullptr;
    CoinBubble* bubble = CoinBubble::create(id);
    if (!bubble) return nullptr;
    const CoinBubbleModel record = CoinBubbleData::getInstance()->getBubble(id);
    bubble->setPosition(randBubblePos());
    bubble->setScale(bubbleScale(record.coin, CoinBubbleData::m_unMaxCount));
    addBubble(bubble);
    // Comes after setScale, because the breathing takes the scale it finds as its base.
    bubble->startRandAni();
    return bubble;
}

void CoinBubbleContainer::initBubbles() {
    // Unripe bubbles come one at a time from the mascot's mouth.
    const std::vector<CoinBubbleModel> records = CoinBubbleData::getInstance()->getBubbles();
    for (const CoinBubbleModel& record : records)
        if (record.isRipe && !haveBubble(record.createTime)) createBubble(record.createTime);
}

void CoinBubbleContainer::updateBubbles() {
    CoinBubbleData* data = CoinBubbleData::getInstance();
    // Walks a copy, as removeBubble erases from _bubbles and would upset a loop over it.
    const std::vector<CoinBubble*> shown = _bubbles;
    for (CoinBubble* bubble : shown) {
        if (data->haveBubble(bubble->getBubbleId()))
            bubble->updateTime();
        else
            removeBubble(bubble->getBubbleId());
    }
    initBubbles();
}

CoinBubble* CoinBubbleContainer::createBubbleWithPos(long long id, const engine::Vec2& world) {
    engine::Node* owner = getOwner();
    if (!owner || id == -1 || haveBubble(id)) return nullptr;
    CoinBubble* bubble = CoinBubble::create(id);
    if (!bubble) return nullptr;
    const CoinBubbleModel record = CoinBubbleData::getInstance()->getBubble(id);
    const engine::Vec2 start = owner->convertToNodeSpace(world);
    bubble->setPosition(start);
    bubble->setScale(bbSclFromZuvo);
    // No taps during the flight; the callback at its end turns them on again.
    bubble->setTouchEnable(false);
    addBubble(bubble);

    const engine::Vec2 target = randBubblePos();
    // A relative move, so that the wobble's moves add to it.
    auto* flight = engine::Spawn::create(engine::EaseOut::create(engine::MoveBy::create(2, target - start), 1.2f),
                                         engine::ScaleTo::create(2, bubbleScale(record.coin, CoinBubbleData::m_unMaxCount)));
    bubble->runAction(engine::Sequence::create(flight, engine::CallFunc::create([bubble] {
                                                   bubble->setTouchEnable(true);
                                                   // Waits for the landing: breathing would work
                                                   // against the flight's scaling and take a half-grown
                                                   // scale as its base.
                                                   bubble->startRandAni();
                                               }),
                                               nullptr));
    wobble(bubble, start, target);
    return bubble;
}

// Lays n damped waves across the flight, each 2 / n seconds long, so that together they last as
// long as its 2 s. Within a wave the offset runs 0, a, 2v - a, v; on a phone the first goes 0, 60,
// -20, 20. Each wave leaves its v behind, so the bubble lands slightly beside the target: 20 + 6 =
// 26 after two waves, and below 29 for more, well within the margin of 100 that randBubblePos
// keeps.
void CoinBubbleContainer::wobble(CoinBubble* bubble, const engine::Vec2& from, const engine::Vec2& to) {
    const int n = engine::Random48::nextInt(2, 5);
    const float T = 2.0f / n;
    // Across the path. The slope form -dx/dy divides by zero on a level path and leaves the
    // second amplitude unscaled, so the unit perpendicular carries both amplitudes.
    const engine::Vec2 d = to - from;
    const float len = d.length();
    // Without a distance there is no direction to be across, and the division below would be by
    // zero.
    if (len <= 0) return;
    // For a path of (30, 40) the length is 50 and this gives (0.8, -0.6). The x part is never
    // negative, so on a path that is not level the first swing goes right.
    const engine::Vec2 across(std::fabs(d.y) / len, (d.y >= 0 ? -d.x : d.x) / len);
    float a = isPad() ? 120.0f : 60.0f;
    float v = isPad() ? 40.0f : 20.0f;
    for (int i = 0; i < n; ++i) {
        auto* wave = engine::Sequence::create(
            engine::DelayTime::create(i * T),
            engine::EaseOut::create(engine::MoveBy::create(T / 4, across * a), 1.2f),
            engine::EaseInOut::create(engine::MoveBy::create(T / 2, across * (2 * (v - a))), 1.2f),
            engine::EaseOut::create(engine::MoveBy::create(T / 4, across * (a - v)), 1.2f), nullptr);
        // All waves are started now as separate actions; the delay of i * T puts them one after
        // another.
        bubble->runAction(wave);
        a *= 0.3f;
        v *= 0.3f;
    }
}

// The list's reference keeps the bubble alive through removeFromParent, so the release has to come
// last. An unknown id is ignored.
void CoinBubbleContainer::removeBubble(long long id) {
    auto it = std::find_if(_bubbles.begin(), _bubbles.end(), [id](CoinBubble* b) { return b->getBubbleId() == id; });
    if (it == _bubbles.end()) return;
    CoinBubble* bubble = *it;
    _bubbles.erase(it);
    bubble->removeFromParent();
    bubble->release();
}

void CoinBubbleContainer::removeAllBubbles() {
    // Takes every child of the owner, the membership bubble too; updateVipBubble has to bring that
    // back.
    if (getOwner()) getOwner()->removeAllChildren();
    for (CoinBubble* b : _bubbles) b->release();
    _bubbles.clear();
}

// Puts a mask on the layer, plays the burst in the bubble's place, and lets its "trigger_next"
// frame start the coin flight, whose end removes the mask and pays. The two flags are shared
// pointers because the callbacks are copied and must all see the same state.
void CoinBubbleContainer::takeCoinOfBubble(long long id, unsigned coins) {
    CoinBubble* bubble = getBubble(id);
    ZuvoCoinLayer* layer = ZuvoCoinLayer::getCurCoinLayer();
    engine::Node* owner = getOwner();
    if (!bubble || id == -1 || !layer || !owner) {
        // Nothing to burst: the coins land at once, so the balance is never left short.
        ZuvoCoinControl::gainCoin(coinsAsInt(coins));
        return;
    }
    engine::ui::ImageView* mask = GameUtils::CreateMask(layer, false);
    // Kept alive by whichever ending still holds it.
    std::shared_ptr<engine::Node> held;
    if (mask) {
        mask->retain();
        held.reset(mask, [](engine::Node* n) { n->release(); });
    }
    auto landed = std::make_shared<bool>(false);
    // One ending, whichever comes first: the overlay's close or the fail-safe.
    auto finish = [held, coins, landed] {
        // Makes further calls do nothing, so the coins are paid once.
        if (*landed) return;
        *landed = true;
        if (held) held->removeFromParent();
        ZuvoCoinControl::gainCoin(coinsAsInt(coins));
    };

    // Hung on the owner, not on the bubble, which is removed at the end of this method while the
    // burst still plays.
    engine::Node* burst =
        GameUtils::CreateNodeWithTimeline(kBurst, owner, bubble->getPosition(), false, 0, kBurstTimelineTag);
    auto* timeline = burst ? dynamic_cast<engine::Timeline*>(burst->getActionByTag(kBurstTimelineTag)) : nullptr;
    auto triggered = std::make_shared<bool>(false);
    if (burst) {
        burst->setScale(isPad() ? 1.7f : 1.0f);
        if (timeline) {
            timeline->setFrameEventCallFunc([coins, finish, triggered](engine::FrameEvent* e) {
                if (e->getEvent() != "trigger_next" || *triggered) return;
                *triggered = true;
                // Asks for the layer anew, since it may have changed since the tap; without one
                // the coins are paid at once.
                if (ZuvoCoinLayer* current = ZuvoCoinLayer::getCurCoinLayer())
                    current->showCoinFly(coins, [finish](bool) { finish(); });
                else
                    finish();
            });
            timeline->setLastFrameCallFunc([burst] { burst->removeFromParent(); });
        }
    }
    // A burst without its "trigger_next" (a missing or damaged file) must not leave the
    // screen blocked nor the coins unpaid.
    const float failSafe = (timeline ? timeline->getDuration() / 60.0f : 0.0f) + kBurstFailSafe;
    // The duration counts frames at 60 a second, so 90 frames wait 1.5 + 3 = 4.5 s. It runs on the
    // layer because there may be no burst to run it on.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(failSafe), engine::CallFunc::create([finish, triggered] {
                                                  // Once the trigger has come, the coin flight's end
                                                  // does the paying, and a slow flight is not cut
                                                  // short.
                                                  if (!*triggered) finish();
                                              }),
                                              nullptr));
    ZuvoCoinSound::playEffect("TAKE_BB");
    removeBubble(id);
}

void CoinBubbleContainer::updateVipBubble() {
    engine::Node* owner = getOwner();
    // A membership bubble already there is kept, so repeated calls add no second one.
    if (!owner || owner->getChildByName(kVipName)) return;
    CoinVipBubble* vip = CoinVipBubble::create();
    if (!vip) return;
    vip->setPosition(randBubblePos());
    vip->setScale(isPad() ? 1.0f : 0.6f);
    owner->addChild(vip, 0, kVipName);
    vip->startRandAni();
}

void CoinBubbleContainer::flyCoinsToVipBubble(const engine::Vec2& world, unsigned short count) {
    if (!getOwner()) return;
    if (auto* vip = dynamic_cast<CoinVipBubble*>(getOwner()->getChildByName(kVipName)))
        vip->playVipCoinsFlyAni(world, count);
}

} // namespace zuvo
