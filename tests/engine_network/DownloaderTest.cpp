// The file downloader against real servers on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetTestUtil.h"
#include "network/Downloader.h"
#include "support/RawSocketServer.h"
#include "support/TestHttpServer.h"

using engine::network::DownloaderHints;
using engine::network::Downloader;
using engine::network::DownloadTask;
using zuvo_test::RawSocketServer;
using zuvo_test::TestHttpServer;
namespace fs = std::filesystem;

namespace {

// What the callbacks reported for one task. Successes and errors are counts and not flags, so a
// task that completes twice shows up as 2.
struct Outcome {
    int successes = 0;
    int errors = 0;
    int errorCode = 0;
    int internalCode = 0;
    std::string errorText;
    std::vector<double> progress;  // totalReceived / totalExpected
    // Has to end up equal to the file size; a chunk reported twice or left out would change the
    // sum.
    int64_t summedDeltas = 0;
    bool finalFileSeenDuringProgress = false;
    bool offThread = false;
    // Zero means that the task has not ended yet, either way.
    int completions() const { return successes + errors; }
};

class DownloaderTest : public nettest::DirectorTest {
protected:
    void SetUp() override {
        nettest::DirectorTest::SetUp();
        // The process id and test name keep runs side by side out of each other's files. The
        // folder is only cleared here, not made: tests that put files in it create it first, and
        // the others leave that to the downloader.
        dir = fs::path(::testing::TempDir()) / ("dl-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        // The downloader goes first, since a running task may still be writing into the folder and
        // its callbacks point back at this fixture.
        downloader.reset();
        fs::remove_all(dir);
        nettest::DirectorTest::TearDown();
    }

    // Wires the callbacks into per-identifier outcomes.
    void make(const DownloaderHints& hints = DownloaderHints()) {
        downloader.reset(new Downloader(hints));
        // The thread that sets up the downloader is the one that steps the director, and every
        // callback is expected on it. The callbacks compare their own thread with this id.
        const std::thread::id gl = std::this_thread::get_id();
        downloader->onTaskProgress = [this, gl](const DownloadTask& t, int64_t delta, int64_t total, int64_t expected) {
            // Indexing creates the entry on first use, so any callback at all leaves a trace in
            // `outcomes`.
            Outcome& o = outcomes[t.identifier];
            o.progress.push_back(double(total) / double(expected));
            o.summedDeltas += delta;
            // The final name may only exist once every byte is in.
            if (nettest::exists(t.storagePath) && total < expected) o.finalFileSeenDuringProgress = true;
            if (std::this_thread::get_id() != gl) o.offThread = true;
        };
        downloader->onFileTaskSuccess = [this, gl](const DownloadTask& t) {
            ++outcomes[t.identifier].successes;
            if (std::this_thread::get_id() != gl) outcomes[t.identifier].offThread = true;
        };
        downloader->onTaskError = [this, gl](const DownloadTask& t, int code, int internal, const std::string& text) {
            Outcome& o = outcomes[t.identifier];
            ++o.errors;
            o.errorCode = code;
            o.internalCode = internal;
            o.errorText = text;
            if (std::this_thread::get_id() != gl) o.offThread = true;
        };
    }

    // Steps the director until each id has completed at least once, and returns false if the time
    // runs out first. It does not tell success from error, so callers check the counts themselves.
    // Indexing `outcomes` here also creates an entry for each id it looks at.
    bool waitFor(const std::vector<std::string>& ids, double seconds = 8.0) {
        bool ok = nettest::stepUntil(
            [&] {
                for (const auto& id : ids)
                    if (outcomes[id].completions() == 0) return false;
                return true;
            },
            seconds);
        nettest::stepFor(0.2);  // a second completion would show up now
        return ok;
    }

    std::string path(const std::string& rel) const { return (dir / rel).string(); }

    // Bytes follow a pattern that repeats every 251 places: 7, 138, 18 and so on. As 251 is prime,
    // a block of a round size that is lost, doubled or swapped does not line up with the pattern
    // and the comparison fails. The values include zero, so the content is truly binary.
    static std::string makeContent(std::size_t n) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = char((i * 131 + 7) % 251);
        return s;
    }

