// The server request client against real servers on loopback, with a C++ host answering the
// bridge's header and signature calls.
#include <gtest/gtest.h>

#include <httplib.h>

#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Network/NetworkLoadingLayer.h"
#include "Network/NetworkManager.h"
#include "NetworkTestUtil.h"
#include "scene/Scene.h"
#include "support/RawSocketServer.h"
#include "support/TestHttpServer.h"

using nettest8::signatureOf;
using nlohmann::json;
using zuvo::NetworkLoadingLayer;
using zuvo::NetworkManager;
using zuvo_test::RawSocketServer;
using zuvo_test::TestHttpServer;

namespace {

// What a reply callback saw.
struct Reply {
    // A count rather than a flag, so a test can tell no callback, one callback and a doubled one
    // apart.
    int calls = 0;
    std::string tag;
    bool ok = false;
    json data;
    std::string errorText;
    void* userData = nullptr;
    // Stays set once a callback has come on another thread; later calls on the right thread do not
    // clear it.
    bool offThread = false;
};

// Set in SetUp to the thread that runs the test, which is the one callbacks are expected on.
std::thread::id g_glThread;

// userData must point to a Reply that is still alive when the answer comes. The tests that pass
// null with this callback expect the send to be refused, so it is not run there.
void record(const char* tag, bool ok, json& data, const char* errorText, void* userData) {
    auto* r = static_cast<Reply*>(userData);
    ++r->calls;
    r->tag = tag;
    r->ok = ok;
    // Copied, because data is a reference to the caller's object and the test looks at it after
    // the callback has returned.
    r->data = data;
    // A std::string cannot be built from a null pointer, so a missing text is kept as an empty
    // one.
    r->errorText = errorText ? errorText : "";
    r->userData = userData;
    if (std::this_thread::get_id() != g_glThread) r->offThread = true;
}

// Sends the same tag again from inside its own callback.
int g_resendResult = 1;
void resendSameTag(const char* tag, bool ok, json& data, const char* errorText, void* userData) {
    record(tag, ok, data, errorText, userData);
    // record has already raised the count, so 1 means the first reply. Without this check each
    // reply would send another request without end.
    if (static_cast<Reply*>(userData)->calls == 1)
        g_resendResult = NetworkManager::getInstance()->SendHttpRequest(tag, "/again.json", resendSameTag, userData);
}

// A module's dialog as the request client sees it: a node with a box type.
class FakeBox : public engine::Node, public zuvo::TypedMessageBox {
public:
    // The box is autoreleased, so it lives on only if it is added to a parent before the pool is
    // drained.
    static FakeBox* create(int type) {
        auto* b = new FakeBox(type);
        b->init();
        b->autorelease();
        return b;
    }
    int getMessageBoxType() const override { return _type; }

private:
    explicit FakeBox(int type) : _type(type) {}
    int _type;
};

// Each test gets its own server, and values.server points the client at it. Tests that need
// another server overwrite that address before they send.
class NetworkManagerTest : public nettest8::NetworkTest {
protected:
    void SetUp() override {
        nettest8::NetworkTest::SetUp();
        g_glThread = std::this_thread::get_id();
        values.server = server.url("");
        listen(NetworkManager::kErrorEvent, &errors);
    }
    void teardownSingletons() override { NetworkManager::purgeInstance(); }

    NetworkManager* nm() { return NetworkManager::getInstance(); }
    engine::Node* overlay() { return scene()->getChildByName(NetworkLoadingLayer::kName); }
    // Ends on a callback or an error event, because some failures post an event and run no
    // callback. Since old events count too, errors must be empty beforehand or the wait ends at
    // once.
    bool settle(Reply& r) {
        bool done = waitUntil([&] { return r.calls > 0 || !errors.ints.empty(); });
        waitFor(0.1);  // a second callback or event would show up now
        return done;
    }

    TestHttpServer server;
    Heard errors;
};

// --- sending ---

TEST_F(NetworkManagerTest, HeadersGoInTheirOrderWithTheHostsValuesAndSignature) {
    const json data = {{"name", "zuvo"}, {"coins", 12}};
    // A raw socket server keeps the request's text as it came, so the order and exact spelling of
    // the header lines can be compared.
    RawSocketServer raw(RawSocketServer::Script{{{0, RawSocketServer::response(200, TestHttpServer::envelope(200, data),
                                                                                {"Content-Type: application/json"})}}});
    values.server = raw.url("");
    Reply r;
    ASSERT_EQ(nm()->SendHttpRequest("requestGameUserInfoTag", "/game/user/info.json?uid=7", record, &r), 0);
    ASSERT_TRUE(settle(r));
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, data);
    EXPECT_EQ(r.tag, "requestGameUserInfoTag");
    EXPECT_EQ(r.userData, &r);
    EXPECT_FALSE(r.offThread);
    EXPECT_TRUE(errors.ints.empty());

