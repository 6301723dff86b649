/*
 * Plays the idle and touch animations of one room widget, chosen by its property row and, for the
 * hand-made effects, by its id. A touch enters through showTouchAni, which starts a skeleton, the
 * layout's timeline or an effect; the timeline path also runs the effect and the tour. On the
 * timeline's last frame a callback goes back to showDefaultAni, so the idle restarts itself. While
 * touchPlaying is set new touches are dropped, and idlePlaying marks a play that a touch may cut
 * short. Effects look up their nodes in the loaded layout and add their sprites to this view.
 */
#include "Game/View/WidgetAnimationView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "App/CommonFunction.h"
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
#include "effects/SkeletonAnimation.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

constexpr unsigned kPowerRoom = 10;
// The fan: each touch adds this much spin; the spin-down ends at the steady turn.
constexpr float kFanBoost = 1080.f;
// The cap on the stored spin. From 360, quick touches give 1440, 2520, 3600, 4680 and 5760; the
// next would give 6840 and is held at 6480.
constexpr float kFanMaxSpin = 6480.f;
constexpr float kFanSteadySpin = 360.f + kFanBoost;
// The spin-down decays towards the steady turn and never reaches it exactly: it ends this
// close to it.
constexpr float kFanSettled = 1.f;

double random01() { return engine::Random48::nextDouble(); }
// Also works when high lies below low, as can happen in the tour's target draw: the result still
// falls between the two.
float randomIn(float low, float high) { return low + static_cast<float>(random01()) * (high - low); }
int randomInt(int low, int high) { return engine::Random48::nextInt(low, high); }

bool inRange(unsigned id, unsigned low, unsigned high) { return id >= low && id <= high; }

std::string format(const char* pattern, unsigned a, unsigned b = 0, unsigned c = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

float visibleHeight() { return engine::Director::getInstance()->getVisibleSize().height; }

} // namespace

