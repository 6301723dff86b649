#pragma once
// The host app's part, played in C++: answers every host method the library calls (user,
// server base, header values, a signature of its own, toasts, analytics, finish, deciphering)
// and writes each call to the trace.
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include "jni/HostCalls.h"

namespace desktop {

class DesktopHost : public engine::HostCalls {
public:
    explicit DesktopHost(const std::string& serverBase);
    engine::JavaValue callStatic(const engine::HostCall& call) override;

    // The user's answers the host gives: a member, books already read, books collected.
    struct Answers {
        bool member = false;
        std::set<int> read;
        std::set<int> collected;
    };
    void setAnswers(const Answers& answers) { _answers = answers; }

    // The library asked the host to end its page.
    bool finishRequested() const { return _finish; }
    int toastCount() const { return _toasts; }
    // The text of the last toast shown, "" when none.
    std::string lastToast() const;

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
    Answers _answers;
    mutable std::mutex _toastMutex;
    std::string _lastToast;
};

} // namespace desktop
