// Every exported entry point, called from Java through the host's own classes.
#include <string>
#include <vector>

#include "App/GameDataManager.h"
#include "App/MediaManager.h"
#include "Main/GameManager.h"
#include "Book/BookLoadControl.h"
#include "Book/PrePareScene.h"
#include "Game/ResourcesManager.h"
#include "Medal/MedalDataFactory.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "jvm/JvmTest.h"
#include "scene/Director.h"
#include "scene/GLView.h"

using engine::Director;
using jvmtest::env;
using zuvo::GameManager;

namespace {

// Calls the native entry points as Java does, through static methods of the host's activity
// classes, and checks the state they leave in the singletons. The small helpers look a class up,
// make the call with an exception check and free their references; heard() records which events a
// call sends. Since the singletons outlive a single call, tests that fill one often purge it at
// the end. Several tests rely on the order of end, finish and purge, because the engine's end is
// first marked as pending and then carried out.
constexpr const char* kBook = "org/zuvo/app/AppActivity";
constexpr const char* kBase = "com/pelu/zuvo/base/ZuvoBaseActivity";
constexpr const char* kMedal = "com/pelu/zuvo/module/medal/MedalActivity";
constexpr const char* kCrypto = "com/pelu/cryptozuvo/CryptoZuvoLib";

// Calls a static void method of no arguments.
void call(const char* cls, const char* method) {
    jclass c = jvmtest::findClass(cls);
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, method, "()V")));
    jvmtest::expectNoException();
    // The test thread never returns to Java, so local references are not freed by themselves and
    // have to be deleted by hand.
    env()->DeleteLocalRef(c);
}

void callInt(const char* cls, const char* method, jint value) {
    jclass c = jvmtest::findClass(cls);
    // The signature must match the Java declaration exactly: one int, no result.
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, method, "(I)V"), value));
    jvmtest::expectNoException();
    env()->DeleteLocalRef(c);
}

jint runningSceneType() {
    jclass c = jvmtest::findClass(kBase);
    jint type = JCALL(env()->CallStaticIntMethod(c, jvmtest::staticMethod(c, "getRunningSceneType", "()I")));
    env()->DeleteLocalRef(c);
    return type;
}

void decryptSuccess(const std::string* bytes) {
    jclass c = jvmtest::findClass(kCrypto);
    // Stays null when no bytes are given, so a Java null and an empty array can be tested as
    // separate answers.
    jbyteArray array = nullptr;
    if (bytes) {
        array = env()->NewByteArray(static_cast<jsize>(bytes->size()));
        env()->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes->size()),
                                  reinterpret_cast<const jbyte*>(bytes->data()));
    }
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, "decryptSuccess", "([B)V"), array));
    jvmtest::expectNoException();
    if (array) env()->DeleteLocalRef(array);
    env()->DeleteLocalRef(c);
}

std::string decrypted() {
    auto* data = zuvo::GameDataManager::getInstance();
    // A visible marker for an empty buffer, which also avoids building a string from its data
    // pointer.
    if (data->getDecryptedSize() == 0) return "<size 0>";
    // The length is passed because decrypted bytes may contain zeros.
    return std::string(reinterpret_cast<const char*>(data->getDecryptedData()), data->getDecryptedSize());
}

} // namespace

class JvmEntriesTest : public JvmTest {
protected:
    // The events heard while `action` runs, "name" or "name:payload" for a boxed integer.
    template <typename F>
    std::vector<std::string> heard(F action) {
        std::vector<std::string> out;
        std::vector<engine::EventListenerCustom*> listeners;
        // This pointer is used again after the action, so the action must not purge the director.
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        for (const char* n : {"kNoticeScreenRotate", "knoticePausePlay", "knoticeResumePlay", "kNoticeBuyBookSuccess",
                              "kUpdateTaskStatus", "kChangeUserAccount"}) {
            // Each listener captures its own copy of the name.
            std::string name = n;
            listeners.push_back(dispatcher->addCustomEventListener(name, [&out, name](engine::EventCustom* e) {
                // The cast is unchecked: these events must carry either nothing or an
                // engine::Integer.
                auto* boxed = static_cast<engine::Integer*>(e->getUserData());
                out.push_back(boxed ? name + ":" + std::to_string(boxed->getValue()) : name);
            }));
        }
        action();
        // The listeners write into out, which is gone once this function returns, so they must not
        // stay registered.
        for (auto* l : listeners) dispatcher->removeEventListener(l);
        return out;
    }
};