WidgetAnimationView* WidgetAnimationView::create(unsigned widgetId) {
    auto* view = new (std::nothrow) WidgetAnimationView();
    if (view && view->init(widgetId)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// Without a GameControl the view is still created, but property stays null and the animation
// methods return early.
bool WidgetAnimationView::init(unsigned id) {
    if (!Node::init()) return false;
    widgetId = id;
    if (GameControl::hasInstance()) property = GameControl::getInstance()->getWidgetPropertyByWidgetId(id);
    setAnchorPoint(engine::Vec2(0, 0));
    return true;
}

void WidgetAnimationView::onEnter() { Node::onEnter(); }

void WidgetAnimationView::onExit() {
    unschedule("delayStopVibrator");
    unschedule("delayPlayingTouchAni");
    Node::onExit();
}

void WidgetAnimationView::showDefaultAni() {
    if (!property) return;
    setVisible(true);
    if (property->defaultAniType == kTimelineKind) addTimelineAni(true);
    else if (property->defaultAniType == kActionKind) addActionAni();
}

// A touch is dropped while touchPlaying is set. Neither addSpineAni nor the timeline of an
// isMultipleTouch row sets that flag, so repeated touches restart those.
void WidgetAnimationView::showTouchAni() {
    if (!property || touchPlaying) return;
    // Room 10's widgets speak with their power event instead.
    if (!property->sound.empty() && property->roomId != kPowerRoom) playRowSound();
    setVisible(true);
    switch (property->touchAniType) {
    case kSkeletonKind: addSpineAni(); break;
    case kTimelineKind: addTimelineAni(false); break;
    case kActionKind: addActionAni(); break;
    default: break;
    }
}

// With isSoundSeqPlay three sounds play as 0, 1, 2, 0; otherwise each play draws at random and may
// repeat the last one. soundId keeps the id of the latest play.
void WidgetAnimationView::playRowSound() {
    const std::vector<std::string>& sounds = property->sound;
    if (sounds.empty()) return;
    std::size_t index;
    if (property->isSoundSeqPlay) {
        if (soundIndex < 0 || static_cast<std::size_t>(soundIndex) >= sounds.size()) soundIndex = 0;
        index = static_cast<std::size_t>(soundIndex);
        soundIndex = static_cast<int>((index + 1) % sounds.size());
    } else {
        index = static_cast<std::size_t>(randomInt(0, static_cast<int>(sounds.size()) - 1));
    }
    soundId = static_cast<int>(SoundManager::playEffect(sounds[index]));
}

// Reads property without a check, so callers must have tested it. Id 2031 in room 2 with index 3
// gives "game/game_room_2/image/widget_3/touch_2031.csb".
std::string WidgetAnimationView::layoutFile() const {
    std::string name = format("touch_%u", widgetId);
    if (property->roomId == kPowerRoom && GameManager::getInstance()->isPad) name += "_pad";
    return format("game/game_room_%u/image/widget_%u/", property->roomId, property->index) + name + ".csb";
}

// True means that the layout file exists, not that a timeline does: callers must still test
// timeline and animationNode. Once a node has been built, later calls return before building
// another.
bool WidgetAnimationView::loadLayout() {
    const std::string file = layoutFile();
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return false;
    if (animationNode || timeline) return true;
    animationNode = engine::LayoutLoader::createNode(file);
    timeline = engine::LayoutLoader::createTimeline(file);
    if (animationNode) {
        animationNode->setName("skeletonNode");
        addChild(animationNode);
    }
    if (!animationNode || !timeline) {
        timeline = nullptr;
        return true;
    }
    timeline->pause();
    animationNode->runAction(timeline);
    // Runs at the end of idle and touch plays alike. For a row with isNeedMove this callback does
    // not reset touchPlaying itself, since the tour has its own last step for that.
    timeline->setLastFrameCallFunc([this] {
        idlePlaying = false;
        if (!property->isNeedMove) touchPlaying = false;
        // A finished play has stopped here, so the idle starts again at once.
        showDefaultAni();
    });
    timeline->setFrameEventCallFunc([this](engine::FrameEvent* frame) { onFrameEvent(frame); });
    return true;
}

// Starts a clip if the timeline is free and then, for a touch, runs the effect and the tour
// whether or not a clip started. A widget without a layout file can therefore still fly its tour.
void WidgetAnimationView::addTimelineAni(bool isDefault) {
    if (!property) return;
    if (loadLayout()) {
        // A touch may cut the idle short; the idle only starts on a still timeline.
        const bool free = timeline && (!timeline->isPlaying() ||
                                       (!isDefault && (idlePlaying || property->isMultipleTouch)));
        if (free) {
            const std::vector<std::string>& names = isDefault ? property->defaultAni : property->touchAni;
            // Without names the idle plays the clip "default" once and relies on the last-frame
            // callback to repeat it. A touch plays from frame 0, looping for a touring widget
            // until the tour pauses the timeline.
            if (names.empty()) {
                if (isDefault) timeline->play("default", false);
                else timeline->gotoFrameAndPlay(0, property->isNeedMove);
            } else {
                std::size_t index;
                // The idle keeps its own place, so its restarts do not move the touch's.
                int& next = isDefault ? defaultAniIndex : aniIndex;
                if (property->isAniSeqPlay) {
                    if (next < 0 || static_cast<std::size_t>(next) >= names.size()) next = 0;
                    index = static_cast<std::size_t>(next);
                    next = static_cast<int>((index + 1) % names.size());
                } else {
                    index = static_cast<std::size_t>(randomInt(0, static_cast<int>(names.size()) - 1));
                }
                timeline->play(names[index], false);
            }
            idlePlaying = isDefault;
            // With isMultipleTouch the flag is left alone, so the next touch passes showTouchAni's
            // guard. This must come before addActionAni, because an effect may set the flag again
            // with a release time of its own.
            if (!property->isMultipleTouch) touchPlaying = !isDefault;
        }
    }
    // The effects and the tour answer a touch; run on the idle they would restart with it.
    if (!isDefault) {
        addActionAni();
        showWidgetFlyMoveAni();
    }
}

// In room 10 the layout decides the moment of the sound: its "start_play_power" frame posts the
// widget's id and plays the sound that showTouchAni held back. Other rooms and other frame names
// are ignored.
void WidgetAnimationView::onFrameEvent(engine::FrameEvent* frame) {
    if (!frame || !property || property->roomId != kPowerRoom) return;
    if (frame->getEvent() != "start_play_power") return;
    postGameEvent("kPlayPowerAni", engine::Integer::create(static_cast<int>(widgetId)));
    playRowSound();
}

void WidgetAnimationView::addSpineAni() {
    auto* skeleton = getChildByName<engine::SkeletonAnimation*>("zuvoSkeletonNode");
    if (!skeleton) {
        skeleton = engine::SkeletonAnimation::createWithJsonFile("zuvo.json", "zuvo.atlas", 1);
        if (!skeleton) return;
        skeleton->setName("zuvoSkeletonNode");
        addChild(skeleton);
    }
    // setAnimation replaces whatever track 0 was playing, and the addAnimation calls queue behind
    // it: two clips play once, then the third loops until the next touch.
    skeleton->setAnimation(0, "hello_jinru", false);
    skeleton->addAnimation(0, "qingzhu", false);
    skeleton->addAnimation(0, "hello_xunhuan", true);
}

void WidgetAnimationView::addSprite() {
    if (!property) return;
    const std::string file =
        format("game_room_%u/image/widget_%u/widget_%u.png", property->roomId, property->index, widgetId);
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return;
    if (engine::Sprite* sprite = engine::Sprite::create(file)) {
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        addChild(sprite);
    }
}

// The steps run in a fixed order: two pulses (2 x 0.4 = 0.8 s), scaling to s, a wait, the flight,
// a fade-out, the return home while invisible, a fade-in. With beginPosX 100 and endPosX 500 the
// draw lies between 100 and 400, so the target x lies between 200 and 500.
void WidgetAnimationView::showWidgetFlyMoveAni() {
    if (!property || !property->isNeedMove || !GameControl::hasInstance()) return;
    std::shared_ptr<WidgetMoveAnimation> move = GameControl::getInstance()->getWidgetMoveAniById(widgetId);
    if (!move) return;
    // Without this the fades would change only the view's own opacity and leave its children fully
    // visible.
    setCascadeOpacityEnabled(true);
    touchPlaying = true;
    // Read before any action runs; by the time the closing callback needs it, the view stands at
    // the target.
    const engine::Vec2 home = getPosition();
    const float s = randomIn(move->scaleMin, move->scaleMax);
    // As the table means it: begin plus a draw between begin and end - begin.
    const engine::Vec2 target(move->beginPosX + randomIn(move->beginPosX, move->endPosX - move->beginPosX),
                              move->beginPosY + randomIn(move->beginPosY, move->endPosY - move->beginPosY));
    // A larger draw flies longer: with a moveRate of 4, s = 0.5 takes 2 seconds and s = 1 takes 4.
    const float moveTime = s * move->moveRate;
    auto* pulse = engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.05f), engine::ScaleTo::create(0.2f, 1.0f));
    runAction(engine::Sequence::create(
        {engine::Repeat::create(pulse, 2), engine::ScaleTo::create(move->scaleTime, s),
         engine::DelayTime::create(move->delayTime),
         engine::Spawn::create(engine::MoveTo::create(moveTime, target), engine::ScaleTo::create(moveTime, move->scaleTo)),
         engine::FadeOut::create(move->fadeOutTime), engine::CallFunc::create([this, home] {
             setPosition(home);
             setScale(1.f);
             if (timeline) timeline->gotoFrameAndPause(0);
         }),
         engine::FadeIn::create(move->fadeInTime), engine::CallFunc::create([this] { touchPlaying = false; })}));
}

