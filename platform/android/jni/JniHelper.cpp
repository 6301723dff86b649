/*
 * Carries out static Java calls through JNI and converts text and values both ways. The typed
 * templates of JniHelper build a HostCall and hand it to getHost(): the host that was set, or else
 * g_jniHost, whose callStatic gets the thread's env, finds class and method, converts the
 * arguments and calls by return type. setJavaVM has to come first, since without a VM getEnv gives
 * null and calls yield an empty value. C++ text is UTF-8 while JNI strings are handled as UTF-16.
 * Pending Java exceptions are cleared along the way, because few JNI functions may be called with
 * one pending.
 */
#include "jni/JniHelper.h"

#include <pthread.h>

#include <algorithm>
#include <memory>

#include "base/Log.h"

namespace engine {

namespace {

JavaVM* g_vm = nullptr;
jobject g_classLoader = nullptr;   // global reference
// Belongs to the class of g_classLoader; the two are set together and used only together.
jmethodID g_loadClass = nullptr;
JniHostCalls g_jniHost;
// Not owned: a host set here must live until it is replaced. Null means g_jniHost answers.
HostCalls* g_host = nullptr;
pthread_key_t g_detachKey;
pthread_once_t g_detachOnce = PTHREAD_ONCE_INIT;

// Threads the helper attached leave the VM when they end.
void detachThread(void*) {
    if (g_vm) g_vm->DetachCurrentThread();
}
void makeDetachKey() { pthread_key_create(&g_detachKey, detachThread); }

// True when an exception was pending; it is printed first, as clearing loses it.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::string slashed(std::string path) {
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

// UTF-8 to UTF-16; malformed bytes become U+FFFD so that JNI never sees invalid input.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0, n = s.size();
    // True for a continuation byte (10xxxxxx) that lies inside the string, so a sequence cut off
    // at the end fails the tests below.
    auto cont = [&](std::size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Default for bytes that fit no case: one U+FFFD, and reading goes on at the next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
            // Lead bytes start at C2 because C0 and C1 could only spell ASCII in two bytes. For
            // example C3 A9 gives (3 << 6) | 0x29 = U+00E9.
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
            // Rejects overlong forms and surrogates. The three bytes still count as consumed: ED
            // A0 80 decodes to D800 and becomes a single U+FFFD.
            if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;
        } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        i += len;
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, whose upper bits
            // 0x3D and lower ten bits 0x200 give D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Expects a code point that is no lone surrogate; jstring2string replaces those beforehand.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// First character of the type after ')': "(I)Z" gives 'Z', "()Ljava/lang/String;" gives 'L'. A
// signature without a return type counts as void.
char returnType(const std::string& signature) {
    auto p = signature.rfind(')');
    return p == std::string::npos || p + 1 >= signature.size() ? 'V' : signature[p + 1];
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
    // The key is made once however often the VM is set, and before getEnv can store into it.
    pthread_once(&g_detachOnce, makeDetachKey);
}

JavaVM* JniHelper::getJavaVM() { return g_vm; }

JNIEnv* JniHelper::getEnv() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    // Only a detached thread is attached here; another error, such as an unsupported version,
    // gives null.
    if (rc != JNI_EDETACHED) return nullptr;
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    // A non-null value makes detachThread run when this thread ends. Threads that were attached
    // already returned above and are never detached by the helper.
    pthread_setspecific(g_detachKey, env);
    return env;
}

void JniHelper::setClassLoaderFrom(JNIEnv* env, jclass cls) {
    if (!env || !cls) return;
    jclass classClass = env->GetObjectClass(cls);
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    // Null for a class of the boot loader or after an exception; the loader kept earlier then
    // stays in place.
    jobject loader = getLoader ? env->CallObjectMethod(cls, getLoader) : nullptr;
    clearException(env);
    if (loader) {
        jclass loaderClass = env->GetObjectClass(loader);
        jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (loadClass) {
            if (g_classLoader) env->DeleteGlobalRef(g_classLoader);
            // A global reference, since a local one ends with the native call and is valid on its
            // own thread only.
            g_classLoader = env->NewGlobalRef(loader);
            g_loadClass = loadClass;
        }
        clearException(env);
        env->DeleteLocalRef(loaderClass);
        env->DeleteLocalRef(loader);
    }
    env->DeleteLocalRef(classClass);
}

namespace {

// Clears a pending exception; only one other than "no such class" is described, as a fault.
void clearAbsentClass(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return;
    // Cleared before the lookups below, which may not run with an exception pending; `thrown`
    // still holds it.
    env->ExceptionClear();
    bool absent = false;
    for (const char* name : {"java/lang/NoClassDefFoundError", "java/lang/ClassNotFoundException"}) {
        jclass type = env->FindClass(name);
        if (!type) {
            env->ExceptionClear();
            continue;
        }
        absent = absent || env->IsInstanceOf(thrown, type);
        env->DeleteLocalRef(type);
    }
    if (!absent) {
        // Thrown again only so that clearException can describe it.
        env->Throw(thrown);
        clearException(env);
    }
    env->DeleteLocalRef(thrown);
}

jclass findWith(JNIEnv* env, const std::string& classPath, bool probe) {
    if (!env) return nullptr;
    // The kept loader first: FindClass on a thread without a Java frame sees only the system loader.
    if (g_classLoader && g_loadClass) {
        // loadClass takes names with dots, FindClass further down takes slashes; callers may pass
        // either form.
        std::string dotted = classPath;
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jstring name = JniHelper::string2jstring(env, dotted);
        auto cls = static_cast<jclass>(env->CallObjectMethod(g_classLoader, g_loadClass, name));
        env->DeleteLocalRef(name);
        if (!env->ExceptionCheck() && cls) return cls;
        // A miss in the kept loader is not reported, because FindClass still gets its turn.
        env->ExceptionClear();
    }
    jclass cls = env->FindClass(slashed(classPath).c_str());
    if (!env->ExceptionCheck()) return cls;
    if (probe) clearAbsentClass(env);
    else clearException(env);
    return nullptr;
}

} // namespace

jclass JniHelper::findClass(JNIEnv* env, const std::string& classPath) { return findWith(env, classPath, false); }

jclass JniHelper::findClassIfPresent(JNIEnv* env, const std::string& classPath) {
    return findWith(env, classPath, true);
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    jsize len = env->GetStringLength(text);
    // The UTF-16 units are read and encoded here, because JNI's own UTF functions use a modified
    // form that writes characters beyond U+FFFF as two surrogates.
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return "";
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(len));
    for (jsize i = 0; i < len; ++i) {
        char32_t c = chars[i];
        // Joins a high and a low surrogate and skips the second unit: D83D DE00 becomes U+1F600,
        // written as F0 9F 98 80. A surrogate without its partner becomes U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < len && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

// Null when the VM cannot make the string; the exception is cleared by then.
jstring JniHelper::string2jstring(JNIEnv* env, const std::string& text) {
    std::u16string u = toUtf16(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    clearException(env);
    return s;
}

void JniHelper::setHost(HostCalls* host) { g_host = host; }

HostCalls* JniHelper::getHost() { return g_host ? g_host : &g_jniHost; }

// Each failure before the call logs an error and returns the empty value, which the typed wrappers
// turn into "", false or 0.
JavaValue JniHostCalls::callStatic(const HostCall& call) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) {
        logPrint(LOG_ERROR, "JniHelper", "no Java VM for %s.%s", call.classPath.c_str(), call.method.c_str());
        return {};
    }
    jclass cls = JniHelper::findClass(env, call.classPath);
    if (!cls) {
        logPrint(LOG_ERROR, "JniHelper", "class not found: %s", call.classPath.c_str());
        return {};
    }
    jmethodID id = env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str());
    // clearException stands first so that it runs whether or not an id came back.
    if (clearException(env) || !id) {
        logPrint(LOG_ERROR, "JniHelper", "method not found: %s.%s%s", call.classPath.c_str(),
                 call.method.c_str(), call.signature.c_str());
        env->DeleteLocalRef(cls);
        return {};
    }

