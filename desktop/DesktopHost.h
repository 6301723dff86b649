#pragma once
// The host app's part, played in C++: answers every host method the library calls (user,
// server base, header values, a signature of its own, toasts, analytics, finish, deciphering)
// and writes each call to the trace.
#include <atomic>
#include <string>
#include "jni/HostCalls.h"

namespace desktop {

class DesktopHost : public engine::HostCalls {
public:
    explicit DesktopHost(const std::string& serverBase);
    engine::JavaValue callStatic(const engine::HostCall& call) override;

    // The library asked the host to end its page.
    bool finishRequested() const { return _finish; }
    int toastCount() const { return _toasts; }

    // The samples' stand-in for the app's content cipher: Base64 of the plain bytes.
    static std::string decipherText(const std::string& text);

private:
    engine::JavaValue answer(const engine::HostCall& call);
    std::string signature(const engine::HostCall& call) const;

    std::string _serverBase;
    // Made fresh for each run and never written out.
    std::string _signingKey;
    std::atomic<bool> _finish{false};
    std::atomic<int> _toasts{0};
};

} // namespace desktop
