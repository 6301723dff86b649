/*
 * Runs the resource downloader against servers on the loopback address and checks what comes out:
 * custom events, toasts and files on disk. The fixture installs a recording host and listeners, so
 * a test calls get, runs frames until an event arrives, then reads the recorded events and the
 * target folder. TestHttpServer gives well-formed replies, while RawSocketServer plays scripted
 * bytes for splits, cuts and odd headers. A derived fixture adds an installed game package and a
 * binary patch for it. The downloader is a singleton whose worker can outlive purgeInstance, so
 * teardown and the aborting tests wait until isDownloading turns false.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "Game/ResourcesManager.h"
#include "Network/ResDownLoadManager.h"
#include "RespkgTestUtil.h"
#include "base/Utils.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/UserDefault.h"
#include "jni/HostCalls.h"
#include "jni/JniHelper.h"
#include "network/HttpClient.h"
#include "scene/Director.h"
#include "support/EngineTest.h"
#include "support/RawSocketServer.h"
#include "support/TestHttpServer.h"

using namespace zuvo;
using namespace respkg;
using zuvo_test::RawSocketServer;
using zuvo_test::TestHttpServer;

namespace {

// The spelling is the contract with the downloader: a listener registered under a different name
// hears nothing, and a test would then run into its time limit.
const char* const kProgress = "kUpdateDownLoadProgress";
const char* const kSuccess = "kDownLoadSuccess";
const char* const kError = "kDownLoadResAndPatchError";

// An event reduced to plain values, so a test can inspect it after dispatch is over. Progress
// fills value, another event with user data fills text, and a field not filled stays 0 or empty.
struct Seen {
    std::string name;
    float value = 0.f;
    std::string text;
};

// Base fixture for plain packages. It records events in dispatch order and host calls as they
// happen, and leaves it to the tests to clear both between rounds.
class ResDownload : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The host is a member of the fixture, so TearDown has to take this pointer back before
        // the fixture is destroyed.
        engine::JniHelper::setHost(&host);
        for (const char* name : {kProgress, kSuccess, kError}) listen(name);
    }

    void TearDown() override {
        // The order matters: purging tells a running download to stop, the frames that follow let
        // its worker end, and only then is the thread flag read and the rest torn down. Destroying
        // the other singletons first would pull them from under a live worker.
        ResDownLoadManager::purgeInstance();
        waitUntil([] { return !ResDownLoadManager::isDownloading(); });
        // Every event of the worker reaches listeners on the GL thread.
        EXPECT_FALSE(heardOffThread);
        engine::network::HttpClient::destroyInstance();
        ResourcesManager::purgeInstance();
        GameDataManager::purgeInstance();
        Interface::purgeInstance();
        engine::JniHelper::setHost(nullptr);
        EngineTest::TearDown();
    }

    void listen(const std::string& name) {
        // Taken when the listener is registered, which happens on the test's own thread; events
        // are compared with this id later.
        const std::thread::id gl = std::this_thread::get_id();
        director()->getEventDispatcher()->addCustomEventListener(name, [this, name, gl](engine::EventCustom* e) {
            // Noted here and asserted in TearDown, so each test built on the fixture checks the
            // thread without code of its own.
            if (std::this_thread::get_id() != gl) heardOffThread = true;
            Seen seen;
            seen.name = name;
            // The cast depends on the event name: progress carries an engine::Float, while the
            // other names carry an engine::String or no data. A name with a different payload type
            // must not be registered through listen.
            if (name == kProgress) seen.value = static_cast<engine::Float*>(e->getUserData())->getValue();
            else if (e->getUserData()) seen.text = static_cast<engine::String*>(e->getUserData())->getValue();
            events.push_back(seen);
        });
    }

    // Runs frames until the condition holds; bounded so a fault cannot hang the suite.
    bool waitUntil(const std::function<bool()>& done, double seconds = 15) { return EngineTest::waitUntil(done, seconds); }
    // Counts since the last events.clear(), so a test that runs several downloads has to clear
    // first or it sees the earlier results too.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
    // True on the first success or error event. The worker may still be winding down then, so a
    // test that needs the downloader free also waits for isDownloading to turn false.
    bool finished() const { return count(kSuccess) + count(kError) > 0; }
    bool waitFinished() { return waitUntil([this] { return finished(); }); }
    std::vector<float> progress() const {
        std::vector<float> values;
        for (const auto& e : events)
            if (e.name == kProgress) values.push_back(e.value);
        return values;
    }

    // The local string keys of the toasts shown so far.
    std::vector<std::string> toasts() const {
        // The keys a toast is looked up by. A message missing from this table shows up in the
        // result with a question mark in front.
        static const char* const keys[] = {"NetWorkError",  "AnalyseHeaderError", "WriteFileError", "DownLoadError",
                                           "NetWorkClose",  "ResBsPatchError",    "MD5CheckError",  "UnCompressZipError"};
        std::vector<std::string> shown;
        for (const auto& call : host.callsOf("showToast")) {
            // The host records the localized text, so the key is found backwards, by comparing the
            // text with the translation of each known key. Unknown text such as "abc" yields
            // "?abc", which makes a failed comparison readable. If two keys shared one
            // translation, the later key in the table would win.
            const std::string text = std::get<std::string>(call.args.at(0));
            std::string key = "?" + text;
            for (const char* k : keys)
                if (GameDataManager::getInstance()->getLocalString(k) == text) key = k;
            shown.push_back(key);
        }
        return shown;
    }

    // The host string carries the port, and the same string is expected back in the Host header of
    // the request.
    static std::string hostOf(int port) { return "127.0.0.1:" + std::to_string(port); }
    // The result ends in a slash, so callers append a file name directly.
    std::string folder(const std::string& name) const { return writablePath() + name + "/"; }

    // The result tells whether the call was taken on, not whether the download succeeded; the
    // outcome arrives as an event. With patch set, the file is treated as a patch for the
    // installed game package.
    bool get(const std::string& hostName, const std::string& path, const std::string& local, bool patch = false) {
        return ResDownLoadManager::getInstance()->GetHttpFile(hostName, path, local, patch);
    }

    engine::RecordingHost host;
    // Filled by the listeners in dispatch order, which is what lets tests use front and back for
    // the first and last event.
    std::vector<Seen> events;
    bool heardOffThread = false;
    // Holds the source archives, apart from the writable folder that downloads land in, so that a
    // source cannot be mistaken for a downloaded file.
    TempDir scratch;
};

// One reply, written at once, then the connection closes.
RawSocketServer::Script once(const std::string& bytes) {
    RawSocketServer::Script script;
    script.steps.push_back({0, bytes});
    return script;
}

// The second file uses seed + 1, so two packages need seeds at least two apart to share no
// content: 1 and 5 give 1, 2 and 5, 6. Random bytes hardly compress, which keeps the archive near
// 1600 KiB, enough for many progress steps.
Entries samplePackage(unsigned seed) {
    return {{"ebook.json", "{\"pages\":3}"},
            {"images/", ""},
            {"images/page1.png", randomBytes(900 * 1024, seed)},
            {"sounds/page1.mp3", randomBytes(700 * 1024, seed + 1)}};
}

// Names ending in a slash stand for folders and are checked for existence; the others are compared
// byte by byte. Files in the folder that are not listed go unnoticed.
void expectUnpacked(const std::string& folder, const Entries& entries) {
    for (const auto& [name, data] : entries) {
        if (name.back() == '/') {
            EXPECT_TRUE(fs::is_directory(folder + name)) << name;
            continue;
        }
        // Compared inside EXPECT_TRUE so that a mismatch prints the name instead of hundreds of
        // kilobytes of binary data.
        EXPECT_TRUE(readFile(folder + name) == data) << name;
    }
}

TEST_F(ResDownload, PackageDownloadsUnpacksAndProgressEndsAtOne) {
    TestHttpServer server;
    const Entries first = samplePackage(1), second = samplePackage(5);
    const std::string zip1 = scratch.file("one.zip"), zip2 = scratch.file("two.zip");
    ASSERT_TRUE(makeZip(zip1, first));
    ASSERT_TRUE(makeZip(zip2, second));
    server.on("GET", "/books/1.zip", TestHttpServer::Reply::file(zip1));
    server.on("GET", "/books/2.zip", TestHttpServer::Reply::file(zip2));

    // Two downloads in a row: each starts its progress from zero with its own length.
    const std::string zips[] = {zip1, zip2};
    const Entries* contents[] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Without this the second round would count the first round's success and finish waiting
        // at once.
        events.clear();
        const std::string local = folder("book" + std::to_string(i)) + "book.zip";
        ASSERT_TRUE(get(hostOf(server.port()), "/books/" + std::to_string(i + 1) + ".zip", local));
        ASSERT_TRUE(waitFinished());
        ASSERT_EQ(count(kSuccess), 1);
        EXPECT_EQ(count(kError), 0);
        EXPECT_EQ(events.back().name, kSuccess);

        const std::vector<float> values = progress();
        ASSERT_GE(values.size(), 3u);
        // A first value near 1 would mean that the counter or the length of the previous download
        // was still in use.
        EXPECT_LT(values.front(), 0.9f);
        // Steps before the last must each grow by more than 0.01. The last pair is left out
        // because the closing 1.0 can follow closely: for 0.10, 0.50, 0.995, 1.0 the index runs
        // over 1 and 2, and the final value is checked on its own below.
        for (std::size_t k = 1; k + 1 < values.size(); ++k) EXPECT_GT(values[k], values[k - 1] + 0.01f);
        EXPECT_EQ(values.back(), 1.0f);
        EXPECT_EQ(ResDownLoadManager::getInstance()->getTotalLength(), static_cast<int64_t>(fs::file_size(zips[i])));

        expectUnpacked(folder("book" + std::to_string(i)), *contents[i]);
        // A book's package goes once unpacked; nothing temporary stays behind.
        EXPECT_FALSE(exists(local));
        // The download is written to the target path plus ".td"; the resume tests plant or read a
        // file of that name.
        EXPECT_FALSE(exists(local + ".td"));
    }
    EXPECT_TRUE(toasts().empty());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Host"), hostOf(server.port()));
    EXPECT_EQ(requests[0].header("Connection"), "close");
    // No partial file existed, so the request must not ask for a range.
    EXPECT_EQ(requests[0].header("Range"), "");
}

// Starting a download from inside the success dispatch requires the downloader to count itself as
// free before it sends that event; otherwise get would refuse the nested call.
TEST_F(ResDownload, NextDownloadMayStartFromTheSuccessListener) {
    const Entries entries = {{"a.txt", "alpha"}};
    RawSocketServer server(once(RawSocketServer::response(200, makeZipBytes(scratch.file("p.zip"), entries))));
    std::vector<bool> started;
    director()->getEventDispatcher()->addCustomEventListener(kSuccess, [&](engine::EventCustom*) {
        // Stores what get returned, once. The emptiness check also keeps the second success from
        // starting a third download.
        if (started.empty()) started.push_back(get(hostOf(server.port()), "/p.zip", folder("next") + "book.zip"));
    });
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", folder("first") + "book.zip"));
    // Waits for two successes, since finished() would already be true after the first.
    ASSERT_TRUE(waitUntil([this] { return count(kSuccess) == 2; }));
    EXPECT_EQ(started, std::vector<bool>{true});
    expectUnpacked(folder("next"), entries);
}

// Runs a small download with a known length, then a large one without, so that a total left over
// from the first would be far too small for the second.
TEST_F(ResDownload, LengthOfOneDownloadDoesNotCarryOver) {
    const std::string small = makeZipBytes(scratch.file("s.zip"), {{"s.txt", "small"}});
    const Entries bigEntries = samplePackage(71);
    const std::string big = makeZipBytes(scratch.file("b.zip"), bigEntries);
    {
        RawSocketServer server(once(RawSocketServer::response(200, small)));
        ASSERT_TRUE(get(hostOf(server.port()), "/s.zip", folder("small") + "book.zip"));
        ASSERT_TRUE(waitFinished());
        ASSERT_EQ(count(kSuccess), 1);
        EXPECT_EQ(ResDownLoadManager::getInstance()->getTotalLength(), static_cast<int64_t>(small.size()));
    }
    // No length announced: nothing to measure progress against, and no stale total to trip over.
    events.clear();
    // With no Content-Length, the closing of the connection marks the end of the body, so this
    // close counts as completion rather than as a cut.
    RawSocketServer server(once("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big));
    ASSERT_TRUE(get(hostOf(server.port()), "/b.zip", folder("big") + "book.zip"));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    EXPECT_EQ(ResDownLoadManager::getInstance()->getTotalLength(), 0);
    // A total of 0 allows no fraction to be computed, so the closing 1.0 is the sole progress
    // event.
    EXPECT_EQ(progress(), std::vector<float>{1.0f});
    expectUnpacked(folder("big"), bigEntries);
}

TEST_F(ResDownload, AnalyseHeaderTakesTheTotalFromContentRange) {
    // The total comes from Content-Range when it names one, whichever header comes first: length 5
    // with "bytes 5-9/10" gives total 10 and start 5. With "*" as the total, the Content-Length of
    // 5 is used as it stands. The last case shows that a length is stored even though the reply is
    // refused, so callers must go by the returned flag.
    struct Case {
        const char* name;
        std::string head;
        bool accepted;
        int64_t total, rangeStart;
    } cases[] = {
        {"length only", "HTTP/1.1 200 OK\r\nContent-Length: 10", true, 10, 0},
        {"range after length", "HTTP/1.1 206 P\r\nContent-Length: 5\r\nContent-Range: bytes 5-9/10", true, 10, 5},
        {"range before length", "HTTP/1.1 206 P\r\nContent-Range: bytes 5-9/10\r\nContent-Length: 5", true, 10, 5},
        {"unknown total", "HTTP/1.0 206 P\r\nContent-Range: bytes 5-9/*\r\nContent-Length: 5", true, 5, 5},
        {"lower-case names", "HTTP/1.1 200 OK\r\ncontent-length: 7", true, 7, 0},
        {"no length", "HTTP/1.1 200 OK\r\nContent-Type: application/zip", true, 0, 0},
        {"status 204", "HTTP/1.1 204 No Content", false, 0, 0},
        {"not http", "HTTX/1.1 200 OK\r\nContent-Length: 3", false, 3, 0},
    };
    // One manager serves all the cases, so a stale total would show: "no length" comes right after
    // a total of 7 and must still report 0.
    ResDownLoadManager* manager = ResDownLoadManager::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string chunk = c.head + "\r\n\r\nBODY";
        HttpResponseEx header;
        // The last argument is the offset of the blank line, which is the header length without
        // its four closing bytes. On acceptance the header and those bytes are cut from the chunk,
        // leaving the start of the body; on refusal the chunk stays as it was.
        EXPECT_EQ(manager->AnalyseHeader(header, chunk, static_cast<int>(c.head.size())), c.accepted);
        EXPECT_EQ(header.totalLength, c.total);
        EXPECT_EQ(manager->getTotalLength(), c.total);
        EXPECT_EQ(header.rangeStart, c.rangeStart);
        EXPECT_EQ(chunk, c.accepted ? "BODY" : c.head + "\r\n\r\nBODY");
    }
    std::string chunk = "HTTP/1.1 200 OK\r\nContent-Type:   text/plain\r\nLast-Modified: Thu, 01 Jan 2026\r\n\r\n";
    HttpResponseEx header;
    // This text already includes the closing blank line, so four is taken off to get the same
    // offset as above. Spaces before a value are dropped, and those inside it stay.
    ASSERT_TRUE(manager->AnalyseHeader(header, chunk, static_cast<int>(chunk.size()) - 4));
    EXPECT_EQ(header.version, "HTTP/1.1");
    EXPECT_EQ(header.statusCode, 200);
    EXPECT_EQ(header.contentType, "text/plain");
    EXPECT_EQ(header.lastModified, "Thu, 01 Jan 2026");
    // Nothing followed the header, so the rest is empty and no body byte is made up.
    EXPECT_EQ(chunk, "");
}

TEST_F(ResDownload, PresentPackageIsOnlyUnpacked) {
    // The server would answer with an error, so a request sent by mistake could not pass for a
    // success.
    RawSocketServer server(once(RawSocketServer::response(500, "")));
    const Entries entries = {{"a.txt", "alpha"}, {"b/c.txt", "gamma"}};
    const std::string local = folder("book") + "book.zip";
    ASSERT_TRUE(makeZip(local, entries));
    ASSERT_TRUE(get(hostOf(server.port()), "/x.zip", local));
    // Installed on the spot, without a connection.
    EXPECT_EQ(count(kSuccess), 1);
    expectUnpacked(folder("book"), entries);
    // Gives a connection opened by mistake time to reach the server before the request list is
    // checked.
    frames(3);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(ResDownLoadManager::isDownloading());
}

TEST_F(ResDownload, AbortKeepsTheTemporaryFileAndTheNextCallResumes) {
    TestHttpServer server;
    const Entries entries = samplePackage(9);
    const std::string zip = scratch.file("pkg.zip");
    ASSERT_TRUE(makeZip(zip, entries));
    const std::string bytes = readFile(zip);
    // 614400 bytes of an archive of about 1600 KiB, so the transfer stops a little over a third of
    // the way.
    constexpr long kFirst = 600 * 1024;
    TestHttpServer::Reply stalled = TestHttpServer::Reply::file(zip);
    stalled.stallAfterBytes = kFirst;
    server.on("GET", "/pkg.zip", stalled);

    const std::string local = folder("book") + "book.zip";
    ASSERT_TRUE(get(hostOf(server.port()), "/pkg.zip", local));
    // Progress is reported in steps, so the last value may lag behind the bytes received; 0.02
    // allows for that. Here it is about 0.375 - 0.02 = 0.355.
    const float reached = static_cast<float>(kFirst) / static_cast<float>(bytes.size()) - 0.02f;
    ASSERT_TRUE(waitUntil([&] { return !progress().empty() && progress().back() >= reached; }));
    // Purging the instance is how a download is aborted. isDownloading is static, so the worker
    // can still be asked about once the instance is gone.
    ResDownLoadManager::purgeInstance();
    ASSERT_TRUE(waitUntil([] { return !ResDownLoadManager::isDownloading(); }));
    // Runs any event still queued, so the check below really shows that an abort is silent:
    // neither success nor error.
    frames(2);
    EXPECT_FALSE(finished());
    EXPECT_FALSE(exists(local));
    ASSERT_TRUE(exists(local + ".td"));
    // The partial file must hold exactly the body bytes received, with no header and no gap,
    // because its size becomes the start of the next request.
    EXPECT_EQ(readFile(local + ".td"), bytes.substr(0, kFirst));

    // Answers the same path in full from now on, so the second request can complete.
    server.on("GET", "/pkg.zip", TestHttpServer::Reply::file(zip));
    events.clear();
    ASSERT_TRUE(get(hostOf(server.port()), "/pkg.zip", local));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    expectUnpacked(folder("book"), entries);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // "bytes=614400-" is 13 characters long. The cut leaves out whatever follows the dash, which
    // the next test checks on the wire.
    EXPECT_EQ(requests[1].header("Range").substr(0, 13), "bytes=" + std::to_string(kFirst) + "-");
    // The resumed part moves progress on from where the first part ended.
    EXPECT_GE(progress().front(), reached);
}

// The resumed request on the wire, and the reply's total taken from Content-Range in either order.
TEST_F(ResDownload, ResumeSendsTheRangeLineAndAppends) {
    // Runs the same resume twice, with the two length headers swapped, since Content-Length here
    // covers just the remaining part and must not become the total.
    const Entries entries = samplePackage(13);
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), entries);
    const std::size_t have = 123457;
    const std::string rest = bytes.substr(have);
    // The end of a range is inclusive, hence the - 1. A package of 200000 bytes would give "bytes
    // 123457-199999/200000" with a Content-Length of 76543.
    const std::string range = "Content-Range: bytes " + std::to_string(have) + "-" + std::to_string(bytes.size() - 1) +
                              "/" + std::to_string(bytes.size()) + "\r\n";
    const std::string length = "Content-Length: " + std::to_string(rest.size()) + "\r\n";
    const std::string orders[] = {range + length, length + range};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        events.clear();
        RawSocketServer server(once("HTTP/1.1 206 Partial Content\r\n" + orders[i] + "Connection: close\r\n\r\n" + rest));
        const std::string dir = folder("resume" + std::to_string(i));
        const std::string local = dir + "book.zip";
        // Planting the file is all it takes to make the next get a resume; its size of 123457
        // becomes the start of the range.
        writeFile(local + ".td", bytes.substr(0, have));
        ASSERT_TRUE(get(hostOf(server.port()), "/books/p.zip?x=1", local));
        ASSERT_TRUE(waitFinished());
        ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
        expectUnpacked(dir, entries);
        EXPECT_EQ(ResDownLoadManager::getInstance()->getTotalLength(), static_cast<int64_t>(bytes.size()));
        ASSERT_EQ(server.requests().size(), 1u);
        // The whole request is compared, which pins the header order, the query string in the path
        // and the space after the dash in the range line. A change to the request text has to be
        // made here too.
        const std::string expected = "GET /books/p.zip?x=1 HTTP/1.1\r\nHost: " + hostOf(server.port()) +
                                     "\r\nAccept: */*\r\nPragma: no-cache\r\nCache-Control: no-cache\r\n"
                                     "Connection: close\r\nRange: bytes=" + std::to_string(have) + "- \r\n\r\n";
        EXPECT_EQ(server.requests()[0], expected);
    }
}