    std::vector<jvalue> args(call.args.size());
    // Strings made for the arguments. A native thread has no Java frame that would free them on
    // return, so they are deleted by hand below.
    std::vector<jobject> locals;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const JavaValue& a = call.args[i];
        jvalue& v = args[i];
        // Clears the whole union, as the members written next may be narrower than it.
        v.j = 0;
        if (auto* b = std::get_if<bool>(&a)) v.z = *b ? JNI_TRUE : JNI_FALSE;
        else if (auto* n = std::get_if<int>(&a)) v.i = *n;
        else if (auto* l = std::get_if<std::int64_t>(&a)) v.j = *l;
        else if (auto* f = std::get_if<float>(&a)) v.f = *f;
        else if (auto* s = std::get_if<std::string>(&a)) {
            jstring js = JniHelper::string2jstring(env, *s);
            locals.push_back(js);
            v.l = js;
        } else v.l = nullptr;
    }
    const jvalue* argv = args.empty() ? nullptr : args.data();

    JavaValue result;
    // The call function must match the signature's return type. Types without a case here, such as
    // arrays, are not called at all and give the empty value.
    switch (returnType(call.signature)) {
    case 'V':
        env->CallStaticVoidMethodA(cls, id, argv);
        break;
    case 'Z': {
        jboolean r = env->CallStaticBooleanMethodA(cls, id, argv);
        result = r == JNI_TRUE;
        break;
    }
    case 'I':
        result = static_cast<int>(env->CallStaticIntMethodA(cls, id, argv));
        break;
    case 'J':
        result = static_cast<std::int64_t>(env->CallStaticLongMethodA(cls, id, argv));
        break;
    case 'F':
        result = static_cast<float>(env->CallStaticFloatMethodA(cls, id, argv));
        break;
    // Any object type lands here and is read as a String, so the signature must name no other
    // class.
    case 'L': {
        auto r = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, argv));
        // Reading the string takes further JNI calls, which are not allowed while an exception is
        // pending.
        if (!env->ExceptionCheck()) result = JniHelper::jstring2string(env, r);
        if (r) env->DeleteLocalRef(r);
        break;
    }
    default:
        break;
    }
    // A Java exception gives the default result.
    if (clearException(env)) result = JavaValue();
    for (jobject o : locals) env->DeleteLocalRef(o);
    env->DeleteLocalRef(cls);
    return result;
}

} // namespace engine
