/*
 * Builds the garden from its layout and passes coin events on to the shell, bubble container and
 * mascot attached to its named nodes. The layer is the current garden from construction to
 * destruction, unless a newer one takes over. Its listeners live between onEnter and onExit. A
 * reward opens an animated overlay; when that closes, it fades out and runs the caller's callback,
 * which is where the coins are credited, and an ordinary reward then blocks the garden while coins
 * fly to the membership bubble. Bubble lists heard before addComponent has run are remembered by a
 * flag.
 */
#include "CoinCenter/ZuvoCoinLayer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/VisibleRect.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinBubbleContainer.h"
#include "CoinCenter/CoinShellLayer.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"
#include "ui/TextBMFont.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"

namespace zuvo {

namespace {
constexpr const char* kLayout = "view/ZuvoCoinLayer.csb";
constexpr const char* kPadLayout = "view/pad/ZuvoCoinLayer_pad.csb";
constexpr const char* kCoinFly = "animation/coin_fly/coin_fly.csb";
constexpr const char* kCoinFlyMultiplied = "animation/coin_fly/coin_fly_vip.csb";
constexpr const char* kCoinFlyMember = "animation/coin_fly/coin_fly_vip_HD.csb";
// openOverlay creates the animation under this tag and closeOnce finds its timeline by it, so both
// must use the same value.
constexpr int kOverlayTimelineTag = 124;

bool isPad() { return GameManager::getInstance()->isPad; }

// The overlays' number labels are bitmap-font labels; the others are taken as well.
void setLabel(engine::Node* label, const std::string& text) {
    // A null label fails all three casts, so an animation without the named node is simply left
    // unchanged.
    if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(label)) bm->setString(text);
    else if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) atlas->setString(text);
    else if (auto* plain = dynamic_cast<engine::ui::Text*>(label)) plain->setString(text);
}

// Accepts a null root because openOverlay can return a mask whose animation node could not be
// made.
engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

// The overlay closes once, by a tap or at its animation's last frame, whichever comes first:
// a tap in the last 0.2 s must not close it (and pay) a second time.
void closeOnce(engine::ui::ImageView* mask, engine::Node* node, const std::function<void(bool)>& tapped,
               const std::function<void(bool)>& closed) {
    // The flag is shared on the heap because the tap handler and the timeline callback each hold
    // their own copy of the closure and outlive this call.
    auto done = std::make_shared<bool>(false);
    auto close = [mask, done, closed](bool byTap) {
        if (*done) return;
        *done = true;
        // Stops a fade-in that may still be running, which would otherwise work against the
        // fade-out on the same opacity.
        mask->stopAllActions();
        mask->runAction(engine::Sequence::create(engine::FadeOut::create(ZuvoCoinLayer::kOverlayFade),
                                                 engine::CallFunc::create([mask, closed, byTap] {
                                                     // Copied to the stack first: removing the mask can
                                                     // destroy it together with the action that owns this
                                                     // closure, and the captured callback with it.
                                                     const std::function<void(bool)> then = closed;
                                                     mask->removeFromParent();
                                                     if (then) then(byTap);
                                                 }),
                                                 nullptr));
    };
    mask->addClickEventListener([close, tapped, done](engine::Ref*) {
        // Checked here as well as in close, so that taps during the fade-out do not report the tap
        // again.
        if (*done) return;
        // Runs at the tap itself, while the closed callback waits for the 0.2 s fade.
        if (tapped) tapped(true);
        close(true);
    });
    auto* timeline = node ? dynamic_cast<engine::Timeline*>(node->getActionByTag(kOverlayTimelineTag)) : nullptr;
    if (timeline)
        timeline->setLastFrameCallFunc([close] { close(false); });
    else
        close(false);  // no animation to wait for: the coins must still be paid
}

} // namespace

ZuvoCoinLayer::ZuvoCoinLayer() { setCurrent(this); }

ZuvoCoinLayer::~ZuvoCoinLayer() {
    // Covers a layer destroyed while its listeners are still registered; the main-page one
    // captures this.
    removeListeners();
    // Cleared only if still its own, because a newer layer may have registered before this one is
    // destroyed.
    if (current() == this) setCurrent(nullptr);
}