TEST_F(ResDownload, WholeBodyAnswerToARangeRequestReplacesThePartialFile) {
    const Entries entries = samplePackage(17);
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), entries);
    RawSocketServer server(once(RawSocketServer::response(200, bytes)));
    const std::string local = folder("book") + "book.zip";
    // These bytes are not the start of the package, so appending the reply to them would leave
    // 5000 stray bytes in front of the archive.
    writeFile(local + ".td", std::string(5000, 'x'));
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    expectUnpacked(folder("book"), entries);
    // Shows that a range was asked for, so the full reply really was an answer to a resume.
    EXPECT_NE(server.requests().at(0).find("Range: bytes=5000- \r\n"), std::string::npos);
}

// The end of the header arrives in a later read than its start, so the pieces have to be joined
// before parsing; saving them as body would spoil the archive.
TEST_F(ResDownload, HeaderSplitAcrossReadsIsGatheredNotSaved) {
    const Entries entries = {{"a.txt", "alpha"}, {"b.bin", randomBytes(2000, 3)}};
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), entries);
    RawSocketServer server(RawSocketServer::splitHeader(bytes));
    const std::string local = folder("book") + "book.zip";
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    expectUnpacked(folder("book"), entries);
}

// Broken replies: the error event, one toast, and nothing left for a resume.
TEST_F(ResDownload, BadRepliesFailWithTheirToast) {
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), samplePackage(21));
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n\r\n";
    // The toast tells at which stage the reply failed: header, transfer, writing or unpacking.
    struct Case {
        std::string name;
        RawSocketServer::Script script;
        std::string toast;
        bool withPartialFile;
    };
    // The planted "partial" is 7 bytes long, so a range that starts at 3 does not continue it and
    // is refused. A length of 99999999999 is over 2147483648 and fails while the header is read. A
    // body cut short is a download error, but one that runs 10 bytes past its announced length is
    // a write error.
    std::vector<Case> cases = {
        {"not found", once(RawSocketServer::response(404, "missing")), "AnalyseHeaderError", true},
        {"server error", once(RawSocketServer::response(500, "")), "AnalyseHeaderError", false},
        {"redirect", once(RawSocketServer::response(302, "", {"Location: /elsewhere"})), "AnalyseHeaderError", false},
        {"not http", once("ICY 200 OK\r\n\r\n" + bytes), "AnalyseHeaderError", false},
        {"length beyond 2 GiB", once("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n" + bytes),
         "AnalyseHeaderError", false},
        {"range from elsewhere", once("HTTP/1.1 206 Partial\r\nContent-Range: bytes 3-9/10\r\n\r\nabcdefg"),
         "AnalyseHeaderError", true},
        {"closed before the header ended", once("HTTP/1.1 200 OK\r\nContent-Le"), "AnalyseHeaderError", false},
        {"cut mid body", RawSocketServer::cutMidBody(bytes, bytes.size() / 2), "DownLoadError", false},
        {"cut after the header", RawSocketServer::cutMidBody(bytes, 0), "DownLoadError", false},
        {"longer than announced", RawSocketServer::wrongLength(bytes, bytes.size() - 10), "WriteFileError", false},
        {"not a zip", once(RawSocketServer::response(200, "plain text, not a package")), "UnCompressZipError",
         false},
    };
    int i = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Toasts are read from the host's recorded calls, so these are cleared along with the
        // events.
        host.clear();
        RawSocketServer server(c.script);
        // Each case gets its own folder, so a file left by one cannot turn the next into a resume
        // or an unpack of a present package.
        const std::string local = folder("case" + std::to_string(i++)) + "book.zip";
        if (c.withPartialFile) writeFile(local + ".td", "partial");
        ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(count(kSuccess), 0);
        EXPECT_EQ(count(kError), 1);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_FALSE(exists(local + ".td"));
        // The error event can arrive before the worker is gone, and a get made in that gap would
        // be refused as a second download.
        ASSERT_TRUE(waitUntil([] { return !ResDownLoadManager::isDownloading(); }));
    }
}

