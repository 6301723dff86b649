// The album as a book: opening, closing, the loading layer over the list, the welcome voice,
// vibration, the album music across pause and resume, and the teardown of the album.
#include <cmath>
#include <string>
#include <vector>

#include "App/MediaManager.h"
#include "App/TimeUtil.h"
#include "Main/AppDelegate.h"
#include "Main/GameManager.h"
#include "Medal/BaseLayer.h"
#include "Medal/BaseScene.h"
#include "Medal/MedalCloseLayer.h"
#include "Medal/MedalCloseLayerPad.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalDataFactory.h"
#include "Medal/MedalLoadingLayer.h"
#include "Medal/MedalOpenLayer.h"
#include "Medal/MedalOpenLayerPad.h"
#include "Network/NetworkManager.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "effects/SkeletonAnimation.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "jni/HostCalls.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "support/EngineTest.h"
#include "ui/Layout.h"
#include "visual/Sprite.h"

using engine::Vec2;

namespace {

const char* name(AlbumLayer layer) {
    switch (layer) {
    case AlbumLayer::OpenBook: return "open";
    case AlbumLayer::List: return "list";
    case AlbumLayer::ClosedBook: return "closed";
    }
    return "?";
}

// Stands in for the album scenes: switches the book layers as the phone or tablet scene does
// and records every switch it is asked for.
class AlbumScene : public BaseScene {
public:
    // Phone or tablet is fixed before init() and never changes afterwards. The scene comes back
    // autoreleased, so the caller has to hand it to the director, as runAlbum() does, to keep it
    // alive.
    static AlbumScene* create(bool tablet) {
        auto* s = new AlbumScene();
        s->_tablet = tablet;
        s->init();
        s->autorelease();
        return s;
    }
    void showAlbumLayer(AlbumLayer layer) override {
        // Recorded before anything is switched, whoever asks. The expected lists in the tests
        // therefore hold the test's own calls as well as those made by the layers: "open", "list"
        // means the test asked for the first and the opening layer for the second.
        asked.push_back(name(layer));
        // The list has no node of its own here. Showing it starts the music and removes whichever
        // book layer is up, so the scene is left without a book child.
        if (layer == AlbumLayer::List) {
            MediaManager::playBackgroundMusic();
            drop(open);
            drop(closed);
            return;
        }
        // Both book states are silent, so the music stops before either layer is built.
        MediaManager::stopBackgroundMusic();
        if (layer == AlbumLayer::OpenBook) {
            drop(closed);
            if (_tablet) {
                // The tablet opening is told whether this is the first book shown, while the phone
                // opening is always created with false. A test that wants the tablet opening
                // without the first-time wait clears firstShow beforehand.
                auto* pad = MedalOpenLayerPad::create(firstShow);
                open = pad;
                addChild(open, 8);
                // The tablet layers are started by this explicit call once they are children of
                // the scene. The phone layers below get no such call and start by themselves.
                pad->playAnim();
            } else {
                open = MedalOpenLayer::create(false);
                addChild(open, 7);
            }
        } else {
            drop(open);
            if (_tablet) {
                auto* pad = MedalCloseLayerPad::create();
                closed = pad;
                addChild(closed, 7);
                pad->playAnim();
            } else {
                closed = MedalCloseLayer::create();
                addChild(closed, 6);
            }
        }
        // Cleared by an open or closed book but not by the list, which returns earlier.
        firstShow = false;
    }
    // Takes the pointer by reference so that the member itself becomes null: removal can free the
    // layer, and a later drop() must not touch it again. A null layer is skipped, which lets the
    // callers drop a layer that was never shown.
    void drop(engine::Node*& layer) {
        if (layer) layer->removeFromParentAndCleanup(true);
        layer = nullptr;
    }