    ASSERT_EQ(raw.requests().size(), 1u);
    std::istringstream head(raw.requests()[0]);
    std::string line;
    std::getline(head, line);
    // getline cuts at the line feed, so the carriage return of the HTTP line ending is still
    // there.
    EXPECT_EQ(line, "GET /game/user/info.json?uid=7 HTTP/1.1\r");
    // The client's own lines (Host) may come first; ours keep their order.
    std::vector<std::string> ours;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only lines that begin with one of these names are kept. They go in as they arrive, so
        // the comparison below checks their order as well as their text.
        for (const char* name : {"User-Agent:", "Cookie:", "Accept:", "Content-Type:", "Date:", "RDI:", "Authorization:"})
            if (line.rfind(name, 0) == 0) ours.push_back(line);
    }
    // The signature was asked for with the method, the path without the base address and an
    // empty body; the header carries what the host answered.
    auto calls = host.callsOf("getAuthorizationString");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_GE(calls[0].args.size(), 3u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.front()), "GET");
    // The path is counted from the end, as the argument before the body, so the test does not fix
    // how many arguments lie between method and path.
    EXPECT_EQ(std::get<std::string>(calls[0].args[calls[0].args.size() - 2]), "/game/user/info.json?uid=7");
    EXPECT_EQ(std::get<std::string>(calls[0].args.back()), "");
    const std::string signature = signatureOf(calls[0]);
    const std::vector<std::string> expected = {
        "User-Agent:" + values.userAgent,
        "Cookie:" + values.cookie,
        "Accept:*/*",
        "Content-Type:application/x-www-form-urlencoded; charset=utf-8",
        "Date:" + values.date,
        "RDI:" + values.rdi,
        "Authorization:" + signature,
    };
    // Whole lines are compared, so this also fixes that no blank follows the colon.
    EXPECT_EQ(ours, expected);
}

TEST_F(NetworkManagerTest, PostsCarryTheBodyAndSignItAsPost) {
    server.json("/book/read/report.json", 200, nullptr, "POST");
    httplib::Params decoded;
    std::mutex decodedMutex;
    server.onHandler("POST", "/form.json", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler writes decoded on a server thread and the test reads it on its own, so both
        // take the lock.
        std::lock_guard<std::mutex> lock(decodedMutex);
        decoded = req.params;  // parsed from the form body
        res.set_content(TestHttpServer::envelope(200, nullptr), "application/json");
    });
    Reply raw, form;
    ASSERT_EQ(nm()->SendHttpRequest("rawTag", "/book/read/report.json", "bookId=3&page=1", record, &raw), 0);
    ASSERT_TRUE(settle(raw));
    // Keys and values are form-encoded: "&", "=", quotes and blanks cannot break the body.
    const json params = {{"bookId", 42}, {"title", "cats & dogs = fun"}, {"collectId", "a/b"}};
    ASSERT_EQ(nm()->SendHttpRequest("formTag", "/form.json", params, record, &form), 0);
    ASSERT_TRUE(settle(form));

    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].body, "bookId=3&page=1");
    // Members come in key order. The number goes in bare, while strings keep their JSON quotes as
    // %22: "a/b" becomes %22a%2Fb%22, and blanks become "+".
    EXPECT_EQ(reqs[1].body, "bookId=42&collectId=%22a%2Fb%22&title=%22cats+%26+dogs+%3D+fun%22");
    // A form parser gets the members back exactly, strings with their JSON quotes.
    std::lock_guard<std::mutex> lock(decodedMutex);
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_EQ(decoded.find("title")->second, "\"cats & dogs = fun\"");
    EXPECT_EQ(decoded.find("bookId")->second, "42");

    auto calls = host.callsOf("getAuthorizationString");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.front()), "POST");
    EXPECT_EQ(std::get<std::string>(calls[0].args.back()), "bookId=3&page=1");
    // The signature covers the encoded body exactly as the server received it, not the JSON it was
    // built from.
    EXPECT_EQ(std::get<std::string>(calls[1].args.back()), reqs[1].body);
}

