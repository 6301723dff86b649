// Start-up through the renderer's first surface, module switching, rotation, background and
// foreground, and the engine's end.
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "App/SoundManager.h"
#include "Main/AppDelegate.h"
#include "Main/GameManager.h"
#include "Network/ImageDownLoad.h"
#include "Network/ImageDownLoadAndroid.h"
#include "Network/NetworkManager.h"
#include "Network/SoundDownLoad.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/ResourcesDecode.h"
#include "bridge/BridgeTest.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "jni/AndroidRenderer.h"
#include "jni/AppInit.h"
#include "network/HttpClient.h"
#include "scene/Application.h"
#include "scene/GLView.h"
#include "support/ResourceEncoder.h"
#include "ui/layout/LayoutLoader.h"

using engine::AndroidRenderer;
using engine::Director;
using engine::GLView;
using zuvo::GameManager;

namespace {

// Counts how often one event is posted while the action runs. The listener holds a reference to
// the local counter, so it must not outlive this call.
int countEvents(const std::string& name, const std::function<void()>& action) {
    int n = 0;
    auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        name, [&n](engine::EventCustom*) { ++n; });
    action();
    // The action may take the director away, and the listener with it. Asking getInstance() then
    // would create a new director just to remove a listener it never had.
    if (Director::exists()) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    return n;
}

std::string text(const engine::Rect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return n(r.origin.x) + "," + n(r.origin.y) + " " + n(r.size.width) + "x" + n(r.size.height);
}

} // namespace

class StartupTest : public BridgeTest {
protected:
    // The host's first surface: the start hook, the GL view and launch, then one frame.
    void launch(int type, int width = 1080, int height = 1920) {
        // The old engine has to go first, or the surface would find a view in place and not
        // launch. The type is set before the surface because the start hook reads it to choose the
        // first scene.
        noEngineYet();
        // Zero leaves the manager untouched: its type stays unset in a new manager, but keeps an
        // earlier value in one that is already in use.
        if (type) manager()->runSceneType = type;
        AndroidRenderer::surfaceCreated(width, height, &androidAppInit);
        // The first scene is only queued by the launch; this frame makes it the running one.
        AndroidRenderer::drawFrame();
    }
    GLView* view() { return director()->getOpenGLView(); }
};

TEST_F(StartupTest, BookModeAndUnsetTypeLaunchWithoutAScene) {
    // The 0 must come first: the manager is not purged between rows, so after another row it would
    // no longer mean an unset type. The 3 is no module's type and also launches without a scene.
    for (int type : {0, 1, 3}) {
        SCOPED_TRACE(type);
        created.clear();
        launch(type);
        ASSERT_NE(zuvo::getAppDelegate(), nullptr);
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(director()->getRunningScene(), nullptr);
        // An empty list shows that no scene was even asked for, as opposed to one that was asked
        // for and failed.
        EXPECT_TRUE(created.empty());
        EXPECT_EQ(manager()->pushedModules, 0);
        EXPECT_EQ(view()->getDesignResolutionSize(), engine::Size(750, 1334));
        // With this policy the design fills the frame and each axis has its own scale, here 1080 /
        // 750 = 1.44 across and 1920 / 1334, about 1.439, up.
        EXPECT_EQ(view()->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
        EXPECT_EQ(view()->getFrameSize(), engine::Size(1080, 1920));
    }
}

TEST_F(StartupTest, LaunchSetsFrameRateSearchPathsAndDecoder) {
    // A path set before the launch shows that the app adds its own after the existing ones and
    // does not replace them.
    engine::FileUtils::getInstance()->setSearchPaths({"first"});
    // The false turns decoding off, so the decoded text at the end can only be the work of the
    // launch.
    engine::ResourcesDecode::getInstance()->setDecodeConfig(engine::ResourcesDecode::defaultKey(),
                                                            engine::ResourcesDecode::defaultSign(), false);
    launch(1);

    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director()->isDisplayStats());

    const std::vector<std::string>& paths = engine::FileUtils::getInstance()->getSearchPaths();
    std::vector<std::string> expected = {"first", "animation", "game", "game/animation", "game/game_sound",
                                         "game/doc", "Medal", "zuvoCoinCenter", "zuvoCoinCenter/coin_sound"};
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the length
    // of the expected one.
    ASSERT_EQ(paths.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Search paths may be stored resolved, with a final "/"; each ends with the name given.
        std::string p = paths[i];
        if (!p.empty() && p.back() == '/') p.pop_back();
        const std::string& e = expected[i];
        // The length is tested first: with a path shorter than the name, the unsigned subtraction
        // would wrap round to a huge position and compare would throw.
        EXPECT_TRUE(p.size() >= e.size() && p.compare(p.size() - e.size(), std::string::npos, e) == 0)
            << p << " vs " << e;
    }

    // Launch switched the decoder back on.
    std::vector<uint8_t> encoded = testsupport::encodeResource("plain text");
    int length = 0;
    unsigned char* plain = engine::ResourcesDecode::getInstance()->decodeData(
        encoded.data(), static_cast<int>(encoded.size()), &length);
    ASSERT_NE(plain, nullptr);
    // Getting the input pointer back would mean that nothing was decoded, and the delete[] below
    // would then free memory that belongs to the vector. A decoded buffer is new and is the
    // caller's to free.
    ASSERT_NE(plain, encoded.data());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), length), "plain text");
    delete[] plain;
}