    fs::path dir;
    std::unique_ptr<Downloader> downloader;
    std::map<std::string, Outcome> outcomes;
};

TEST_F(DownloaderTest, FileAppearsUnderItsNameOnlyWhenCompleteWithProgressInRange) {
    // 3145745 bytes: enough for many progress reports, with 17 odd bytes so that the last piece is
    // not a full block.
    const std::string content = makeContent(3 * 1024 * 1024 + 17);
    fs::create_directories(dir);
    std::string source = path("source.bin");
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // the server reads it.
    std::ofstream(source, std::ios::binary) << content;
    TestHttpServer server;
    server.on("GET", "/pack/big.bin", TestHttpServer::Reply::file(source));
    make();
    // None of these folders exist; the downloader has to make them.
    std::string target = path("nested/missing/folders/big.bin");
    downloader->createDownloadFileTask(server.url("/pack/big.bin"), target, "big");
    ASSERT_TRUE(waitFor({"big"}));

    const Outcome& o = outcomes["big"];
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.errors, 0);
    EXPECT_FALSE(o.offThread);
    EXPECT_FALSE(o.finalFileSeenDuringProgress);
    ASSERT_FALSE(o.progress.empty());
    for (std::size_t i = 0; i < o.progress.size(); ++i) {
        EXPECT_GE(o.progress[i], 0.0);
        EXPECT_LE(o.progress[i], 1.0);
        // Progress may stand still but never go back.
        if (i) {
            EXPECT_GE(o.progress[i], o.progress[i - 1]);
        }
    }
    EXPECT_EQ(o.summedDeltas, int64_t(content.size()));
    EXPECT_EQ(nettest::readFile(target), content);
    EXPECT_FALSE(nettest::exists(target + ".tmp"));
}

TEST_F(DownloaderTest, AStalledTransferTimesOutAndLeavesNoFile) {
    TestHttpServer server;
    TestHttpServer::Reply stall = TestHttpServer::Reply::text(makeContent(200000));
    // The server sends a quarter of the 200000 bytes and then goes silent, so the time-out strikes
    // in the middle of the body.
    stall.stallAfterBytes = 50000;
    server.on("GET", "/stall", stall);
    DownloaderHints hints;
    hints.timeoutInSeconds = 1;
    make(hints);
    std::string target = path("stall.bin");
    downloader->createDownloadFileTask(server.url("/stall"), target, "stall");

    // Part of the body has arrived: it sits in the temporary file only.
    ASSERT_TRUE(nettest::stepUntil([&] { return !outcomes["stall"].progress.empty(); }));
    EXPECT_FALSE(nettest::exists(target));
    EXPECT_TRUE(nettest::exists(target + ".tmp"));

    // The time-out is 1 second, so the error has to arrive well within these 4.
    ASSERT_TRUE(waitFor({"stall"}, 4.0));
    const Outcome& o = outcomes["stall"];
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(o.errorCode, DownloadTask::ERROR_IMPL_INTERNAL);
    EXPECT_EQ(o.internalCode, 28);  // CURLE_OPERATION_TIMEDOUT
    EXPECT_FALSE(nettest::exists(target));
    EXPECT_FALSE(nettest::exists(target + ".tmp"));
}

