// The host's GL thread driving the library through the renderer class.
#include <string>
#include <vector>

#include "Main/AppDelegate.h"
#include "Main/GameManager.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "jvm/JvmTest.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

using engine::Director;
using jvmtest::env;

namespace {

constexpr const char* kRenderer = "org/zuvo/lib/ZuvoRenderer";

// Calls a static void method that takes no arguments; a signature with parameters would make JNI
// read values that were not passed. The class reference is deleted by hand, because the tests run
// outside any Java method whose return would free it.
void render(const char* method, const char* signature = "()V") {
    jclass c = jvmtest::findClass(kRenderer);
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, method, signature)));
    jvmtest::expectNoException();
    env()->DeleteLocalRef(c);
}

// Counts the foreground events sent during one renderer call. The listener writes to a local
// variable by reference, so it has to be removed before the function returns.
int foregroundEvents(const char* method) {
    int n = 0;
    auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "kEnterForegroundEvent", [&n](engine::EventCustom*) { ++n; });
    render(method);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    return n;
}

} // namespace

class JvmRendererTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The base SetUp leaves a Director with a 750x1334 view. Taking it down again makes
        // nativeInit build the engine from nothing; otherwise a size check could pass on the base
        // fixture's view.
        noEngineYet();
    }
};

// Follows one run of the host's GL thread: surface, frames, pause, resume and a rotated surface.
// Each step relies on the state left by the one before, so the order matters.
TEST_F(JvmRendererTest, SurfaceLaunchesFramesPauseAndResume) {
    // Has to be set before nativeInit, since the launch goes by it; in the album test below type 2
    // leads to the album.
    zuvo::GameManager::getInstance()->runSceneType = 1;
    jclass c = jvmtest::findClass(kRenderer);
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, "nativeInit", "(II)V"), 1080, 1920));
    jvmtest::expectNoException();
    ASSERT_NE(zuvo::getAppDelegate(), nullptr);
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), engine::Size(1080, 1920));
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(750, 1334));

    unsigned long long before = Director::getInstance()->getTotalFrames();
    render("nativeRender");
    render("nativeRender");
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 2);

    // A resume with no pause before it must not be reported as a return to the foreground. After
    // the pause below exactly one event is due.
    EXPECT_EQ(foregroundEvents("nativeOnResume"), 0);
    render("nativeOnPause");
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(foregroundEvents("nativeOnResume"), 1);
    EXPECT_TRUE(Director::getInstance()->isAnimating());

    // Only the frame follows the rotation, and the view pointer taken above is still the one in
    // use.
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, "nativeOnSurfaceChanged", "(II)V"), 1920, 1080));
    EXPECT_EQ(view->getFrameSize(), engine::Size(1920, 1080));

    env()->DeleteLocalRef(c);
}

