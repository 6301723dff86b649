/*
 * Raises one target node above a touch-swallowing layer and animates a hand and a circle at a
 * point. initWithTarget builds the sprites hidden and lifts the target; nothing shows until a
 * displayHand call places them through showAt and starts their loops. The target's former global z
 * order is kept in targetZOrder and put back by releaseTarget, which onExit, the destructor and
 * update can each reach first.
 */
#include "Game/View/NewHandGuidanceLayer.h"

#include <new>

#include "App/CommonFunction.h"
#include "Game/View/BackKeys.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// One above the 3000 the target is lifted to, so the hand and circle draw over the highlighted
// target.
constexpr float kHandZ = 3001;
constexpr const char* kCirclePicture = "game_room_ui/hand_circle.png";
constexpr const char* kHandPicture = "game_room_ui/pic_hand.png";

struct HandPlacement {
    engine::Vec2 offset;
    bool mirrored;
    float rotation;
};

// The offset is added to the point shown: with kHandLeftAbove, point (200, 300) puts the hand at
// (155, 315). An unlisted direction gets the right-below placement.
HandPlacement placementOf(HandPosDirection direction) {
    switch (direction) {
    case kHandLeftBelow: return {engine::Vec2(-45, -15), true, 0};
    case kHandRightAbove: return {engine::Vec2(45, 15), false, 270};
    case kHandLeftAbove: return {engine::Vec2(-45, 15), true, 90};
    case kHandRightBelow:
    default: return {engine::Vec2(45, -15), false, 0};
    }
}

// A sprite even when its picture is missing, so the steps keep their places and timing.
engine::Sprite* picture(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

} // namespace

