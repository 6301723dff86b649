// The natives of the host's book activity, called on the engine's GL thread.
#include <jni.h>

#include <string>

#include "Book/BookLoadControl.h"
#include "Book/PrePareScene.h"
#include "Main/GameManager.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "jni/JniHelper.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"

using engine::JniHelper;
using namespace zuvo;

namespace {

// Passes an event with an optional payload to whichever screens listen for that name, so these
// entries need no pointer to a scene.
void post(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

} // namespace

extern "C" {

// Book activity: org.zuvo.app.AppActivity

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_startPlay(JNIEnv* env, jclass, jstring bookJson, jstring bookDir,
                                                               jint page, jstring collectionJson) {
    std::string book = JniHelper::jstring2string(env, bookJson);
    std::string folder = JniHelper::jstring2string(env, bookDir);
    std::string collection = JniHelper::jstring2string(env, collectionJson);
    // Runs whatever the scene type or view, so the book is stored even when the check below opens
    // no screen.
    zuvo::BookLoadControl::getInstance()->startPlay(book, folder, page, collection);
    // startPlay opens no screen; in the book player the prepare scene follows, once the view exists.
    if (GameManager::getInstance()->getRunSceneType() == GameManager::kSceneBook && engine::Director::exists() &&
        engine::Director::getInstance()->getOpenGLView())
        PrePareScene::enterPlayer();
}

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticeScreenRotate(JNIEnv*, jclass, jint orientation, jint width,
                                                                        jint height) {
    auto* director = engine::Director::getInstance();
    // Without a view the resizing is skipped, but the rotation event is still posted.
    if (engine::GLView* view = director->getOpenGLView()) {
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        if (auto* app = engine::Application::getInstance()) app->applicationScreenSizeChanged(width, height);
    }
    // A transition may have switched the dispatcher off; the book screens must hear this.
    director->getEventDispatcher()->setEnabled(true);
    // Sent last, so listeners that lay themselves out again find the new frame size already set.
    post("kNoticeScreenRotate", engine::Integer::create(orientation));
}

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticePausePlay(JNIEnv*, jclass) { post("knoticePausePlay"); }

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticeResumePlay(JNIEnv*, jclass) { post("knoticeResumePlay"); }

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_noticeBuyBookSuccess(JNIEnv*, jclass) {
    post("kNoticeBuyBookSuccess");
}

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_setSceneType(JNIEnv*, jclass, jint type) {
    // startPlay compares this value with kSceneBook, so it has to be set before startPlay if that
    // call is to open the prepare scene.
    GameManager::getInstance()->runSceneType = type;
}

JNIEXPORT void JNICALL Java_org_zuvo_app_AppActivity_immediateFinish(JNIEnv*, jclass) {
    // With no director there is nothing to purge, and the call does nothing.
    if (engine::Director::exists()) engine::Director::getInstance()->purgeImmediately();
}

JNIEXPORT jboolean JNICALL Java_org_zuvo_app_AppActivity_getIsLayerTurnning(JNIEnv*, jclass) {
    // The flag is raised by BookEndScene for the length of a page curl and lowered when the curl
    // ends or the scene exits. Asking hasInstance first gives false before any book control
    // exists, without creating one for a mere query.
    bool turning = zuvo::BookLoadControl::hasInstance() && zuvo::BookLoadControl::getInstance()->layerSwitching;
    return turning ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
