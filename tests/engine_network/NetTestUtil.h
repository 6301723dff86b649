#pragma once
// Shared by the network tests: a fresh Director per test and a bounded frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include <boost/asio.hpp>

#include "scene/Director.h"
#include "support/TestFiles.h"

namespace nettest {

inline void purgeDirector() {
    if (!engine::Director::exists()) return;
    engine::Director::getInstance()->end();
    engine::Director::getInstance()->purgeImmediately();
}

// Steps frames until `done` or `seconds` of real time have passed (the transfer runs in
// real time on the worker). True when done.
inline bool stepUntil(const std::function<bool()>& done, double seconds = 5.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Steps frames for `seconds` of real time.
inline void stepFor(double seconds) {
    stepUntil([] { return false; }, seconds);
}

// A loopback port that nobody listens on.
inline int closedPort() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();  // closed again when `a` goes
}

using testsupport::readFile;

inline bool exists(const std::string& path) { return std::ifstream(path).good(); }

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        purgeDirector();
        engine::Director::getInstance();
    }
    void TearDown() override { purgeDirector(); }
};

} // namespace nettest
