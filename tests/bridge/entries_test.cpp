// The host's entries that take no Java objects, called as the Java VM would call them.
#include <jni.h>

#include <string>
#include <vector>

#include "Main/AppDelegate.h"
#include "App/GameDataManager.h"
#include "Main/GameManager.h"
#include "base/Value.h"
#include "bridge/BridgeTest.h"
#include "events/EventDispatcher.h"
#include "jni/AndroidRenderer.h"
#include "jni/AppInit.h"
#include "scene/GLView.h"

extern "C" {
// With C linkage the symbol holds no parameter types, so these hand-written declarations must
// match the definitions exactly. A changed parameter list would still link and then pass wrong
// arguments at run time.
void Java_org_zuvo_app_AppActivity_noticeScreenRotate(JNIEnv*, jclass, jint, jint, jint);
void Java_org_zuvo_app_AppActivity_noticePausePlay(JNIEnv*, jclass);
void Java_org_zuvo_app_AppActivity_noticeResumePlay(JNIEnv*, jclass);
void Java_org_zuvo_app_AppActivity_noticeBuyBookSuccess(JNIEnv*, jclass);
void Java_org_zuvo_app_AppActivity_setSceneType(JNIEnv*, jclass, jint);
void Java_org_zuvo_app_AppActivity_immediateFinish(JNIEnv*, jclass);
void Java_com_pelu_zuvo_base_ZuvoBaseActivity_nativeEngineEnd(JNIEnv*, jclass);
void Java_com_pelu_zuvo_base_ZuvoBaseActivity_setDirectorRunning(JNIEnv*, jclass, jint);
void Java_com_pelu_zuvo_base_ZuvoBaseActivity_immediateFinish(JNIEnv*, jclass);
void Java_com_pelu_zuvo_base_ZuvoBaseActivity_setSceneType(JNIEnv*, jclass, jint);
void Java_com_pelu_zuvo_base_ZuvoBaseActivity_setIsAndroidHD(JNIEnv*, jclass, jboolean);
jint Java_com_pelu_zuvo_base_ZuvoBaseActivity_getRunningSceneType(JNIEnv*, jclass);
void Java_com_pelu_zuvo_module_medal_MedalActivity_notifyFinishDailyTaskEvent(JNIEnv*, jclass);
void Java_com_pelu_zuvo_module_medal_MedalActivity_notifyUserInfoChange(JNIEnv*, jclass);
void Java_com_pelu_zuvo_module_medal_MedalActivity_setZuvoCoinCenterDefaultTab(JNIEnv*, jclass, jint);
}

using engine::Director;
using zuvo::GameManager;

// Adds a helper that turns the custom events posted during one call into text that can be
// compared. Its tests pass null for both the JNI environment and the class, so they fit only
// entries that use neither.
class EntriesTest : public BridgeTest {
protected:
    // Names of the events heard while `action` runs, with the boxed integer payload if any.
    std::vector<std::string> heard(const std::vector<std::string>& names, void (*action)()) {
        // The listeners below hold a reference to this local, so each must be removed before the
        // function returns; one left behind would write to a dead vector.
        std::vector<std::string> out;
        std::vector<engine::EventListenerCustom*> listeners;
        auto* dispatcher = director()->getEventDispatcher();
        for (const auto& n : names)
            listeners.push_back(dispatcher->addCustomEventListener(n, [&out, n](engine::EventCustom* e) {
                // The cast is unchecked: a heard event must carry either no user data or a boxed
                // Integer. A null payload gives the bare name, a payload of 2 gives
                // "kNoticeScreenRotate:2".
                auto* boxed = static_cast<engine::Integer*>(e->getUserData());
                out.push_back(boxed ? n + ":" + std::to_string(boxed->getValue()) : n);
            }));
        // Only what is dispatched before the action returns is collected, so a notice put off to a
        // later frame would leave the list empty.
        action();
        for (auto* l : listeners) dispatcher->removeEventListener(l);
        return out;
    }
};

