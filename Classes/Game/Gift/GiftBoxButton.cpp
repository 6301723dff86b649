/*
 * Runs a gift-box button: it shows how many boxes are held, decides what an attempt to open one
 * leads to, and plays the opening once the reply is in. When startOpenBox finds no obstacle it
 * switches the button off by event and sends the request; the event named by kind().openTag then
 * brings onOpened, which flies a picture to the centre and lets playOpening run the layout's
 * timeline. What differs between kinds of box, such as pictures, layouts and event names, is read
 * from kind(). setUp must have succeeded first, because the other methods use the button without
 * checking it.
 */
#include "Game/Gift/GiftBoxButton.h"

#include <cstdio>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/VisibleRect.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"
#include "Game/View/GameEvents.h"
#include "Game/View/MessageBoxLayer.h"
#include "Main/GameManager.h"
#include "Network/ImageDownLoad.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Widget.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

constexpr int kFlyingBoxZ = 110;
constexpr int kOpeningZ = 110;
constexpr int kTouchMaskZ = 112;
constexpr int kMessageBoxZ = 5000;
constexpr int kMaxLevelMascot = 18;
constexpr int kUnlockRoomMascot = 4000;
constexpr int kGuidanceWithoutBoxes = 17;
// Appended to a cover's address so that the server delivers the picture already sized to 272 by
// 346, with rounded corners, as PNG.
constexpr const char* kCoverResize = "?x-oss-process=image//resize,m_fixed,h_346,w_272/rounded-corners,r_15/format,png";

GameControl* game() { return GameControl::getInstance(); }
bool firstLevelGuide() { return game()->currentLevel == 1 && game()->getIsPlayingGuidance(); }

} // namespace

// These releases match the retains in setUp and playOpening; the checks cover a view whose setUp
// returned early or that has no opening running.
GiftBoxButton::~GiftBoxButton() {
    unscheduleAllCallbacks();
    if (openingNode) openingNode->release();
    if (countLabel) countLabel->release();
    if (button) button->release();
}

void GiftBoxButton::cleanup() {
    // The opening's timeline calls back into this view; the node itself belongs to the parent.
    if (openingNode) openingNode->stopAllActions();
    Node::cleanup();
}

bool GiftBoxButton::setUp(engine::ui::Widget* box, engine::ui::Text* label) {
    if (!box) return false;
    button = box;
    button->retain();
    // A layout's panel as the button takes taps too.
    button->setTouchEnabled(true);
    // The scale the layout gave the button; pulse and updateViews return to it rather than to 1.
    restScale = button->getScale();
    countLabel = label;
    if (countLabel) countLabel->retain();
    // Every button set up this way hears the event, so opening one box switches the others off
    // too. The payload must be a Ref or null; null or anything but a Bool counts as false and
    // disables the button.
    listenOnNode(this, "kSetGiftBoxBtnEnable", [this](engine::EventCustom* e) {
        auto* flag = dynamic_cast<engine::Bool*>(static_cast<engine::Ref*>(e->getUserData()));
        const bool enabled = flag && flag->getValue();
        button->setEnabled(enabled);
        button->setBright(enabled);
    });
    listenOnNode(this, kind().openTag, [this](engine::EventCustom*) { onOpened(); });
    return true;
}

// Changes the number alone, without restarting the idle motion as updateViews does.
void GiftBoxButton::setShownCount(int count) {
    shownCount = count;
    if (countLabel) countLabel->setString(std::to_string(count));
}

// The three turns add up to zero: with 10 degrees the button goes to -10, then +10, then back to
// 0, in 0.8 seconds. Setting the rotation to 0 at the end removes any remainder, so repeated
// wiggles do not drift.
engine::Action* GiftBoxButton::wiggle(float degrees, const std::function<void()>& then) {
    return engine::Sequence::create({engine::RotateBy::create(0.2f, -degrees), engine::RotateBy::create(0.4f, 2 * degrees),
                                     engine::RotateBy::create(0.2f, -degrees), engine::CallFunc::create([this, then] {
                                         button->setRotation(0);
                                         if (then) then();
                                     })});
}

void GiftBoxButton::updateViews() {
    const unsigned held = heldCount();
    setShownCount(static_cast<int>(held));
    // The old loop has to stop before a new one starts, or the loops would add up with each call.
    // Stopping may catch the button tilted or enlarged, hence the reset of rotation and scale.
    // With no box held it then stays still.
    button->stopAllActions();
    button->setRotation(0);
    button->setScale(restScale);
    if (held == 0) return;
    auto* idle = engine::Sequence::create(engine::DelayTime::create(5.f),
                                          static_cast<engine::FiniteTimeAction*>(wiggle(10.f)));
    button->runAction(engine::RepeatForever::create(idle));
}

// The tag lets a new pulse replace only the previous pulse and leaves the wiggle running. Both
// targets are computed from restScale, not from the present scale, so quick pulses do not build
// up: 0.8 with factor 1.2 goes to 0.96 and back to 0.8.
void GiftBoxButton::pulse(float factor) {
    constexpr int kPulseTag = 0x6b6f;
    button->stopActionByTag(kPulseTag);
    engine::Action* action = engine::Sequence::create(engine::ScaleTo::create(0.1f, restScale * factor),
                                                      engine::ScaleTo::create(0.1f, restScale));
    action->setTag(kPulseTag);
    button->runAction(action);
}