// Here no reply was received at all, so what an earlier download saved stays usable, unlike after
// a bad reply.
TEST_F(ResDownload, ConnectionFailuresKeepThePartialFile) {
    int closedPort = 0;
    {
        // Takes a free port and gives it up again at the end of the block, so a connection to that
        // number finds nobody listening.
        RawSocketServer gone(RawSocketServer::Script{});
        closedPort = gone.port();
    }
    struct Case {
        std::string name;
        std::string host;
    } cases[] = {{"nobody listening", hostOf(closedPort)}, {"empty host", ""}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        host.clear();
        const std::string local = folder("conn" + std::to_string(i++)) + "book.zip";
        writeFile(local + ".td", "partial");
        ASSERT_TRUE(get(c.host, "/p.zip", local));
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(count(kError), 1);
        const auto shown = toasts();
        ASSERT_EQ(shown.size(), 1u);
        // Either toast is accepted, as the stage at which the attempt fails may differ between the
        // two cases.
        EXPECT_TRUE(shown[0] == "NetWorkError" || shown[0] == "NetWorkClose") << shown[0];
        EXPECT_EQ(readFile(local + ".td"), "partial");
        ASSERT_TRUE(waitUntil([] { return !ResDownLoadManager::isDownloading(); }));
    }
}

// A server that accepts and then goes quiet ends the download after the stall time-out; the
// temporary file keeps what came, for a resume.
TEST_F(ResDownload, StalledServerEndsTheDownloadAndKeepsThePartialFile) {
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), samplePackage(81));
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n\r\n";
    // Two kinds of silence: with no reply the planted 7 bytes must stay untouched, and with a stop
    // in mid-body the 70000 bytes that came must be on disk.
    struct Case {
        const char* name;
        std::vector<RawSocketServer::Step> steps;
        std::string partial, kept;
    } cases[] = {
        {"never answers", {}, "partial", "partial"},
        {"stops mid-body", {{0, head + bytes.substr(0, 70000)}}, "", bytes.substr(0, 70000)},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        host.clear();
        RawSocketServer::Script script;
        script.steps = c.steps;
        // Keeps the connection open after the last step; a close would end the download for a
        // different reason than the time-out.
        script.holdOpen = true;
        RawSocketServer server(script);
        const std::string local = folder("stall" + std::to_string(i++)) + "book.zip";
        if (!c.partial.empty()) writeFile(local + ".td", c.partial);
        // Shortens the wait to 300 ms for the test. It is set on the instance before get, so that
        // the download about to start uses it.
        ResDownLoadManager::getInstance()->setStallTimeOut(std::chrono::milliseconds(300));
        ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
        // The limit of 5 seconds is far above the 300 ms time-out, yet below the 15 seconds
        // waitUntil allows by default.
        ASSERT_TRUE(waitUntil([this] { return finished(); }, 5));
        EXPECT_EQ(count(kError), 1);
        EXPECT_EQ(toasts(), std::vector<std::string>{"DownLoadError"});
        EXPECT_TRUE(readFile(local + ".td") == c.kept);
        ASSERT_TRUE(waitUntil([] { return !ResDownLoadManager::isDownloading(); }, 2));
    }
}