TEST_F(StartupTest, FirstSceneByTypeAndTabletFlag) {
    struct Case {
        int type;
        bool pad;
        engine::Platform platform;
        const char* scene;
        engine::Size design;
    } cases[] = {
        {2, false, engine::Platform::Android, "MedalListScene", {750, 1334}},
        {2, true, engine::Platform::Android, "MedalListScenePad", {2048, 1536}},
        {2, false, engine::Platform::IPad, "MedalListScenePad", {2048, 1536}},
        {4, false, engine::Platform::Android, "GameScene", {750, 1334}},
        {4, true, engine::Platform::Android, "GameScene", {2048, 1536}},
        {8, false, engine::Platform::Android, "ZuVoCoinCenterScene", {750, 1334}},
    };
    // Both album scenes can be created, so a wrong choice shows up as a wrong name and not merely
    // as a missing scene.
    modules = {"MedalListScene", "MedalListScenePad", "GameScene", "ZuVoCoinCenterScene"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.pad ? " pad" : ""));
        // A new manager for each row, as the iPad row leaves its tablet flag set and would turn
        // the phone rows after it into tablet ones.
        GameManager::purgeInstance();
        engine::Application::setTargetPlatformForTesting(c.platform);
        // Set before the launch, which uses the flag for both the scene and the design size. The
        // game has one scene for both kinds of device, so there only the design changes, from
        // 750x1334 to 2048x1536.
        manager()->isPad = c.pad;
        launch(c.type);
        EXPECT_EQ(runningName(), c.scene);
        // Entering the first scene sets the module's bit, and the type numbers are those bits.
        EXPECT_EQ(manager()->pushedModules, c.type);
        EXPECT_EQ(manager()->getRunSceneType(), c.type);
        EXPECT_EQ(view()->getDesignResolutionSize(), c.design);
        // The iPad platform leaves the tablet flag set for every screen after it.
        EXPECT_EQ(manager()->isPad, c.pad || c.platform == engine::Platform::IPad);
    }
}

TEST_F(StartupTest, FailedFirstSceneLeavesNoModuleEntered) {
    // No scene name is allowed in this test, so the factory returns null for all three modules.
    for (int type : {2, 4, 8}) {
        SCOPED_TRACE(type);
        GameManager::purgeInstance();
        launch(type);
        EXPECT_EQ(director()->getRunningScene(), nullptr);
        EXPECT_EQ(manager()->pushedModules, 0);
        // With no bit set, the answer falls back to the type the host gave at the start.
        EXPECT_EQ(manager()->getRunSceneType(), type);
    }
}