    std::vector<std::string> asked;
    engine::Node* open = nullptr;
    engine::Node* closed = nullptr;
    bool firstShow = true;

private:
    bool _tablet = false;
};

// A file counts only while its state is PLAYING. A paused sound gives false although it is still
// loaded, and the pause and resume test relies on that.
bool playing(const std::string& file) {
    for (const auto& info : engine::AudioEngine::getAudioInfos())
        if (info.filePath == file && info.state == engine::AudioEngine::AudioState::PLAYING) return true;
    return false;
}

// Position of the background music in seconds, or -1 when the engine has no information for its
// id, so a missing track can't be mistaken for one at its start.
float musicTime() {
    engine::AudioEngine::AudioInfo info;
    const int id = engine::SimpleAudioEngine::getInstance()->getBackgroundMusicId();
    return engine::AudioEngine::getAudioInfo(id, &info) ? info.currentTime : -1;
}

class BookLayersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        engine::FileUtils::getInstance()->addSearchPath("Medal");
    }
    void TearDown() override {
        engine::SimpleAudioEngine::end();
        MedalControl::exitMedal();
        zuvo::NetworkManager::purgeInstance();
        EngineTest::TearDown();
        // Cleared last, so the recording host is still in place for host calls made while the base
        // class tears the scene down. The host is a member of the fixture and dies with it, so the
        // helper must not keep the pointer beyond this test.
        engine::JniHelper::setHost(nullptr);
    }
    // Frame and design size are equal, so nothing is stretched and the middle of the screen is x =
    // 1024. Call it before the album is built, as the tablet tests do.
    void useTablet() {
        engine::GLView* view = director()->getOpenGLView();
        view->setFrameSize(2048, 1536);
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    }
    // The director switches scenes on its next frame, so one frame is run here. Layers added
    // afterwards enter a stage that is already running.
    AlbumScene* runAlbum(bool tablet) {
        AlbumScene* album = AlbumScene::create(tablet);
        director()->replaceScene(album);
        frames(1);
        return album;
    }
    // The count runs from the start of the test, so an expected 1 after several steps means once
    // in total and not once since the last check.
    int hostCalls(const char* method) { return static_cast<int>(host.callsOf(method).size()); }
    std::string storedDate() {
        return engine::UserDefault::getInstance()->getStringForKey(BaseLayer::kWelcomeDateKey, "");
    }

    engine::RecordingHost host;
};

} // namespace

TEST_F(BookLayersTest, BaseLayerUndoesTheExactFitStretch) {
    struct Case {
        float frameW, frameH, designW, designH;
    };
    // Two frames equal their design size and two differ from its proportions only slightly
    // (1080/750 = 1.44 against 1920/1334 = 1.439). The 1080x2340 frame is the one where mixing up
    // the axes would show clearly.
    const Case cases[] = {{750, 1334, 750, 1334}, {1080, 1920, 750, 1334}, {1080, 2340, 750, 1334},
                          {2048, 1536, 2048, 1536}, {2732, 2048, 2048, 1536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH));
        engine::GLView* view = director()->getOpenGLView();
        view->setFrameSize(c.frameW, c.frameH);
        // The view is set up before the layer is created, so the layer never sees the sizes of the
        // previous case.
        view->setDesignResolutionSize(c.designW, c.designH, engine::ResolutionPolicy::EXACT_FIT);
        auto* layer = MedalOpenLayer::create(false);
        ASSERT_NE(layer, nullptr);
        const float fit = std::min(c.frameW / c.designW, c.frameH / c.designH);
        EXPECT_FLOAT_EQ(layer->getFitFactor(), fit);
        EXPECT_FLOAT_EQ(layer->getHorizontalFactor(), c.designW / c.frameW);
        EXPECT_FLOAT_EQ(layer->getVerticalFactor(), c.designH / c.frameH);
        auto* node = engine::Node::create();
        // Starting at 2 instead of 1 shows that adaptiveUI() multiplies the scale the node already
        // has. Overwriting it would pass unnoticed with 1.
        node->setScale(2);
        layer->adaptiveUI(node);
        // On screen the node keeps its proportions: the stretch times the scale is even.
        EXPECT_NEAR(node->getScaleX() * c.frameW / c.designW, 2 * fit, 1e-4);
        EXPECT_NEAR(node->getScaleY() * c.frameH / c.designH, 2 * fit, 1e-4);
    }
}

