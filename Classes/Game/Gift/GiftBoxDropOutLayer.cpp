/*
 * Shows the newly earned boxes falling and flying into their two buttons. init copies the stored
 * counts into the two Kind records, builds the nodes, zeroes the store and queues the falls; each
 * box then goes through fall, land and arrive, where the callback closing one animation starts the
 * next step. The buttons are reached only by posted count events, never by a direct call. The
 * earned, shown and arrived numbers decide when leftovers are posted and when finish removes the
 * layer.
 */
#include "Game/Gift/GiftBoxDropOutLayer.h"

#include <algorithm>
#include <new>

#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/View/GameEvents.h"
#include "Main/GameManager.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "base/Value.h"
#include "effects/ParticleSystem.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "scene/Director.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// The button views read these same keys when they are built, to leave out the boxes still to fall.
// A view therefore has to be built before this layer zeroes them; built later, it would start from
// the full count.
constexpr const char* kRoomBoxKey = "newRoomGiftBoxNum";
constexpr const char* kRoomVipBoxKey = "newRoomGiftVipBoxNum";
// Seconds between the starts of neighbouring slots: slot 3 starts falling 0.6 s after slot 0.
constexpr float kBoxGap = 0.2f;
// Landed boxes fly over the room's buttons.
constexpr float kLandedZ = 109.f;

// Keeps one count per user on a shared device. The callers' c_str() is valid only until the end of
// the full expression, so it must not be stored.
std::string userKey(const char* name) { return std::string(name) + Interface::getInstance()->getUserId(); }

const char* spinLayout(bool vip) { return vip ? "animation/box_rotate_2/boxspin_2.csb" : "animation/boxspin_1.csb"; }
const char* countEvent(bool vip) { return vip ? "kUpdateVipGiftViewNum" : "kUpdateGiftViewNum"; }

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

} // namespace