// A listening socket whose queue is full: the connection never completes.
class FullBacklog {
public:
    // On failure the constructor returns early and the port stays 0, which the test checks before
    // using it.
    FullBacklog() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // The port is left at zero, so the system picks a free one, and getsockname reads it back
        // into addr. The fillers then connect to that same address.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(_listener, 0) != 0 || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        _port = ntohs(addr.sin_port);
        // Linux admits one waiting connection even with a backlog of 0, so several sockets are
        // used to fill the queue. They are non-blocking, because a connect to the full queue would
        // otherwise hang here. Nothing calls accept, so the queue stays full.
        for (int& filler : _fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
    }
    // Closes just what was opened: descriptors still at -1 after an early return are skipped.
    ~FullBacklog() {
        for (int filler : _fillers)
            if (filler >= 0) ::close(filler);
        if (_listener >= 0) ::close(_listener);
    }
    int port() const { return _port; }

private:
    int _listener = -1;
    int _fillers[3] = {-1, -1, -1};
    int _port = 0;
};

// The time-out also has to cover the connect itself. Its toast is NetWorkError, while silence
// after a connection was made gives DownLoadError.
TEST_F(ResDownload, ConnectThatNeverCompletesEnds) {
    FullBacklog server;
    ASSERT_NE(server.port(), 0);
    const std::string local = folder("book") + "book.zip";
    writeFile(local + ".td", "partial");
    // The same setting as for a silent server, so one value bounds both the connect and the wait
    // for data.
    ResDownLoadManager::getInstance()->setStallTimeOut(std::chrono::milliseconds(300));
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
    ASSERT_TRUE(waitUntil([this] { return finished(); }, 5));
    EXPECT_EQ(count(kError), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"NetWorkError"});
    EXPECT_EQ(readFile(local + ".td"), "partial");
}

