// The natives of our renderer class, org.zuvo.lib.ZuvoRenderer, and the library's load hook.
#include <jni.h>

#include <vector>

#include "jni/AndroidRenderer.h"
#include "jni/AppInit.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"

using engine::AndroidRenderer;

namespace {

// Copies a Java array into a vector, so there are no pinned elements to release afterwards. A null
// array gives an empty vector, because GetArrayLength must not be called on null.
std::vector<int> ints(JNIEnv* env, jintArray a) {
    std::vector<int> out(a ? static_cast<std::size_t>(env->GetArrayLength(a)) : 0);
    // Skipped for an empty vector, which has nothing to copy.
    if (!out.empty()) env->GetIntArrayRegion(a, 0, static_cast<jsize>(out.size()), out.data());
    return out;
}

// The same copy for float arrays, used for touch coordinates.
std::vector<float> floats(JNIEnv* env, jfloatArray a) {
    std::vector<float> out(a ? static_cast<std::size_t>(env->GetArrayLength(a)) : 0);
    if (!out.empty()) env->GetFloatArrayRegion(a, 0, static_cast<jsize>(out.size()), out.data());
    return out;
}

} // namespace

extern "C" {

// The VM calls this once while loading the library, before any of the natives below can run, so
// the VM pointer is stored first for later JNI work.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    JNIEnv* env = nullptr;
    // The loading thread is already attached, so GetEnv is enough. Returning JNI_ERR makes the
    // load itself fail on the Java side.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The loader of the classes that loaded us finds the host's classes from any thread. Here
    // FindClass still sees that loader; the first host class present will do. A library
    // loaded outside the app lacks them: an absent class is no fault to print.
    for (const char* path : {zuvo::javaclass::kRenderer, zuvo::javaclass::kBaseActivity,
                             zuvo::javaclass::kBookActivity, zuvo::javaclass::kMedalActivity}) {
        jclass cls = engine::JniHelper::findClassIfPresent(env, path);
        if (!cls) continue;
        engine::JniHelper::setClassLoaderFrom(env, cls);
        // Frees the local reference made by this round of the loop; the class is not used after
        // its loader has been taken.
        env->DeleteLocalRef(cls);
        break;
    }
    // Tells the VM which JNI version the library needs. It is returned even if none of the classes
    // was found.
    return JNI_VERSION_1_6;
}

// The VM finds these functions by name, built from package, class and method, so renaming either
// side breaks the link. The jclass parameter means the Java methods are static.
JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    AndroidRenderer::surfaceCreated(width, height, &androidAppInit);
}

JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeRender(JNIEnv*, jclass) {
    AndroidRenderer::drawFrame();
}

JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeOnPause(JNIEnv*, jclass) {
    AndroidRenderer::pause();
}

JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeOnResume(JNIEnv*, jclass) {
    AndroidRenderer::resume();
}

JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    AndroidRenderer::surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    AndroidRenderer::touchesBegin(id, x, y);
}

JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    AndroidRenderer::touchesEnd(id, x, y);
}

// The moved pointers arrive together as parallel arrays, while begin and end carry one pointer per
// call. The arrays are copied first, so the engine side works without JNI types.
JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                         jfloatArray xs, jfloatArray ys) {
    AndroidRenderer::touchesMove(ints(env, ids), floats(env, xs), floats(env, ys));
}

JNIEXPORT void JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                           jfloatArray xs, jfloatArray ys) {
    AndroidRenderer::touchesCancel(ints(env, ids), floats(env, xs), floats(env, ys));
}

JNIEXPORT jboolean JNICALL Java_org_zuvo_lib_ZuvoRenderer_nativeKeyEvent(JNIEnv*, jclass, jint keyCode, jboolean pressed) {
    // Converts between jboolean and bool in both directions, and passes the engine's answer back
    // to the Java caller.
    return AndroidRenderer::keyEvent(keyCode, pressed == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