TEST_F(BookLayersTest, PhoneOpeningRunsToTheList) {
    AlbumScene* album = runAlbum(false);
    album->showAlbumLayer(AlbumLayer::OpenBook);
    auto* open = dynamic_cast<MedalOpenLayer*>(album->open);
    ASSERT_NE(open, nullptr);
    engine::Sprite* book = open->getBookSprite();
    ASSERT_NE(open->getSkeleton(), nullptr);
    EXPECT_EQ(open->getSkeleton()->getCurrent(0)->getAnimationName(), "animation");
    // Read before any time has passed: this is the state the book starts from, hidden, transparent
    // and smaller than full size, with a slightly different scale on each axis.
    EXPECT_FALSE(book->isVisible());
    EXPECT_EQ(book->getOpacity(), 0);
    EXPECT_FLOAT_EQ(book->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(book->getScaleY(), 0.45f);
    EXPECT_FALSE(MediaManager::isBackgroundMusicPlaying());

    step(0.2f);
    EXPECT_TRUE(playing(BaseLayer::kWelcomeAudio));
    // The date is written as soon as the voice starts, so an opening that is broken off later
    // still counts as today's welcome.
    EXPECT_EQ(storedDate(), zuvo::TimeUtil::getDateString());
    EXPECT_FALSE(playing(BaseLayer::kOpenBookAudio));
    step(0.4f);  // the skeleton's "start": the phone vibrates
    EXPECT_EQ(hostCalls("vibrator"), 1);
    step(0.7f);
    EXPECT_TRUE(playing(BaseLayer::kOpenBookAudio));
    step(1.3f);  // "over" at 2.5 s
    EXPECT_EQ(hostCalls("cancelVibrator"), 1);
    EXPECT_FALSE(open->isVibrating());

    step(1.0f);  // 3.5 s: fading in, still hidden
    // Opacity and visibility are separate here: the fade already runs while the sprite is switched
    // off, so a check of the opacity alone would not tell whether the book can be seen.
    EXPECT_FALSE(book->isVisible());
    EXPECT_GT(book->getOpacity(), 0);
    step(0.6f);  // 4.1 s: shown, growing
    EXPECT_TRUE(book->isVisible());
    EXPECT_TRUE(album->asked == std::vector<std::string>{"open"});
    step(0.5f);  // 4.6 s: the list
    // The second entry comes from the layer itself, which asks its scene for the list when the
    // opening has ended.
    EXPECT_EQ(album->asked, (std::vector<std::string>{"open", "list"}));
    EXPECT_EQ(album->open, nullptr);
    EXPECT_EQ(album->getChildrenCount(), 0u);
    EXPECT_TRUE(MediaManager::isBackgroundMusicPlaying());
    // Still 1: the vibration had already ended with "over", so removing the layer must not cancel
    // it a second time.
    EXPECT_EQ(hostCalls("cancelVibrator"), 1);
}

TEST_F(BookLayersTest, WelcomeVoiceOncePerDayOnPhoneAndTablet) {
    struct Case {
        bool tablet;
        std::string stored;
        bool plays;
    };
    const Case cases[] = {
        {false, "", true},
        {false, "today", false},
        {true, "today", false},
        {true, "2001-1-1", true},   // another day
        {false, "2001-1-1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tablet ? "tablet " : "phone ") + c.stored);
        // "today" is a marker replaced at run time, since the real date string changes from day to
        // day.
        const std::string stored = c.stored == "today" ? zuvo::TimeUtil::getDateString() : c.stored;
        engine::UserDefault::getInstance()->setStringForKey(BaseLayer::kWelcomeDateKey, stored);
        // The voice of the previous case could still be sounding and would then be taken for this
        // one.
        engine::SimpleAudioEngine::getInstance()->stopAllEffects();
        // Each case replaces the album with a new one. The tablet cases keep the default view, so
        // what differs is the layer class and not the screen.
        AlbumScene* album = runAlbum(c.tablet);
        // Without this the tablet would restart its opening after 0.1 s, and the check at 0.15 s
        // would fall just behind the restart.
        album->firstShow = false;
        album->showAlbumLayer(AlbumLayer::OpenBook);
        step(0.15f);
        EXPECT_EQ(playing(BaseLayer::kWelcomeAudio), c.plays);
        // Holds whether or not the voice played: the stored date is today's in either case.
        EXPECT_EQ(storedDate(), zuvo::TimeUtil::getDateString());
    }
}

TEST_F(BookLayersTest, LeavingDuringTheOpeningStopsTheVibration) {
    AlbumScene* album = runAlbum(false);
    album->showAlbumLayer(AlbumLayer::OpenBook);
    // One second lies between "start", which switches the vibration on, and "over", which would
    // switch it off, so the cancel seen below can only come from leaving.
    step(1.0f);
    ASSERT_EQ(hostCalls("vibrator"), 1);
    EXPECT_EQ(hostCalls("cancelVibrator"), 0);
    director()->replaceScene(engine::Scene::create());  // the child leaves the album
    frames(2);
    EXPECT_EQ(hostCalls("cancelVibrator"), 1);
    // Long enough to pass "over" and the switch to the list if the opening were still running.
    // Unchanged counts show that it stopped with its scene. The album pointer is not used any more
    // because the scene may be gone.
    step(3.0f);
    EXPECT_EQ(hostCalls("vibrator"), 1);
    EXPECT_EQ(hostCalls("cancelVibrator"), 1);
}

TEST_F(BookLayersTest, TabletOpeningShowsTheListAfterItsTime) {
    useTablet();
    AlbumScene* album = runAlbum(true);
    album->showAlbumLayer(AlbumLayer::OpenBook);  // first showing: waits 0.1 s, restarts the opening
    auto* open = dynamic_cast<MedalOpenLayerPad*>(album->open);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->getSkeleton(), nullptr);
    EXPECT_EQ(open->getSkeleton()->getCurrent(0)->getAnimationName(), "animation");
    // Half of the 2048 wide design: the skeleton stands in the middle.
    EXPECT_FLOAT_EQ(open->getSkeleton()->getPositionX(), 1024);
    step(1.4f);
    EXPECT_TRUE(playing(BaseLayer::kOpenBookAudio));
    // The steps now add up to 4.8 s, which is 4.7 s after the restart, and the list is still to
    // come. The next 0.2 s must bring it.
    step(3.4f);  // 4.8 s after the scene's call, but the opening restarted at 0.1 s
    EXPECT_EQ(album->asked, (std::vector<std::string>{"open"}));
    step(0.2f);
    EXPECT_EQ(album->asked, (std::vector<std::string>{"open", "list"}));
    EXPECT_EQ(album->getChildrenCount(), 0u);
    EXPECT_EQ(hostCalls("vibrator"), 0);

    // A later opening starts at once; calling it again restarts the wait.
    album->showAlbumLayer(AlbumLayer::OpenBook);
    // Fetched again because the first opening layer was removed when the list appeared and its
    // pointer is no longer valid.
    open = dynamic_cast<MedalOpenLayerPad*>(album->open);
    step(2.0f);
    // Called 2.0 s into the wait. If the old wait went on, the list would come within the next 2.9
    // s, so its absence after another 4.7 s proves that the wait began anew.
    open->playAnim();
    step(4.7f);
    // "open", "list" and the second "open": the list has not been asked for again yet.
    EXPECT_EQ(album->asked.size(), 3u);
    step(0.2f);
    EXPECT_EQ(album->asked.back(), "list");
}

TEST_F(BookLayersTest, PhoneClosedBookFoldsAndReopensOnATap) {
    AlbumScene* album = runAlbum(false);
    album->showAlbumLayer(AlbumLayer::ClosedBook);
    auto* closed = dynamic_cast<MedalCloseLayer*>(album->closed);
    ASSERT_NE(closed, nullptr);
    engine::SkeletonAnimation* skeleton = closed->getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "animation2");
    step(0.6f);
    // Read while the fold is still moving, hence the tolerance. The book shrinks much more in
    // height (0.7) than in width (0.95).
    EXPECT_NEAR(closed->getBookSprite()->getScaleX(), 0.95f, 0.03f);
    EXPECT_NEAR(closed->getBookSprite()->getScaleY(), 0.7f, 0.03f);
    EXPECT_TRUE(closed->getBookSprite()->isVisible());
    step(0.3f);
    // At 0.9 s the sprite gives way to the skeleton, which goes on to a looping animation and
    // waits there for a tap.
    EXPECT_FALSE(closed->getBookSprite()->isVisible());
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "animation4");
    EXPECT_TRUE(skeleton->getCurrent(0)->getLoop());
    EXPECT_FALSE(MediaManager::isBackgroundMusicPlaying());

    // A second closing: a tap while the book still closes already opens it.
    album->showAlbumLayer(AlbumLayer::OpenBook);
    album->showAlbumLayer(AlbumLayer::ClosedBook);
    step(0.3f);
    // 0.3 s is well before the fold is done at 0.9 s. The tablet differs here: it ignores a tap
    // that comes this early.
    tap(Vec2(375, 600));
    EXPECT_EQ(album->asked, (std::vector<std::string>{"closed", "open", "closed", "open"}));
    EXPECT_NE(dynamic_cast<MedalOpenLayer*>(album->open), nullptr);
    // The tap makes the scene remove the very layer that is handling it, so that layer has to cope
    // with being dropped inside its own callback.
    EXPECT_EQ(album->closed, nullptr);
}