TEST_F(ResDownload, ReplyWithoutALengthIsBoundedByThePackageLimit) {
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), samplePackage(91));
    RawSocketServer server(once("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + bytes));
    // One byte less than the body. With no length announced, the excess can be noticed only by
    // counting the bytes as they arrive.
    ResDownLoadManager::getInstance()->setPackageLimit(static_cast<int64_t>(bytes.size()) - 1);
    const std::string local = folder("book") + "book.zip";
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(count(kError), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"WriteFileError"});
    // Going over the limit leaves neither a finished file nor a partial one, so the next attempt
    // starts from zero.
    EXPECT_FALSE(exists(local + ".td"));
    EXPECT_FALSE(exists(local));
}

// Each refusal returns false and sends its error event before get returns, so no frames are needed
// before the checks.
TEST_F(ResDownload, RefusedRequestsStartNothing) {
    RawSocketServer server(once(RawSocketServer::response(200, "x")));
    const std::string good = hostOf(server.port());
    // A line break in the host or path would end its line of the request early and add text as
    // further header lines, so such input is turned down before a connection is made.
    struct Case {
        const char* name;
        std::string host, path;
    } cases[] = {
        {"line feed in the path", good, "/a.zip HTTP/1.1\nX-Injected: 1"},
        {"carriage return in the path", good, "/a.zip\r"},
        {"line break in the host", good + "\r\nX-Injected: 1", "/a.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        EXPECT_FALSE(get(c.host, c.path, folder("refused") + "book.zip"));
        EXPECT_EQ(count(kError), 1);
        EXPECT_FALSE(ResDownLoadManager::isDownloading());
    }

    // A folder that cannot be made (a file stands in its place).
    writeFile(writablePath() + "blocker", "file");
    events.clear();
    EXPECT_FALSE(get(good, "/a.zip", writablePath() + "blocker/sub/book.zip"));
    EXPECT_EQ(count(kError), 1);
    // The host was not cleared after the cases above, so a single toast here also shows that those
    // refusals displayed none.
    EXPECT_EQ(toasts(), std::vector<std::string>{"WriteFileError"});

    // Gives a connection opened in spite of the refusal time to show up at the server.
    frames(3);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ResDownload, SecondDownloadWhileOneRunsIsRefused) {
    TestHttpServer server;
    const std::string zip = scratch.file("pkg.zip");
    ASSERT_TRUE(makeZip(zip, samplePackage(31)));
    TestHttpServer::Reply stalled = TestHttpServer::Reply::file(zip);
    // Stops the reply after 1000 bytes, so the first download is certain to be running still when
    // the second call comes.
    stalled.stallAfterBytes = 1000;
    server.on("GET", "/pkg.zip", stalled);
    const std::string first = folder("first") + "book.zip";
    ASSERT_TRUE(get(hostOf(server.port()), "/pkg.zip", first));
    // The partial file appears once the worker is writing, which makes sure that the first request
    // is under way.
    ASSERT_TRUE(waitUntil([&] { return exists(first + ".td"); }));

    EXPECT_FALSE(get(hostOf(server.port()), "/pkg.zip", folder("second") + "book.zip"));
    // This error comes from the refused second call; the first download goes on and has sent no
    // result.
    EXPECT_EQ(count(kError), 1);
    // The running download keeps its own file.
    ResDownLoadManager::purgeInstance();
    ASSERT_TRUE(waitUntil([] { return !ResDownLoadManager::isDownloading(); }));
    EXPECT_TRUE(exists(first + ".td"));
    EXPECT_FALSE(exists(folder("second") + "book.zip.td"));
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ResDownload, PlainPackageKeepsBytesThatLookLikeAPatch) {
    // Stored entries: "BSDIFF40" appears in the package bytes, at its start and deep inside.
    const std::string marked = "BSDIFF40" + randomBytes(700 * 1024, 41) + "BSDIFF40 tail";
    const Entries entries = {{"lead.txt", "BSDIFF40 at the front"}, {"big.bin", marked}};
    // The last argument stores the entries uncompressed; compression would alter the bytes, and
    // the marker would no longer appear in the transfer.
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), entries, true);
    RawSocketServer server(once(RawSocketServer::response(200, bytes)));
    const std::string local = folder("book") + "book.zip";
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    expectUnpacked(folder("book"), entries);
}