TEST_F(EntriesTest, NoticesPostTheirEventsAtOnce) {
    // All five names are listened to for every call, so an equal one-element list also proves that
    // the entry posted once and set off none of the other four.
    std::vector<std::string> names = {"knoticePausePlay", "knoticeResumePlay", "kNoticeBuyBookSuccess",
                                      "kUpdateTaskStatus", "kChangeUserAccount"};
    EXPECT_EQ(heard(names, [] { Java_org_zuvo_app_AppActivity_noticePausePlay(nullptr, nullptr); }),
              std::vector<std::string>{"knoticePausePlay"});
    EXPECT_EQ(heard(names, [] { Java_org_zuvo_app_AppActivity_noticeResumePlay(nullptr, nullptr); }),
              std::vector<std::string>{"knoticeResumePlay"});
    EXPECT_EQ(heard(names, [] { Java_org_zuvo_app_AppActivity_noticeBuyBookSuccess(nullptr, nullptr); }),
              std::vector<std::string>{"kNoticeBuyBookSuccess"});
    EXPECT_EQ(heard(names, [] { Java_com_pelu_zuvo_module_medal_MedalActivity_notifyFinishDailyTaskEvent(nullptr, nullptr); }),
              std::vector<std::string>{"kUpdateTaskStatus"});
    EXPECT_EQ(heard(names, [] { Java_com_pelu_zuvo_module_medal_MedalActivity_notifyUserInfoChange(nullptr, nullptr); }),
              std::vector<std::string>{"kChangeUserAccount"});
}

TEST_F(EntriesTest, RotationReEnablesTheDispatcherAndResizesTheBookPlayer) {
    manager()->runSceneType = 1;
    // Drops the engine the fixture made, so that the surface below builds a new view and runs the
    // start hook in book mode.
    noEngineYet();
    engine::AndroidRenderer::surfaceCreated(1080, 1920, &androidAppInit);
    // Switched off on purpose: the event below can be heard only if the entry enables the
    // dispatcher before it posts.
    director()->getEventDispatcher()->setEnabled(false);

    EXPECT_EQ(heard({"kNoticeScreenRotate"},
                    [] { Java_org_zuvo_app_AppActivity_noticeScreenRotate(nullptr, nullptr, 2, 1920, 1080); }),
              std::vector<std::string>{"kNoticeScreenRotate:2"});
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    engine::GLView* view = director()->getOpenGLView();
    // The frame takes the 1920 and 1080 passed in, and as it is now wider than high the design
    // size swaps from 750x1334 to 1334x750.
    EXPECT_EQ(view->getFrameSize(), engine::Size(1920, 1080));
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1334, 750));
}

TEST_F(EntriesTest, RotationInAnotherModeSetsTheFrameButKeepsTheDesign) {
    // Type 4 is the game. No surface is needed here, because the fixture's engine already has a
    // view.
    manager()->runSceneType = 4;
    Java_org_zuvo_app_AppActivity_noticeScreenRotate(nullptr, nullptr, 1, 1920, 1080);
    engine::GLView* view = director()->getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), engine::Size(1920, 1080));
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(750, 1334));
}

TEST_F(EntriesTest, RotationBeforeTheViewOnlyPosts) {
    noEngineYet();
    EXPECT_EQ(heard({"kNoticeScreenRotate"},
                    [] { Java_org_zuvo_app_AppActivity_noticeScreenRotate(nullptr, nullptr, 1, 1080, 1920); }),
              std::vector<std::string>{"kNoticeScreenRotate:1"});
    // The entry must cope with a missing view: it still posts the event and does not make a view
    // of its own.
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
}

TEST_F(EntriesTest, SceneTypeAndTabletFlags) {
    Java_org_zuvo_app_AppActivity_setSceneType(nullptr, nullptr, 1);
    EXPECT_EQ(manager()->runSceneType, 1);
    // Both activities have their own setter, and both write the same field of the manager.
    Java_com_pelu_zuvo_base_ZuvoBaseActivity_setSceneType(nullptr, nullptr, 4);
    // No module is entered yet, so the answer falls back to the 4 the host has just set.
    EXPECT_EQ(Java_com_pelu_zuvo_base_ZuvoBaseActivity_getRunningSceneType(nullptr, nullptr), 4);
    // An entered module outranks the host's value.
    manager()->pushedModules = 8;
    EXPECT_EQ(Java_com_pelu_zuvo_base_ZuvoBaseActivity_getRunningSceneType(nullptr, nullptr), 8);

    // One argument drives two flags, which must rise and fall together.
    Java_com_pelu_zuvo_base_ZuvoBaseActivity_setIsAndroidHD(nullptr, nullptr, JNI_TRUE);
    EXPECT_TRUE(manager()->isPad);
    EXPECT_TRUE(manager()->isAndroidHD);
    Java_com_pelu_zuvo_base_ZuvoBaseActivity_setIsAndroidHD(nullptr, nullptr, JNI_FALSE);
    EXPECT_FALSE(manager()->isPad);
    EXPECT_FALSE(manager()->isAndroidHD);
}

