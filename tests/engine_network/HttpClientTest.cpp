// The HTTP client against real servers on loopback.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "NetTestUtil.h"
#include "network/HttpClient.h"
#include "support/RawSocketServer.h"
#include "support/TestHttpServer.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using zuvo_test::RawSocketServer;
using zuvo_test::TestHttpServer;

namespace {

// Copies of the values taken from the response inside the callback, so a test can check them
// afterwards. calls doubles as the arrival flag that get() polls, and above 1 it would show a
// repeated reply.
struct Result {
    int calls = 0;
    long code = 0;
    bool succeeded = false;
    std::string body;
    std::string headers;
    std::string error;
    std::string tag;
    void* userData = nullptr;
    std::thread::id thread;
};

class HttpClientTest : public nettest::DirectorTest {
protected:
    // The client goes first and the Director after it, since replies reach the callback through
    // the Director's frames.
    void TearDown() override {
        HttpClient::destroyInstance();
        nettest::DirectorTest::TearDown();
    }

    // Returns without waiting: the callback fills *out later, while frames are stepped. It holds
    // out as a plain pointer, so the Result has to stay in place until the reply has come or the
    // client is destroyed.
    void send(HttpRequest::Type type, const std::string& url, Result* out, const std::string& body = "",
              const std::vector<std::string>& headers = {}) {
        auto* req = new HttpRequest();
        req->setRequestType(type);
        req->setUrl(url);
        req->setHeaders(headers);
        // The size is passed along, so a zero byte inside the body does not end it. An empty body
        // skips the call, which leaves the request with no data set.
        if (!body.empty()) req->setRequestData(body.data(), body.size());
        req->setTag("tag-" + url);
        req->setUserData(out);
        req->setResponseCallback([out](HttpClient*, HttpResponse* r) {
            ++out->calls;
            out->code = r->getResponseCode();
            out->succeeded = r->isSucceed();
            out->body = r->getResponseDataString();
            out->headers.assign(r->getResponseHeader()->begin(), r->getResponseHeader()->end());
            out->error = r->getErrorBuffer();
            out->tag = r->getHttpRequest()->getTag();
            out->userData = r->getHttpRequest()->getUserData();
            out->thread = std::this_thread::get_id();
        });
        HttpClient::getInstance()->send(req);
        // Gives up the reference from new. The callback still reads the tag and user data from the
        // request, so the client has to keep it alive until then.
        req->release();
    }

    Result get(const std::string& url, const std::vector<std::string>& headers = {}) {
        Result r;
        send(HttpRequest::Type::GET, url, &r, "", headers);
        EXPECT_TRUE(nettest::stepUntil([&] { return r.calls > 0; }));
        return r;
    }
};

TEST_F(HttpClientTest, GetReplyArrivesOnTheSteppingThreadWithStatusBodyAndHeaders) {
    TestHttpServer server;
    server.json("/game/user/info.json", 200, {{"name", "zuvo"}});
    Result r = get(server.url("/game/user/info.json?uid=7"), {"User-Agent:zuvo-test", "RDI:abc"});
    EXPECT_EQ(r.calls, 1);
    // get() steps the main loop on this thread, so equal ids show that the callback ran from a
    // frame and not on the transfer's worker.
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_EQ(r.code, 200);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.body, TestHttpServer::envelope(200, {{"name", "zuvo"}}));
    EXPECT_NE(r.headers.find("HTTP/1.1 200"), std::string::npos);
    EXPECT_NE(r.headers.find("Content-Type: application/json"), std::string::npos);
    EXPECT_EQ(r.tag, "tag-" + server.url("/game/user/info.json?uid=7"));
    EXPECT_EQ(r.userData, &r);

    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].path, "/game/user/info.json");
    EXPECT_EQ(reqs[0].query, "uid=7");
    EXPECT_EQ(reqs[0].header("User-Agent"), "zuvo-test");
    EXPECT_EQ(reqs[0].header("RDI"), "abc");
}

TEST_F(HttpClientTest, MethodsCarryTheirBodies) {
    TestHttpServer server;
    struct Case { HttpRequest::Type type; const char* method; std::string body; };
    // The PUT body has a zero byte in the middle, hence the explicit length: b, i, n, 0, a, r, y
    // make 7 bytes. Built from the literal alone, the string would stop at 3.
    std::vector<Case> cases = {{HttpRequest::Type::POST, "POST", "a=1&b=\"x\""},
                               {HttpRequest::Type::PUT, "PUT", std::string("bin\0ary", 7)},
                               {HttpRequest::Type::DELETE, "DELETE", ""},
                               {HttpRequest::Type::POST, "POST", ""}};
    for (const Case& c : cases) server.on(c.method, "/m", TestHttpServer::Reply::text("ok"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Result r;
        send(c.type, server.url("/m"), &r, c.body, {"Content-Type:application/x-www-form-urlencoded; charset=utf-8"});
        ASSERT_TRUE(nettest::stepUntil([&] { return r.calls > 0; }));
        EXPECT_EQ(r.code, 200);
        auto last = server.requests().back();
        EXPECT_EQ(last.method, c.method);
        EXPECT_EQ(last.body, c.body);
    }
}

// The exchange itself completes here, so the real status is kept, and for the 404 the body is
// checked too; succeeded is false all the same. A transfer that fails gives -1 instead.
TEST_F(HttpClientTest, ErrorStatusIsReportedNotSucceeded) {
    TestHttpServer server;
    server.on("GET", "/gone", TestHttpServer::Reply::text("nope", 404));
    server.on("GET", "/boom", TestHttpServer::Reply::text("oops", 500));
    Result a = get(server.url("/gone"));
    EXPECT_EQ(a.code, 404);
    EXPECT_FALSE(a.succeeded);
    EXPECT_EQ(a.body, "nope");
    Result b = get(server.url("/boom"));
    EXPECT_EQ(b.code, 500);
    EXPECT_FALSE(b.succeeded);
}

TEST_F(HttpClientTest, ClosedPortGivesMinusOneWithErrorText) {
    Result r = get("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/x");
    // A failed connect still calls back exactly once, on the stepping thread, so a caller waiting
    // for the callback is not left hanging.
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.code, -1);
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, ReadTimeoutGivesMinusOne) {
    TestHttpServer server;
    // Slower than the read limit set below, yet within the 5 s that get() waits: if the limit did
    // not work, the late reply would still arrive and fail the test with code 200.
    server.on("GET", "/slow", TestHttpServer::Reply::text("late").withDelay(4000));
    HttpClient::getInstance()->setTimeoutForRead(1);
    Result r = get(server.url("/slow"));
    EXPECT_EQ(r.code, -1);
    EXPECT_FALSE(r.succeeded);
}

