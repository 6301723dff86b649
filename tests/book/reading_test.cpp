// The reading screen under the stepped clock: narration turning pages, the controls, the
// host's pause and resume, and the page gestures.
#include "BookTest.h"
#include "App/CommonFunction.h"
#include "Book/BookEndScene.h"
#include "Book/BookPageContent.h"
#include "Book/BookPlayLayer.h"
#include "Book/PrePareScene.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "scene/TransitionScene.h"
#include "ui/CheckBox.h"
#include "ui/Text.h"

using engine::AudioEngine;
using zuvo::BookLoadControl;
using zuvo::BookPageContent;
using zuvo::BookPlayLayer;

namespace {

// Drives the reading layer as a child would, with a stepped clock in place of real time. A test
// opens a sample or handmade book, show() puts the layer on the scene, and taps, swipes, host
// events and direct calls then move it through narration, delays, page curls and zoom. The layer
// takes its book, start page and orientation from the BookLoadControl singleton, so these must be
// set before show(). Results are read from the layer's getters, its named nodes, the audio engine
// and the director.
class Reading : public booktest::BookTest {
protected:
    BookPlayLayer* open(int startPage = 0, int book = 1001) {
        openSampleBook(book, startPage);
        return show();
    }
    // Separate from open() for tests that prepare their own book. The single frame lets the layer
    // start before the test looks at it.
    BookPlayLayer* show() {
        layer = BookPlayLayer::create();
        scene()->addChild(layer);
        frames(1);
        return layer;
    }
    engine::Node* node(const char* name) { return zuvo::CommonFunction::TLSeekNodeByName(layer, name); }
    void tapNode(const char* name) {
        engine::Node* n = node(name);
        // An ASSERT in a helper leaves the helper alone; the calling test runs on after the
        // failure.
        ASSERT_NE(n, nullptr) << name;
        const auto& s = n->getContentSize();
        tap(n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }
    std::string label() { return static_cast<engine::ui::Text*>(node("page_num_label"))->getString(); }
    // The file name of the layer's current narration, or an empty text when its sound id no longer
    // belongs to a loaded sound.
    std::string narration() {
        AudioEngine::AudioInfo info;
        if (!AudioEngine::getAudioInfo(layer->getSoundId(), &info)) return "";
        return info.filePath.substr(info.filePath.find_last_of('/') + 1);
    }
    // Counts the page nodes on the layer: one at rest, two while a page curls.
    std::size_t pages() {
        std::size_t n = 0;
        for (auto* c : layer->getChildren()) n += dynamic_cast<BookPageContent*>(c) ? 1 : 0;
        return n;
    }
    // dx is the whole way from first touch to release, and a negative value moves left, which
    // means the next page.
    void swipe(float dx, float y = 600) {
        touchBegan(engine::Vec2(400, y));
        touchMoved(engine::Vec2(400 + dx / 2, y));
        touchEnded(engine::Vec2(400 + dx, y));
    }
    void post(const char* name) { director()->getEventDispatcher()->dispatchCustomEvent(name); }
    BookPlayLayer* layer = nullptr;
};

// With a begin delay of 0.5 s, a 2 s narration and an end delay of 1 s, the turn is due at about
// 3.5 s. The steps add up to 0.45, 0.55, 2.55 and 3.55 s, one check on either side of each change.
TEST_F(Reading, NarrationEndTurnsThePageByPageCurl) {
    open();
    EXPECT_EQ(label(), "1/4");
    step(0.45f);
    EXPECT_EQ(layer->getSoundId(), AudioEngine::INVALID_AUDIO_ID);  // begin_delay 0.5
    step(0.1f);
    EXPECT_EQ(narration(), "narration_0.wav");
    step(2.0f);  // the 2 s narration has ended; end_delay 1 s follows
    EXPECT_TRUE(layer->isSoundFinished());
    EXPECT_EQ(layer->getPageIndex(), 0);
    step(1.0f);
    EXPECT_EQ(layer->getPageIndex(), 1);
    EXPECT_TRUE(layer->isTurning());
    EXPECT_EQ(pages(), 2u);  // the old page curls over the new one
    EXPECT_EQ(label(), "2/4");
    step(0.55f);
    EXPECT_FALSE(layer->isTurning());
    EXPECT_EQ(pages(), 1u);
    // The slider shows index / count, so the second of four pages gives 1 / 4.
    EXPECT_NEAR(layer->getSlider()->getRatio(), 0.25f, 1e-6);
}

// Without narration just the two delays count, and the checks at 1.4 s and 1.6 s enclose their
// sum. The slider stands at 1 on the last page, not at the 3 / 4 that index / count would give.
TEST_F(Reading, LastPageWithoutNarrationGoesToTheEndSceneAfterItsDelays) {
    open(3);
    EXPECT_FLOAT_EQ(layer->getSlider()->getRatio(), 1);
    step(1.4f);
    EXPECT_FALSE(director()->isInTransition());
    step(0.2f);
    // While the transition runs, it is itself the running scene and the end scene is its incoming
    // one. After another 0.6 s the end scene has taken its place.
    auto* t = dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
    ASSERT_NE(t, nullptr);
    EXPECT_NE(dynamic_cast<zuvo::BookEndScene*>(t->getInScene()), nullptr);
    step(0.6f);
    EXPECT_NE(dynamic_cast<zuvo::BookEndScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(BookLoadControl::getInstance()->currentPage, 3);
}

TEST_F(Reading, OnePageBookGoesStraightToTheEnd) {
    makeBook(R"([{"page":{"image":"none.png","sound":"","begin_delay":"0","end_delay":"0"}}])");
    show();
    layer->nextPage();
    frames(2);
    EXPECT_TRUE(director()->isInTransition());
}

// With no pages, index / count would be 0 / 0 and index 0 would name no page. Turning either way
// and dragging the slider to its end must therefore do nothing, and no delayed turn may fire
// afterwards.
TEST_F(Reading, BookWithoutPagesNeitherDividesNorIndexes) {
    makeBook("[]");
    show();
    EXPECT_EQ(layer->getPageCount(), 0);
    EXPECT_FLOAT_EQ(layer->getSlider()->getRatio(), 0);
    layer->nextPage();
    layer->prevPage();
    layer->getSlider()->setPercent(100);
    layer->onClickSlider(layer->getSlider(), engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    layer->onClickSlider(layer->getSlider(), engine::ui::Slider::EventType::ON_SLIDEBALL_UP);
    step(2);
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(Reading, SliderAtTheRightEndJumpsToTheLastPage) {
    open();
    auto* slider = layer->getSlider();
    // 60 % of 4 pages is 2.4, cut to index 2, hence "3/4". The label already follows during the
    // drag, with the reading paused.
    slider->setPercent(60);
    layer->onClickSlider(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    EXPECT_EQ(label(), "3/4");
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FLOAT_EQ(layer->getIdleSeconds(), 0);
    // 100 % of 4 would be index 4, one past the end, so it is held at 3.
    slider->setPercent(100);
    layer->onClickSlider(slider, engine::ui::Slider::EventType::ON_SLIDEBALL_UP);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(layer->getPageIndex(), 3);
    EXPECT_FALSE(layer->isTurning());  // a jump, not a page curl
    EXPECT_EQ(label(), "4/4");
    EXPECT_EQ(pages(), 1u);
}

TEST_F(Reading, MuteAndManualModeByTheirBoxes) {
    open();
    step(0.6f);
    ASSERT_NE(layer->getSoundId(), AudioEngine::INVALID_AUDIO_ID);
    tapNode("sound_mode_checkbox");
    EXPECT_TRUE(layer->isMuted());
    // Muting sets the volume to 0 and lets the narration run on, so the automatic turn keeps its
    // timing.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(layer->getSoundId()), 0);
    auto* tips = static_cast<engine::ui::Text*>(node("tips_label"));
    EXPECT_EQ(tips->getString(), "静音模式");
    EXPECT_TRUE(tips->isVisible());
    step(1.1f);
    EXPECT_FALSE(tips->isVisible());
    // Manual mode during the end delay cancels the pending turn.
    step(0.9f);
    // 2.6 s have passed: the narration ended at about 2.5 s and the turn is due at about 3.5 s, so
    // the mode changes while a turn is pending.
    ASSERT_TRUE(layer->isSoundFinished());
    tapNode("read_mode_checkbox");
    EXPECT_TRUE(layer->isManualMode());
    EXPECT_EQ(tips->getString(), "手动翻书");
    step(3);
    EXPECT_EQ(layer->getPageIndex(), 0);
    // Back to automatic with no narration loaded: the page turns after its end delay.
    tapNode("read_mode_checkbox");
    EXPECT_FALSE(layer->isManualMode());
    step(1.1f);
    EXPECT_EQ(layer->getPageIndex(), 1);
    // The next page's narration starts muted too.
    step(0.4f);
    ASSERT_EQ(narration(), "narration_1.wav");
    // Mute belongs to the layer and not to one sound, so it has to be applied again to every
    // narration that starts.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(layer->getSoundId()), 0);
}

// A start page at or past the page count opens the last page.
TEST_F(Reading, StartPageEqualToThePageCountOpensTheLastPage) {
    open(4);
    // With four pages, index 4 is the nearest invalid one. The clamped value must also reach the
    // singleton, which other screens read.
    EXPECT_EQ(BookLoadControl::getInstance()->currentPage, 3);
    EXPECT_EQ(layer->getPageIndex(), 3);
    ASSERT_NE(layer->getPageNode(), nullptr);
    EXPECT_EQ(label(), "4/4");
    EXPECT_FLOAT_EQ(layer->getSlider()->getRatio(), 1);
}

// Pausing before the narration is loaded doesn't stop the begin delay: 0.2 s and 0.4 s make 0.6 s,
// past the 0.5 s delay, and the narration is loaded although the layer is paused.
TEST_F(Reading, PausingDuringTheBeginDelayStillStartsTheNarration) {
    open();
    step(0.2f);
    tapNode("pause_play_checkbox");
    EXPECT_TRUE(layer->isPaused());
    step(0.4f);
    EXPECT_EQ(narration(), "narration_0.wav");
    // Resuming with a narration loaded resumes it; the host hears both.
    tapNode("pause_play_checkbox");
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(AudioEngine::getState(layer->getSoundId()), AudioEngine::AudioState::PLAYING);
}

// After the narration has ended there is nothing to resume, so resuming starts the page's wait
// again. The full 0.5 s counts from the second tap: silence after 0.45 s and the same narration
// after 0.55 s.
TEST_F(Reading, ResumingWithNoNarrationLoadedCountsTheBeginDelayAnew) {
    open();
    step(2.6f);
    ASSERT_TRUE(layer->isSoundFinished());
    tapNode("read_mode_checkbox");  // also cancels the pending turn
    tapNode("pause_play_checkbox");
    tapNode("pause_play_checkbox");
    EXPECT_FALSE(layer->isPaused());
    step(0.45f);
    EXPECT_EQ(layer->getSoundId(), AudioEngine::INVALID_AUDIO_ID);
    step(0.1f);
    EXPECT_EQ(narration(), "narration_0.wav");
    EXPECT_EQ(calls("pauseBook").size(), 0u);  // the host's notices are no-ops
}

// The host's pause also clears the play box. The host's resume lifts the layer's paused flag but
// leaves the sound paused.
TEST_F(Reading, HostPauseHoldsTheNarrationUntilTheChildActs) {
    open();
    step(0.6f);
    int id = layer->getSoundId();
    post("knoticePausePlay");
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FALSE(static_cast<engine::ui::CheckBox*>(node("pause_play_checkbox"))->isSelected());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    post("knoticeResumePlay");
    EXPECT_FALSE(layer->isPaused());
    // About 1.9 s of narration and the 1 s end delay were left, 2.9 s together, so a narration
    // that had resumed would have turned the page by now.
    step(3);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    EXPECT_EQ(layer->getPageIndex(), 0);
}

// The second call arrives during the curl and is dropped, not queued, so the index is 1 and not 2.
// On the first page going back has no effect either.
TEST_F(Reading, NextDuringACurlDoesNothingAndPreviousCurlsBack) {
    open();
    layer->nextPage();
    layer->nextPage();
    EXPECT_EQ(layer->getPageIndex(), 1);
    step(0.6f);
    layer->prevPage();
    EXPECT_TRUE(layer->isTurning());
    EXPECT_EQ(layer->getPageIndex(), 0);
    step(0.6f);
    EXPECT_FALSE(layer->isTurning());
    EXPECT_EQ(pages(), 1u);
    EXPECT_EQ(layer->getPageNode()->getPage().sound, "narration_0.wav");
    EXPECT_EQ(label(), "1/4");
    layer->prevPage();
    EXPECT_EQ(layer->getPageIndex(), 0);
}

TEST_F(Reading, ScreenLockHidesThePanelAndIgnoresBackAndSwipes) {
    open();
    // The button names give the state shown, not the action: tapping the unlock button locks the
    // screen, and the lock button that then appears unlocks it.
    tapNode("screen_unlock_btn");
    EXPECT_TRUE(layer->isLocked());
    EXPECT_FALSE(node("ui_panel")->isVisible());
    EXPECT_TRUE(node("screen_lock_btn")->isVisible());
    ASSERT_EQ(calls("setScreenLock").size(), 1u);
    EXPECT_EQ(std::get<bool>(calls("setScreenLock")[0].args[0]), true);
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    // A value other than 0, so that the 0 checked below proves a reset.
    layer->setIdleSeconds(3);
    swipe(-200);
    frames(2);
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_FLOAT_EQ(layer->getIdleSeconds(), 0);
    // When the screen is not locked, going back leaves for another scene; here the test's own
    // scene must still be running.
    EXPECT_EQ(director()->getRunningScene(), scene());
    tapNode("screen_lock_btn");
    EXPECT_FALSE(layer->isLocked());
    EXPECT_TRUE(node("ui_panel")->isVisible());
}

// In automatic mode the page would turn at about 3.5 s, before the six seconds are over, so the
// test switches to manual first.
TEST_F(Reading, IdlePanelHidesAfterSixSecondsAndATapBringsItBack) {
    open();
    tapNode("read_mode_checkbox");  // manual: the page stays
    step(6.1f);
    EXPECT_FALSE(node("ui_panel")->isVisible());
    EXPECT_FALSE(node("screen_unlock_btn")->isVisible());
    tap(engine::Vec2(400, 600));
    step(1.0f);
    EXPECT_TRUE(node("ui_panel")->isVisible());
    EXPECT_TRUE(node("screen_unlock_btn")->isVisible());
}

// The limit is exclusive: 50 pixels do nothing and 51 turn the page. Page index 2 of four is the
// start because it has a neighbour on both sides.
TEST_F(Reading, SwipesOfMoreThanFiftyPixelsTurnPages) {
    open(2);
    layer->setIdleSeconds(3);
    swipe(-50);
    EXPECT_EQ(layer->getPageIndex(), 2);
    // Even a swipe too short to turn counts as activity and resets the idle time.
    EXPECT_FLOAT_EQ(layer->getIdleSeconds(), 0);
    swipe(-51);
    EXPECT_EQ(layer->getPageIndex(), 3);
    // Lets the curl finish, since a turn asked for during a curl is ignored.
    step(0.6f);
    swipe(51);
    EXPECT_EQ(layer->getPageIndex(), 2);
}

// Taps 0.3 s apart are two single taps, while taps 0.1 s apart make a double tap, even 20 pixels
// away from each other. Each further double tap switches between scale 1 and 2.
TEST_F(Reading, DoubleTapTogglesZoomAndSlowTapsDoNothing) {
    open();
    tapNode("read_mode_checkbox");
    auto* page = layer->getPageNode();
    tap(engine::Vec2(400, 600));
    step(0.3f);
    tap(engine::Vec2(400, 600));
    step(0.3f);
    EXPECT_FLOAT_EQ(page->getScale(), 1);
    // Keeps the last slow tap from pairing with the first tap of the next attempt.
    step(0.3f);
    tap(engine::Vec2(400, 600));
    step(0.1f);
    tap(engine::Vec2(420, 600));
    step(0.25f);
    EXPECT_FLOAT_EQ(page->getScale(), 2);
    step(0.3f);
    tap(engine::Vec2(400, 600));
    step(0.1f);
    tap(engine::Vec2(400, 600));
    step(0.25f);
    EXPECT_FLOAT_EQ(page->getScale(), 1);
}

// The first move after the touch just sets the starting point. From (410, 600) to (430, 610) the
// picture moves by (20, 10), from the centre (375, 667) to (395, 677); counted from the touch at
// 400 it would have been 30. A drag within the limit never turns the page.
TEST_F(Reading, ZoomedPageFollowsTheFingerUntilItsEdgeThenSwipes) {
    open(2);
    tapNode("read_mode_checkbox");
    tap(engine::Vec2(375, 667));
    step(0.1f);
    tap(engine::Vec2(375, 667));
    step(0.3f);
    auto* page = layer->getPageNode();
    ASSERT_FLOAT_EQ(page->getScale(), 2);
    engine::Node* bg = page->getBackground();
    touchBegan(engine::Vec2(400, 600));
    touchMoved(engine::Vec2(410, 600));
    touchMoved(engine::Vec2(430, 610));
    touchEnded(engine::Vec2(430, 610));
    EXPECT_EQ(bg->getPosition(), engine::Vec2(395, 677));
    EXPECT_EQ(layer->getPageIndex(), 2);
    step(0.3f);
    // Past the horizontal limit (a quarter of the width per unit of zoom) the drag turns the page.
    touchBegan(engine::Vec2(400, 600));
    touchMoved(engine::Vec2(401, 600));
    // This move would carry the picture from 395 to 694, 319 pixels from the centre. It is refused
    // as a whole, not cut to the limit, so the picture stays at 395 while the 300 pixels to the
    // right bring back the previous page.
    touchMoved(engine::Vec2(700, 600));
    touchEnded(engine::Vec2(700, 600));
    EXPECT_EQ(bg->getPositionX(), 395);
    EXPECT_EQ(layer->getPageIndex(), 1);
}

TEST_F(Reading, PinchBeyondTwoEasesBackToTwo) {
    open();
    tapNode("read_mode_checkbox");
    auto* page = layer->getPageNode();
    auto* d = director()->getEventDispatcher();
    using Code = engine::EventTouch::EventCode;
    d->dispatchTouches(Code::BEGAN, {{0, {300, 600}}, {1, {400, 600}}});
    // The fingers spread from 100 to 260 pixels apart, 2.6 times the start. While they are down
    // the page may grow beyond 2.
    for (int i = 1; i <= 40; ++i) d->dispatchTouches(Code::MOVED, {{0, {300.0f - i * 2, 600}}, {1, {400.0f + i * 2, 600}}});
    EXPECT_TRUE(page->isPinching());
    EXPECT_GT(page->getZoom(), 2.45f);
    EXPECT_GT(page->getScale(), 2.4f);
    // On release the scale eases back to 2 within 0.25 s. Each finger ends 80 pixels from its
    // start, more than the 50 that make a swipe.
    d->dispatchTouches(Code::ENDED, {{0, {220, 600}}, {1, {480, 600}}});
    step(0.25f);
    EXPECT_FLOAT_EQ(page->getScale(), 2);
    EXPECT_EQ(layer->getPageIndex(), 0);  // the fingers' ends are not a swipe
}

TEST_F(Reading, RotationRebuildsPanelAndPageForTheNewOrientation) {
    open(1);
    engine::Node* oldPage = layer->getPageNode();
    // The rotation takes the old page off the layer, which could destroy it; the extra reference
    // keeps it valid for the parent check and must be released afterwards.
    oldPage->retain();
    director()->getEventDispatcher()->dispatchCustomEvent("kNoticeScreenRotate", engine::Integer::create(2));
    step(0.1f);
    EXPECT_EQ(BookLoadControl::getInstance()->orientation, 2);
    EXPECT_EQ(oldPage->getParent(), nullptr);
    oldPage->release();
    EXPECT_EQ(pages(), 1u);
    EXPECT_EQ(layer->getSlider()->getContentSize().width, 840);
    // The rebuilt panel keeps the page index, so the label is unchanged.
    EXPECT_EQ(label(), "2/4");
    EXPECT_FLOAT_EQ(layer->getPageNode()->getBackground()->getScale(), 1334.0f / 640);
}

// A rotation in the middle of a curl rebuilds the page for the new index; whatever page the
// curl holds, one page per index is left once it ends.
TEST_F(Reading, RotationDuringACurlLeavesOnePage) {
    struct Case {
        const char* turn;
        int from, to;
    };
    openSampleBook(1001);
    // Both directions are tried, because turning back and turning forward can leave different
    // pages in the hands of the curl.
    for (const Case& c : {Case{"back", 2, 1}, Case{"forward", 1, 2}}) {
        SCOPED_TRACE(c.turn);
        // The previous round ends with orientation 2 in the singleton. Without this reset the
        // second round would start rotated and its event would change nothing.
        BookLoadControl::getInstance()->orientation = 1;
        BookLoadControl::getInstance()->currentPage = c.from;
        show();
        if (c.to < c.from) layer->prevPage();
        else layer->nextPage();
        // In the middle of the curl, which a step of 0.55 s is enough to finish.
        step(0.2f);
        director()->getEventDispatcher()->dispatchCustomEvent("kNoticeScreenRotate", engine::Integer::create(2));
        step(0.6f);
        EXPECT_FALSE(layer->isTurning());
        EXPECT_EQ(pages(), 1u);
        ASSERT_NE(layer->getPageNode(), nullptr);
        // The narration's name identifies the page: turning back from 2 must show page 1, and
        // turning forward from 1 must show page 2.
        EXPECT_EQ(layer->getPageNode()->getPage().sound, "narration_" + std::to_string(c.to) + ".wav");
        // The page shown is the one built for the new orientation.
        EXPECT_FLOAT_EQ(layer->getPageNode()->getBackground()->getScale(), 1334.0f / 640);
        // Takes the layer away so that the next round's rotation and page count concern the new
        // layer alone.
        layer->removeFromParent();
        frames(1);
    }
}

// Leaving by the back button marks the return in the singleton and keeps the current page there
// for the next opening. The checks go through the director and the singleton, since the layer may
// be gone with its scene.
TEST_F(Reading, BackReturnsToThePrepareSceneAndLeavingKeepsThePage) {
    open(2);
    tapNode("back_button");
    frames(2);
    EXPECT_TRUE(BookLoadControl::getInstance()->backFromReading);
    EXPECT_NE(dynamic_cast<zuvo::PrePareScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(BookLoadControl::getInstance()->currentPage, 2);
    EXPECT_EQ(calls("stopBook").size(), 0u);  // a no-op in the host: nothing reaches it
}

} // namespace