// startOpenBox does not consult this, so onAutoOpen can still open a box while taps are refused,
// for instance during the first level's guidance.
bool GiftBoxButton::tapAllowed() const {
    if (game()->longPressActive) return false;
    engine::Node* parent = getParent();
    if (parent && (parent->getChildByName("SelectReplaceWidgetLayer") || parent->getChildByName("WidgetDetailsRoom")))
        return false;
    return !firstLevelGuide();
}

void GiftBoxButton::showMessage(int type, const std::string& tip, int mascotAnimation, bool withCallback) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    MessageBoxLayer* box = MessageBoxLayer::create();
    if (!scene || !box) return;
    scene->addChild(box, kMessageBoxZ);
    if (withCallback) box->displayMessageBox(this, [this](bool ok) { onMessageBoxCallback(ok); }, type, tip, "", true);
    else box->displayMessageBox(nullptr, nullptr, type, tip, "", true);
    box->playNPCAni(mascotAnimation);
}

// The first case that applies decides, so the order matters: a child with no boxes gets the book
// list even when all levels are done. If the open popup's puzzle is already complete, no case
// applies and nothing happens.
void GiftBoxButton::startOpenBox(bool) {
    // Also stops an automatic opening while an earlier request has the button switched off.
    if (!button->isEnabled()) return;
    if (refuseOpening()) return;
    GameControl* state = game();
    GameDataManager* strings = GameDataManager::getInstance();
    if (heldCount() == 0) {
        if (firstLevelGuide()) state->setGuidanceStep(kGuidanceWithoutBoxes);
        // Valid only while the event is dispatched.
        int code = kind().bookListCode;
        postGameEvent("kNoGiftBoxOpenBookListView", &code);
    } else if (state->allLevelsDone) {
        showMessage(kBoxConfirmOnly, strings->getLocalString("TipForMaxLevel"), kMaxLevelMascot, false);
    } else if (state->newRoomUnlocked || !state->isCurUnlockRoom()) {
        Interface::getInstance()->track(state->newRoomUnlocked ? "lv_up_dialog box" : "lv_non-current_dialog box");
        const std::string key = "TO_UNLOCKINGROOM_" + std::to_string(state->currentRoomId);
        // The room picks both text and mascot: room 3 uses the key "TO_UNLOCKINGROOM_3" and
        // animation 4003.
        showMessage(kBoxTwoButtons, strings->getLocalString(key), kUnlockRoomMascot + static_cast<int>(state->currentRoomId),
                    true);
    } else if (GameWidgetControl::getInstance()->getIsPuzzlingWidgetNeedAllPieceHaveGained()) {
        SoundManager::playEffect("SOUND_TIPS_11");
        // The one open puzzle, wherever the room has put it.
        if (!WidgetPuzzlePopupLayer::current()) postGameEvent("kOpenWidgetPopLayer");
    } else if (!openPopupPuzzleIsComplete()) {
        // Switched off before the request goes out, so a second tap cannot send another; the timer
        // in onOpened switches it on again.
        postGameEvent("kSetGiftBoxBtnEnable", engine::Bool::create(false));
        sendOpenRequest();
    }
}

void GiftBoxButton::onMessageBoxCallback(bool ok) {
    if (!ok) return;
    postGameEvent("kShowGameMapLayer");
    // Still in time after the post: GameScene answers that event with a map request and shows the
    // map 0.1 seconds after the reply.
    game()->scrollMapToLevel = true;
}

void GiftBoxButton::onAutoOpen() {
    startOpenBox(true);
    // The shake runs whether or not a box could be opened. It stops the idle loop, so updateViews
    // is called at its end to start that loop again.
    scheduleOnce(
        [this](float) {
            button->stopAllActions();
            button->setRotation(0);
            button->runAction(wiggle(10.f, [this] { updateViews(); }));
        },
        0.1f, "shake");
}

// In the parent's coordinates, because the flying picture is added to the parent and not to this
// view.
engine::Vec2 GiftBoxButton::flightStart() const { return getPosition(); }

