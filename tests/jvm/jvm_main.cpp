// Creates the Java VM with the test host on its class path, has the host load the library
// (so its natives bind to the host's classes), then runs the tests on this thread.
#include <cstdio>
#include <string>

#include "App/GameDataManager.h"
#include "Main/GameManager.h"
#include "jvm/JvmTest.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/GLView.h"

// The JVM handles SIGSEGV itself (null checks, safepoints): the address sanitizer must leave
// those signals alone, and the VM's own never-freed memory is no leak of ours.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
jclass g_calls = nullptr;
} // namespace

namespace jvmtest {

JNIEnv* env() { return g_env; }

jclass findClass(const char* path) {
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '.') c = '/';
    jclass cls = g_env->FindClass(slashed.c_str());
    if (!cls) {
        g_env->ExceptionClear();
        ADD_FAILURE() << "no class " << path;
    }
    return cls;
}

jmethodID staticMethod(jclass cls, const char* name, const char* signature) {
    jmethodID id = cls ? g_env->GetStaticMethodID(cls, name, signature) : nullptr;
    if (!id) {
        g_env->ExceptionClear();
        ADD_FAILURE() << "no static method " << name << signature;
    }
    return id;
}

jstring text(const std::string& s) { return engine::JniHelper::string2jstring(g_env, s); }
std::string text(jstring s) { return engine::JniHelper::jstring2string(g_env, s); }

std::string drain() {
    static jmethodID id = staticMethod(g_calls, "drain", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(JCALL(g_env->CallStaticObjectMethod(g_calls, id)));
    std::string out = text(s);
    g_env->DeleteLocalRef(s);
    return out;
}

void answer(const std::string& key, const std::string& value) {
    static jmethodID id = staticMethod(g_calls, "set", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring k = text(key), v = text(value);
    JVOID(g_env->CallStaticVoidMethod(g_calls, id, k, v));
    g_env->DeleteLocalRef(k);
    g_env->DeleteLocalRef(v);
}

void expectNoException() {
    if (!g_env->ExceptionCheck()) return;
    g_env->ExceptionDescribe();
    g_env->ExceptionClear();
    ADD_FAILURE() << "a Java exception is pending";
}

} // namespace jvmtest

void JvmTest::SetUp() {
    static jmethodID reset = jvmtest::staticMethod(g_calls, "reset", "()V");
    JVOID(g_env->CallStaticVoidMethod(g_calls, reset));
    noEngineYet();
    zuvo::GameManager::purgeInstance();
    zuvo::isDirectorRunning = false;
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("jvm");
    view->setFrameSize(750, 1334);
    view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(view);
}

void JvmTest::TearDown() {
    jvmtest::expectNoException();
    noEngineYet();
    zuvo::GameManager::purgeInstance();
    zuvo::isDirectorRunning = false;
}

void JvmTest::noEngineYet() {
    if (!engine::Director::exists()) return;
    engine::Director* d = engine::Director::getInstance();
    d->end();
    d->purgeImmediately();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);

    std::string classPath = std::string("-Djava.class.path=") + ZUVO_TEST_HOST_JAR;
    JavaVMOption options[3];
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>("-Xrs");  // leave SIGINT and SIGTERM to the test runner
    // The VM checks every JNI call of the library: arguments, pending exceptions, local references.
    options[2].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the Java VM\n");
        return 1;
    }

    jclass boot = g_env->FindClass("org/zuvo/testhost/Boot");
    jmethodID load = boot ? g_env->GetStaticMethodID(boot, "load", "(Ljava/lang/String;)V") : nullptr;
    if (!load) {
        std::fprintf(stderr, "the test host jar is missing Boot.load\n");
        return 1;
    }
    jstring path = g_env->NewStringUTF(ZUVO_LIBRARY_FILE);
    g_env->CallStaticVoidMethod(boot, load, path);
    if (g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        return 1;
    }
    g_env->DeleteLocalRef(path);
    g_calls = static_cast<jclass>(g_env->NewGlobalRef(g_env->FindClass("org/zuvo/testhost/Calls")));

    int rc = RUN_ALL_TESTS();
    // The library's singletons do not outlive the run.
    zuvo::GameDataManager::purgeInstance();
    return rc;
}
