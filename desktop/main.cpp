// The desktop book player: plays the host app's and the child's roles on Linux. It starts a
// sample back-end on 127.0.0.1 (or uses --server), runs the start scene, taps a book, lets it
// download and be read aloud page by page, answers the quiz and reaches the end screen,
// optionally following a scenario file, and traces scenes, screens, pages, requests, host
// calls and sounds. Frames are stepped at 60 per second of virtual time, as fast as the
// machine allows while nothing is on its way over the network.
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Book/StartSceneWin32.h"
#include "AlbumRun.h"
#include "BookRun.h"
#include "CoinRun.h"
#include "Game/ResourcesManager.h"
#include "GameRun.h"
#include "DesktopHost.h"
#include "Main/GameManager.h"
#include "Options.h"
#include "SampleServer.h"
#include "Scenario.h"
#include "Trace.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "files/FileUtils.h"
#include "jni/AndroidRenderer.h"
#include "jni/AppInit.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"

#ifndef ZUVO_SOURCE_DIR
// Fallbacks for a build that does not define the folders; "." makes them relative to the working
// directory.
#define ZUVO_SOURCE_DIR "."
#endif
#ifndef ZUVO_SAMPLE_PACKAGES
#define ZUVO_SAMPLE_PACKAGES "."
#endif

using desktop::Trace;

namespace {

// Probes the server with one real request for the book list, so a wrong address ends the run with
// a clear reason before the engine starts. `why` is written only on failure.
bool reachable(const std::string& hostPort, std::string& why) {
    httplib::Client client("http://" + hostPort);
    // Seconds, then microseconds: at most 3 s to connect and 5 s for a read.
    client.set_connection_timeout(3, 0);
    client.set_read_timeout(5, 0);
    auto res = client.Get("/book_list.json");
    // A false result means no HTTP reply came at all; a reply with an error status is handled
    // separately below.
    if (!res) {
        why = res.error() == httplib::Error::Connection ? "the connection was refused or failed"
                                                         : "request failed (" + httplib::to_string(res.error()) + ")";
        return false;
    }
    if (res->status != 200) {
        why = "HTTP status " + std::to_string(res->status) + " for /book_list.json";
        return false;
    }
    return true;
}

// The in-game book list the host hands over: each sample book's id and cover.
std::string bookListJson(const std::string& samples, const std::string& base) {
    std::ifstream in(samples + "/server/book_list.json");
    // With exceptions off, a missing or malformed file yields a discarded value, which is neither
    // object nor array, so the function ends up returning "[]". That matters with --server, where
    // main does not check that the sample list exists.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    // The list may be the whole document or sit under "data"; both are accepted.
    if (list.is_object() && list.contains("data")) list = list["data"];
    nlohmann::json books = nlohmann::json::array();
    if (list.is_array())
        for (const auto& b : list)
            if (b.is_object() && b.contains("bookId"))
                books.push_back({{"sourceId", b["bookId"]}, {"image", b.value("coverUrl", "")}});
    std::string text = books.dump();
    // Replaces the placeholder in the serialised text, wherever it occurs; 8 is the length of
    // "{server}". Searching again from `at` ends because the base address does not contain the
    // placeholder.
    for (auto at = text.find("{server}"); at != std::string::npos; at = text.find("{server}", at)) text.replace(at, 8, base);
    return text;
}

// Any mode other than game, coin or album gets the book scene type.
int modeType(const std::string& mode) {
    if (mode == "game") return zuvo::GameManager::kSceneGame;
    if (mode == "coin") return zuvo::GameManager::kSceneCoinCenter;
    if (mode == "album") return zuvo::GameManager::kSceneMedal;
    return zuvo::GameManager::kSceneBook;
}

// Returns the new folder with a trailing slash, so callers can append names directly, or an empty
// string on failure.
std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuvo-desktop-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and the
    // terminator must be added because the string's range does not include it.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return std::string(buf.data()) + "/";
}

} // namespace