TEST_F(JvmEntriesTest, StartPlayHandsTheBookToTheLoader) {
    jclass c = jvmtest::findClass(kBook);
    // Arguments in order: the book as JSON, its folder, the page and the collection as JSON, which
    // may be null.
    jmethodID startPlay = jvmtest::staticMethod(
        c, "startPlay", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V");
    // The whale lies outside Unicode's basic plane, so Java holds it as a surrogate pair. It has
    // to come back as the same UTF-8 text.
    jstring book = jvmtest::text(R"({"bookId": 77, "name": "小鲸鱼 🐳", "collectId": 5})");
    jstring folder = jvmtest::text("/data/books/77");
    JVOID(env()->CallStaticVoidMethod(c, startPlay, book, folder, 3, nullptr));
    jvmtest::expectNoException();

    auto* loader = zuvo::BookLoadControl::getInstance();
    EXPECT_EQ(loader->book.bookId, 77);
    EXPECT_EQ(loader->book.name, "小鲸鱼 🐳");
    EXPECT_EQ(loader->bookFolder, "/data/books/77");
    EXPECT_EQ(loader->currentPage, 3);
    // A null collection leaves an empty name and must not fail.
    EXPECT_EQ(loader->collection.name, "");

    jstring collection = jvmtest::text(R"({"collectId": 5, "name": "海底"})");
    JVOID(env()->CallStaticVoidMethod(c, startPlay, book, folder, 0, collection));
    jvmtest::expectNoException();
    EXPECT_EQ(loader->collection.name, "海底");
    // The casts give the list one element type, since jstring and jclass are different pointer
    // types in C++.
    for (jobject o : {static_cast<jobject>(book), static_cast<jobject>(folder), static_cast<jobject>(collection), static_cast<jobject>(c)})
        env()->DeleteLocalRef(o);
    // Otherwise the next test would find this book still in the loader.
    zuvo::BookLoadControl::purgeInstance();
}

TEST_F(JvmEntriesTest, StartPlayInTheBookPlayerOpensThePrepareScene) {
    jclass c = jvmtest::findClass(kBook);
    jmethodID startPlay = jvmtest::staticMethod(
        c, "startPlay", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V");
    jstring book = jvmtest::text(R"({"bookId": 78, "name": "b", "collectId": 0})");
    // The folder does not exist; the prepare scene must open all the same.
    jstring folder = jvmtest::text("/nonexistent/books/78");

    // Outside the book player the entry only hands the book over.
    GameManager::getInstance()->runSceneType = 0;
    JVOID(env()->CallStaticVoidMethod(c, startPlay, book, folder, 0, nullptr));
    // A new scene is picked up by the main loop, so a frame has to run before its absence means
    // anything.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);

    // Scene type 1 is the only thing changed between the two calls, so it alone decides whether
    // the scene opens.
    GameManager::getInstance()->runSceneType = 1;
    JVOID(env()->CallStaticVoidMethod(c, startPlay, book, folder, 0, nullptr));
    jvmtest::expectNoException();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_NE(dynamic_cast<zuvo::PrePareScene*>(Director::getInstance()->getRunningScene()), nullptr);

    for (jobject o : {static_cast<jobject>(book), static_cast<jobject>(folder), static_cast<jobject>(c)})
        env()->DeleteLocalRef(o);
    // Ends the director, and its running scene with it, before the loader is purged.
    noEngineYet();
    zuvo::BookLoadControl::purgeInstance();
}

TEST_F(JvmEntriesTest, BookActivityNotices) {
    GameManager::getInstance()->runSceneType = 1;
    // The dispatcher is switched off first, yet all four notices are expected below: they must get
    // through even then.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    EXPECT_EQ(heard([] {
                  jclass c = jvmtest::findClass(kBook);
                  // The first number travels as the event's payload, hence
                  // "kNoticeScreenRotate:2"; the other two become the view's frame size.
                  JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, "noticeScreenRotate", "(III)V"), 2, 1920, 1080));
                  env()->DeleteLocalRef(c);
                  call(kBook, "noticePausePlay");
                  call(kBook, "noticeResumePlay");
                  call(kBook, "noticeBuyBookSuccess");
              }),
              (std::vector<std::string>{"kNoticeScreenRotate:2", "knoticePausePlay", "knoticeResumePlay",
                                        "kNoticeBuyBookSuccess"}));
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize(), engine::Size(1920, 1080));
}