engine::Node* WidgetAnimationView::layoutNode(const char* name) const {
    return animationNode ? CommonFunction::TLSeekNodeByName(animationNode, name) : nullptr;
}

// A node's position counts from its parent, so it goes through the parent to world space and from
// there into this view, where the effects place their sprites.
engine::Vec2 WidgetAnimationView::pointInView(engine::Node* node) const {
    engine::Node* parent = node->getParent();
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return convertToNodeSpace(world);
}

engine::Vec2 WidgetAnimationView::randomPointOf(engine::Node* node) const {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 local(randomIn(box.getMinX(), box.getMaxX()), randomIn(box.getMinY(), box.getMaxY()));
    engine::Node* parent = node->getParent();
    return convertToNodeSpace(parent ? parent->convertToWorldSpace(local) : local);
}

// Locks touches at once and frees them after delay. raiseBubbles and flyBirds do not use it;
// flyBirds limits itself by birdCount.
void WidgetAnimationView::clearTouchPlayingAfter(float delay, const std::string& key) {
    touchPlaying = true;
    scheduleOnce([this](float) { touchPlaying = false; }, delay, key);
}

// The id range picks the effect. Where the variants of a widget differ, the effect itself tests
// the full id or its last digit; an id outside the ranges only gets its layout loaded.
void WidgetAnimationView::addActionAni() {
    if (!property) return;
    // The hand-made effects find their nodes in the widget's layout, which a widget of this
    // kind has not loaded through its timeline.
    loadLayout();
    if (inRange(widgetId, 2021, 2023)) {
        if (engine::Node* panel = layoutNode("animation_panel")) {
            // Walks the whole subtree, since a bubble may sit at any depth. The global order of 1
            // draws bubbles above nodes left at 0, whatever their place in the tree.
            std::vector<engine::Node*> stack{panel};
            while (!stack.empty()) {
                engine::Node* n = stack.back();
                stack.pop_back();
                if (n->getName() == "bubble") n->setGlobalZOrder(1);
                for (engine::Node* child : n->getChildren()) stack.push_back(child);
            }
        }
    } else if (inRange(widgetId, 2031, 2033)) {
        floatGhosts();
    } else if (inRange(widgetId, 2041, 2043)) {
        shakeFruitTree();
    } else if (inRange(widgetId, 1021, 1023)) {
        raiseBubbles();
    } else if (inRange(widgetId, 3031, 3033)) {
        dropCandies();
    } else if (inRange(widgetId, 6031, 6033)) {
        blowLeaves();
    } else if (inRange(widgetId, 6041, 6043)) {
        flyBirds();
    } else if (inRange(widgetId, 7031, 7033)) {
        addParticle(format("game_room_7/image/widget_3/fk_%u.plist", widgetId), layoutNode("block_ptc"), 1.f);
    } else if (inRange(widgetId, 1032, 1033)) {
        if (timeline) timeline->play("touch_2", false);
    } else if (inRange(widgetId, 3021, 3023) || inRange(widgetId, 6011, 6013)) {
        spinFan();
    }
}