TEST_F(ResDownload, ProgressIsHeldBackWhileTheLoadingBarAnimates) {
    // The flag is set before the downloader is prepared, so it already holds when the first
    // progress value is due.
    ResourcesManager::getInstance()->isUpdatingProgress = true;
    ResourcesManager::getInstance()->prepareDownloader();
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), samplePackage(51));
    RawSocketServer server(once(RawSocketServer::response(200, bytes)));
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", folder("book") + "book.zip"));
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(count(kSuccess), 1);
    // Only the final value comes through.
    EXPECT_EQ(progress(), std::vector<float>{1.0f});
}

// The game's package: the download is a patch for the installed "game.zip".
class GamePatchDownload : public ResDownload {
protected:
    // Builds the old and the new package and the patch between them, and leaves the old one
    // installed under version 9.
    void SetUp() override {
        ResDownload::SetUp();
        res = folder("res");
        ResourcesManager::getInstance()->setResourceFolder(res);
        // The two packages share one file (same size and seed), differ in the second, and the new
        // one adds game/b.png. That last file is therefore the sign that the new package was
        // unpacked.
        oldEntries = {{"GameMapLayer.csb", randomBytes(100 * 1024, 61)}, {"game/a.png", randomBytes(100 * 1024, 62)}};
        newEntries = {{"GameMapLayer.csb", randomBytes(100 * 1024, 61)},
                      {"game/a.png", randomBytes(100 * 1024, 63)},
                      {"game/b.png", randomBytes(300 * 1024, 64)}};
        ASSERT_TRUE(makeZip(res + "game.zip", oldEntries));
        oldZip = readFile(res + "game.zip");
        ASSERT_TRUE(makeZip(scratch.file("new.zip"), newEntries));
        newZip = readFile(scratch.file("new.zip"));
        // Needs the bsdiff command on the machine; its arguments are old file, new file, patch.
        // Without it the fixture fails here.
        ASSERT_TRUE(run("bsdiff '" + res + "game.zip' '" + scratch.file("new.zip") + "' '" + scratch.file("patch") + "'"));
        patch = readFile(scratch.file("patch"));
        // Any value other than 1 would do, since 1 is what the version falls back to when the
        // package is cleared.
        engine::UserDefault::getInstance()->setIntegerForKey("currentVersion", 9);
    }
    // As the game does: its part of patch mode first, then the download.
    bool getPatch(const std::string& hostName) {
        // Has to run before each patch download: get refuses patch mode without it.
        ResourcesManager::getInstance()->prepareDownloader();
        return get(hostName, "/game/patch.zip", res + "game_patch.zip", true);
    }
    // The state after a package that was put in place but did not unpack: the version is back at 1
    // and the installed package, the patch and the half-made one are gone.
    void expectCleared() {
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", 0), 1);
        for (const char* name : {"game.zip", "game_patch.zip", "game_new.zip"}) EXPECT_FALSE(exists(res + name)) << name;
    }
    // A failed patch: the installed package and its version stay; the patch and the
    // half-made package go, so the next attempt fetches the patch anew.
    void expectKept() {
        EXPECT_EQ(count(kSuccess), 0);
        EXPECT_EQ(count(kError), 1);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", 0), 9);
        EXPECT_TRUE(readFile(res + "game.zip") == oldZip);
        EXPECT_FALSE(exists(res + "game_patch.zip"));
        EXPECT_FALSE(exists(res + "game_new.zip"));
        // This file exists in the new package alone, so its absence shows that nothing was
        // unpacked.
        EXPECT_FALSE(exists(res + "game/b.png"));
    }

