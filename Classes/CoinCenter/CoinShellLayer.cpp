/*
 * Runs the coin shell on its owner node: a heap picture chosen by coin level, the counter, and
 * coins that spin, fall and bounce. onAdd finds the nodes and shows the balance; updateUI shows it
 * again without motion, while gainCoin changes the heap, drops coins and rolls the counter.
 * Balance and level are read from ZuvoCoinData at each use, so the data must be up to date before
 * either is called. Timers and heap taps capture the shell, so onRemove has to cut them.
 */
#include "CoinCenter/CoinShellLayer.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/TimeUtil.h"
#include "App/VisibleRect.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinCountNode.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "effects/ParticleSystem.h"
#include "files/UserDefault.h"
#include "ui/Button.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Animation.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrameCache.h"

namespace zuvo {

namespace {

constexpr const char* kCoinSheet = "animation/coin/gold_coin.plist";
constexpr const char* kShellTimeline = "animation/coin_shell/coin_shell.csb";
constexpr const char* kHeapName = "heap";
constexpr const char* kOpenedKey = "coin_shell";
constexpr int kMascotHeapSpeech = 1000;

const ZuvoCoinModel& coins() { return ZuvoCoinData::getInstance()->getCoinModel(); }

// A real in [-1, 1].
float signedRandom() { return static_cast<float>(engine::Random48::nextDouble() * 2.0 - 1.0); }
float randomIn(float low, float high) {
    return low + static_cast<float>(engine::Random48::nextDouble()) * (high - low);
}

engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

} // namespace

CoinShellLayer* CoinShellLayer::create() {
    auto* shell = new (std::nothrow) CoinShellLayer();
    if (shell && shell->init()) {
        shell->autorelease();
        return shell;
    }
    delete shell;
    return nullptr;
}

void CoinShellLayer::onAdd() {
    // The sheet comes first, as spinningCoin looks its frames up in the cache by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCoinSheet);
    engine::Node* owner = getOwner();
    _heapNode = seek(owner, "coin_heap");
    _countNode = seek(owner, "count_node");
    _impact = dynamic_cast<engine::ParticleSystem*>(seek(owner, "impact_ptc"));
    if (_impact) _impact->stopSystem();
    addCoinHeapByLv(coins().coinLevel);
    initCountNode();
    openShell();
}

void CoinShellLayer::onRemove() {
    engine::Node* owner = getOwner();
    if (!owner) return;
    owner->unschedule("coin_effect");
    owner->unschedule("coin_fall");
    if (_timeline) owner->stopAction(_timeline);
    // The heaps may outlive the shell: their taps must not reach it.
    if (_heapNode)
        for (engine::Node* child : _heapNode->getChildren())
            if (auto* btn = dynamic_cast<engine::ui::Button*>(seek(child, "btn"))) btn->addClickEventListener(nullptr);
    _timeline = nullptr;
    _heapNode = _countNode = nullptr;
    _impact = nullptr;
    _counter = nullptr;
}

// Plays the opening once per user and day. The day is getCurrentTime divided by 86400 and rounded
// down, so 172900 gives 2. A stored day below it plays the animation from frame 0 with sound;
// otherwise the timeline starts at kOpenedFrame, in silence.
void CoinShellLayer::openShell() {
    engine::Node* owner = getOwner();
    _timeline = engine::LayoutLoader::createTimeline(kShellTimeline);
    if (_timeline) owner->runAction(_timeline);
    const long long today = TimeUtil::getCurrentTime() / 86400;
    const std::string key = kOpenedKey + Interface::getInstance()->getUserId();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getIntegerForKey(key.c_str(), 0) < today) {
        settings->setIntegerForKey(key.c_str(), static_cast<int>(today));
        settings->flush();
        if (_timeline) _timeline->gotoFrameAndPlay(0, false);
        ZuvoCoinSound::playEffect("SHELL_OPEN");
    } else if (_timeline) {
        _timeline->gotoFrameAndPlay(kOpenedFrame, false);
    }
}

void CoinShellLayer::initCountNode() {
    if (!_countNode) return;
    CoinCountNode* counter = CoinCountNode::create();
    if (!counter || !_countNode->addComponent(counter)) return;
    _counter = counter;
    _counter->setCoinCount(static_cast<int>(coins().coin));
}

// Adds a heap and leaves existing ones in place: updateUI removes them beforehand, while levelup
// lets old and new overlap. The name and the tag, which holds the level, are how those two find a
// heap again.
engine::Node* CoinShellLayer::addCoinHeapByLv(unsigned level) {
    if (!_heapNode) return nullptr;
    char file[64];
    std::snprintf(file, sizeof file, "animation/coin_heap/heap_%u.csb", level);
    engine::Node* heap = GameUtils::CreateNodeWithTimeline(file, _heapNode, engine::Vec2::ZERO, true, 0);
    if (!heap) return nullptr;
    heap->setName(kHeapName);
    heap->setTag(static_cast<int>(level));
    // Lets the fades of levelup reach the pictures inside the heap node.
    heap->setCascadeOpacityEnabled(true);
    if (auto* btn = dynamic_cast<engine::ui::Button*>(seek(heap, "btn")))
        btn->addClickEventListener([this, level](engine::Ref*) { onHeapClicked(level); });
    return heap;
}