void WidgetAnimationView::raiseBubbles() {
    const float height = visibleHeight();
    for (int i = 0; i < 10; ++i) {
        // The tests below override this default: 1021 keeps it, 1022 has its own picture, and 1023
        // draws one of two for each bubble.
        std::string file = "game_room_1/image/widget_2/paopao.png";
        if (widgetId == 1023) file = format("game_room_1/image/widget_2/sm_%u.png", static_cast<unsigned>(randomInt(1, 2)));
        if (widgetId == 1022) file = "game_room_1/image/widget_2/qp_sh.png";
        engine::Sprite* bubble = engine::Sprite::create(file);
        if (!bubble) continue;
        bubble->setPosition(engine::Vec2(265, 215));
        bubble->setVisible(false);
        addChild(bubble);
        // Both legs share x, so a bubble drifts aside on its way to 600 and then climbs straight
        // up, ending between 800 and 800 plus half the visible height.
        const engine::Vec2 rise(randomIn(0, 530), 600);
        const engine::Vec2 away(rise.x, 800 + randomIn(0, height / 2));
        bubble->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f * i), engine::Show::create(),
             engine::Spawn::create(engine::MoveTo::create(1.5f + randomIn(0, 1), rise),
                                   engine::ScaleTo::create(1.5f, randomIn(1, 2))),
             engine::MoveTo::create(2.f + randomIn(0, 1), away), engine::RemoveSelf::create()}));
    }
    Interface::getInstance()->vibrator();
    scheduleOnce([](float) { Interface::getInstance()->cancelVibrator(); }, 0.2f, "delayStopVibrator");
}

void WidgetAnimationView::floatGhosts() {
    engine::Node* area = layoutNode("ghosts");
    engine::Node* orbit1 = layoutNode("orbit_1");
    engine::Node* orbit2 = layoutNode("orbit_2");
    engine::Node* orbit3 = layoutNode("orbit_3");
    if (!area || !orbit1 || !orbit2 || !orbit3) return;
    // One shift for all three path points moves the curve without bending it. It is drawn once per
    // touch, so the ghosts of a batch share the curve and differ in start, pace and size.
    const engine::Vec2 shift(randomIn(-200, 200), randomIn(-50, 50));
    engine::BezierConfig path;
    path.controlPoint_1 = pointInView(orbit1) + shift;
    path.controlPoint_2 = pointInView(orbit2) + shift;
    path.endPosition = pointInView(orbit3) + shift;
    // The visible top plus 50, brought into view coordinates, so the ghosts leave the screen
    // wherever the widget stands.
    const float top = convertToNodeSpace(engine::Vec2(0, visibleHeight() + 50)).y;
    const std::string sound = format("SOUND_%u", widgetId);
    const int count = randomInt(2, 5);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* ghost = engine::Sprite::create(format("game_room_2/image/widget_3/ghost_%u.png", widgetId % 10));
        if (!ghost) continue;
        ghost->setPosition(randomPointOf(area));
        ghost->setScale(0);
        addChild(ghost);
        const float fly = 2.f + 2.f * static_cast<float>(random01());
        const float grow = static_cast<float>(random01()) * 0.5f;
        const float up = 2.f + 2.f * static_cast<float>(random01());
        ghost->runAction(engine::Sequence::create(
            {engine::DelayTime::create(randomIn(0, 0.99f)), engine::CallFunc::create([sound] { SoundManager::playEffect(sound); }),
             engine::Spawn::create(engine::BezierTo::create(fly, path), engine::ScaleTo::create(grow, randomIn(0.5f, 2.f))),
             engine::MoveTo::create(up, engine::Vec2(path.endPosition.x, top)), engine::DelayTime::create(1.f),
             engine::RemoveSelf::create()}));
    }
    clearTouchPlayingAfter(0.2f, "transfer_portal");
}