// Comes back autoreleased, so the caller must add it to a parent or retain it. Both targets are in
// this layer's own space, because the flying sprites are its children.
GiftBoxDropOutLayer* GiftBoxDropOutLayer::create(const engine::Vec2& boxTarget, const engine::Vec2& vipBoxTarget) {
    auto* layer = new (std::nothrow) GiftBoxDropOutLayer();
    if (layer && layer->init(boxTarget, vipBoxTarget)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool GiftBoxDropOutLayer::init(const engine::Vec2& box, const engine::Vec2& vipBox) {
    if (!Layout::init()) return false;
    boxTarget = box;
    vipBoxTarget = vipBox;
    setContentSize(windowSize());
    setTouchEnabled(true);
    setSwallowTouches(true);

    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A negative stored value counts as nothing earned. From here on the drop works from this
    // copy, which is why the store can be zeroed while the boxes have yet to fall.
    ordinary.earned = std::max(0, store->getIntegerForKey(userKey(kRoomBoxKey).c_str(), 0));
    vipKind.earned = std::max(0, store->getIntegerForKey(userKey(kRoomVipBoxKey).c_str(), 0));

    addBoxes(ordinary, 0);
    // Zeroed at once: a drop is shown once even when the room is left during it.
    store->setIntegerForKey(userKey(kRoomBoxKey).c_str(), 0);
    store->flush();
    // Membership boxes fall after the ordinary ones' slots.
    addBoxes(vipKind, std::min(ordinary.earned, kMaxShownBoxes));
    SoundManager::playEffect("EFFECT_4");
    store->setIntegerForKey(userKey(kRoomVipBoxKey).c_str(), 0);
    store->flush();
    if (GameControl::hasInstance()) GameControl::getInstance()->updateDropGiftBoxSuccess();
    // Run once on stage, so the room has added the layer before it hears of it.
    runAction(engine::CallFunc::create([this] { settleUnshown(); }));
    return true;
}

// With 7 ordinary and 3 membership boxes earned, the ordinary ones take slots 0 to 4 and the
// membership ones slots 5 to 7, starting 1.0, 1.2 and 1.4 s in. A box whose layout fails to load
// ends the loop, and shown keeps the number really built.
void GiftBoxDropOutLayer::addBoxes(Kind& kind, int firstSlot) {
    const engine::Size win = windowSize();
    const int count = std::min(kind.earned, kMaxShownBoxes);
    for (int i = 0; i < count; ++i) {
        const char* file = spinLayout(kind.vip);
        if (!engine::FileUtils::getInstance()->isFileExist(file)) break;
        engine::Node* spinning = engine::LayoutLoader::createNode(file);
        if (!spinning) break;
        // Waits above the top edge, out of sight, until its slot's delay is over.
        spinning->setPosition(engine::Vec2(0.5f * win.width, 1.1f * win.height));
        spinning->setScale(0.2f);
        addChild(spinning);
        if (engine::Timeline* spin = engine::LayoutLoader::createTimeline(file)) {
            spinning->runAction(spin);
            if (!kind.vip) spin->setTimeSpeed(2.f);
            spin->gotoFrameAndPlay(0, true);
        }
        if (engine::ParticleSystem* sparks = engine::ParticleSystem::create("particle/lbxz_lizi.plist"))
            spinning->addChild(sparks);
        engine::Sprite* box = engine::Sprite::create(kind.vip ? "game_room_ui/gift_vip_box.png" : "game_room_ui/gift_box.png");
        // An empty sprite stands in for a missing picture, so the flight still runs and its
        // arrival is still counted.
        if (!box) box = engine::Sprite::create();
        box->setVisible(false);
        addChild(box);
        // Raised only once both nodes exist. arrive measures the end of the drop against this
        // number, so a box counted here without a queued fall would keep the layer up and the
        // touches swallowed.
        ++kind.shown;
        const bool vip = kind.vip;
        // The delay runs on the layer, and both captured nodes are its children, so the pointers
        // hold for as long as the action can run.
        runAction(engine::Sequence::create(engine::DelayTime::create(kBoxGap * static_cast<float>(firstSlot + i)),
                                           engine::CallFunc::create([this, spinning, box, vip] { fall(spinning, box, vip); })));
    }
}

// The landing point is random within the middle of the window: for 900 by 600, x lies between 150
// and 750 and y between 240 and 360.
void GiftBoxDropOutLayer::fall(engine::Node* spinning, engine::Sprite* box, bool vip) {
    const engine::Size win = windowSize();
    const float x = win.width / 6 + static_cast<float>(engine::Random48::nextDouble()) * 2 * win.width / 3;
    const float y = 2 * win.height / 5 + static_cast<float>(engine::Random48::nextDouble()) * win.height / 5;
    spinning->setPosition(engine::Vec2(x, 1.1f * win.height));
    // land still uses the spinning node, so the removal has to come last in the sequence.
    spinning->runAction(engine::Sequence::create(
        {engine::EaseBounceOut::create(
             engine::Spawn::create(engine::MoveTo::create(1.f, engine::Vec2(x, y)), engine::ScaleTo::create(1.f, 0.5f))),
         engine::CallFunc::create([this, spinning, box, x, y, vip] { land(spinning, box, engine::Vec2(x, y), vip); }),
         engine::RemoveSelf::create()}));
}

// Swaps the spinning node for the still picture at the same point and sends that to its button.
// The curve's control points are fractions of the target: for a target of (600, 100) the ordinary
// box bends by (300, 110) and (480, 130), the membership box by (300, 130) and (480, 150).
void GiftBoxDropOutLayer::land(engine::Node* spinning, engine::Sprite* box, const engine::Vec2& at, bool vip) {
    spinning->setVisible(false);
    box->setPosition(at);
    box->setVisible(true);
    box->setGlobalZOrder(kLandedZ);
    SoundManager::playEffect("EFFECT_1");
    const engine::Vec2 t = vip ? vipBoxTarget : boxTarget;
    engine::BezierConfig path;
    path.endPosition = t;
    path.controlPoint_1 = vip ? engine::Vec2(0.5f * t.x, 1.3f * t.y) : engine::Vec2(0.5f * t.x, 1.1f * t.y);
    path.controlPoint_2 = vip ? engine::Vec2(0.8f * t.x, 1.5f * t.y) : engine::Vec2(0.8f * t.x, 1.3f * t.y);
    const float scale = GameManager::getInstance()->isPad ? 1.2f : 1.0f;
    box->runAction(engine::Sequence::create(
        engine::EaseInOut::create(
            engine::Spawn::create(engine::ScaleTo::create(0.5f, scale), engine::BezierTo::create(0.5f, path)), 0.5f),
        engine::CallFunc::create([this, box, vip] { arrive(box, vip); })));
}

// Adds one to the button's count per box. With 8 earned and 5 shown, the fifth arrival also posts
// the remaining 3, so the button gains 8 in all. The sprite is only hidden here and goes away with
// the layer.
void GiftBoxDropOutLayer::arrive(engine::Sprite* box, bool vip) {
    SoundManager::playEffect("EFFECT_2");
    box->setVisible(false);
    postGameEvent(countEvent(vip), engine::Integer::create(1));
    Kind& kind = kindOf(vip);
    ++kind.arrived;
    if (kind.arrived == kind.shown && kind.earned > kind.shown)
        postGameEvent(countEvent(vip), engine::Integer::create(kind.earned - kind.shown));
    // Sums both kinds, so the layer stays until the last box of either has arrived.
    if (ordinary.arrived + vipKind.arrived == ordinary.shown + vipKind.shown) finish();
}

// Covers what arrive cannot: with shown at 0, no arrival ever posts that kind's count or ends the
// drop.
void GiftBoxDropOutLayer::settleUnshown() {
    // A kind whose boxes cannot fall still reaches its button's count.
    for (Kind* kind : {&ordinary, &vipKind})
        if (kind->shown == 0 && kind->earned > 0) postGameEvent(countEvent(kind->vip), engine::Integer::create(kind->earned));
    // With nothing falling the drop is over at once: the room is never left blocked.
    if (ordinary.shown + vipKind.shown == 0) finish();
}

// Reached from the last arrival or from settleUnshown; the flag keeps the event and the removal to
// a single time.
void GiftBoxDropOutLayer::finish() {
    if (finished) return;
    finished = true;
    postGameEvent("kGiftBoxDropedComplete");
    // Alive until the frame ends: an action of this layer may be running.
    retain();
    autorelease();
    removeFromParent();
}

} // namespace zuvo