TEST_F(BookLayersTest, TabletClosedBookIgnoresTapsUntilClosed) {
    useTablet();
    AlbumScene* album = runAlbum(true);
    album->firstShow = false;
    album->showAlbumLayer(AlbumLayer::ClosedBook);
    auto* closed = dynamic_cast<MedalCloseLayerPad*>(album->closed);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(closed->getSkeleton(), nullptr);
    closed->retain();  // read after the tap that removes it
    const Vec2 book(1024, 600);
    step(0.4f);
    tap(book);
    // The one entry is the test's own call, so the early tap asked for nothing.
    EXPECT_EQ(album->asked.size(), 1u);
    EXPECT_FALSE(closed->getTouchPanel()->isTouchEnabled());
    step(0.5f);
    EXPECT_EQ(closed->getSkeleton()->getCurrent(0)->getAnimationName(), "animation3");
    EXPECT_TRUE(closed->getSkeleton()->getCurrent(0)->getLoop());

    // Entering the stage again (a coin centre pushed over the album popped back) builds nothing twice.
    const std::size_t children = closed->getChildrenCount();
    // This pair of retain and release covers the moment without a parent and is separate from the
    // outer pair, which lasts to the end of the test. Cleanup is off so that the layer keeps its
    // actions and listeners, as it does when it merely leaves the stage for a while.
    closed->retain();
    closed->removeFromParentAndCleanup(false);
    album->addChild(closed, 7);
    closed->release();
    EXPECT_EQ(closed->getChildrenCount(), children);
    // The same spot that was dead at 0.4 s now opens the book, and the touch still works after the
    // layer has entered a second time.
    tap(book);
    EXPECT_EQ(album->asked, (std::vector<std::string>{"closed", "open"}));
    closed->release();
}