TEST_F(EntriesTest, EngineEndRunsOnceAndOnlyWhileTheDirectorRuns) {
    // The 2 serves as a marker: finding it again shows that the manager was neither purged nor
    // replaced.
    manager()->runSceneType = 2;
    Java_com_pelu_zuvo_base_ZuvoBaseActivity_nativeEngineEnd(nullptr, nullptr);
    EXPECT_FALSE(director()->isPurgePending());
    // hasInstance() has to be asked before manager(), which would create a new object and so hide
    // a purge.
    ASSERT_TRUE(GameManager::hasInstance());
    EXPECT_EQ(manager()->runSceneType, 2);

    // Only the value 1 counts as running. The 2 checks that the flag is not simply "anything but
    // zero".
    for (int value : {0, 2}) {
        Java_com_pelu_zuvo_base_ZuvoBaseActivity_setDirectorRunning(nullptr, nullptr, value);
        Java_com_pelu_zuvo_base_ZuvoBaseActivity_nativeEngineEnd(nullptr, nullptr);
        EXPECT_FALSE(director()->isPurgePending()) << value;
    }

    Java_com_pelu_zuvo_base_ZuvoBaseActivity_setDirectorRunning(nullptr, nullptr, 1);
    manager()->pushedModules = 0;
    Java_com_pelu_zuvo_base_ZuvoBaseActivity_nativeEngineEnd(nullptr, nullptr);
    EXPECT_FALSE(zuvo::isDirectorRunning);
    // The end only asks for the purge; the director itself lives on until a frame or an immediate
    // finish carries it out. The manager, by contrast, is gone at once.
    EXPECT_TRUE(director()->isPurgePending());
    EXPECT_FALSE(GameManager::hasInstance());

    // The second end finds the flag down and leaves the new GameManager alone.
    manager()->runSceneType = 4;
    Java_com_pelu_zuvo_base_ZuvoBaseActivity_nativeEngineEnd(nullptr, nullptr);
    ASSERT_TRUE(GameManager::hasInstance());
    EXPECT_EQ(manager()->runSceneType, 4);
}

TEST_F(EntriesTest, ImmediateFinishPurgesOnlyAPendingEnd) {
    // Both activities' entries go through the same three states: no end pending, an end pending,
    // and no director.
    for (auto finish : {&Java_org_zuvo_app_AppActivity_immediateFinish,
                        &Java_com_pelu_zuvo_base_ZuvoBaseActivity_immediateFinish}) {
        // The first pass leaves no director, so the second needs a new engine. Calling the base
        // set-up directly rebuilds just that and leaves the host and the bridge fixture's other
        // state as they are.
        if (!Director::exists()) EngineTest::SetUp();
        finish(nullptr, nullptr);
        ASSERT_TRUE(Director::exists());
        // end() merely marks the director for purging; the finish that follows does the purge at
        // once instead of at the next frame.
        director()->end();
        finish(nullptr, nullptr);
        EXPECT_FALSE(Director::exists());
        // With no director at all there is nothing to finish, and none is made.
        finish(nullptr, nullptr);
        EXPECT_FALSE(Director::exists());
    }
}

// The value is stored as a short, which keeps the low sixteen bits. 65537 is 65536 + 1 and leaves
// 1; 40000 has its top bit set and reads as 40000 - 65536 = -25536; 2 and -1 fit and stay the
// same.
TEST_F(EntriesTest, CoinCentreTabIsCutToSixteenBits) {
    struct Case {
        jint in;
        short out;
    } cases[] = {{2, 2}, {65537, 1}, {40000, -25536}, {-1, -1}};
    for (const Case& c : cases) {
        Java_com_pelu_zuvo_module_medal_MedalActivity_setZuvoCoinCenterDefaultTab(nullptr, nullptr, c.in);
        EXPECT_EQ(zuvo::GameDataManager::getInstance()->getZuVoCenterGlobalData().defaultTab, c.out) << c.in;
    }
}