void WidgetAnimationView::shakeFruitTree() {
    if (engine::Node* tree = layoutNode("tree")) {
        tree->runAction(engine::Sequence::create(
            {engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.03f), engine::RotateTo::create(0.2f, 1.f)),
             engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.f), engine::RotateTo::create(0.2f, -1.f)),
             engine::RotateTo::create(0.2f, 0.f)}));
    }
    const int all = widgetId == 2042 ? 11 : widgetId == 2043 ? 15 : 9;
    std::vector<engine::Node*> fruits;
    for (int i = 1; i <= all; ++i)
        if (engine::Node* fruit = layoutNode(format("guoshi_%u", static_cast<unsigned>(i)).c_str())) fruits.push_back(fruit);
    if (!fruits.empty()) {
        // Shuffles from the back, swapping each place with one at or before it. The first picked
        // entries are then distinct, so no fruit gets two sequences from one touch.
        for (std::size_t i = fruits.size(); i > 1; --i)
            std::swap(fruits[i - 1], fruits[static_cast<std::size_t>(randomInt(0, static_cast<int>(i) - 1))]);
        const int picked = randomInt(1, static_cast<int>(fruits.size()));
        for (int i = 0; i < picked; ++i) {
            engine::Node* fruit = fruits[static_cast<std::size_t>(i)];
            // Place and scale are what the fruit is put back to, so they must be read while it
            // hangs at rest. The callback copies them because it runs long after this loop.
            const engine::Vec2 place = fruit->getPosition();
            const float scale = fruit->getScale();
            const float y = random01() < 0.5 ? randomIn(0, 100) : randomIn(-320, -250);
            const float fall = randomIn(0, 1);
            fruit->setCascadeOpacityEnabled(true);
            fruit->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.2f),
                 engine::Spawn::create(engine::MoveTo::create(fall, engine::Vec2(place.x, y)),
                                       engine::ScaleTo::create(fall, scale + randomIn(0, 0.7f))),
                 engine::Spawn::create(
                     engine::JumpBy::create(0.5f, engine::Vec2(randomIn(-120, 120), 0), randomIn(10, 30), randomInt(1, 3)),
                     engine::RotateBy::create(0.5f, randomIn(-480, 480))),
                 engine::DelayTime::create(randomIn(0, 0.99f)), engine::FadeOut::create(0.5f),
                 engine::CallFuncN::create([place, scale](engine::Node* n) {
                     // Sits between the fade-out and the fade-in, so the jump back to the tree is
                     // not seen.
                     n->setPosition(place);
                     n->setScale(scale);
                     n->setRotation(0);
                 }),
                 engine::FadeIn::create(0.5f)}));
        }
    }
    // Covers the longest fruit sequence: 0.2 + 1 + 0.5 + 0.99 + 0.5 + 0.5 = 3.69 s. A touch let in
    // earlier would record a place in mid-fall and return the fruit there.
    clearTouchPlayingAfter(3.7f, "delayPlayingTouchAni");
}