void GiftBoxButton::onOpened() {
    engine::Node* parent = getParent();
    if (firstLevelGuide()) {
        if (parent) parent->removeChildByName("NewHandGuidanceLayer");
        // Only steps 7 and 5 move on, to 8 and 6; at any other step the guidance stays where it
        // is, but the puzzling event is still scheduled.
        const int step = game()->getGuidanceStep();
        if (step == 7) {
            game()->setGuidanceStep(8);
            Interface::getInstance()->track("lv_guide1_10102");
        } else if (step == 5) {
            game()->setGuidanceStep(6);
            Interface::getInstance()->track("lv_guide1_10101");
        }
        unschedule("delayGuidancePuzzling");
        scheduleOnce([](float) { postGameEvent("kGuidancePuzzlingPiece"); }, kReopenDelay, "delayGuidancePuzzling");
    }
    if (*kind().openedTrack) Interface::getInstance()->track(kind().openedTrack);
    // A copy, so the hand-over and the observers below get the same box even if the control's
    // model changes in between.
    const PuzzleGiftBoxModel model = GameGiftControl::getInstance()->getGiftBoxModel();

    // Covers are kept per source: id 42 is stored as "book/42/cover.jpg" and downloaded only while
    // that file is missing.
    const std::string cover = engine::FileUtils::getInstance()->getWritablePath() + "book/" +
                              std::to_string(model.sourceInfo.sourceId) + "/cover.jpg";
    if (!engine::FileUtils::getInstance()->isFileExist(cover) && !model.sourceInfo.coverUrl.empty()) {
        ImageDownLoad::getInstance()->downloadImage(model.sourceInfo.coverUrl + kCoverResize, cover,
                                                    "book_cover_" + std::to_string(model.sourceInfo.sourceId));
    }

    // Re-enabled in any case: without a callback the button would stay off for good.
    scheduleOnce(
        [this](float) {
            if (touchMask) touchMask->setVisible(false);
            postGameEvent("kSetGiftBoxBtnEnable", engine::Bool::create(true));
        },
        kReopenDelay, "schedule_button");
    if (hasOpenCallback()) {
        // The mask is made once and then shown again for later openings. It lies above the flying
        // box and the opening and swallows touches until the timer above hides it.
        if (!touchMask && parent) {
            touchMask = engine::ui::Layout::create();
            touchMask->setContentSize(engine::Director::getInstance()->getWinSize());
            touchMask->setTouchEnabled(true);
            touchMask->setSwallowTouches(true);
            parent->addChild(touchMask, kTouchMaskZ);
        }
        if (touchMask) touchMask->setVisible(true);
        handOver(model);
    }
    postGameEvent("kOpenGiftBoxAniStart");

    if (parent) {
        if (engine::Sprite* flying = engine::Sprite::create(kind().flyingPicture)) {
            const engine::Vec2 from = flightStart();
            flying->setPosition(from);
            parent->addChild(flying, kFlyingBoxZ);
            // The control points pull the path along in steps: from x 1000 they lie at x 800 and
            // 600, while their heights come from the kind of box.
            engine::BezierConfig path;
            path.endPosition = VisibleRect::center();
            path.controlPoint_1 = engine::Vec2(0.8f * from.x, kind().controlY1 * from.y);
            path.controlPoint_2 = engine::Vec2(0.6f * from.x, kind().controlY2 * from.y);
            flying->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::BezierTo::create(0.6f, path), engine::ScaleTo::create(0.6f, 2.5f)),
                engine::RemoveSelf::create()));
            // Timed on this view, so a view that has gone opens nothing.
            runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                               engine::CallFunc::create([this] { playOpening(); })));
        }
    }
    // Also reaches this view's own handler, whose updateViews stops the actions of the button but
    // not those of this view, so the timed opening above still happens.
    PuzzleGameEventObserver::fireEventOpened(model);
}

void GiftBoxButton::playOpening() {
    engine::Node* parent = getParent();
    const char* file = GameManager::getInstance()->isPad ? kind().openingLayoutPad : kind().openingLayout;
    if (!parent || !engine::FileUtils::getInstance()->isFileExist(file)) return;
    engine::Node* node = engine::LayoutLoader::createNode(file);
    if (!node) return;
    // An opening still on screen gives way to the new one, and the reference held on it is given
    // up.
    if (openingNode) {
        openingNode->removeFromParent();
        openingNode->release();
    }
    openingNode = node;
    openingNode->retain();
    openingNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    openingNode->setPosition(VisibleRect::center());
    parent->addChild(openingNode, kOpeningZ);
    SoundManager::playEffect("EFFECT_3");
    auto done = [this, node] {
        // A call from an opening that has since been replaced does nothing, so it cannot remove
        // the new node or announce the new opening as complete.
        if (openingNode != node) return;
        button->setRotation(0);
        // Alive until the frame ends: its timeline is calling.
        openingNode->autorelease();
        openingNode->removeFromParent();
        openingNode = nullptr;
        postGameEvent("kOpenGiftBoxAniComplete");
        SoundManager::playEffect("EFFECT_10");
    };
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
    if (!timeline || timeline->getDuration() <= 0) {
        // Nothing to play: the opening is over at once.
        done();
        return;
    }
    node->runAction(timeline);
    timeline->setLastFrameCallFunc(done);
    timeline->gotoFrameAndPlay(0, false);
}

// With no popup or no board the answer is false, which lets startOpenBox go on to send the
// request.
bool GiftBoxButton::openPopupPuzzleIsComplete() {
    WidgetPuzzlePopupLayer* popup = WidgetPuzzlePopupLayer::current();
    return popup && popup->getBoard() && popup->getBoard()->puzzleGameIsCompleted();
}

void GiftBoxButton::handleNotifyPuzzleGiftOpened(const PuzzleGiftBoxModel&) { updateViews(); }

} // namespace zuvo