// The target is taken as the last step of the init, so deleting a layer whose init failed has no
// target to restore.
NewHandGuidanceLayer* NewHandGuidanceLayer::create(engine::Node* target, GuidanceType type,
                                                   HandPosDirection direction, int mask) {
    auto* layer = new (std::nothrow) NewHandGuidanceLayer();
    if (layer && layer->initWithTarget(target, type, direction, mask)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

NewHandGuidanceLayer::~NewHandGuidanceLayer() { releaseTarget(); }

bool NewHandGuidanceLayer::initWithTarget(engine::Node* node, GuidanceType type, HandPosDirection direction,
                                          int mask) {
    if (!GameBaseLayer::init()) return false;
    guidanceType = type;
    setName(kName);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setContentSize(window);
    setTouchEnabled(true);
    setSwallowTouches(true);

    if (mask >= 1) {
        if (engine::Sprite* dim = engine::Sprite::create("game_general/image/mask.png")) {
            const engine::Size size = dim->getContentSize();
            dim->setAnchorPoint(engine::Vec2::ZERO);
            // Stretches the picture to the window on each axis; the check keeps an empty picture
            // from causing a division by zero.
            if (size.width > 0 && size.height > 0)
                dim->setScale(window.width / size.width, window.height / size.height);
            dim->setName("mask");
            addChild(dim);
        }
    }

    outerCircle = picture(kCirclePicture);
    outerCircle->setScale(0.01f);
    CommonFunction::AdaptiveUI(outerCircle);
    outerCircle->setVisible(false);
    addChild(outerCircle);

    const HandPlacement placement = placementOf(direction);
    hand = picture(kHandPicture);
    hand->setScale(1.2f);
    hand->setVisible(false);
    CommonFunction::AdaptiveUI(hand);
    hand->setFlippedX(placement.mirrored);
    hand->setRotation(placement.rotation);
    handOffset = placement.offset;
    addChild(hand);

    // As a child of outerCircle the inner circle follows its position, scale and visibility, so
    // only the outer one is animated. Its 1.5 is relative to the parent's scale.
    innerCircle = picture(kCirclePicture);
    const engine::Size circle = outerCircle->getContentSize();
    innerCircle->setPosition(engine::Vec2(circle.width / 2, circle.height / 2));
    innerCircle->setScale(1.5f);
    innerCircle->setOpacity(150);
    outerCircle->addChild(innerCircle);

    if (node) {
        target = node;
        target->retain();
        // The old z order must be read before the next line overwrites it, or releaseTarget would
        // leave the node raised.
        targetZOrder = target->getGlobalZOrder();
        setNodeGlobalZorder(target, static_cast<float>(kZOrder));
    }
    return true;
}

// Clearing the field first makes repeated calls harmless. The release comes last because it may
// destroy the node, which the z order reset still needs.
void NewHandGuidanceLayer::releaseTarget() {
    if (!target) return;
    engine::Node* node = target;
    target = nullptr;
    setNodeGlobalZorder(node, targetZOrder);
    node->release();
}

void NewHandGuidanceLayer::onEnter() {
    GameBaseLayer::onEnter();
    keyListener = listenBackKeys(this);
    // Watches the target: once it has left the stage the overlay lets it go.
    scheduleUpdate();
}

void NewHandGuidanceLayer::update(float) {
    // A target that is not on the stage by the first update is let go as well, so it should be
    // running when the overlay is shown.
    if (target && !target->isRunning()) releaseTarget();
}

void NewHandGuidanceLayer::onExit() {
    unscheduleUpdate();
    stopListeningBackKeys(keyListener);
    releaseTarget();
    GameBaseLayer::onExit();
}

// Goes from the target's own space through world space to the overlay's: a 100 by 60 target starts
// from (50, 30). Without a target the result is the origin, so check getTarget when that matters.
engine::Vec2 NewHandGuidanceLayer::getTargetCenter() const {
    if (!target) return engine::Vec2::ZERO;
    const engine::Size size = target->getContentSize();
    return convertToNodeSpace(target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

// Stops what both sprites were running, so a new displayHand call replaces the previous loop.
// Callers must start their actions after this, not before.
void NewHandGuidanceLayer::showAt(const engine::Vec2& point) {
    outerCircle->setPosition(point);
    hand->setPosition(point + handOffset);
    outerCircle->setVisible(true);
    hand->setVisible(true);
    outerCircle->setGlobalZOrder(kHandZ);
    innerCircle->setGlobalZOrder(kHandZ);
    hand->setGlobalZOrder(kHandZ);
    hand->stopAllActions();
    outerCircle->stopAllActions();
}

void NewHandGuidanceLayer::displayHand(const engine::Vec2& point) {
    if (guidanceType == kGuidanceNoHand) return;
    showAt(point);
    if (guidanceType == kGuidanceHoldHand) {
        runHoldHand();
    } else {
        runTapHand();
    }
}

// The pulse is endless and cannot be a step of a sequence, so a callback starts it on the circle
// once the hand has settled for 0.5 s. One pulse lasts 0.9 s.
void NewHandGuidanceLayer::runHoldHand() {
    engine::Sprite* circle = outerCircle;
    auto pulse = [circle] {
        circle->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.8f, 1.5f), engine::FadeIn::create(0.8f)),
            engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.01f), engine::FadeOut::create(0.1f)))));
    };
    hand->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::CallFunc::create(pulse)));
}

// A press takes 1.4 s and its flash 0.51 s, so one flash ends before the next begins. Three
// presses with the fades and the 2 s rest make a 6.4 s cycle. The flash ends at scale 0.01 so that
// the next can grow again.
void NewHandGuidanceLayer::runTapHand() {
    engine::Sprite* circle = outerCircle;
    auto flash = [circle] {
        circle->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.3f, 1.0f),
                                                   engine::FadeOut::create(0.1f),
                                                   engine::ScaleTo::create(0.01f, 0.01f)));
    };
    engine::FiniteTimeAction* press =
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.85f), engine::CallFunc::create(flash),
                                 engine::ScaleTo::create(0.3f, 1.0f), engine::DelayTime::create(0.8f));
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(0.1f), engine::Repeat::create(press, 3),
                                 engine::FadeOut::create(0.1f), engine::DelayTime::create(2.0f))));
}

// Works for each guidance type, kGuidanceNoHand included, since guidanceType is not consulted. A
// cycle lasts 4.3 s, and the jump back to the start happens while the hand is faded out.
void NewHandGuidanceLayer::displayHand(const engine::Vec2& from, const engine::Vec2& to) {
    showAt(from);
    // The hand keeps its offset from the point all along the drag.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Place::create(from + handOffset), engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.3f, 1.0f),
        engine::MoveTo::create(0.5f, to + handOffset), engine::ScaleTo::create(0.3f, 1.2f),
        engine::FadeOut::create(0.1f), engine::DelayTime::create(3.0f))));
}

} // namespace zuvo