void WidgetAnimationView::dropCandies() {
    engine::Node* area = layoutNode("candys");
    if (area) {
        std::vector<engine::Rect> excluded;
        if (animationNode) {
            std::vector<engine::Node*> stack{animationNode};
            while (!stack.empty()) {
                engine::Node* n = stack.back();
                stack.pop_back();
                if (n->getName() == "exclude") {
                    const engine::Rect box = n->getBoundingBox();
                    engine::Node* parent = n->getParent();
                    // Both corners are converted, and min and fabs below rebuild a rectangle of
                    // positive size even if a flipped parent swaps them. The result is in view
                    // coordinates, like the points from randomPointOf.
                    const engine::Vec2 a = convertToNodeSpace(parent ? parent->convertToWorldSpace(box.origin) : box.origin);
                    const engine::Vec2 b = convertToNodeSpace(
                        parent ? parent->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()))
                               : engine::Vec2(box.getMaxX(), box.getMaxY()));
                    excluded.emplace_back(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
                }
                for (engine::Node* child : n->getChildren()) stack.push_back(child);
            }
        }
        const std::string sound = format("SOUND_%u", widgetId);
        const int count = randomInt(5, 10);
        for (int i = 0; i < count; ++i) {
            // A bounded search: an area covered by exclusions drops fewer candies.
            engine::Vec2 point;
            bool found = false;
            // Up to 20 draws per candy. The landing point is tested, not the start 120 above it,
            // which may lie inside an excluded box.
            for (int attempt = 0; attempt < 20 && !found; ++attempt) {
                point = randomPointOf(area);
                found = std::none_of(excluded.begin(), excluded.end(),
                                     [&point](const engine::Rect& r) { return r.containsPoint(point); });
            }
            if (!found) continue;
            engine::Sprite* candy =
                engine::Sprite::create(format("game_room_3/image/widget_3/tg_%u.png", static_cast<unsigned>(randomInt(1, 5))));
            if (!candy) continue;
            candy->setPosition(point + engine::Vec2(0, 120));
            candy->setRotation(randomIn(0, 360));
            candy->setVisible(false);
            addChild(candy);
            candy->runAction(engine::Sequence::create(
                {engine::DelayTime::create(randomIn(0, 0.99f)), engine::Show::create(),
                 engine::CallFunc::create([sound] { SoundManager::playEffect(sound); }),
                 engine::EaseBounceOut::create(engine::MoveTo::create(0.5f, point)),
                 engine::Spawn::create(engine::MoveBy::create(1.f, engine::Vec2(randomIn(-30, 30), randomIn(-10, 10))),
                                       engine::RotateBy::create(1.f, randomIn(-180, 180))),
                 engine::DelayTime::create(randomIn(0.5f, 1.5f)), engine::RemoveSelf::create()}));
        }
    }
    clearTouchPlayingAfter(0.2f, "transfer_portal");
}

// A rateFactor of 1 keeps the file's emission rate and 0.5 halves it. The system removes itself
// when finished, so no pointer to it is kept here.
void WidgetAnimationView::addParticle(const std::string& file, engine::Node* at, float rateFactor) {
    if (!at) return;
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (!particles) return;
    particles->setEmissionRate(particles->getEmissionRate() * rateFactor);
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(pointInView(at));
    addChild(particles);
}

void WidgetAnimationView::blowLeaves() {
    addParticle("particle/leaves.plist", layoutNode(GameManager::getInstance()->isPad ? "leaves_pad" : "leaves"), 0.5f);
    clearTouchPlayingAfter(0.2f, "pause_leaves");
}