engine::Sprite* CoinShellLayer::spinningCoin(const engine::Vec2& position) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("gold_coin_1.png");
    // An empty sprite stands in for a missing first frame, so the coin still gets its motion and
    // removal.
    if (!coin) coin = engine::Sprite::create();
    if (!coin) return nullptr;
    coin->setPosition(position);
    std::vector<engine::SpriteFrame*> spin;
    for (int i = 1; i <= 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "gold_coin_%d.png", i);
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) spin.push_back(frame);
    }
    if (!spin.empty()) {
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(spin, 0.1f);
        animation->setRestoreOriginalFrame(true);
        coin->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
    _heapNode->addChild(coin);
    return coin;
}

void CoinShellLayer::onHeapClicked(unsigned level) {
    ZuvoCoinLayer* garden = ZuvoCoinLayer::getCurCoinLayer();
    if (!garden || !_heapNode) return;
    Interface* host = Interface::getInstance();
    if (level == 0) {
        host->track("gold_goldheap_0");
        if (CoinZuvoNPC* npc = garden->getZuvoNPC()) npc->speakAni(kMascotHeapSpeech, 0, 0);
        return;
    }
    char event[32];
    std::snprintf(event, sizeof event, "gold_goldheap_%u", level);
    host->track(event);
    // The cooling time limits the sound only; a tap during it is still tracked and throws coins.
    if (!_cooling) {
        _cooling = true;
        getOwner()->scheduleOnce([this](float) { _cooling = false; }, kCoolSeconds, "coin_effect");
        ZuvoCoinSound::playEffect("CLICK_COIN_HEAP");
    }
    engine::Node* bottom = _heapNode->getChildByName("bottom_area");
    const int thrown = engine::Random48::nextInt(1, 5);
    for (int i = 0; i < thrown; ++i) {
        const engine::Vec2 at = GameUtils::RandPosInNode(bottom, kRandPosInParent);
        engine::Sprite* coin = spinningCoin(at);
        if (!coin) continue;
        // The jump has no sideways part: a coin rises 100 to 600 and drops back to where it
        // started.
        const float seconds = randomIn(0.3f, 0.8f), height = randomIn(100, 600);
        coin->runAction(engine::Sequence::create(engine::JumpBy::create(seconds, engine::Vec2::ZERO, height, 1),
                                                 engine::RemoveSelf::create(), nullptr));
    }
}

// Heaps are removed until none is left, as a level-up in progress has two of them. Setting the
// counter also ends its roll.
void CoinShellLayer::updateUI() {
    if (_counter) _counter->setCoinCount(static_cast<int>(coins().coin));
    if (!_heapNode) return;
    while (engine::Node* heap = _heapNode->getChildByName(kHeapName)) heap->removeFromParent();
    addCoinHeapByLv(coins().coinLevel);
}

// Expects the balance to contain the gain already and works out the former level from the
// difference: with 120 coins and 50 gained, it is the level of 70. A gain above the balance counts
// from 0, where the unsigned subtraction would wrap to a huge number.
void CoinShellLayer::gainCoin(unsigned gained) {
    const ZuvoCoinModel& model = coins();
    const unsigned before = model.coin >= gained ? model.coin - gained : 0;
    const unsigned oldLevel = ZuvoCoinData::getLvByCoinCount(before);
    if (oldLevel < model.coinLevel) levelup(oldLevel, model.coinLevel);
    gainCoinAni(gained);
    if (_counter) _counter->changeCoinCount(static_cast<int>(coins().coin));
}

// Cross-fades the heaps: both wait kLevelUpWait and then fade for kLevelUpFade, the old one out
// and the new one in.
void CoinShellLayer::levelup(unsigned oldLevel, unsigned newLevel) {
    if (!_heapNode) return;
    // Without a heap of the old level (shown already by an earlier gain) only the new one fades in.
    for (engine::Node* child : std::vector<engine::Node*>(_heapNode->getChildren())) {
        if (child->getName() != kHeapName || child->getTag() != static_cast<int>(oldLevel)) continue;
        // Ends a fade-in still running from an earlier level-up, which would work against the
        // fade-out.
        child->stopAllActions();
        child->runAction(engine::Sequence::create(engine::DelayTime::create(kLevelUpWait),
                                                  engine::FadeOut::create(kLevelUpFade), engine::RemoveSelf::create(),
                                                  nullptr));
        break;
    }
    if (engine::Node* heap = addCoinHeapByLv(newLevel)) {
        heap->setOpacity(0);
        heap->runAction(engine::Sequence::create(engine::DelayTime::create(kLevelUpWait),
                                                 engine::FadeIn::create(kLevelUpFade), nullptr));
    }
}

