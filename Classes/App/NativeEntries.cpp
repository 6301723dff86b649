// The natives the host's activities call, on the engine's GL thread.
#include <jni.h>

#include <string>

#include "App/GameDataManager.h"
#include "App/GameManager.h"
#include "Book/BookLoadControl.h"
#include "Book/PrePareScene.h"
#include "Game/ResourcesManager.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "jni/JniHelper.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"

using engine::JniHelper;
using namespace zuvo;

namespace {

// The payload reaches the listeners as an untyped pointer, so sender and listener must agree on
// its type by the event name.
void post(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

// Both immediateFinish entries come here, each after checking that a director exists.
void immediatePurge() { engine::Director::getInstance()->purgeImmediately(); }

} // namespace

extern "C" {

// Book activity: org.zuvo.app.AppActivity

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_startPlay(JNIEnv* env, jclass, jstring bookJson, jstring bookDir,
                                                               jint page, jstring collectionJson) {
    std::string book = JniHelper::jstring2string(env, bookJson);
    std::string folder = JniHelper::jstring2string(env, bookDir);
    std::string collection = JniHelper::jstring2string(env, collectionJson);
    // The load control gets its book before the prepare scene can be entered. With another scene
    // type, or while there is no director or view, the call ends after this step.
    zuvo::BookLoadControl::getInstance()->startPlay(book, folder, page, collection);
    // startPlay opens no screen; in the book player the prepare scene follows, once the view exists.
    if (GameManager::getInstance()->getRunSceneType() == GameManager::kSceneBook && engine::Director::exists() &&
        engine::Director::getInstance()->getOpenGLView())
        PrePareScene::enterPlayer();
}

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticeScreenRotate(JNIEnv*, jclass, jint orientation, jint width,
                                                                        jint height) {
    auto* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        // The view takes the new size before the application is told, so its handler already finds
        // the new frame. Without a view both steps are skipped, but the event below is still sent.
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        if (auto* app = engine::Application::getInstance()) app->applicationScreenSizeChanged(width, height);
    }
    // A transition may have switched the dispatcher off; the book screens must hear this.
    director->getEventDispatcher()->setEnabled(true);
    // Listeners receive an engine::Integer object, not a plain int, and must cast the payload to
    // that.
    post("kNoticeScreenRotate", engine::Integer::create(orientation));
}

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticePausePlay(JNIEnv*, jclass) { post("knoticePausePlay"); }

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticeResumePlay(JNIEnv*, jclass) { post("knoticeResumePlay"); }

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticeBuyBookSuccess(JNIEnv*, jclass) {
    post("kNoticeBuyBookSuccess");
}

// Writes the same GameManager field as the base activity's entry of this name, so the last call
// wins.
JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_setSceneType(JNIEnv*, jclass, jint type) {
    GameManager::getInstance()->runSceneType = type;
}

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_immediateFinish(JNIEnv*, jclass) {
    if (engine::Director::exists()) immediatePurge();
}

JNIEXPORT jboolean JNICALL Java_org_zuvo_app_AppActivity_getIsLayerTurnning(JNIEnv*, jclass) {
    // hasInstance is asked first because getInstance would make a load control just to answer. No
    // load control reads as not turning.
    bool turning = zuvo::BookLoadControl::hasInstance() && zuvo::BookLoadControl::getInstance()->layerSwitching;
    return turning ? JNI_TRUE : JNI_FALSE;
}

// Base activity: com.pelu.zuvo.base.ZuvoBaseActivity

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_nativeEngineEnd(JNIEnv*, jclass) {
    // Does nothing unless setDirectorRunning(1) came before. The flag is cleared ahead of
    // exitEngine, so a second call, or one made during the exit, returns here.
    if (!isDirectorRunning) return;
    isDirectorRunning = false;
    GameManager::getInstance()->exitEngine();
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_setDirectorRunning(JNIEnv*, jclass, jint running) {
    // Just the value 1 means running; 0, 2 or -1 clears the flag, and nativeEngineEnd then leaves
    // the engine alone.
    isDirectorRunning = running == 1;
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_immediateFinish(JNIEnv*, jclass) {
    if (!engine::Director::exists()) return;
    // The album's music stops here once MediaManager lands.
    immediatePurge();
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_setSceneType(JNIEnv*, jclass, jint type) {
    GameManager::getInstance()->runSceneType = type;
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_setIsAndroidHD(JNIEnv*, jclass, jboolean hd) {
    GameManager* manager = GameManager::getInstance();
    // One host flag sets both fields, so after this call isPad and isAndroidHD are equal.
    manager->isPad = hd == JNI_TRUE;
    manager->isAndroidHD = hd == JNI_TRUE;
}

JNIEXPORT jint JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_getRunningSceneType(JNIEnv*, jclass) {
    return GameManager::getInstance()->getRunSceneType();
}

// Medal activity: com.pelu.zuvo.module.medal.MedalActivity
// setDefaultCategoryId joins as the album's data lands.

JNIEXPORT void JNICALL Java_com_pelu_zuvo_module_medal_MedalActivity_setGameResDir(JNIEnv* env, jclass, jstring dir) {
    ResourcesManager::getInstance()->setResourceFolder(JniHelper::jstring2string(env, dir));
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_module_medal_MedalActivity_notifyFinishDailyTaskEvent(JNIEnv*, jclass) {
    post("kUpdateTaskStatus");
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_module_medal_MedalActivity_notifyUserInfoChange(JNIEnv*, jclass) {
    post("kChangeUserAccount");
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_module_medal_MedalActivity_setZuvoCoinCenterDefaultTab(JNIEnv*, jclass,
                                                                                               jint tab) {
    // The tab is narrowed to 16 bits: -32768 to 32767 pass unchanged, while 65537 would arrive as
    // 1.
    GameDataManager::getInstance()->setZuVoCenterGlobalTabData(static_cast<short>(tab));
}

// Crypto library class: com.pelu.cryptozuvo.CryptoZuvoLib

JNIEXPORT void JNICALL Java_com_pelu_cryptozuvo_CryptoZuvoLib_decryptSuccess(JNIEnv* env, jclass, jbyteArray data) {
    // GetArrayLength must not be given a null array, so null counts as length 0. Each path below
    // makes one setDecryptedData call, with a null pointer and 0 when there are no bytes to hand
    // over.
    jsize length = data ? env->GetArrayLength(data) : 0;
    if (length < 1) {
        GameDataManager::getInstance()->setDecryptedData(nullptr, 0);
        return;
    }
    jbyte* bytes = env->GetByteArrayElements(data, nullptr);
    if (!bytes) {
        // A failed GetByteArrayElements leaves a Java exception pending. It is cleared so that it
        // is not thrown in the host on return; the failure is reported as empty data instead.
        env->ExceptionClear();
        GameDataManager::getInstance()->setDecryptedData(nullptr, 0);
        return;
    }
    // The pointer is valid only until the release below, so anything that keeps the data has to
    // copy it during this call.
    GameDataManager::getInstance()->setDecryptedData(reinterpret_cast<const unsigned char*>(bytes), length);
    // The bytes were only read, so JNI_ABORT frees the buffer without writing it back to the Java
    // array.
    env->ReleaseByteArrayElements(data, bytes, JNI_ABORT);
}

} // extern "C"
