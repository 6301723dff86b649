// The library loaded by a JVM that has none of the app's classes (a plain Java program, a
// tool): loading prints nothing, while a class that is there but fails still gets its trace.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "jni/JniHelper.h"

// Starts a Java VM by hand whose class path holds only a small test jar, loads the library into it
// and checks what reaches standard error. main creates the VM, captures the output of the load and
// keeps it in g_loadOutput before the tests run. The tests then use the same VM through g_env,
// comparing a silent probe for a missing class with lookups that must leave a trace.
extern "C" const char* __asan_default_options() {
    // The JVM handles signals such as SIGSEGV itself in normal running, so AddressSanitizer must
    // leave them alone. Leak detection is off as well.
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

// Belongs to the thread that created the VM. main runs the tests on that same thread.
JNIEnv* g_env = nullptr;
std::string g_loadOutput;

// What the call wrote to standard error (the JVM writes its traces there).
std::string stderrOf(const std::function<void()>& call) {
    // Text buffered earlier goes to the real stderr and not into the capture.
    std::fflush(stderr);
    char path[] = "/tmp/zuvo-bare-XXXXXX";
    int file = mkstemp(path);
    int saved = dup(2);
    // Redirecting the descriptor, not the stream, also catches what the JVM writes without going
    // through this program's stderr object.
    dup2(file, 2);
    call();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    std::ifstream in(path);
    std::stringstream out;
    out << in.rdbuf();
    std::remove(path);
    return out.str();
}

TEST(BareJvm, LoadingWithoutTheAppsClassesPrintsNothing) {
    EXPECT_EQ(g_loadOutput.find("Exception"), std::string::npos) << g_loadOutput;
    EXPECT_EQ(g_loadOutput.find("Error"), std::string::npos) << g_loadOutput;
}

TEST(BareJvm, AProbeForAMissingClassIsSilentAndAFailingClassIsDescribed) {
    // A non-null marker, so a null afterwards proves that the call returned null.
    jclass found = reinterpret_cast<jclass>(1);
    std::string absent = stderrOf([&] { found = engine::JniHelper::findClassIfPresent(g_env, "org/zuvo/bare/Absent"); });
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_EQ(absent, "");

    // The name is written with dots here and with slashes above; both forms are passed to the
    // lookup.
    std::string broken = stderrOf([&] { found = engine::JniHelper::findClassIfPresent(g_env, "org.zuvo.bare.Broken"); });
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_NE(broken.find("Broken cannot start"), std::string::npos) << broken;

    // Outside a probe a missing class is a fault: its trace stays.
    std::string missing = stderrOf([&] { found = engine::JniHelper::findClass(g_env, "org/zuvo/bare/Absent"); });
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_NE(missing.find("NoClassDefFoundError"), std::string::npos) << missing;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string classPath = std::string("-Djava.class.path=") + ZUVO_BARE_JAR;
    JavaVMOption options[2];
    options[0].optionString = const_cast<char*>(classPath.c_str());
    // -Xrs cuts down the JVM's own use of operating system signals.
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&g_env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the Java VM\n");
        return 1;
    }
    jclass boot = g_env->FindClass("org/zuvo/testhost/Boot");
    // load stays null when the class is missing too, so one check covers both failures.
    jmethodID load = boot ? g_env->GetStaticMethodID(boot, "load", "(Ljava/lang/String;)V") : nullptr;
    if (!load) {
        std::fprintf(stderr, "the bare jar is missing Boot.load\n");
        return 1;
    }
    jstring path = g_env->NewStringUTF(ZUVO_LIBRARY_FILE);
    bool loaded = true;
    // The load happens inside the capture, so traces printed by the library's start-up code are
    // kept for the first test.
    g_loadOutput = stderrOf([&] {
        g_env->CallStaticVoidMethod(boot, load, path);
        if (g_env->ExceptionCheck()) {
            // Described while still captured, then cleared, because most JNI calls are not allowed
            // with an exception pending.
            g_env->ExceptionDescribe();
            g_env->ExceptionClear();
            loaded = false;
        }
    });
    if (!loaded) {
        std::fprintf(stderr, "the library did not load:\n%s", g_loadOutput.c_str());
        return 1;
    }
    g_env->DeleteLocalRef(path);
    return RUN_ALL_TESTS();
}
