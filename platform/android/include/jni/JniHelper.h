#pragma once
// The engine's JNI helper: static Java calls by class path, method name and arguments; the
// JNI signature follows from the argument and result types. Calls go through the current
// host (the Java VM by default). A missing or failing method gives "", false, 0 or nothing.
#include <jni.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "jni/HostCalls.h"

namespace engine {

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's env, attaching the thread to the VM when needed; null without a VM.
    static JNIEnv* getEnv();
    // Keeps the class loader that loaded `cls`, so threads without a Java frame find host classes.
    static void setClassLoaderFrom(JNIEnv* env, jclass cls);
    // A local reference to the class (dots or slashes), null when it is not found.
    static jclass findClass(JNIEnv* env, const std::string& classPath);
    // The same for a probe, where a missing class is expected: that one is cleared without a
    // trace; any other exception (a failing static initialiser) is still described.
    static jclass findClassIfPresent(JNIEnv* env, const std::string& classPath);
    // Exceptions cleared; null gives "".
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A new local reference; the text is taken as UTF-8.
    static jstring string2jstring(JNIEnv* env, const std::string& text);

    // Null restores the Java VM host.
    static void setHost(HostCalls* host);
    static HostCalls* getHost();

    template <typename... Ts>
    static void callStaticVoidMethod(const std::string& cls, const std::string& method, const Ts&... xs) {
        call(cls, method, "V", xs...);
    }
    template <typename... Ts>
    static std::string callStaticStringMethod(const std::string& cls, const std::string& method, const Ts&... xs) {
        return as<std::string>(call(cls, method, "Ljava/lang/String;", xs...));
    }
    template <typename... Ts>
    static bool callStaticBooleanMethod(const std::string& cls, const std::string& method, const Ts&... xs) {
        return as<bool>(call(cls, method, "Z", xs...));
    }
    template <typename... Ts>
    static int callStaticIntMethod(const std::string& cls, const std::string& method, const Ts&... xs) {
        return as<int>(call(cls, method, "I", xs...));
    }
    template <typename... Ts>
    static std::int64_t callStaticLongMethod(const std::string& cls, const std::string& method, const Ts&... xs) {
        return as<std::int64_t>(call(cls, method, "J", xs...));
    }

private:
    static const char* sig(const std::string&) { return "Ljava/lang/String;"; }
    static const char* sig(const char*) { return "Ljava/lang/String;"; }
    static const char* sig(bool) { return "Z"; }
    static const char* sig(int) { return "I"; }
    static const char* sig(long) { return "J"; }
    static const char* sig(long long) { return "J"; }
    static const char* sig(float) { return "F"; }

    static JavaValue box(const std::string& v) { return v; }
    static JavaValue box(const char* v) { return std::string(v ? v : ""); }
    static JavaValue box(bool v) { return v; }
    static JavaValue box(int v) { return v; }
    static JavaValue box(long v) { return static_cast<std::int64_t>(v); }
    static JavaValue box(long long v) { return static_cast<std::int64_t>(v); }
    static JavaValue box(float v) { return v; }

    template <typename T>
    static T as(const JavaValue& v) {
        if (const T* p = std::get_if<T>(&v)) return *p;
        return T();
    }

    template <typename... Ts>
    static JavaValue call(const std::string& cls, const std::string& method, const char* result, const Ts&... xs) {
        HostCall c;
        c.classPath = cls;
        c.method = method;
        c.signature = "(";
        ((c.signature += sig(xs)), ...);
        c.signature += ")";
        c.signature += result;
        c.args = {box(xs)...};
        return getHost()->callStatic(c);
    }
};

} // namespace engine