ZuvoCoinLayer* ZuvoCoinLayer::create() {
    auto* layer = new (std::nothrow) ZuvoCoinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // The constructor has already made the layer current, and the destructor undoes that when init
    // fails.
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
    // Entering again must not leave two sets of listeners, which would answer each event twice.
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
    // Cancels the 0.5 s registration if it is still pending, so no foreground listener is added
    // after the exit. A membership tip sound waiting its 1 s is dropped too.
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
    // An attached container marks the work as done, so a repeated call does not add the components
    // twice.
    if (!_root || _container) return;
    if (engine::Node* node = CommonFunction::TLSeekNodeByName(_root, "coin_shell")) {
        CommonFunction::AdaptiveUI(node);
        CoinShellLayer* shell = CoinShellLayer::create();
        // The pointer is kept only if the node accepted the component; the calls that use it test
        // for null.
        if (node->Node::addComponent(shell)) _shell = shell;
    }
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

engine::ui::ImageView* ZuvoCoinLayer::openOverlay(const std::string& file, engine::Node** node) {
    engine::ui::ImageView* mask = GameUtils::CreateMask(nullptr, true);
    *node = nullptr;
    // The callers answer a missing mask with done(false), so a reward's coins are still credited
    // without an overlay.
    if (!mask) return nullptr;
    mask->setOpacity(0);
    mask->runAction(engine::FadeIn::create(kOverlayFade));
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    *node = GameUtils::CreateNodeWithTimeline(file, mask, engine::Vec2(visible.width / 2, visible.height / 2), false, 0,
                                              kOverlayTimelineTag);
    ZuvoCoinSound::playEffect("COIN_FLY");
    return mask;
}

float ZuvoCoinLayer::flightBlockSeconds(unsigned flying, bool tapped) {
    // 0.2 s for each coin up to 15, then a flat 3 s: 10 coins take 2.0 s, or 2.4 s after a tap; 15
    // and 30 coins both take 3.0 s.
    const float flight = flying < 16 ? 0.2f * flying : 3.0f;
    return flight + (tapped ? 0.4f : 0.0f);
}

void ZuvoCoinLayer::showCoinFly(unsigned coins, std::function<void(bool)> done) {
    // Limits only the coins that fly; the label shows the full count and done credits what its
    // caller chose.
    const unsigned flying = std::min(coins, kMaxFlyingCoins);
    Interface* host = Interface::getInstance();
    const bool member = host->getIsVip();
    const float multiple = ZuvoCoinData::getInstance()->getCoinModel().multiple;
    const char* file = kCoinFly;
    if (member) {
        host->track("gold_vip_award");
        file = kCoinFlyMember;
    } else {
        host->track("gold_novip_award");
    }
    // Comes after the membership choice on purpose: a multiplied reward uses its own animation for
    // members and others alike.
    if (multiple > 1) file = kCoinFlyMultiplied;
    engine::Node* node = nullptr;
    engine::ui::ImageView* mask = openOverlay(file, &node);
    if (!mask) {
        if (done) done(false);
        return;
    }
    const std::string won = "+" + std::to_string(coins);
    engine::Node* inner = seek(node, "coin_num_in");
    // With 12 coins at a multiple of 1.5 the outer label shows +8, the amount before multiplying,
    // and the inner one +12. Fractions are cut, so 10 coins show +6 outside. An animation lacking
    // the inner label falls back to the plain total.
    if (multiple > 1 && inner) {
        setLabel(seek(node, "coin_num_out"), "+" + std::to_string(static_cast<unsigned>(coins / multiple)));
        setLabel(inner, won);
    } else {
        setLabel(seek(node, "coin_num_out"), won);
        if (member)
            ZuvoCoinSound::playEffect("IS_VIP_TIPS");
        else
            scheduleOnce([](float) { ZuvoCoinSound::playEffect("BUY_VIP_TIPS"); }, 1.0f, "delayPlayVipTips");
    }
    if (node) {
        node->setScale(isPad() ? 1.3f : 1.0f);
        CommonFunction::AdaptiveUI(node);
    }
    // The mask hangs over the running scene, not in this layer, so it can outlive the garden. The
    // watch then yields null and the flight is skipped, but done has still run.
    engine::LifeToken<ZuvoCoinLayer>::Watch self = _life.watch();
    auto tapped = [member](bool) {
        Interface::getInstance()->track(member ? "gold_vip_award_button" : "gold_novip_award_button");
    };
    closeOnce(mask, node, tapped, [self, done, flying](bool byTap) {
        if (done) done(byTap);
        if (ZuvoCoinLayer* layer = self.get()) layer->blockForFlight(flying, byTap);
    });
}

void ZuvoCoinLayer::blockForFlight(unsigned flying, bool tapped) {
    engine::ui::ImageView* block = GameUtils::CreateMask(this, false);
    // Capturing this is sound because the layer itself runs the sequence. The container is tested
    // when the flight starts, not when it is planned.
    auto* fly = engine::CallFunc::create([this, flying] {
        if (_container) _container->flyCoinsToVipBubble(_vipCoinSource, static_cast<unsigned short>(flying));
    });
    auto* unblock = engine::CallFunc::create([block] {
        if (block) block->removeFromParent();
    });
    // A tapped reward of 10 coins blocks for 3.9 s: 1.5 s before the flight and 2.4 s for it.
    runAction(engine::Sequence::create(engine::DelayTime::create(kFlightDelay), fly,
                                       engine::DelayTime::create(flightBlockSeconds(flying, tapped)), unblock, nullptr));
}

// Used for the membership bubble's own coins, so unlike showCoinFly it looks at no multiple, plays
// no tip and starts no flight back into that bubble.
void ZuvoCoinLayer::showVipCoinFly(unsigned coins, std::function<void(bool)> done) {
    engine::Node* node = nullptr;
    engine::ui::ImageView* mask = openOverlay(kCoinFlyMember, &node);
    if (!mask) {
        if (done) done(false);
        return;
    }
    setLabel(seek(node, "coin_num_out"), "+" + std::to_string(coins));
    if (node) {
        node->setScale(isPad() ? 1.3f : 1.0f);
        CommonFunction::AdaptiveUI(node);
    }
    closeOnce(mask, node, nullptr, done);
}

void ZuvoCoinLayer::shellGainCoin(int coins) {
    // The sign is tested before the cast, which would turn a negative amount into a huge count.
    if (_shell && coins > 0) _shell->gainCoin(static_cast<unsigned>(coins));
}

void ZuvoCoinLayer::shellUpdateUI() {
    if (_shell) _shell->updateUI();
}

void ZuvoCoinLayer::takeCoinOfBubble(long long createTime, unsigned coins) {
    if (_container) {
        _container->takeCoinOfBubble(createTime, coins);
        // Leaving here matters: going on would credit the coins in addition to handing them to the
        // container.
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