TEST_F(DownloaderTest, ASlowButSteadyTransferIsNotTimedOut) {
    // Five pieces 400 ms apart: longer than the time-out in all, never silent for that long.
    const std::string body = "aaaa" "bbbb" "cccc" "dddd" "eeee";
    RawSocketServer::Script script;
    script.steps.push_back({0, "HTTP/1.1 200 OK\r\nContent-Length: 20\r\nConnection: close\r\n\r\n"});
    // The last piece leaves about 5 * 400 = 2000 ms after the headers, twice the time-out, while
    // no single gap is longer than 400 ms. A limit on the whole transfer would fail here; a limit
    // on silence does not.
    for (int i = 0; i < 5; ++i) script.steps.push_back({400, body.substr(std::size_t(i) * 4, 4)});
    RawSocketServer trickle(script);
    DownloaderHints hints;
    hints.timeoutInSeconds = 1;
    make(hints);
    downloader->createDownloadFileTask(trickle.url("/slow"), path("slow"), "slow");
    ASSERT_TRUE(waitFor({"slow"}));
    EXPECT_EQ(outcomes["slow"].successes, 1);
    EXPECT_EQ(outcomes["slow"].errors, 0);
    EXPECT_EQ(nettest::readFile(path("slow")), body);
}

TEST_F(DownloaderTest, FailuresEndWithExactlyOneErrorAndNoFile) {
    TestHttpServer server;
    server.on("GET", "/missing", TestHttpServer::Reply::text("no such file", 404));
    // Unlike the stalled transfer, this reply sends nothing before the 1 second time-out.
    server.on("GET", "/late", TestHttpServer::Reply::text("late").withDelay(3000));
    RawSocketServer cut(RawSocketServer::cutMidBody(makeContent(100000), 30000));
    DownloaderHints hints;
    hints.timeoutInSeconds = 1;
    make(hints);
    // The meaning of `internal` depends on `code`: the HTTP status for ERROR_HTTP_STATUS, and the
    // curl result for ERROR_IMPL_INTERNAL.
    struct Case { std::string id, url; int code, internal; };
    std::vector<Case> cases = {
        {"404", server.url("/missing"), DownloadTask::ERROR_HTTP_STATUS, 404},
        {"cut", cut.url("/cut"), DownloadTask::ERROR_IMPL_INTERNAL, 18},  // CURLE_PARTIAL_FILE
        {"timeout", server.url("/late"), DownloadTask::ERROR_IMPL_INTERNAL, 28},
        {"refused", "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/x",
         DownloadTask::ERROR_IMPL_INTERNAL, 7},  // CURLE_COULDNT_CONNECT
    };
    std::vector<std::string> ids;
    for (const Case& c : cases) {
        // Each task writes to a folder of its own, and all four run under one downloader, so one
        // failure must not spill into another's outcome.
        downloader->createDownloadFileTask(c.url, path(c.id + "/file"), c.id);
        ids.push_back(c.id);
    }
    ASSERT_TRUE(waitFor(ids));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Outcome& o = outcomes[c.id];
        EXPECT_EQ(o.errors, 1);
        EXPECT_EQ(o.successes, 0);
        EXPECT_EQ(o.errorCode, c.code);
        EXPECT_EQ(o.internalCode, c.internal);
        EXPECT_FALSE(o.errorText.empty());
        EXPECT_FALSE(o.offThread);
        EXPECT_FALSE(nettest::exists(path(c.id + "/file")));
        EXPECT_FALSE(nettest::exists(path(c.id + "/file.tmp")));
    }
}