    // The archives are kept as raw bytes, so tests can compare whole files and compute digests
    // without reading them again.
    std::string res, oldZip, newZip, patch;
    Entries oldEntries, newEntries;
};

TEST_F(GamePatchDownload, PatchIsAppliedCheckedAndUnpacked) {
    // The digest is that of the finished new package, not of the patch, so it can be checked only
    // after the patch has been applied.
    ResourcesManager::getInstance()->getVersionModel().md5Sum =
        engine::utils::getStringMD5Hash(newZip);
    // Stray bytes before the patch's magic are dropped; a later "BSDIFF40" is left alone.
    const std::string body = "junk" + patch + "BSDIFF40 trailer";
    // The added 300 KiB of random data cannot be taken from the old package, so the patch is at
    // least that large. This puts the second marker far behind the first.
    ASSERT_GT(patch.size(), 300u * 1024);
    RawSocketServer server(once(RawSocketServer::response(200, body)));
    ASSERT_TRUE(getPatch(hostOf(server.port())));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    EXPECT_TRUE(readFile(res + "game.zip") == newZip);
    expectUnpacked(res, newEntries);
    EXPECT_FALSE(exists(res + "game_patch.zip"));
    EXPECT_FALSE(exists(res + "game_new.zip"));
    // Installing leaves the version number alone; storing a new one is not part of the download.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", 0), 9);
}

// The stray bytes come in a read of their own, before any byte of the patch.
TEST_F(GamePatchDownload, JunkInItsOwnReadBeforeTheMagicIsDropped) {
    ResourcesManager::getInstance()->getVersionModel().md5Sum = engine::utils::getStringMD5Hash(newZip);
    const std::string junk = "<html>junk</html>";
    RawSocketServer::Script script;
    // The announced length covers the stray bytes too. They are dropped from the file but must
    // still count as received, or the download would look cut short by 17 bytes.
    script.steps.push_back({0, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(junk.size() + patch.size()) +
                                   "\r\nConnection: close\r\n\r\n" + junk});
    // Sent after a pause, so the first read holds no marker at all, and the search has to go on
    // into later reads.
    script.steps.push_back({150, patch});
    RawSocketServer server(script);
    ASSERT_TRUE(getPatch(hostOf(server.port())));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    EXPECT_TRUE(readFile(res + "game.zip") == newZip);
}

// A server that ignores the range of a resume sends the whole patch: the file must be it,
// not the stale part followed by it.
TEST_F(GamePatchDownload, WholeBodyAnswerToAResumeIsThePatchItself) {
    ResourcesManager::getInstance()->getVersionModel().md5Sum = engine::utils::getStringMD5Hash(newZip);
    // A true prefix of the patch, so it starts with a valid magic. With the full reply appended,
    // the file would still look like a patch but hold its first 4000 bytes twice.
    writeFile(res + "game_patch.zip.td", patch.substr(0, 4000));
    RawSocketServer server(once(RawSocketServer::response(200, patch)));
    ASSERT_TRUE(getPatch(hostOf(server.port())));
    ASSERT_TRUE(waitFinished());
    ASSERT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
    // Confirms that the resume was requested and that the server's 200 overruled it.
    EXPECT_NE(server.requests().at(0).find("Range: bytes=4000- \r\n"), std::string::npos);
    EXPECT_TRUE(readFile(res + "game.zip") == newZip);
}

TEST_F(GamePatchDownload, UpperCaseDigestMatchesToo) {
    std::string digest = engine::utils::getStringMD5Hash(newZip);
    // The cast to unsigned char is required, because toupper is undefined for negative values of
    // char.
    for (auto& ch : digest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    ResourcesManager::getInstance()->getVersionModel().md5Sum = digest;
    RawSocketServer server(once(RawSocketServer::response(200, patch)));
    ASSERT_TRUE(getPatch(hostOf(server.port())));
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(count(kSuccess), 1) << ::testing::PrintToString(toasts());
}

TEST_F(GamePatchDownload, WrongDigestKeepsTheInstalledPackage) {
    // Well formed, with 32 hexadecimal digits, but not the digest of the new package. The patch
    // applies and the check after it fails.
    ResourcesManager::getInstance()->getVersionModel().md5Sum = "0123456789abcdef0123456789abcdef";
    RawSocketServer server(once(RawSocketServer::response(200, patch)));
    ASSERT_TRUE(getPatch(hostOf(server.port())));
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(toasts(), std::vector<std::string>{"MD5CheckError"});
    expectKept();
}

TEST_F(GamePatchDownload, BrokenPatchKeepsTheInstalledPackage) {
    ResourcesManager::getInstance()->getVersionModel().md5Sum = engine::utils::getStringMD5Hash(newZip);
    // The reply announces the length of the half it sends, so the transfer succeeds and the
    // failure comes when the patch is applied.
    RawSocketServer server(once(RawSocketServer::response(200, patch.substr(0, patch.size() / 2))));
    ASSERT_TRUE(getPatch(hostOf(server.port())));
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(toasts(), std::vector<std::string>{"ResBsPatchError"});
    expectKept();
}

TEST_F(GamePatchDownload, BrokenPatchedPackageClearsTheGamePackage) {
    // The patch applies and the digest matches, but the result does not unpack.
    const std::string notZip = randomBytes(20000, 65);
    writeFile(scratch.file("bad.zip"), notZip);
    ASSERT_TRUE(run("bsdiff '" + res + "game.zip' '" + scratch.file("bad.zip") + "' '" + scratch.file("bad") + "'"));
    ResourcesManager::getInstance()->getVersionModel().md5Sum = engine::utils::getStringMD5Hash(notZip);
    RawSocketServer server(once(RawSocketServer::response(200, readFile(scratch.file("bad")))));
    ASSERT_TRUE(getPatch(hostOf(server.port())));
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(count(kError), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"UnCompressZipError"});
    // By now the new file has replaced the old one, so there is no installed package to keep, in
    // contrast to a failed patch or digest.
    expectCleared();
}