TEST_F(StartupTest, CoinCentreOverTheGameAnswersEightThenFourAgain) {
    modules = {"GameScene", "ZuVoCoinCenterScene"};
    launch(4);
    ASSERT_EQ(runningName(), "GameScene");

    manager()->pushScene(8);
    frames(1);
    EXPECT_EQ(runningName(), "ZuVoCoinCenterScene");
    // The push adds its bit to the game's: 4 | 8 = 12. Of the two, the coin centre's 8 is the one
    // reported.
    EXPECT_EQ(manager()->pushedModules, 4 | 8);
    EXPECT_EQ(manager()->getRunSceneType(), 8);

    // Takes the scene off and clears bit 8, so 12 goes back to 4 and the game is reported again.
    manager()->popCoinCenter();
    frames(1);
    EXPECT_EQ(runningName(), "GameScene");
    EXPECT_EQ(manager()->pushedModules, 4);
    EXPECT_EQ(manager()->getRunSceneType(), 4);

    // A second exit neither marks the coin centre as entered again nor pops the game.
    manager()->popCoinCenter();
    frames(1);
    EXPECT_EQ(runningName(), "GameScene");
    EXPECT_EQ(manager()->pushedModules, 4);
    // One scene left on the stack means that the second exit popped nothing.
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(StartupTest, PushOrReplaceWithAFailedSceneChangesNothing) {
    modules = {"GameScene"};
    launch(4);
    // For 8 and 2 a scene is named but the factory refuses it; 1, 0 and 16 lead to no scene. Both
    // operations must then leave the bits, the host's type and the scene stack as they were.
    for (int type : {8, 2, 1, 0, 16}) {
        SCOPED_TRACE(type);
        manager()->pushScene(type);
        manager()->replaceScene(type);
        frames(1);
        EXPECT_EQ(manager()->pushedModules, 4);
        EXPECT_EQ(manager()->runSceneType, 4);
        EXPECT_EQ(runningName(), "GameScene");
        EXPECT_EQ(director()->getSceneCount(), 1u);
    }
}

TEST_F(StartupTest, AlbumPushedOverARunningSceneIsShown) {
    modules = {"GameScene", "MedalListScene"};
    launch(4);
    manager()->pushScene(2);
    frames(1);
    EXPECT_EQ(runningName(), "MedalListScene");
    // Both bits stay set, 4 | 2 = 6, since the game still lies beneath the album.
    EXPECT_EQ(manager()->pushedModules, 4 | 2);
    // The game's bit still outranks the album's.
    EXPECT_EQ(manager()->getRunSceneType(), 4);
}

TEST_F(StartupTest, ReplaceSceneLeavesTheModuleBitsAlone) {
    modules = {"GameScene", "ZuVoCoinCenterScene", "MedalListScene", "MedalListScenePad"};
    launch(4);
    // Set after the launch, on a platform that is not an iPad. Both album scenes can be made, so
    // the name below tells which of the two signs replaceScene goes by.
    manager()->isPad = true;
    manager()->replaceScene(2);
    frames(1);
    // The album's twin follows the platform here, not the tablet flag.
    EXPECT_EQ(runningName(), "MedalListScene");
    manager()->replaceScene(8);
    frames(1);
    EXPECT_EQ(runningName(), "ZuVoCoinCenterScene");
    // The bits still name the game although the coin centre is on screen, so the reported type is
    // that of the entered module and not of the running scene.
    EXPECT_EQ(manager()->pushedModules, 4);
    EXPECT_EQ(manager()->getRunSceneType(), 4);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(StartupTest, RotationFollowsTheDeviceOnlyInTheBookPlayer) {
    launch(1, 1080, 1920);
    // In book mode the new size reaches the frame, and the design turns with it from 750x1334 to
    // 1334x750. The call after it turns both back.
    zuvo::getAppDelegate()->applicationScreenSizeChanged(1920, 1080);
    EXPECT_EQ(view()->getFrameSize(), engine::Size(1920, 1080));
    EXPECT_EQ(view()->getDesignResolutionSize(), engine::Size(1334, 750));
    zuvo::getAppDelegate()->applicationScreenSizeChanged(1080, 1920);
    EXPECT_EQ(view()->getDesignResolutionSize(), engine::Size(750, 1334));
    EXPECT_EQ(view()->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);

    modules = {"GameScene"};
    GameManager::purgeInstance();
    launch(4, 1080, 1920);
    zuvo::getAppDelegate()->applicationScreenSizeChanged(1920, 1080);
    // In the game this callback leaves even the frame alone, unlike the host's rotation notice,
    // which sets the frame in the game mode too.
    EXPECT_EQ(view()->getFrameSize(), engine::Size(1080, 1920));
    EXPECT_EQ(view()->getDesignResolutionSize(), engine::Size(750, 1334));
}

TEST_F(StartupTest, OnlyResumesAfterTheFirstPostTheForegroundEvent) {
    launch(1);
    // The resume that comes straight after the launch starts the animation but posts nothing; it
    // belongs to the start and is no return from the background.
    EXPECT_EQ(countEvents("kEnterForegroundEvent", [] { AndroidRenderer::resume(); }), 0);
    EXPECT_TRUE(director()->isAnimating());

    AndroidRenderer::pause();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(countEvents("kEnterForegroundEvent", [] { AndroidRenderer::resume(); }), 1);
    EXPECT_TRUE(director()->isAnimating());

    AndroidRenderer::pause();
    // One event again, so each later return posts its own and not just the first.
    EXPECT_EQ(countEvents("kEnterForegroundEvent", [] { AndroidRenderer::resume(); }), 1);
}

TEST_F(StartupTest, SoundsPauseInTheBackgroundAndResumeInTheForeground) {
    launch(1);
    const std::string tone = std::string(ZUVO_TEST_FIXTURES) + "/audio/tone_3s.wav";
    zuvo::SoundManager::playBackgroundMusicDirect(tone, true);
    // The id is kept because pausing and resuming are checked for this effect by itself, apart
    // from the music.
    const unsigned effect = zuvo::SoundManager::playEffectDirect(tone, true);
    auto* audio = engine::SimpleAudioEngine::getInstance();
    // Both sounds must really be playing first, or the checks for a pause would say nothing about
    // the background step.
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    ASSERT_TRUE(audio->isEffectPlaying(effect));

    AndroidRenderer::pause();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->isEffectPaused(effect));

    AndroidRenderer::resume();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isEffectPlaying(effect));
    // No exitEngine runs in this test, so the sound layers are ended by hand, the simple one
    // before the engine it plays through.
    engine::SimpleAudioEngine::end();
    engine::AudioEngine::end();
}