TEST_F(BookLayersTest, LoadingLayerSpinnerAndRetry) {
    auto* loading = MedalLoadingLayer::create();
    ASSERT_NE(loading, nullptr);
    // The spinner is expected at half of this size, (350, 550), so the size is given before the
    // layer enters the scene.
    loading->setContentSize(engine::Size(700, 1100));
    int retries = 0;
    loading->addClickRetryListener([&retries](engine::Ref*) { ++retries; });
    scene()->addChild(loading, 8);
    engine::Sprite* spinner = loading->getSpinner();
    EXPECT_FALSE(loading->isVisible());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(spinner->getPosition(), Vec2(350, 550));

    loading->showLoadingView(false);
    EXPECT_TRUE(loading->isVisible());
    frames(1);
    EXPECT_TRUE(spinner->isVisible());
    const float before = spinner->getRotation();
    step(0.25f);
    // A quarter second gives a quarter turn, so the speed is 360 degrees per second. Two rotations
    // running together would give 180, which is how the checks below would notice a doubled one.
    EXPECT_NEAR(spinner->getRotation() - before, 90, 3);

    // Showing again while it turns adds no second rotation; hiding and showing restarts it.
    loading->showLoadingView(false);
    loading->hideAll();
    loading->showLoadingView(false);
    frames(1);
    const float restarted = spinner->getRotation();
    step(0.25f);
    EXPECT_NEAR(spinner->getRotation() - restarted, 90, 3);

    // With the delay it appears after 2 s (a second call while it waits starts the wait
    // again, with one rotation), unless the layer is hidden first.
    loading->hideAll();
    loading->showLoadingView(true);
    step(0.5f);
    loading->showLoadingView(true);
    // 2.4 s after the first call but 1.9 s after the second. Had the first wait gone on, the
    // spinner would have appeared at 2.0 s.
    step(1.9f);
    EXPECT_FALSE(spinner->isVisible());
    step(0.2f);
    EXPECT_TRUE(spinner->isVisible());
    const float shown = spinner->getRotation();
    step(0.25f);
    // The angle may wrap at 360 between the two readings: from 300 to 30 the difference is -270,
    // and adding 360 brings it back to 90.
    EXPECT_NEAR(std::fmod(spinner->getRotation() - shown + 360, 360), 90, 3);
    loading->hideAll();
    loading->showLoadingView(true);
    step(1.0f);
    // Hidden halfway through the 2 s wait. The following 2 s run past its end, so a wait that was
    // not cancelled would show the spinner again.
    loading->hideAll();
    step(2.0f);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(loading->isVisible());

    // While it shows, the list below hears no touch.
    auto* list = engine::ui::Layout::create();
    list->setContentSize(engine::Size(750, 1334));
    list->setTouchEnabled(true);
    int listTaps = 0;
    list->addClickEventListener([&listTaps](engine::Ref*) { ++listTaps; });
    // At order 5 the list lies below the loading layer at 8, and (300, 300) is inside both. A tap
    // reaches the list only if the layer above lets it through.
    scene()->addChild(list, 5);
    loading->showLoadingView(false);
    tap(Vec2(300, 300));
    EXPECT_EQ(listTaps, 0);
    loading->hideAll();
    tap(Vec2(300, 300));
    EXPECT_EQ(listTaps, 1);

    loading->showRetryView();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(loading->getRetryPanel()->isVisible());
    tap(Vec2(350, 550));  // on the caption
    tap(Vec2(40, 40));    // anywhere on the view
    EXPECT_EQ(retries, 2);
    // Unchanged since the last tap that got through: the retry view also keeps touches from the
    // list.
    EXPECT_EQ(listTaps, 1);
    loading->hideAll();
    tap(Vec2(350, 550));
    EXPECT_EQ(retries, 2);
}