// A limit belongs to the higher step: 14 coins give COIN_IMPACT_0 and 15 give COIN_IMPACT_1. The
// empty name for 0 makes gainCoinAni skip the sound.
std::string CoinShellLayer::getCoinFallSound(unsigned n) {
    if (n == 0) return "";
    if (n < 15) return "COIN_IMPACT_0";
    if (n < 30) return "COIN_IMPACT_1";
    if (n < 50) return "COIN_IMPACT_2";
    return "COIN_IMPACT_3";
}

void CoinShellLayer::gainCoinAni(unsigned gained) {
    if (!_heapNode) return;
    engine::Node* bottom = _heapNode->getChildByName("bottom_area");
    engine::Node* top = _heapNode->getChildByName("top_area");
    // The landing area grows with the level, to 230 high at level 3, and is sized before landing
    // points are picked in it.
    if (bottom)
        bottom->setContentSize(engine::Size(bottom->getContentSize().width, 200.0f + 10.0f * coins().coinLevel));
    if (top) {
        // Moves the starting area to the top of the visible screen, converted into the space of
        // _heapNode.
        const engine::Size visible = VisibleRect::getVisibleRect().size;
        top->setPositionY(_heapNode->convertToNodeSpace(engine::Vec2(visible.width, visible.height)).y);
    }
    const std::string sound = getCoinFallSound(gained);
    getOwner()->scheduleOnce(
        [this, sound](float) {
            if (_impact) {
                _impact->stopSystem();
                _impact->setDuration(1.0f);
                _impact->resetSystem();
            }
            if (!sound.empty()) ZuvoCoinSound::playEffect(sound);
        },
        0.5f, "coin_fall");
    const unsigned falling = gained < kMaxFallingCoins ? gained : kMaxFallingCoins;
    for (unsigned i = 0; i < falling; ++i) {
        const engine::Vec2 start = GameUtils::RandPosInNode(top, kRandPosInParent);
        const engine::Vec2 end = GameUtils::RandPosInNode(bottom, kRandPosInParent);
        engine::Sprite* coin = spinningCoin(start);
        if (!coin) continue;
        // Hidden until its delay of 0 to 1 second is over, or it would hang at the top.
        coin->setVisible(false);
        coin->setLocalZOrder(2);
        coin->setScale(1.0f);
        const float delay = 0.5f + 0.5f * signedRandom();
        // Gives 1200 to 1800 units a second, applied to the height alone: a drop of 900 at 1500
        // takes 0.6 seconds.
        const float speed = 1500.0f + 300.0f * signedRandom();
        auto* fall = engine::Sequence::create(
            engine::DelayTime::create(delay), engine::Show::create(),
            engine::EaseIn::create(engine::MoveTo::create(std::fabs(end.y - start.y) / speed, end), 2.0f), nullptr);
        runBounce(coin, fall, end);
    }
}

// Plans one hop per factor in shrink; a factor scales the step and height of the hop after it.
// Take a landing at (100, 100) in an area of 400 by 200 at the origin, d (80, -70), height 50 and
// two factors of 0.5. The first hop goes by (80, -70) to (180, 30). The second would reach (220,
// -5), outside the area, so it is made in place, 25 high. From then on the step is zero, so later
// hops stay in place too.
std::vector<CoinShellLayer::Hop> CoinShellLayer::planBounce(engine::Vec2 aim, const engine::Rect& area, engine::Vec2 d,
                                                            float height, const std::vector<float>& shrink) {
    std::vector<Hop> hops;
    for (float s : shrink) {
        aim += d;
        // A hop that would leave the area is made in place.
        const engine::Vec2 by = area.containsPoint(aim) ? d : engine::Vec2::ZERO;
        hops.push_back({by, height});
        d = by * s;
        height *= s;
    }
    return hops;
}

// Joins the fall, the hops and the removal into one sequence, so the coin bounces only after
// landing and is gone after its last hop.
void CoinShellLayer::runBounce(engine::Sprite* coin, engine::FiniteTimeAction* fall, const engine::Vec2& landing) {
    engine::Node* bottom = _heapNode->getChildByName("bottom_area");
    // The bounding box is in the parent's space, which is also the space of the coin's position,
    // so planBounce can compare the two.
    const engine::Rect area = bottom ? bottom->getBoundingBox() : engine::Rect();
    const int count = engine::Random48::nextInt(1, 3);
    const float side = engine::Random48::nextDouble() > 0.5 ? 1.0f : -1.0f;
    const engine::Vec2 d((70.0f + 30.0f * signedRandom()) * side, -70.0f + 30.0f * signedRandom());
    const float height = 50.0f + 20.0f * signedRandom();
    std::vector<float> shrink;
    for (int k = 0; k < count; ++k) shrink.push_back(randomIn(0.2f, 0.6f));
    std::vector<engine::FiniteTimeAction*> steps{fall};
    for (const Hop& hop : planBounce(landing, area, d, height, shrink))
        steps.push_back(engine::JumpBy::create(kHopSeconds, hop.by, hop.height, 1));
    steps.push_back(engine::RemoveSelf::create());
    coin->runAction(engine::Sequence::create(steps));
}

} // namespace zuvo