TEST_F(HttpClientTest, NothingIsCalledAfterDestroyInstance) {
    TestHttpServer server;
    server.on("GET", "/slow", TestHttpServer::Reply::text("late").withDelay(300));
    server.on("GET", "/fast", TestHttpServer::Reply::text("now"));
    Result slow, fast;
    send(HttpRequest::Type::GET, server.url("/slow"), &slow);
    send(HttpRequest::Type::GET, server.url("/fast"), &fast);
    // No frame runs meanwhile: the fast reply waits in the GL queue, the slow one is in transfer.
    for (int i = 0; i < 500 && server.requestCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.requestCount(), 2u);
    // Time for the fast reply to get from the server to the client's queue, while the slow one,
    // delayed by 300 ms, is still pending.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HttpClient::destroyInstance();
    HttpClient::destroyInstance();  // idempotent
    // 0.6 s outlasts the slow reply's delay, so a callback left over from either request would
    // have had frames to run in.
    nettest::stepFor(0.6);
    EXPECT_EQ(slow.calls, 0);
    EXPECT_EQ(fast.calls, 0);

    // A new client works as before.
    Result again = get(server.url("/fast"));
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(again.body, "now");
}

TEST_F(HttpClientTest, ServesFileRangesWith206) {
    std::string path = ::testing::TempDir() + "/range.bin";
    std::string content;
    for (int i = 0; i < 1000; ++i) content += char('a' + i % 26);
    std::ofstream(path, std::ios::binary) << content;
    TestHttpServer server;
    server.on("GET", "/range.bin", TestHttpServer::Reply::file(path));
    Result r = get(server.url("/range.bin"), {"Range: bytes=10-19"});
    EXPECT_EQ(r.code, 206);
    // Both ends of a byte range count: 10-19 is 10 bytes, here "klmnopqrst", as byte 10 is 'a' +
    // 10.
    EXPECT_EQ(r.body, content.substr(10, 10));
    Result all = get(server.url("/range.bin"));
    EXPECT_EQ(all.code, 200);
    EXPECT_EQ(all.body, content);
}

TEST_F(HttpClientTest, SurvivesOddRawReplies) {
    const std::string body = "0123456789abcdef";
    {
        RawSocketServer raw(RawSocketServer::splitHeader(body));
        Result r = get(raw.url("/split"), {"User-Agent:zuvo", "Accept:*/*", "Date:today"});
        EXPECT_EQ(r.code, 200);
        EXPECT_EQ(r.body, body);
        // The raw server keeps the request head as sent: header order is visible.
        ASSERT_EQ(raw.requests().size(), 1u);
        const std::string head = raw.requests()[0];
        EXPECT_EQ(head.rfind("GET /split HTTP/1.1\r\n", 0), 0u);
        auto ua = head.find("User-Agent:zuvo"), ac = head.find("Accept:*/*"), dt = head.find("Date:today");
        // Checking dt is enough: npos is the largest value, so a missing User-Agent or Accept line
        // makes one of the two comparisons below fail by itself.
        ASSERT_NE(dt, std::string::npos);
        EXPECT_LT(ua, ac);
        EXPECT_LT(ac, dt);
    }
    {
        RawSocketServer raw(RawSocketServer::cutMidBody(body, 5));
        Result r = get(raw.url("/cut"));
        EXPECT_EQ(r.code, -1);
        EXPECT_FALSE(r.succeeded);
    }
    {
        RawSocketServer raw(RawSocketServer::wrongLength(body, 100));  // shorter than declared
        Result r = get(raw.url("/short"));
        // 16 bytes came where 100 were declared, so the body cannot be complete and the transfer
        // counts as failed.
        EXPECT_EQ(r.code, -1);
    }
    {
        RawSocketServer raw(RawSocketServer::wrongLength(body, 4));  // longer: the extra is not body
        Result r = get(raw.url("/long"));
        EXPECT_EQ(r.code, 200);
        EXPECT_EQ(r.body, "0123");
    }
}

} // namespace
