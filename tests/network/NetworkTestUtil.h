#pragma once
// Shared by the request-client and downloader tests: the engine fixture with a C++ host that
// answers the bridge's server calls, real servers on loopback, and bounded waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "jni/HostCalls.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "network/HttpClient.h"
#include "scene/Director.h"
#include "support/EngineTest.h"

namespace nettest8 {

// Every value the host hands to the request client.
struct HostValues {
    std::string server;
    std::string userAgent = "ZuvoTest/1.0 (Linux)";
    std::string cookie = "session=c00k1e-secret";
    std::string date = "Thu, 31 Dec 2026 10:00:00 GMT";
    std::string rdi = "device-rdi-secret";
};

// Signature the test host computes: every argument it was given, joined.
inline std::string signatureOf(const engine::HostCall& call) {
    std::string s = "SIG";
    for (const auto& a : call.args)
        if (auto* text = std::get_if<std::string>(&a)) s += "|" + *text;
    return s;
}

class NetworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        answerHost();
    }
    void TearDown() override {
        teardownSingletons();
        engine::network::HttpClient::destroyInstance();
        EngineTest::TearDown();
        engine::JniHelper::setHost(nullptr);
    }
    virtual void teardownSingletons() {}

    void answerHost() {
        const char* base = zuvo::javaclass::kBaseActivity;
        host.on(base, "getServerDomainName", [this](const engine::HostCall&) { return engine::JavaValue(values.server); });
        host.on(base, "getUserAgentString", [this](const engine::HostCall&) { return engine::JavaValue(values.userAgent); });
        host.on(base, "getCookieString", [this](const engine::HostCall&) { return engine::JavaValue(values.cookie); });
        host.on(base, "getDateString", [this](const engine::HostCall&) { return engine::JavaValue(values.date); });
        host.on(base, "getRDIString", [this](const engine::HostCall&) { return engine::JavaValue(values.rdi); });
        host.on(base, "getAuthorizationString",
                [](const engine::HostCall& call) { return engine::JavaValue(signatureOf(call)); });
    }

    void waitFor(double seconds) {
        waitUntil([] { return false; }, seconds);
    }

    // Records a custom event: its payloads and the thread it arrived on.
    struct Heard {
        std::vector<int> ints;
        std::vector<float> floats;
        std::vector<std::string> strings;
        int count = 0;
        bool offThread = false;
    };
    void listen(const std::string& name, Heard* heard) {
        const std::thread::id gl = std::this_thread::get_id();
        // Removed with every other listener when the director is purged.
        director()->getEventDispatcher()->addCustomEventListener(name, [heard, gl](engine::EventCustom* e) {
            ++heard->count;
            if (std::this_thread::get_id() != gl) heard->offThread = true;
            auto* data = static_cast<engine::Ref*>(e->getUserData());
            if (auto* i = dynamic_cast<engine::Integer*>(data)) heard->ints.push_back(i->getValue());
            if (auto* f = dynamic_cast<engine::Float*>(data)) heard->floats.push_back(f->getValue());
            if (auto* s = dynamic_cast<engine::String*>(data)) heard->strings.push_back(s->getValue());
        });
    }

    engine::RecordingHost host;
    HostValues values;
};

} // namespace nettest8
