/*
 * Stands in for Java with C++ handlers found by class and method, and logs the calls it gets. One
 * mutex guards handlers and log, and readers get copies, so they can look through them while other
 * threads keep calling.
 */
#include <algorithm>

#include "jni/HostCalls.h"

namespace engine {

// Both "a.b.C" and "a/b/C" with method "run" give "a/b/C#run". The signature plays no part, so
// overloads share a handler.
std::string RecordingHost::key(const std::string& classPath, const std::string& method) {
    std::string k = classPath;
    std::replace(k.begin(), k.end(), '.', '/');
    return k + "#" + method;
}

void RecordingHost::on(const std::string& classPath, const std::string& method, Handler handler) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A later handler for the same key replaces the earlier one.
    _handlers[key(classPath, method)] = std::move(handler);
}

void RecordingHost::answer(const std::string& classPath, const std::string& method, JavaValue value) {
    on(classPath, method, [value](const HostCall&) { return value; });
}

JavaValue RecordingHost::callStatic(const HostCall& call) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Logged before the handler runs, so calls made by the handler come after it in the log.
        _calls.push_back(call);
        auto it = _handlers.find(key(call.classPath, call.method));
        if (it != _handlers.end()) handler = it->second;
    }
    // Outside the lock: a handler may call back into the library, which may call the host.
    return handler ? handler(call) : JavaValue();
}

std::vector<HostCall> RecordingHost::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _calls;
}

std::vector<HostCall> RecordingHost::callsOf(const std::string& method) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<HostCall> out;
    for (const auto& c : _calls)
        if (c.method == method) out.push_back(c);
    return out;
}

void RecordingHost::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Handlers stay registered.
    _calls.clear();
}

} // namespace engine