// The listener is added before the layer first enters the stage, and the layer then enters three
// times in total. Children, spinner and listener must come out the same as after one entry, so one
// tap counts as one retry and not three.
TEST_F(BookLayersTest, LoadingLayerBuildsOnceAndKeepsItsRetry) {
    auto* loading = MedalLoadingLayer::create();
    loading->setContentSize(engine::Size(700, 1100));
    int retries = 0;
    loading->addClickRetryListener([&retries](engine::Ref*) { ++retries; });
    scene()->addChild(loading);
    const std::size_t children = loading->getChildrenCount();
    engine::Sprite* spinner = loading->getSpinner();
    for (int entry = 0; entry < 2; ++entry) {
        loading->retain();
        loading->removeFromParentAndCleanup(false);
        scene()->addChild(loading);
        loading->release();
    }
    EXPECT_EQ(loading->getChildrenCount(), children);
    EXPECT_EQ(loading->getSpinner(), spinner);
    EXPECT_FALSE(loading->isVisible());
    loading->showRetryView();
    tap(Vec2(100, 100));
    EXPECT_EQ(retries, 1);
}

TEST_F(BookLayersTest, AlbumMusicAcrossPauseAndResume) {
    zuvo::AppDelegate app;
    AlbumScene* album = runAlbum(false);
    album->showAlbumLayer(AlbumLayer::OpenBook);
    step(1.3f);
    ASSERT_TRUE(playing(BaseLayer::kOpenBookAudio));
    album->showAlbumLayer(AlbumLayer::List);
    step(0.5f);
    const float at = musicTime();
    // The music started with the switch to the list, not with the opening, so only the last 0.5 s
    // count.
    EXPECT_NEAR(at, 0.5f, 0.05f);

    app.applicationDidEnterBackground();
    EXPECT_TRUE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicPaused());
    EXPECT_FALSE(playing(BaseLayer::kOpenBookAudio));
    step(1.0f);
    // Time goes on for the engine during the step, but the position must not move at all, hence
    // the exact comparison.
    EXPECT_FLOAT_EQ(musicTime(), at);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(MediaManager::isBackgroundMusicPlaying());
    EXPECT_TRUE(playing(BaseLayer::kOpenBookAudio));
    step(0.5f);
    // About 1.0 s in all. Music that started over on resume would stand near 0.5 s and fail here.
    EXPECT_NEAR(musicTime(), at + 0.5f, 0.05f);
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), MediaManager::kBackgroundMusic);

    // Closing the book stops it.
    album->showAlbumLayer(AlbumLayer::ClosedBook);
    EXPECT_FALSE(MediaManager::isBackgroundMusicPlaying());
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), "");
}

