// The natives of the host's base activity, the medal activity and the crypto library, called on
// the engine's GL thread. The book activity's live with the book player (Book/BookEntries.cpp),
// the medal activity's default category with the album (Medal/MedalEntries.cpp).
#include <jni.h>

#include <string>

#include "App/GameDataManager.h"
#include "App/MediaManager.h"
#include "Main/GameManager.h"
#include "Game/ResourcesManager.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"

using engine::JniHelper;
using namespace zuvo;

namespace {

void post(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

void immediatePurge() { engine::Director::getInstance()->purgeImmediately(); }

} // namespace

extern "C" {

// Base activity: com.pelu.zuvo.base.ZuvoBaseActivity

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_nativeEngineEnd(JNIEnv*, jclass) {
    if (!isDirectorRunning) return;
    isDirectorRunning = false;
    GameManager::exitEngine();
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_setDirectorRunning(JNIEnv*, jclass, jint running) {
    isDirectorRunning = running == 1;
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_immediateFinish(JNIEnv*, jclass) {
    if (!engine::Director::exists()) return;
    // The album's music would otherwise outlive the page.
    MediaManager::stopBackgroundMusic();
    immediatePurge();
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_setSceneType(JNIEnv*, jclass, jint type) {
    GameManager::getInstance()->runSceneType = type;
}

JNIEXPORT void JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_setIsAndroidHD(JNIEnv*, jclass, jboolean hd) {
    GameManager* manager = GameManager::getInstance();
    manager->isPad = hd == JNI_TRUE;
    manager->isAndroidHD = hd == JNI_TRUE;
}

JNIEXPORT jint JNICALL Java_com_pelu_zuvo_base_ZuvoBaseActivity_getRunningSceneType(JNIEnv*, jclass) {
    return GameManager::getInstance()->getRunSceneType();
}

// Medal activity: com.pelu.zuvo.module.medal.MedalActivity
// setDefaultCategoryId lives with the album (Medal/MedalEntries.cpp).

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
    GameDataManager::getInstance()->setZuVoCenterGlobalTabData(static_cast<short>(tab));
}

// Crypto library class: com.pelu.cryptozuvo.CryptoZuvoLib

JNIEXPORT void JNICALL Java_com_pelu_cryptozuvo_CryptoZuvoLib_decryptSuccess(JNIEnv* env, jclass, jbyteArray data) {
    jsize length = data ? env->GetArrayLength(data) : 0;
    if (length < 1) {
        GameDataManager::getInstance()->setDecryptedData(nullptr, 0);
        return;
    }
    jbyte* bytes = env->GetByteArrayElements(data, nullptr);
    if (!bytes) {
        env->ExceptionClear();
        GameDataManager::getInstance()->setDecryptedData(nullptr, 0);
        return;
    }
    GameDataManager::getInstance()->setDecryptedData(reinterpret_cast<const unsigned char*>(bytes), length);
    env->ReleaseByteArrayElements(data, bytes, JNI_ABORT);
}

} // extern "C"