TEST_F(NetworkManagerTest, FormBodyListsMembersInKeyOrder) {
    struct Case { json params; std::string body; };
    // Each value is dumped as JSON and then form-encoded, so numbers, booleans and null stay bare.
    // The list becomes [1,2] and then %5B1%2C2%5D, and "é" is two UTF-8 bytes, hence %C3%A9. An
    // empty object gives an empty body.
    const std::vector<Case> cases = {
        {json::object(), ""},
        {{{"b", "x"}, {"a", 1}}, "a=1&b=%22x%22"},
        {{{"n", 2.5}, {"t", true}, {"z", nullptr}}, "n=2.5&t=true&z=null"},
        {{{"list", {1, 2}}, {"k y", "é"}}, "k+y=%22%C3%A9%22&list=%5B1%2C2%5D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        EXPECT_EQ(NetworkManager::buildFormBody(c.params), c.body);
    }
}

TEST_F(NetworkManagerTest, RefusedSendsReturnMinusSixAndHideTheOverlay) {
    struct Case { const char* what; std::function<int()> send; };
    // Each send is wrapped in a function so that it runs inside the loop, after the overlay is up.
    // The null body is cast to const char* to pick the text overload, since json can be built from
    // a null pointer as well.
    const std::vector<Case> cases = {
        {"empty tag", [&] { return nm()->SendHttpRequest("", "/a.json", record, nullptr); }},
        {"empty tag, post", [&] { return nm()->SendHttpRequest("", "/a.json", "x=1", record, nullptr); }},
        {"null body", [&] { return nm()->SendHttpRequest("t", "/a.json", static_cast<const char*>(nullptr), record, nullptr); }},
        {"null json", [&] { return nm()->SendHttpRequest("t", "/a.json", json(), record, nullptr); }},
        {"json array", [&] { return nm()->SendHttpRequest("t", "/a.json", json::array({1}), record, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nm()->showLoadingLayer(false);
        // The overlay has to be there first, or finding it gone after the send would prove
        // nothing.
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(c.send(), -6);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(nm()->isPending("t"));
    }
    // Gives a request that was sent in spite of the refusal time to reach the server and be
    // counted.
    waitFor(0.2);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NetworkManagerTest, ATagWithACallbackIsPendingOnlyOnce) {
    server.json("/slow.json", 200, {{"n", 1}});
    // The 200 ms delay keeps the first request pending while the same tag is sent again.
    server.on("GET", "/slow.json", TestHttpServer::Reply::text(TestHttpServer::envelope(200, {{"n", 1}})).withDelay(200));
    Reply first, second;
    EXPECT_EQ(nm()->SendHttpRequest("dupTag", "/slow.json", record, &first), 0);
    nm()->showLoadingLayer(false);
    EXPECT_EQ(nm()->SendHttpRequest("dupTag", "/slow.json", record, &second), -14);
    EXPECT_EQ(overlay(), nullptr);
    // Without a callback there is no check.
    EXPECT_EQ(nm()->SendHttpRequest("dupTag", "/slow.json", nullptr, nullptr), 0);
    // Two requests arrive, the first and the one without a callback. The refused one is not sent,
    // and the wait that follows would show a third.
    ASSERT_TRUE(waitUntil([&] { return first.calls > 0 && server.requestCount() == 2; }));
    waitFor(0.4);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_FALSE(nm()->isPending("dupTag"));
}

TEST_F(NetworkManagerTest, ACallbackMaySendItsOwnTagAgain) {
    server.json("/first.json", 200, {{"step", 1}});
    server.json("/again.json", 200, {{"step", 2}});
    Reply r;
    g_resendResult = 1;
    // The tag must be free before its callback runs; if it were still pending, the send from
    // inside would return -14. The result starts at 1, so a 0 shows that the inner send was made
    // and accepted.
    ASSERT_EQ(nm()->SendHttpRequest("loopTag", "/first.json", resendSameTag, &r), 0);
    ASSERT_TRUE(waitUntil([&] { return r.calls == 2; }));
    EXPECT_EQ(g_resendResult, 0);
    EXPECT_EQ(r.data, json({{"step", 2}}));
    EXPECT_FALSE(nm()->isPending("loopTag"));
}

// Destroys the client while it is still delivering this reply, so the delivery code must not use
// the instance once the callback returns.
void purgeFromCallback(const char* tag, bool ok, json& data, const char* errorText, void* userData) {
    record(tag, ok, data, errorText, userData);
    NetworkManager::purgeInstance();
}

TEST_F(NetworkManagerTest, ACallbackMayPurgeTheClient) {
    server.json("/leave.json", 200, {{"bye", 1}});
    Reply r;
    nm()->showLoadingLayer(false);
    ASSERT_EQ(nm()->SendHttpRequest("leaveTag", "/leave.json", purgeFromCallback, &r), 0);
    ASSERT_TRUE(waitUntil([&] { return r.calls > 0; }));
    EXPECT_FALSE(NetworkManager::hasInstance());
    // The overlay has to go even though the client no longer exists when its callback returns.
    EXPECT_EQ(overlay(), nullptr);
}

// --- failures ---

TEST_F(NetworkManagerTest, EachFailureIsPostedWithItsCode) {
    struct Case {
        std::string name;
        TestHttpServer::Reply reply;
        int event;
        int callbacks;          // the callback runs only for an envelope that was read
        std::string errorText;
    };
    // Puts the failure code inside the envelope and names no HTTP status, unlike the http404 and
    // http500 cases, which pass one.
    auto body = [](int code) { return TestHttpServer::Reply::text(TestHttpServer::envelope(code, {{"x", 1}})); };
    // An HTTP error posts its status, and a readable envelope posts its own code. A body without a
    // numeric code, such as "code":"200" given as text, posts the HTTP status 200 and runs no
    // callback.
    const std::vector<Case> cases = {
        {"http404", TestHttpServer::Reply::text("missing", 404), 404, 0, ""},
        {"http500", TestHttpServer::Reply::text("oops", 500), 500, 0, ""},
        {"code401", body(401), 401, 1, "Unauthorized"},
        {"code403", body(403), 403, 1, "无权访问"},
        {"code500", body(500), 500, 1, "内部错误 "},
        {"code501", body(501), 501, 1, "未登录 "},
        {"code302", body(302), 302, 1, "小朋友，薇摩世界出问题了，退出去，重新再进入试试"},
        {"notJson", TestHttpServer::Reply::text("<html>busy</html>"), 200, 0, ""},
        {"noCode", TestHttpServer::Reply::text(R"({"data":{"x":1}})"), 200, 0, ""},
        {"textCode", TestHttpServer::Reply::text(R"({"code":"200","data":1})"), 200, 0, ""},
        {"arrayBody", TestHttpServer::Reply::text("[200]"), 200, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, settle would return at once on the previous case's event and the list
        // would still hold the older codes.
        errors = Heard();
        server.on("GET", "/" + c.name, c.reply);
        Reply r;
        ASSERT_EQ(nm()->SendHttpRequest(c.name + "Tag", "/" + c.name, record, &r), 0);
        ASSERT_TRUE(settle(r));
        EXPECT_EQ(errors.ints, std::vector<int>{c.event});
        EXPECT_FALSE(errors.offThread);
        EXPECT_EQ(r.calls, c.callbacks);
        if (c.callbacks) {
            EXPECT_FALSE(r.ok);
            // The envelope carried {"x":1}, but a failed reply hands the callback null data.
            EXPECT_TRUE(r.data.is_null());
            EXPECT_EQ(r.errorText, c.errorText);
            EXPECT_FALSE(r.offThread);
        }
        EXPECT_FALSE(nm()->isPending(c.name + "Tag"));
    }
}

TEST_F(NetworkManagerTest, NoConnectionPostsMinusOne) {
    // The temporary server is there to get a port number. It is destroyed at the end of this
    // statement, so nothing of the test listens there when the request goes out.
    values.server = "http://127.0.0.1:" + std::to_string(RawSocketServer(RawSocketServer::Script{}).port());
    Reply r;
    ASSERT_EQ(nm()->SendHttpRequest("offlineTag", "/x.json", record, &r), 0);
    ASSERT_TRUE(settle(r));
    EXPECT_EQ(errors.ints, std::vector<int>{-1});
    EXPECT_EQ(r.calls, 0);
}

TEST_F(NetworkManagerTest, CancelledTagsCallNothingButFailuresStillPost) {
    // The delays keep all three requests in flight while the tags are cancelled.
    server.on("GET", "/ok.json", TestHttpServer::Reply::text(TestHttpServer::envelope(200, 1)).withDelay(150));
    server.on("GET", "/bad.json", TestHttpServer::Reply::text("down", 503).withDelay(150));
    Reply a, b, c;
    nm()->SendHttpRequest("aTag", "/ok.json", record, &a);
    nm()->SendHttpRequest("bTag", "/bad.json", record, &b);
    nm()->SendHttpRequest("cTag", "/ok.json", record, &c);
    nm()->showLoadingLayer(false);
    nm()->CancelHttpRequest("cTag");
    // Cancelling one tag takes the overlay down although aTag and bTag are still pending.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(nm()->isPending("aTag"));
    EXPECT_FALSE(nm()->isPending("cTag"));
    nm()->CancelAllHttpRequest();
    EXPECT_FALSE(nm()->isPending("aTag"));
    // All three requests still reach the server, because cancelling drops the callbacks and not
    // the sending. The 503 of bTag is therefore posted with no tag left.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 3 && !errors.ints.empty(); }));
    waitFor(0.3);
    EXPECT_EQ(a.calls + b.calls + c.calls, 0);
    EXPECT_EQ(errors.ints, std::vector<int>{503});
}

// --- success side effects ---

TEST_F(NetworkManagerTest, ASuccessfulReplyClosesOnlyTheTimeOutBoxes) {
    server.json("/ok.json", 200, {{"fine", true}});
    struct Case { const char* name; int type; bool removed; };
    // The type counts only together with the name: 4 is closed for MessageBoxLayer but stays for
    // ZuVoCenterMessageBox, where 3 is closed.
    const std::vector<Case> cases = {
        {"MessageBoxLayer", 4, true}, {"MessageBoxLayer", 2, false},
        {"ZuVoCenterMessageBox", 3, true}, {"ZuVoCenterMessageBox", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
        scene()->addChild(FakeBox::create(c.type), 5000, c.name);
        Reply r;
        ASSERT_EQ(nm()->SendHttpRequest("okTag", "/ok.json", record, &r), 0);
        ASSERT_TRUE(settle(r));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(scene()->getChildByName(c.name) == nullptr, c.removed);
        // Takes away a box that the reply left standing, so the next case with the same name finds
        // only its own.
        scene()->removeChildByName(c.name);
    }
    // A failed reply leaves a time-out box in place.
    scene()->addChild(FakeBox::create(4), 5000, "MessageBoxLayer");
    Reply r;
    server.json("/ok.json", 501, nullptr);
    ASSERT_EQ(nm()->SendHttpRequest("okTag", "/ok.json", record, &r), 0);
    ASSERT_TRUE(settle(r));
    EXPECT_NE(scene()->getChildByName("MessageBoxLayer"), nullptr);
}

TEST_F(NetworkManagerTest, TheOverlayGoesAfterTheLastPendingReply) {
    server.on("GET", "/fast.json", TestHttpServer::Reply::text(TestHttpServer::envelope(200, 1)));
    // The request sent first is answered last, so the overlay has to follow the pending tags and
    // not the order of sending.
    server.on("GET", "/slow.json", TestHttpServer::Reply::text(TestHttpServer::envelope(200, 2)).withDelay(400));
    Reply fast, slow;
    nm()->showLoadingLayer(true);
    nm()->SendHttpRequest("slowTag", "/slow.json", record, &slow);
    nm()->SendHttpRequest("fastTag", "/fast.json", record, &fast);
    ASSERT_TRUE(waitUntil([&] { return fast.calls > 0; }));
    EXPECT_NE(overlay(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return slow.calls > 0; }));
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(NetworkManagerTest, NoHeaderValueIsEverWrittenToALog) {
    server.json("/ok.json", 200, {{"x", 1}});
    server.json("/denied.json", 401, nullptr, "POST");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Reply a, b;
    nm()->SendHttpRequest("okTag", "/ok.json", record, &a);
    nm()->SendHttpRequest("deniedTag", "/denied.json", "p=1", record, &b);
    bool done = waitUntil([&] { return a.calls > 0 && b.calls > 0; });
    // The capture ends before the assertion, so a failed wait does not leave the output
    // redirected.
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    // Proves that replies are logged at all; with an empty log the searches below would pass
    // without checking anything.
    EXPECT_NE(out.find("response string = "), std::string::npos);
    for (const std::string& secret : {values.cookie, values.rdi, std::string("SIG|")}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(out.find(secret), std::string::npos);
    }
}

TEST_F(NetworkManagerTest, PurgingStopsRepliesStillInFlight) {
    server.on("GET", "/slow.json", TestHttpServer::Reply::text(TestHttpServer::envelope(200, 1)).withDelay(200));
    Reply r;
    nm()->SendHttpRequest("slowTag", "/slow.json", record, &r);
    // Waits until the server has the request, so the purge hits one that is in flight and not one
    // still to be sent.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    NetworkManager::purgeInstance();
    EXPECT_FALSE(NetworkManager::hasInstance());
    // Longer than the server's 200 ms delay, so the reply would have come by now. It must cause
    // neither a callback nor an error event.
    waitFor(0.5);
    EXPECT_EQ(r.calls, 0);
    EXPECT_TRUE(errors.ints.empty());
}

} // namespace