TEST_F(StartupTest, AResumeBeforeTheSurfaceDoesNotSwallowALaterOne) {
    noEngineYet();
    AndroidRenderer::resume();  // no view yet: nothing
    AndroidRenderer::pause();
    AndroidRenderer::surfaceCreated(1080, 1920, &androidAppInit);
    AndroidRenderer::pause();
    // This is the first resume after the surface, and still it posts. Unlike in the launch test
    // above, a pause came between the surface and the resume.
    EXPECT_EQ(countEvents("kEnterForegroundEvent", [] { AndroidRenderer::resume(); }), 1);
}

TEST_F(StartupTest, ASecondSurfaceDoesNotLaunchAgain) {
    modules = {"GameScene"};
    launch(4);
    zuvo::AppDelegate* app = zuvo::getAppDelegate();
    // The size differs from the first on purpose: the frame staying at 1080x1920 shows that the
    // second surface was not taken for a new start. The same delegate and a single scene request
    // say the same.
    AndroidRenderer::surfaceCreated(720, 1280, &androidAppInit);
    EXPECT_EQ(zuvo::getAppDelegate(), app);
    EXPECT_EQ(created.size(), 1u);
    EXPECT_EQ(view()->getFrameSize(), engine::Size(1080, 1920));
}

TEST_F(StartupTest, GLContextAttributes) {
    launch(1);
    engine::GLContextAttrs a = GLView::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

TEST_F(StartupTest, SafeAreaRectInDesignSpace) {
    launch(1);
    zuvo::AppDelegate* app = zuvo::getAppDelegate();
    EXPECT_EQ(text(app->getDesignSafeAreaRect()), "0,0 750x1334");
    // The insets come as top, left, bottom, right. The width is 750 - 10 = 740, since the -5 may
    // not push the right edge past 750. The height is 1334 - 34 - 44.4 = 1255.6; text() would cut
    // that to 1255, so the 1256 shows that the app itself works out whole numbers.
    app->updateSafeAreaInsets(44.4f, 10, 34, -5);
    // x from the left inset to the capped right edge; y up from the bottom inset to below the top one.
    EXPECT_EQ(text(app->getDesignSafeAreaRect()), "10,34 740x1256");
}

TEST_F(StartupTest, ExitEngineWithNoModulesEndsTheEngine) {
    launch(1);
    // These three calls only create the singletons, so that finding them gone afterwards means
    // something.
    zuvo::NetworkManager::getInstance();
    zuvo::SoundDownLoad::getInstance();
    zuvo::ImageDownLoadAndroid::getInstance();
    GameManager::exitEngine();
    EXPECT_FALSE(GameManager::hasInstance());
    EXPECT_FALSE(zuvo::NetworkManager::hasInstance());
    EXPECT_FALSE(zuvo::SoundDownLoad::hasInstance());
    EXPECT_FALSE(zuvo::ImageDownLoadAndroid::hasInstance());
    ASSERT_TRUE(Director::exists());
    // The exit asks for the purge and leaves the director in place; the next frame carries it out.
    EXPECT_TRUE(director()->isPurgePending());
    frames(1);
    EXPECT_FALSE(Director::exists());
    // Asked once more after the frame, because tearing down the director must not bring a new
    // manager to life.
    EXPECT_FALSE(GameManager::hasInstance());
}

TEST_F(StartupTest, ExitEngineLeavesNothingItOwnsAlive) {
    launch(1);
    // The HTTP client alone: the request client would take it down with itself.
    engine::network::HttpClient::getInstance();
    engine::LayoutLoader::getInstance();
    zuvo::CommonFunction::getThreadPool();
    zuvo::ImageDownLoadAndroid::getInstance();
    zuvo::ImageDownLoad::getInstance();
    zuvo::SoundDownLoad::getInstance();
    const std::string tone = std::string(ZUVO_TEST_FIXTURES) + "/audio/tone_3s.wav";
    zuvo::SoundManager::playBackgroundMusicDirect(tone, true);
    // The id has to be read before the exit. Afterwards the simple engine is gone, and asking for
    // it would create a new one that knows nothing of this music.
    const int music = engine::SimpleAudioEngine::getInstance()->getBackgroundMusicId();
    ASSERT_NE(music, -1);
    // Taken as a starting figure, because files from elsewhere may be cached too; the check after
    // the exit looks for exactly one fewer.
    const std::size_t cached = engine::AudioEngine::getCachedFileCount();
    ASSERT_GE(cached, 1u);

    GameManager::exitEngine();
    EXPECT_FALSE(engine::network::HttpClient::exists());
    EXPECT_FALSE(engine::LayoutLoader::exists());
    // The sound layer's purge stops the music and lets its data go; its end drops the engine.
    EXPECT_NE(engine::AudioEngine::getState(music), engine::AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(engine::AudioEngine::getCachedFileCount(), cached - 1);
    EXPECT_FALSE(engine::SimpleAudioEngine::exists());
    EXPECT_FALSE(zuvo::CommonFunction::hasThreadPool());
    EXPECT_FALSE(zuvo::ImageDownLoadAndroid::hasInstance());
    EXPECT_FALSE(zuvo::ImageDownLoad::hasInstance());
    EXPECT_FALSE(zuvo::SoundDownLoad::hasInstance());
    EXPECT_FALSE(GameManager::hasInstance());
    EXPECT_TRUE(director()->isPurgePending());
    // The exit drops the simple layer but leaves this engine running, which is what lets the state
    // and the cache be read above, so it is ended here.
    engine::AudioEngine::end();
}

TEST_F(StartupTest, ImmediatePurgeOnlyWithAPendingEnd) {
    launch(1);
    // No end has been asked for yet, so this must change nothing and the view stays.
    director()->purgeImmediately();
    ASSERT_TRUE(Director::exists());
    EXPECT_NE(view(), nullptr);
    GameManager::exitEngine();
    GLView* v = view();
    // The purge lets go of the director's view. The extra reference keeps the object alive so that
    // isEnded() can still be read, and the release at the end gives it back.
    v->retain();
    Director::getInstance()->purgeImmediately();
    EXPECT_FALSE(Director::exists());
    EXPECT_TRUE(v->isEnded());
    v->release();
}