TEST_F(JvmEntriesTest, MedalActivityNoticesAndCoinCentreTab) {
    EXPECT_EQ(heard([] {
                  call(kMedal, "notifyFinishDailyTaskEvent");
                  call(kMedal, "notifyUserInfoChange");
              }),
              (std::vector<std::string>{"kUpdateTaskStatus", "kChangeUserAccount"}));
    // 0x10002 is 65538. The expected tab is 2, so the high part of the value is dropped.
    callInt(kMedal, "setZuvoCoinCenterDefaultTab", 0x10002);
    EXPECT_EQ(zuvo::GameDataManager::getInstance()->getZuVoCenterGlobalData().defaultTab, 2);

    jclass c = jvmtest::findClass(kMedal);
    jstring dir = jvmtest::text("/data/game/res/");
    JVOID(env()->CallStaticVoidMethod(c, jvmtest::staticMethod(c, "setGameResDir", "(Ljava/lang/String;)V"), dir));
    jvmtest::expectNoException();
    EXPECT_EQ(zuvo::ResourcesManager::getInstance()->getResourceFolder(), "/data/game/res/");
    // Forgets the folder set above, so later tests do not look for resources there.
    zuvo::ResourcesManager::purgeInstance();
    env()->DeleteLocalRef(dir);
    env()->DeleteLocalRef(c);
}

TEST_F(JvmEntriesTest, DefaultMedalCategoryBeforeTheAlbumStarts) {
    // Starts without a factory, to show that the entry creates one when the host calls it early.
    MedalDataFactory::purgeInstance();
    callInt(kMedal, "setDefaultCategoryId", 5);
    ASSERT_TRUE(MedalDataFactory::hasInstance());
    EXPECT_EQ(MedalDataFactory::getInstance()->getDefaultCategoryId(), 5);
    // A negative id is kept as it is and not turned into a default.
    callInt(kMedal, "setDefaultCategoryId", -1);
    EXPECT_EQ(MedalDataFactory::getInstance()->getDefaultCategoryId(), -1);
    MedalDataFactory::purgeInstance();
}

TEST_F(JvmEntriesTest, BaseImmediateFinishStopsTheAlbumMusic) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The resource root is shared by the whole process, so it is saved here and put back at the
    // end.
    const std::string root = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(ZUVO_RESOURCES_DIR);
    MediaManager::playBackgroundMusic();
    // Without this check the later "not playing" would also pass if the music had never started.
    ASSERT_TRUE(MediaManager::isBackgroundMusicPlaying());
    // end() only asks for the purge; immediateFinish then carries it out and stops the music.
    Director::getInstance()->end();
    call(kBase, "immediateFinish");
    EXPECT_FALSE(Director::exists());
    EXPECT_FALSE(MediaManager::isBackgroundMusicPlaying());
    // The path is forgotten as well, so the track is ended and not merely paused.
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), "");

    // Without an engine there is nothing to finish: the music is left alone.
    MediaManager::playBackgroundMusic();
    call(kBase, "immediateFinish");
    EXPECT_TRUE(MediaManager::isBackgroundMusicPlaying());
    // The entry left the music playing, so the test stops it itself.
    MediaManager::stopBackgroundMusic();
    files->setDefaultResourceRootPath(root);
}