TEST_F(DownloaderTest, UnwritableTargetAndEmptyUrlAreErrorsToo) {
    fs::create_directories(dir);
    // An ordinary file stands where the target path needs a folder, so the parent folders cannot
    // be made.
    std::ofstream(path("plain-file")) << "x";
    TestHttpServer server;
    server.on("GET", "/f", TestHttpServer::Reply::text("body"));
    make();
    downloader->createDownloadFileTask(server.url("/f"), path("plain-file/under/it"), "unwritable");
    downloader->createDownloadFileTask("", path("empty-url"), "empty");
    ASSERT_TRUE(waitFor({"unwritable", "empty"}));
    EXPECT_EQ(outcomes["unwritable"].errors, 1);
    EXPECT_EQ(outcomes["unwritable"].errorCode, DownloadTask::ERROR_FILE_OP_FAILED);
    EXPECT_EQ(outcomes["empty"].errors, 1);
    EXPECT_EQ(outcomes["empty"].errorCode, DownloadTask::ERROR_INVALID_PARAMS);
    // Both tasks fail before a request goes out, so the server never hears of them.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DownloaderTest, RunsAtMostFourTasksAtOnce) {
    TestHttpServer server;
    std::vector<std::string> ids;
    make();
    // The limit checked below is the default one, since make() was called without hints.
    EXPECT_EQ(downloader->getHints().countOfMaxProcessingTasks, 4u);
    EXPECT_EQ(downloader->getHints().timeoutInSeconds, 15u);
    EXPECT_EQ(downloader->getHints().tempFileNameSuffix, ".tmp");
    for (int i = 0; i < 7; ++i) {
        std::string name = "/f" + std::to_string(i);
        // The delay keeps the requests open long enough to overlap. With 7 tasks, four run
        // together and the other three wait for a free place.
        server.on("GET", name, TestHttpServer::Reply::text("file " + std::to_string(i)).withDelay(250));
        downloader->createDownloadFileTask(server.url(name), path("many" + name), name);
        ids.push_back(name);
    }
    ASSERT_TRUE(waitFor(ids));
    // An exact match: more than four breaks the limit, and fewer would mean that the tasks are not
    // really run side by side.
    EXPECT_EQ(server.maxConcurrent(), 4);
    for (int i = 0; i < 7; ++i) {
        std::string name = "/f" + std::to_string(i);
        EXPECT_EQ(outcomes[name].successes, 1) << name;
        EXPECT_EQ(nettest::readFile(path("many" + name)), "file " + std::to_string(i));
    }
}

TEST_F(DownloaderTest, DetachedCallbacksReportNothing) {
    TestHttpServer server;
    server.on("GET", "/slow", TestHttpServer::Reply::text("slow body").withDelay(300));
    make();
    downloader->createDownloadFileTask(server.url("/slow"), path("a"), "a");
    // Waits until the request has reached the server, so the callbacks are taken away from a task
    // that is already running.
    ASSERT_TRUE(nettest::stepUntil([&] { return server.requestCount() == 1; }));
    downloader->onTaskProgress = nullptr;
    downloader->onFileTaskSuccess = nullptr;
    downloader->onTaskError = nullptr;
    // Long enough for the 300 ms reply to arrive and for its completion to be delivered.
    nettest::stepFor(0.8);
    // A callback would have made an entry by indexing the map. waitFor() is not used in this test
    // because it would make one too.
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(DownloaderTest, DestroyingTheDownloaderAbortsRunningTasksQuietly) {
    TestHttpServer server;
    TestHttpServer::Reply stall = TestHttpServer::Reply::text(makeContent(100000));
    stall.stallAfterBytes = 1000;
    server.on("GET", "/stall", stall);
    server.on("GET", "/fast", TestHttpServer::Reply::text("fast"));
    make();
    downloader->createDownloadFileTask(server.url("/stall"), path("stall"), "stall");
    // The temporary file shows that the body has started to arrive, so the task is caught in
    // mid-transfer.
    ASSERT_TRUE(nettest::stepUntil([&] { return nettest::exists(path("stall.tmp")) && server.requestCount() == 1; }));
    downloader->createDownloadFileTask(server.url("/fast"), path("fast"), "fast");
    // A plain sleep and not stepFor(): the director must not run meanwhile, or the finished task
    // would report before the downloader is destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its reply is queued for the GL thread
    downloader.reset();
    // Gives anything still queued its chance to run; it has to do so without reaching the
    // callbacks of the destroyed downloader.
    nettest::stepFor(0.3);
    EXPECT_EQ(outcomes["stall"].completions(), 0);
    EXPECT_EQ(outcomes["fast"].completions(), 0);
    EXPECT_FALSE(nettest::exists(path("stall")));
    // Aborting removes the partial file as well, just as a time-out does.
    EXPECT_FALSE(nettest::exists(path("stall.tmp")));
}

} // namespace
