#pragma once
// The one Java VM of the test process (made in main), the Java test host's record of calls,
// and a fixture that gives each test a fresh engine with a 750x1334 view and no scene.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

namespace jvmtest {

// The main thread's env; the VM was created on it.
JNIEnv* env();
// A class of the test jar (dots or slashes); fails the test when it is missing.
jclass findClass(const char* path);
jmethodID staticMethod(jclass cls, const char* name, const char* signature);
jstring text(const std::string& s);
std::string text(jstring s);

// The lines the Java host recorded since the last call, "\n" between them.
std::string drain();
// The host's answer for a method ("null" answers null; key "throw:" + method makes it throw).
void answer(const std::string& key, const std::string& value);
// A pending Java exception fails the test and is cleared.
void expectNoException();

} // namespace jvmtest

// A Java call from the test, with the exception check that JNI asks for after it.
#define JVOID(call)                    \
    do {                               \
        call;                          \
        jvmtest::expectNoException();  \
    } while (0)
#define JCALL(call) ([&] { auto r_ = (call); jvmtest::expectNoException(); return r_; }())

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Ends and purges the director: the state before the host's first surface.
    void noEngineYet();
};