TEST_F(JvmEntriesTest, SceneTypeTabletFlagAndRunningType) {
    // Both activities write the same field, so either one can set the type.
    callInt(kBook, "setSceneType", 1);
    EXPECT_EQ(GameManager::getInstance()->runSceneType, 1);
    callInt(kBase, "setSceneType", 4);
    EXPECT_EQ(runningSceneType(), 4);
    // 4 | 8 is 12, two modules flagged at once. The answer is 8, the larger flag, and not the 4
    // that runSceneType still holds.
    GameManager::getInstance()->pushedModules = 4 | 8;
    EXPECT_EQ(runningSceneType(), 8);

    jclass c = jvmtest::findClass(kBase);
    jmethodID hd = jvmtest::staticMethod(c, "setIsAndroidHD", "(Z)V");
    JVOID(env()->CallStaticVoidMethod(c, hd, JNI_TRUE));
    // The one Java flag drives both fields, when it is set and when it is cleared.
    EXPECT_TRUE(GameManager::getInstance()->isPad);
    EXPECT_TRUE(GameManager::getInstance()->isAndroidHD);
    JVOID(env()->CallStaticVoidMethod(c, hd, JNI_FALSE));
    EXPECT_FALSE(GameManager::getInstance()->isPad);
    EXPECT_FALSE(GameManager::getInstance()->isAndroidHD);
    env()->DeleteLocalRef(c);
}

TEST_F(JvmEntriesTest, LayerTurningFlag) {
    jclass c = jvmtest::findClass(kBook);
    jmethodID turning = jvmtest::staticMethod(c, "getIsLayerTurnning", "()Z");
    EXPECT_FALSE(JCALL(env()->CallStaticBooleanMethod(c, turning)));
    // Set directly on the loader: the entry only reports this flag.
    zuvo::BookLoadControl::getInstance()->layerSwitching = true;
    EXPECT_TRUE(JCALL(env()->CallStaticBooleanMethod(c, turning)));
    zuvo::BookLoadControl::purgeInstance();
    env()->DeleteLocalRef(c);
}

TEST_F(JvmEntriesTest, EngineEndOnlyAfterDirectorRunning) {
    call(kBase, "nativeEngineEnd");
    // The host has not yet said that the director is running, so the end request is ignored.
    EXPECT_FALSE(Director::getInstance()->isPurgePending());

    callInt(kBase, "setDirectorRunning", 1);
    call(kBase, "nativeEngineEnd");
    EXPECT_TRUE(Director::getInstance()->isPurgePending());
    // The game manager goes at once, while the director still waits for its purge.
    EXPECT_FALSE(GameManager::hasInstance());

    // The base activity's immediate finish purges the pending end at once.
    call(kBase, "immediateFinish");
    EXPECT_FALSE(Director::exists());
    // A second finish finds no director. It must neither fail nor create one.
    call(kBase, "immediateFinish");
    EXPECT_FALSE(Director::exists());
}

TEST_F(JvmEntriesTest, BookActivityImmediateFinish) {
    call(kBook, "immediateFinish");
    // No end was requested, so the finish leaves the director alive. After end() below, the same
    // call purges it.
    ASSERT_TRUE(Director::exists());
    Director::getInstance()->end();
    call(kBook, "immediateFinish");
    EXPECT_FALSE(Director::exists());
}

TEST_F(JvmEntriesTest, DecryptionAnswerReplacesTheBufferUnlessEmpty) {
    std::string first = "abc";
    decryptSuccess(&first);
    EXPECT_EQ(decrypted(), "abc");
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once.
    std::string bytes("\x00\xff\x10", 3);
    decryptSuccess(&bytes);
    EXPECT_EQ(decrypted(), bytes);

    // An empty string becomes a Java array of length zero, not a null.
    std::string empty;
    decryptSuccess(&empty);
    EXPECT_EQ(decrypted(), "<size 0>");
    // Null must be accepted too, with the size still 0 afterwards.
    decryptSuccess(nullptr);
    EXPECT_EQ(decrypted(), "<size 0>");
}