int main(int argc, char** argv) {
    desktop::Options options;
    options.samples = std::string(ZUVO_SOURCE_DIR) + "/samples";
    // 0 means carry on. 1 ends the run with success, and any other value exits with status 2.
    if (int r = desktop::parseOptions(argc, argv, options)) return r == 1 ? 0 : 2;
    Trace::setQuiet(options.quiet);

    std::unique_ptr<desktop::Scenario> scenario;
    // Loaded before any server or folder exists, so a mistake in the scenario ends the run with
    // nothing to undo. Without a scenario the pointer stays null and is passed on that way.
    if (!options.scenario.empty()) {
        scenario = std::make_unique<desktop::Scenario>();
        std::string error;
        if (!desktop::loadScenario(options.scenario, *scenario, error)) return desktop::usageError(error);
        // With --server there is no SampleServer object to make requests fail, slow them down or
        // count them, so such steps and expectations are refused up front instead of halfway
        // through the run.
        if (!options.server.empty()) {
            for (const auto& step : scenario->steps)
                if (step.kind == desktop::Step::Kind::ServerFail || step.kind == desktop::Step::Kind::ServerSlow)
                    return desktop::usageError(options.scenario + ":" + std::to_string(step.line) +
                                               ": server steps need the embedded back-end");
            for (const auto& e : scenario->expectations)
                if (e.kind == desktop::Expectation::Kind::Request)
                    return desktop::usageError("'" + e.source + "' can be checked only against the embedded back-end");
        }
    }

    std::unique_ptr<desktop::SampleServer> server;
    std::string hostPort = options.server;
    // An empty --server selects the embedded back-end; otherwise `server` stays null for the rest
    // of main.
    if (hostPort.empty()) {
        if (!std::filesystem::exists(options.samples + "/server/book_list.json")) {
            std::fprintf(stderr, "zuvo-desktop: no sample book list at %s/server/book_list.json\n", options.samples.c_str());
            return 1;
        }
        server = std::make_unique<desktop::SampleServer>(options.samples, ZUVO_SAMPLE_PACKAGES);
        if (!server->start()) {
            std::fprintf(stderr, "zuvo-desktop: cannot start the sample back-end on 127.0.0.1\n");
            return 1;
        }
        // The port is known only after start(), which picks a free one.
        hostPort = "127.0.0.1:" + std::to_string(server->port());
        Trace::line("server", "sample back-end on http://%s serving %s", hostPort.c_str(), options.samples.c_str());
    }
    std::string why;
    // Checks the embedded back-end as well as an external one, and comes before the temporary
    // folder is made, so a failure leaves no files behind.
    if (!reachable(hostPort, why)) {
        std::fprintf(stderr, "zuvo-desktop: cannot reach the book-list server at %s: %s\n", hostPort.c_str(), why.c_str());
        return 1;
    }

    std::string writable = makeTempFolder();
    if (writable.empty()) {
        std::fprintf(stderr, "zuvo-desktop: cannot create a temporary folder\n");
        return 1;
    }

    // Without verbose, only the "zuvo" tag and messages from warning level up reach the trace. The
    // lambda holds `options` by reference, which is valid because the capture is removed before
    // main returns.
    engine::setLogCapture([&options](int priority, const std::string& tag, const std::string& text) {
        if (options.verbose || tag == "zuvo" || priority >= engine::LOG_WARN) Trace::line("log", "%s: %s", tag.c_str(), text.c_str());
    });

    desktop::DesktopHost host("http://" + hostPort);
    desktop::DesktopHost::Answers answers;
    answers.member = options.member;
    answers.read = options.read;
    answers.collected = options.collected;
    // Lies inside the run's temporary folder, so the final cleanup removes it too.
    answers.medalCache = writable + "medal_cache";
    answers.medalSuffix = "?size=200";
    answers.bookListJson = bookListJson(options.samples, "http://" + hostPort);
    host.setAnswers(answers);
    // Hands over the address of a local object; it is reset to null at the end of main, before
    // `host` is destroyed.
    engine::JniHelper::setHost(&host);
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable);
    files->setDefaultResourceRootPath(std::string(ZUVO_SOURCE_DIR) + "/Resources/");
    // What the host's entries set before the first surface: the mode, the tablet flags and the
    // game's resource folder; the package the app ships is among its resources.
    zuvo::GameManager* manager = zuvo::GameManager::getInstance();
    manager->runSceneType = modeType(options.mode);
    manager->isPad = manager->isAndroidHD = options.tablet;
    zuvo::ResourcesManager::getInstance()->setResourceFolder(writable + "game_res/");
    files->createDirectory(writable + "game_res/");
    files->addSearchPath(std::string(ZUVO_SAMPLE_PACKAGES) + "/game/shipped/");
    if (options.tablet) engine::AndroidRenderer::surfaceCreated(2048, 1536, &androidAppInit);
    else engine::AndroidRenderer::surfaceCreated(750, 1334, &androidAppInit);
    zuvo::StartSceneWin32::setBookListServer(hostPort);

    int exitCode = 0;
    if (options.mode == "book") {
        // The scenario goes only to the book run. `server` may be null in every mode, so the run
        // functions get a plain pointer that main still owns.
        exitCode = desktop::runBook(options, scenario.get(), host, server.get());
    } else if (options.mode == "game") {
        exitCode = desktop::runGame(options, host, server.get());
    } else if (options.mode == "album") {
        exitCode = desktop::runAlbum(options, host, server.get());
    } else {
        exitCode = desktop::runCoin(options, host, server.get());
    }

    // Shut down through the host's end entry's teardown, then remove this run's files.
    zuvo::GameManager::exitEngine();
    // Skips the purge when no director is left at this point.
    if (engine::Director::exists()) engine::Director::getInstance()->purgeImmediately();
    zuvo::GameManager::unloadProgram();
    engine::AudioEngine::end();
    // Removed only after the engine's teardown, so messages logged during it still reach the
    // trace.
    engine::setLogCapture({});
    // The back-end keeps running until the engine is down, so a request still open during the
    // teardown has a server to talk to.
    if (server) server->stop();
    engine::JniHelper::setHost(nullptr);
    std::error_code ec;
    // The error_code overload does not throw, so a file that cannot be deleted leaves the run's
    // exit code as it was.
    std::filesystem::remove_all(writable, ec);
    return exitCode;
}