TEST_F(JvmRendererTest, TouchesAndKeysReachTheDispatcherInDesignSpace) {
    zuvo::GameManager::getInstance()->runSceneType = 1;
    jclass c = jvmtest::findClass(kRenderer);
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, "nativeInit", "(II)V"), 1080, 1920));

    // One list for touches and keys, so the final comparison checks order, ids and coordinates
    // together.
    std::vector<std::string> seen;
    auto point = [](engine::Touch* t) {
        return std::to_string(t->getId()) + "@" + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y));
    };
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        seen.push_back("began " + point(t));
        // Claims the touch. Without it the later move, end or cancel would not come to this
        // listener.
        return true;
    };
    touches->onTouchMoved = [&](engine::Touch* t, engine::Event*) { seen.push_back("moved " + point(t)); };
    touches->onTouchEnded = [&](engine::Touch* t, engine::Event*) { seen.push_back("ended " + point(t)); };
    touches->onTouchCancelled = [&](engine::Touch* t, engine::Event*) { seen.push_back("cancelled " + point(t)); };
    auto* keys = engine::EventListenerKeyboard::create();
    // Only releases are logged. The presses of back and menu therefore leave no entry, and the
    // single "back" comes from the release.
    keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        seen.push_back(code == engine::EventKeyboard::KeyCode::KEY_BACK ? "back" : "other key");
    };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touches, 1);
    dispatcher->addEventListenerWithFixedPriority(keys, 1);

    jmethodID begin = jvmtest::staticMethod(c, "nativeTouchesBegin", "(IFF)V");
    jmethodID move = jvmtest::staticMethod(c, "nativeTouchesMove", "([I[F[F)V");
    jmethodID end = jvmtest::staticMethod(c, "nativeTouchesEnd", "(IFF)V");
    jmethodID cancel = jvmtest::staticMethod(c, "nativeTouchesCancel", "([I[F[F)V");
    auto ints = [](std::vector<jint> v) {
        jintArray a = env()->NewIntArray(static_cast<jsize>(v.size()));
        env()->SetIntArrayRegion(a, 0, static_cast<jsize>(v.size()), v.data());
        return a;
    };
    auto floats = [](std::vector<jfloat> v) {
        jfloatArray a = env()->NewFloatArray(static_cast<jsize>(v.size()));
        env()->SetFloatArrayRegion(a, 0, static_cast<jsize>(v.size()), v.data());
        return a;
    };

    // Frame pixels, y down, of a 1080x1920 surface over the 750x1334 design.
    JVOID(env()->CallStaticVoidMethod(c, begin, 3, 540.0f, 960.0f));
    // Arrays of unequal length move only the touches that have all three values.
    jintArray ids = ints({3, 4});
    // One x for two ids: touch 3 moves, while touch 4, which has a y but no x, must leave no
    // entry.
    jfloatArray xs = floats({1080.0f});
    jfloatArray ys = floats({0.0f, 5.0f});
    JVOID(env()->CallStaticVoidMethod(c, move, ids, xs, ys));
    // Null arrays must neither crash nor add an entry.
    JVOID(env()->CallStaticVoidMethod(c, move, nullptr, nullptr, nullptr));
    JVOID(env()->CallStaticVoidMethod(c, end, 3, 0.0f, 1920.0f));
    JVOID(env()->CallStaticVoidMethod(c, begin, 5, 0.0f, 0.0f));
    jintArray cancelIds = ints({5});
    jfloatArray cancelXs = floats({0.0f});
    JVOID(env()->CallStaticVoidMethod(c, cancel, cancelIds, cancelXs, cancelXs));
    jmethodID key = jvmtest::staticMethod(c, "nativeKeyEvent", "(IZ)Z");
    EXPECT_TRUE(JCALL(env()->CallStaticBooleanMethod(c, key, 4, JNI_TRUE)));    // back
    EXPECT_TRUE(JCALL(env()->CallStaticBooleanMethod(c, key, 4, JNI_FALSE)));
    EXPECT_TRUE(JCALL(env()->CallStaticBooleanMethod(c, key, 82, JNI_TRUE)));   // menu
    EXPECT_FALSE(JCALL(env()->CallStaticBooleanMethod(c, key, 29, JNI_FALSE)));  // not the engine's
    jvmtest::expectNoException();

    // x is scaled by 750/1080 and y by 1334/1920, then y is turned round because design space
    // counts up from the bottom. Touch 3 begins at 540, 960, so x is 375 and y is 1334 - 667 =
    // 667. The move to 1080, 0 gives 750, 1334, and the end at 0, 1920 gives 0, 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 3@375,667", "moved 3@750,1334", "ended 3@0,0",
                                              "began 5@0,1334", "cancelled 5@0,1334", "back"}));
    // The listeners' lambdas hold references to the local log, so they must be gone before it is.
    dispatcher->removeEventListener(touches);
    dispatcher->removeEventListener(keys);
    for (jobject o : {static_cast<jobject>(ids), static_cast<jobject>(xs), static_cast<jobject>(ys),
                      static_cast<jobject>(cancelIds), static_cast<jobject>(cancelXs), static_cast<jobject>(c)})
        env()->DeleteLocalRef(o);
}

// The host's base activity asks for the album (type 2) before its first surface: the real
// album scene runs and tells the host it is ready; the engine's end tears the album down.
TEST_F(JvmRendererTest, TypeTwoStartsTheAlbum) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // The phone round's engine and manager must not carry over into the tablet round. The
        // purge also discards the scene type, so it is set again below.
        noEngineYet();
        zuvo::GameManager::purgeInstance();
        jclass base = jvmtest::findClass("com/pelu/zuvo/base/ZuvoBaseActivity");
        // Goes through the host class's own native methods rather than the manager, so their
        // binding is tested too. Both settings come before nativeInit, because the scene and the
        // design size depend on them.
        JVOID(env()->CallStaticVoidMethod(base, jvmtest::staticMethod(base, "setSceneType", "(I)V"), 2));
        JVOID(env()->CallStaticVoidMethod(base, jvmtest::staticMethod(base, "setIsAndroidHD", "(Z)V"),
                                          tablet ? JNI_TRUE : JNI_FALSE));
        env()->DeleteLocalRef(base);
        // Clears the calls made so far, so that the notice looked for below must come from the
        // launch.
        jvmtest::drain();
        jclass c = jvmtest::findClass(kRenderer);
        JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, "nativeInit", "(II)V"), 1080, 1920));
        env()->DeleteLocalRef(c);
        render("nativeRender");
        render("nativeRender");
        engine::Scene* running = Director::getInstance()->getRunningScene();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->getName(), tablet ? "MedalListScenePad" : "MedalListScene");
        EXPECT_EQ(Director::getInstance()->getOpenGLView()->getDesignResolutionSize(),
                  tablet ? engine::Size(2048, 1536) : engine::Size(750, 1334));
        EXPECT_EQ(zuvo::GameManager::getInstance()->pushedModules, 2);
        // Searched for rather than compared whole, which leaves room for other host calls while
        // the album starts.
        EXPECT_NE(jvmtest::drain().find("ZuvoBaseActivity.noticeNativeInitialized()"), std::string::npos);
        zuvo::GameManager::exitEngine();
    }
}