TEST_F(BookLayersTest, TeardownAfterExitEngineLeavesNoSingleton) {
    // Sets the album's bit without clearing those of other modules, so that the exit treats the
    // album as an open module.
    zuvo::GameManager::getInstance()->pushedModules |= zuvo::GameManager::kSceneMedal;
    AlbumScene* album = runAlbum(false);
    auto* loading = MedalLoadingLayer::create();
    loading->setContentSize(engine::Size(700, 1100));
    album->addChild(loading, 8);
    MedalDataFactory::getInstance()->setDefaultCategoryId(4);
    MedalControl::getInstance()->isLoading = true;
    // Called for its effect alone: the manager has to exist now, or its absence at the end would
    // prove nothing.
    zuvo::NetworkManager::getInstance();
    album->showAlbumLayer(AlbumLayer::OpenBook);
    step(1.0f);  // vibrating
    // Leaves a delayed spinner waiting, so the teardown meets a running vibration and a pending
    // wait together.
    loading->showLoadingView(true);

    zuvo::GameManager::exitEngine();
    EXPECT_FALSE(MedalControl::hasInstance());
    EXPECT_FALSE(MedalDataFactory::hasInstance());
    // The layers leave the stage after the album's singletons are gone. Code that runs on leaving
    // could bring one back through getInstance(), which is why the checks above are repeated after
    // this frame.
    frames(1);  // the director's purge: the album scene and its layers leave the stage
    EXPECT_FALSE(engine::Director::exists());
    EXPECT_FALSE(MedalControl::hasInstance());
    EXPECT_FALSE(MedalDataFactory::hasInstance());
    EXPECT_FALSE(zuvo::NetworkManager::hasInstance());
    EXPECT_FALSE(zuvo::GameManager::hasInstance());
    EXPECT_EQ(hostCalls("cancelVibrator"), 1);
}
