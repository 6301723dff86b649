#pragma once
// The seam under the JNI helper: one static host call by class path, method name and JNI
// signature, with typed arguments and a typed result. The Java VM answers in the app; the
// desktop host and tests plug in a C++ host instead:
//
//     engine::RecordingHost host;
//     host.answer(zuvo::javaclass::kMedalActivity, "getUserIdString", std::string("42"));
//     host.on(zuvo::javaclass::kCryptoHelper, "decryptRes", [](const engine::HostCall& c) {
//         // answer as the app's host does, before returning
//         zuvo::GameDataManager::getInstance()->setDecryptedData(bytes, size);
//         return engine::JavaValue();
//     });
//     engine::JniHelper::setHost(&host);   // before launch; setHost(nullptr) restores the VM
//
// Class paths are those of jni/JavaClassPaths.h; a call nobody answers gives "", false, 0 or
// nothing, as a missing Java method does.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A Java value crossing the seam: none (void or null), boolean, int, long, float or String.
using JavaValue = std::variant<std::monostate, bool, int, std::int64_t, float, std::string>;

struct HostCall {
    std::string classPath;   // as the caller wrote it, with dots or slashes
    std::string method;
    std::string signature;   // e.g. "(Ljava/lang/String;Z)V"
    std::vector<JavaValue> args;
};

class HostCalls {
public:
    virtual ~HostCalls() = default;
    // The result must match the signature's return type; anything else reads as the default.
    virtual JavaValue callStatic(const HostCall& call) = 0;
};

// The production host: static methods of Java classes through the Java VM.
class JniHostCalls : public HostCalls {
public:
    JavaValue callStatic(const HostCall& call) override;
};

// A host written in C++: answers by class and method, records every call. Thread-safe,
// since the package download thread also reaches the host.
class RecordingHost : public HostCalls {
public:
    using Handler = std::function<JavaValue(const HostCall&)>;

    // Class paths match whether written with dots or slashes.
    void on(const std::string& classPath, const std::string& method, Handler handler);
    void answer(const std::string& classPath, const std::string& method, JavaValue value);
    JavaValue callStatic(const HostCall& call) override;

    std::vector<HostCall> calls() const;
    // Calls of one method, in order.
    std::vector<HostCall> callsOf(const std::string& method) const;
    void clear();

private:
    static std::string key(const std::string& classPath, const std::string& method);
    mutable std::mutex _mutex;
    std::map<std::string, Handler> _handlers;
    std::vector<HostCall> _calls;
};

} // namespace engine
