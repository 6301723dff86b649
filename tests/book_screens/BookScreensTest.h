/*
 * Gives each test a running engine whose Java calls are answered by a recording host, with the
 * BookLoadControl singleton pointed at book 7 in the writable folder. SetUp installs the host
 * before it first fetches the control. TearDown empties the scene, then takes the singletons down
 * around the engine's own teardown, and lets go of the host last. Derived fixtures add their
 * server replies after the base SetUp.
 */
#pragma once
// The book screens on a running engine: a C++ host, a local back-end, a book folder in the
// per-test writable folder and the player's singletons torn down after each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPlayControl.h"
#include "Main/GameManager.h"
#include "Network/ImageDownLoad.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "audio/AudioEngine.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "jni/HostCalls.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "network/HttpClient.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"
#include "support/TestFiles.h"
#include "support/TestHttpServer.h"

namespace screens {

namespace fs = std::filesystem;

inline std::string fixture(const std::string& name) { return std::string(ZUVO_TEST_FIXTURES) + "/book_screens/" + name; }

using testsupport::readFile;
using testsupport::writeFile;

inline void copyFile(const std::string& from, const std::string& to) { writeFile(to, readFile(from)); }

class BookScreenTest : public EngineTest {
protected:
    static constexpr int kBookId = 7;

    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        const char* base = zuvo::javaclass::kBaseActivity;
        // The address is read from the server at the time of the call, through this fixture, so
        // the handler must not be called once the fixture is gone.
        host.on(base, "getServerDomainName", [this](const engine::HostCall&) { return engine::JavaValue(server.url("")); });
        host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", true);
        control = zuvo::BookLoadControl::getInstance();
        control->bookFolder = writablePath() + std::to_string(kBookId);
        control->book.bookId = kBookId;
        control->book.name = "Seven";
        control->orientation = 2;
    }

    void TearDown() override {
        // The layers leave the scene while the singletons they work with still exist.
        if (engine::Director::exists() && director()->getRunningScene()) director()->getRunningScene()->removeAllChildren();
        // A package worker still running would write into the next test's folder.
        zuvo::ResDownLoadManager::purgeInstance();
        // The result is ignored: after 10 s the teardown goes on even if a download still reports
        // itself as running.
        waitUntil([] { return !zuvo::ResDownLoadManager::isDownloading(); });
        zuvo::GameManager::exitEngine();
        engine::AudioEngine::end();
        EngineTest::TearDown();
        zuvo::GameManager::unloadProgram();
        // The host is a member of this fixture, so the helper must drop its pointer before the
        // fixture is destroyed. Doing it last lets the host answer calls made during the teardown.
        engine::JniHelper::setHost(nullptr);
    }

    bool waitUntil(const std::function<bool()>& done, double seconds = 10) { return EngineTest::waitUntil(done, seconds); }

    // Counts a custom event from now on.
    int* count(const std::string& name) {
        // Each counter has its own heap allocation, because the listener and the caller keep its
        // address while the vector may grow and move its elements.
        counters.push_back(std::make_unique<int>(0));
        int* n = counters.back().get();
        director()->getEventDispatcher()->addCustomEventListener(name, [n](engine::EventCustom*) { ++*n; });
        return n;
    }

    // Whether a sound given to the audio engine under that name is playing now.
    static bool playing(const std::string& file) {
        for (const auto& info : engine::AudioEngine::getAudioInfos())
            if (info.filePath == file) return true;
        return false;
    }

    std::vector<engine::HostCall> calls(const std::string& method) const { return host.callsOf(method); }

    std::string local(const char* key) const { return zuvo::GameDataManager::getInstance()->getLocalString(key); }

    zuvo_test::TestHttpServer server;
    engine::RecordingHost host;
    zuvo::BookLoadControl* control = nullptr;
    std::vector<std::unique_ptr<int>> counters;
};

} // namespace screens