void WidgetAnimationView::flyBirds() {
    // Checked per batch, not per bird: with 10 in flight a batch of three can still start and make
    // 13.
    if (birdCount >= kMaxBirds) return;
    std::string startName = "start_node";
    if (widgetId != 6041) startName = format("start_node_%u", static_cast<unsigned>(randomInt(1, 3)));
    engine::Node* start = layoutNode(startName.c_str());
    const char* names[] = {"control_point_1", "control_point_2", "middle_node",
                           "control_point_3", "control_point_4", "end_node"};
    engine::Node* points[6];
    for (int i = 0; i < 6; ++i) {
        points[i] = layoutNode(names[i]);
        if (!points[i]) return;
    }
    if (!start) return;
    const std::string sound = format("SOUND_%u", widgetId);
    const int count = randomInt(1, 3);
    for (int b = 0; b < count; ++b) {
        engine::Node* bird = engine::LayoutLoader::createNode("game_room_6/image/widget_4/YZ.csb");
        if (!bird) continue;
        if (engine::Timeline* flap = engine::LayoutLoader::createTimeline("game_room_6/image/widget_4/YZ.csb")) {
            bird->runAction(flap);
            flap->gotoFrameAndPlay(0, true);
        }
        bird->setCascadeOpacityEnabled(true);
        bird->setScale(0.2f);
        bird->setPosition(pointInView(start));
        addChild(bird);
        ++birdCount;
        auto jitter = [](float range) { return randomIn(-range, range); };
        engine::BezierConfig out, back;
        // Fresh jitter for each bird spreads the batch around one layout curve. The sideways range
        // grows to 200 and then 300 on the last two points, so the birds part further as they
        // leave.
        out.controlPoint_1 = pointInView(points[0]) + engine::Vec2(jitter(100), jitter(100));
        out.controlPoint_2 = pointInView(points[1]) + engine::Vec2(jitter(100), jitter(100));
        out.endPosition = pointInView(points[2]) + engine::Vec2(jitter(100), jitter(100));
        back.controlPoint_1 = pointInView(points[3]) + engine::Vec2(jitter(100), jitter(100));
        back.controlPoint_2 = pointInView(points[4]) + engine::Vec2(jitter(200), jitter(100));
        back.endPosition = pointInView(points[5]) + engine::Vec2(jitter(300), jitter(100));
        const float time = randomIn(3, 8);
        bird->runAction(engine::Sequence::create(
            {engine::DelayTime::create(randomIn(0, 0.99f)), engine::CallFunc::create([sound] { SoundManager::playEffect(sound); })}));
        // Runs beside the sound's sequence, so the random delay there does not hold up the flight.
        // Each half takes time / 2: a draw of 6 gives 3 s growing and 3 s shrinking.
        bird->runAction(engine::Sequence::create(
            {engine::Spawn::create(engine::BezierTo::create(time / 2, out), engine::ScaleTo::create(time / 2, randomIn(1, 2))),
             engine::Spawn::create(engine::BezierTo::create(time / 2, back),
                                   engine::ScaleTo::create(time / 2, randomIn(0.1f, 0.3f))),
             engine::FadeOut::create(0.5f), engine::CallFunc::create([this] { --birdCount; }),
             engine::RemoveSelf::create()}));
    }
}

// On the first touch turn is 360 over 4 s, or 90 degrees a second, and fanSpin becomes 1440. An
// immediate second touch gives a turn of 1440, or 360 a second, and a fanSpin of 2520. slowFan
// then starts at (fanSpin - 1080) / 4, the same 90 or 360, so the speed does not jump.
void WidgetAnimationView::spinFan() {
    engine::Node* panel = layoutNode("animation_panel");
    engine::Node* fan = panel ? panel->getChildByName("fan") : nullptr;
    // This turn ends at the speed the spin-down starts from.
    const float turn = fanSpin;
    fanSpin = std::min(fanSpin + kFanBoost, kFanMaxSpin);
    clearTouchPlayingAfter(0.5f, "fan_ani");
    if (!fan) return;
    // The previous spin-down and turn must end first; left running, they would add their rotation
    // to the new turn, and slowFan would go on lowering fanSpin.
    unschedule("fan_slow");
    fan->stopAllActions();
    fan->setRotation(std::fmod(fan->getRotation(), 360.f));
    fan->runAction(engine::Sequence::create(
        engine::RotateBy::create(4.f, turn),
        engine::CallFunc::create([this] { schedule([this](float dt) { slowFan(dt); }, 1.f / 60, "fan_slow"); })));
}

// Runs after the boosted turn until the spin settles. The excess over 1440 shrinks at half its
// size per second, so from 1080 it takes about 14 s to fall to 1. After a single first touch there
// is no excess, and the first call settles at once.
void WidgetAnimationView::slowFan(float dt) {
    engine::Node* panel = layoutNode("animation_panel");
    engine::Node* fan = panel ? panel->getChildByName("fan") : nullptr;
    if (!fan) {
        unschedule("fan_slow");
        return;
    }
    fan->setRotation(fan->getRotation() + dt * (fanSpin - kFanBoost) / 4);
    fanSpin += -0.5f * dt * (fanSpin - kFanSteadySpin);
    if (fanSpin - kFanSteadySpin > kFanSettled) return;
    unschedule("fan_slow");
    fanSpin = kFanSteadySpin;
    // 360 degrees in 4 s equals the (1440 - 1080) / 4 = 90 a second reached above, so the handover
    // is smooth.
    fan->runAction(engine::RepeatForever::create(engine::RotateBy::create(4.f, 360.f)));
}

} // namespace zuvo