TEST_F(GamePatchDownload, PresentPatchIsAppliedWithoutANetwork) {
    ResourcesManager::getInstance()->getVersionModel().md5Sum = engine::utils::getStringMD5Hash(newZip);
    writeFile(res + "game_patch.zip", patch);
    // The empty host could not be connected to, so a success here proves that the patch already on
    // disk was used. The event is sent before get returns.
    EXPECT_TRUE(getPatch(""));
    EXPECT_EQ(count(kSuccess), 1);
    EXPECT_TRUE(readFile(res + "game.zip") == newZip);
    expectUnpacked(res, newEntries);
}

TEST_F(GamePatchDownload, PresentPatchThatFailsIsNeverInstalled) {
    struct Case {
        const char* name;
        std::string patch, digest;
        // What get returns. It is false when the patch does not apply but true when the digest is
        // wrong, so a true result does not mean an installed package; callers have to go by the
        // events.
        bool result;
        const char* toast;
    } cases[] = {
        {"does not apply", "BSDIFF40 but nothing more", engine::utils::getStringMD5Hash(newZip), false,
         "ResBsPatchError"},
        {"wrong digest", patch, "0123456789abcdef0123456789abcdef", true, "MD5CheckError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        host.clear();
        ResourcesManager::getInstance()->getVersionModel().md5Sum = c.digest;
        writeFile(res + "game_patch.zip", c.patch);
        EXPECT_EQ(getPatch(""), c.result);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        expectKept();
    }
}

TEST_F(GamePatchDownload, PatchModeNeedsTheGamesPart) {
    RawSocketServer server(once(RawSocketServer::response(200, patch)));
    // Calls get directly in patch mode, skipping the prepareDownloader call that getPatch makes
    // first, and is refused for that reason.
    EXPECT_FALSE(get(hostOf(server.port()), "/game/patch.zip", res + "game_patch.zip", true));
    EXPECT_EQ(count(kError), 1);
    EXPECT_FALSE(ResDownLoadManager::isDownloading());
    frames(3);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ResDownload, BadBookPackageLeavesTheGameVersionAlone) {
    // The version belongs to the game package. A broken game package resets it to 1, so a value
    // that stays at 7 shows that a book's failure takes a different path.
    engine::UserDefault::getInstance()->setIntegerForKey("currentVersion", 7);
    // The second entry points out of its folder: unpacked under books/b1/ it would land at
    // books/evil.txt. One such entry fails the package as a whole.
    const std::string bytes = makeZipBytes(scratch.file("p.zip"), {{"ok.txt", "fine"}, {"../evil.txt", "escape"}});
    RawSocketServer server(once(RawSocketServer::response(200, bytes)));
    const std::string local = folder("books/b1") + "book.zip";
    ASSERT_TRUE(get(hostOf(server.port()), "/p.zip", local));
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(count(kError), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"UnCompressZipError"});
    EXPECT_FALSE(exists(folder("books") + "evil.txt"));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", 0), 7);
}

TEST_F(ResDownload, LightDownloadWritesTheFileOrReportsNone) {
    // The value the host returns for this call is expected back as the RDI header of the light
    // requests.
    host.answer("com.pelu.zuvo.base.ZuvoBaseActivity", "getRDIString", std::string("rdi-1"));
    TestHttpServer server;
    server.on("GET", "/q/1.mp3", TestHttpServer::Reply::text("sound bytes"));
    server.on("GET", "/q/2.mp3", TestHttpServer::Reply::statusCode(404));
    // These events are named by the tag given to the download, so the test has to listen for them
    // besides the names SetUp registers.
    listen("question_sound_1");
    listen("question_sound_2");
    const std::string good = folder("quiz") + "q1.mp3";
    const std::string missing = folder("quiz") + "q2.mp3";
    // An old file under the target path must not be mistaken for the result of a failed download.
    writeFile(missing, "stale copy");

    ResDownLoadManager* manager = ResDownLoadManager::getInstance();
    manager->lightResDownLoad(server.url("/q/1.mp3"), good, "question_sound_1");
    manager->lightResDownLoad(server.url("/q/2.mp3"), missing, "question_sound_2");
    // Checked before a frame runs: the old file is removed by the call itself, not when the reply
    // arrives.
    EXPECT_FALSE(exists(missing));
    ASSERT_TRUE(waitUntil([this] { return count("question_sound_1") + count("question_sound_2") == 2; }));

    // The two requests run side by side and may finish in either order, so results are matched by
    // name rather than by position.
    for (const auto& e : events) {
        if (e.name == "question_sound_1") {
            EXPECT_EQ(e.text, good);
        } else if (e.name == "question_sound_2") {
            // A failed light download still sends its event, with an empty text in place of the
            // path, so a waiting caller is released.
            EXPECT_EQ(e.text, "");
        }
    }
    EXPECT_EQ(readFile(good), "sound bytes");
    EXPECT_FALSE(exists(missing));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.header("RDI"), "rdi-1");
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    }
}

// The quiz fetches each question's sound under one tag: each lands at its own path.
TEST_F(ResDownload, LightDownloadsOfOneTagInARowLandEachAtItsOwnPath) {
    TestHttpServer server;
    server.on("GET", "/q/1.mp3", TestHttpServer::Reply::text("first sound"));
    server.on("GET", "/q/2.mp3", TestHttpServer::Reply::text("second sound"));
    listen("question_sound");
    const std::string first = folder("quiz") + "q1.mp3", second = folder("quiz") + "q2.mp3";
    ResDownLoadManager* manager = ResDownLoadManager::getInstance();
    manager->lightResDownLoad(server.url("/q/1.mp3"), first, "question_sound");
    // Waits for the first result before the second request starts, so the events have a fixed
    // order that can be compared below.
    ASSERT_TRUE(waitUntil([this] { return count("question_sound") == 1; }));
    manager->lightResDownLoad(server.url("/q/2.mp3"), second, "question_sound");
    ASSERT_TRUE(waitUntil([this] { return count("question_sound") == 2; }));
    std::vector<std::string> paths;
    for (const auto& e : events)
        if (e.name == "question_sound") paths.push_back(e.text);
    // The shared tag cannot tell the two results apart, so the path in each event must be the one
    // given with that request.
    EXPECT_EQ(paths, (std::vector<std::string>{first, second}));
    EXPECT_EQ(readFile(first), "first sound");
    EXPECT_EQ(readFile(second), "second sound");
}

} // namespace
