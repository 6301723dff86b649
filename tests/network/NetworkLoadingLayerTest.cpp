// The loading overlay on the stepped clock: one at a time, touches and back keys blocked,
// the spinner's delay, and the 15-second time-out.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Network/NetworkLoadingLayer.h"
#include "Network/NetworkManager.h"
#include "NetworkTestUtil.h"
#include "scene/Scene.h"
#include "support/TestHttpServer.h"
#include "ui/Widget.h"

using engine::EventKeyboard;
using zuvo::NetworkLoadingLayer;
using zuvo::NetworkManager;
using zuvo_test::TestHttpServer;

namespace {

// The overlay is looked up in the running scene's children rather than asked of the client, so
// these tests check what is really on the stage. Time-outs are read from errors, which gathers the
// integers posted with kErrorEvent.
class NetworkLoadingLayerTest : public nettest8::NetworkTest {
protected:
    void SetUp() override {
        nettest8::NetworkTest::SetUp();
        listen(NetworkManager::kErrorEvent, &errors);
    }
    void teardownSingletons() override { NetworkManager::purgeInstance(); }

    NetworkManager* nm() { return NetworkManager::getInstance(); }
    // Null means that no child has the name, or that the child with the name is not a
    // NetworkLoadingLayer.
    NetworkLoadingLayer* overlay() {
        return dynamic_cast<NetworkLoadingLayer*>(scene()->getChildByName(NetworkLoadingLayer::kName));
    }
    // Counts by name because getChildByName returns a single match and would hide a second
    // overlay. Each comparison adds 0 or 1.
    int overlayCount() {
        int n = 0;
        for (auto* child : scene()->getChildren()) n += child->getName() == NetworkLoadingLayer::kName;
        return n;
    }

    Heard errors;
};

TEST_F(NetworkLoadingLayerTest, OneOverlayAtATimeKeepingTheFirstMode) {
    nm()->showLoadingLayer(true);
    frames(1);
    // Asks for the other mode while the invisible overlay is still up. isInvisible() staying true
    // shows that this call neither replaced nor changed it.
    nm()->showLoadingLayer(false);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlayCount(), 1);
    EXPECT_TRUE(overlay()->isInvisible());
    EXPECT_EQ(overlay()->getLocalZOrder(), NetworkLoadingLayer::kZOrder);
    EXPECT_EQ(overlay()->getContentSize().width, 750);
    EXPECT_EQ(overlay()->getContentSize().height, 1334);
    nm()->hideLoadingLayer();
    EXPECT_EQ(overlay(), nullptr);
    nm()->hideLoadingLayer();  // nothing to hide
}

TEST_F(NetworkLoadingLayerTest, TheSpinnerShowsAfterHalfASecondAndTurns) {
    nm()->showLoadingLayer(false);
    engine::Node* spinner = overlay()->getSpinner();
    ASSERT_NE(spinner, nullptr);
    // The two steps straddle the half second: 0.45 s is still short of it, and 0.45 + 0.1 = 0.55 s
    // is past it.
    step(0.45f);
    EXPECT_FALSE(spinner->isVisible());
    step(0.1f);
    EXPECT_TRUE(spinner->isVisible());
    float before = spinner->getRotation();
    step(0.25f);
    EXPECT_NE(spinner->getRotation(), before);
}

TEST_F(NetworkLoadingLayerTest, AnInvisibleOverlayDrawsNothingButStillBlocks) {
    // A button under the overlay, and a key listener of the scene below it.
    auto* below = engine::ui::Widget::create();
    // The button fills the 750 by 1334 stage, so the tap at (100, 100) lands on it unless
    // something above takes the touch.
    below->setContentSize(engine::Size(750, 1334));
    below->setTouchEnabled(true);
    int clicks = 0;
    below->addClickEventListener([&](engine::Ref*) { ++clicks; });
    scene()->addChild(below, 10);
    std::vector<int> keysBelow;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](EventKeyboard::KeyCode code, engine::Event*) { keysBelow.push_back(int(code)); };
    // Tied to the button's node, the listener ranks by drawing order, so a node drawn above the
    // button gets the key first and can stop it.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, below);

    // A first tap without the overlay proves that the button reacts; otherwise an unchanged count
    // later would say nothing about blocking.
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(clicks, 1);

    nm()->showLoadingLayer(true);
    frames(1);
    // Two seconds is well past the spinner's half-second delay, so a spinner still hidden is due
    // to the invisible mode and not to the delay.
    step(2.0f);
    EXPECT_FALSE(overlay()->getSpinner()->isVisible());
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    keyPress(EventKeyboard::KeyCode::KEY_BACK);
    keyPress(EventKeyboard::KeyCode::KEY_BACKSPACE);
    keyPress(EventKeyboard::KeyCode::KEY_ENTER);
    // Back and backspace are swallowed by the overlay, while enter passes through to the listener
    // below and is the one key recorded.
    EXPECT_EQ(keysBelow, std::vector<int>{int(EventKeyboard::KeyCode::KEY_ENTER)});

    nm()->hideLoadingLayer();
    frames(1);
    tap(engine::Vec2(100, 100));
    keyPress(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(keysBelow.back(), int(EventKeyboard::KeyCode::KEY_BACK));
}

TEST_F(NetworkLoadingLayerTest, TimesOutOnceAtFifteenSecondsOfSteppedTime) {
    nm()->showLoadingLayer(false);
    // The limit lies between the two steps: nothing at 14.9 s, one -2 at 15.1 s. The 30 s after
    // that would show a repeating timer as further entries.
    step(14.9f);
    EXPECT_TRUE(errors.ints.empty());
    step(0.2f);
    EXPECT_EQ(errors.ints, std::vector<int>{-2});
    step(30.0f);
    EXPECT_EQ(errors.ints, std::vector<int>{-2});
    EXPECT_NE(overlay(), nullptr);  // the time-out does not hide it
}

TEST_F(NetworkLoadingLayerTest, LeavingTheStageCancelsTheTimeOutAndTheScenesRetry) {
    nm()->showLoadingLayer(false);
    // A coin-centre style retry, scheduled on the scene under the same key.
    int retries = 0;
    // The retry is due at 20 s, but the overlay is hidden at 5 s. Hiding also clears this key on
    // the scene, so at 35 s neither the retry nor the -2 has come.
    scene()->scheduleOnce([&](float) { ++retries; }, 20.0f, NetworkLoadingLayer::kTimeOutKey);
    step(5.0f);
    nm()->hideLoadingLayer();
    EXPECT_FALSE(scene()->isScheduled(NetworkLoadingLayer::kTimeOutKey));
    step(30.0f);
    EXPECT_TRUE(errors.ints.empty());
    EXPECT_EQ(retries, 0);
}

TEST_F(NetworkLoadingLayerTest, AnEarlyReplyMeansNoTimeOutAndALateOneIsStillDelivered) {
    TestHttpServer server;
    values.server = server.url("");
    server.json("/quick.json", 200, {{"v", 1}});
    // Long enough in real time for the stepped 15 s to pass first.
    server.on("GET", "/late.json", TestHttpServer::Reply::text(TestHttpServer::envelope(200, {{"v", 2}})).withDelay(1500));
    // The lambda below captures nothing so that it can be passed as a plain function pointer, so
    // its counter has to be static. It is reset because a static outlives a single run of the
    // test.
    static int replies;
    replies = 0;
    auto count = [](const char*, bool ok, nlohmann::json&, const char*, void*) { replies += ok; };

    nm()->showLoadingLayer(false);
    ASSERT_EQ(nm()->SendHttpRequest("quickTag", "/quick.json", count, nullptr), 0);
    ASSERT_TRUE(waitUntil([] { return replies == 1; }));
    EXPECT_EQ(overlay(), nullptr);
    // 20 s would be enough for the time-out, so the empty list shows that the reply's removal of
    // the overlay also stopped its timer.
    step(20.0f);
    EXPECT_TRUE(errors.ints.empty());

    // Fifteen stepped seconds pass before the reply: -2 fires, the request stays pending.
    nm()->showLoadingLayer(false);
    ASSERT_EQ(nm()->SendHttpRequest("lateTag", "/late.json", count, nullptr), 0);
    step(15.1f);
    EXPECT_EQ(errors.ints, std::vector<int>{-2});
    EXPECT_TRUE(nm()->isPending("lateTag"));
    ASSERT_TRUE(waitUntil([] { return replies == 2; }));
    EXPECT_EQ(overlay(), nullptr);
}

// After -2 the child's "retry" sends the same tag again: it goes out and replaces the old
// request, whose late reply calls nothing; before the time-out the same send is refused.
TEST_F(NetworkLoadingLayerTest, ARetryAfterTheTimeOutIsSentAndReplacesTheLateRequest) {
    TestHttpServer server;
    // The handlers run on the server's threads while the test sets and reads these flags on its
    // own, hence the atomics.
    values.server = server.url("");
    // Each reply is held until the test lets it go: the late one comes while the retry waits.
    std::atomic<bool> releaseLate{false}, lateAnswered{false}, releaseRetry{false};
    // Gives up after 500 waits of 10 ms, about 5 s, so a handler does not hang for good when the
    // test stops early.
    auto holdUntil = [](const std::atomic<bool>& release) {
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    server.onHandler("GET", "/late.json", [&](const httplib::Request&, httplib::Response& res) {
        holdUntil(releaseLate);
        res.set_content(TestHttpServer::envelope(200, {{"v", 1}}), "application/json");
        lateAnswered = true;
    });
    server.onHandler("GET", "/retry.json", [&](const httplib::Request&, httplib::Response& res) {
        holdUntil(releaseRetry);
        res.set_content(TestHttpServer::envelope(200, {{"v", 2}}), "application/json");
    });
    static std::vector<int> seen;
    seen.clear();
    // Packs the reply and its user pointer into one number: the late request would give 1 * 10 + 1
    // = 11, the retry 2 * 10 + 2 = 22, and a failure -1.
    auto record = [](const char*, bool ok, nlohmann::json& data, const char*, void* user) {
        seen.push_back(ok ? data.value("v", 0) * 10 + static_cast<int>(reinterpret_cast<intptr_t>(user)) : -1);
    };
    void* first = reinterpret_cast<void*>(1);
    void* retry = reinterpret_cast<void*>(2);

    nm()->showLoadingLayer(false);
    ASSERT_EQ(nm()->SendHttpRequest("userTag", "/late.json", record, first), 0);
    step(5.0f);
    EXPECT_EQ(nm()->SendHttpRequest("userTag", "/retry.json", record, retry), -14);
    // The refused send took the overlay down, so it is put up again and the 15.1 s are stepped
    // from here.
    nm()->showLoadingLayer(false);
    step(15.1f);
    ASSERT_EQ(errors.ints, std::vector<int>{-2});

    // The time-out leaves the old overlay up, and showing another would just keep it. Hiding first
    // gives the retry an overlay of its own.
    nm()->hideLoadingLayer();
    nm()->showLoadingLayer(false);
    ASSERT_EQ(nm()->SendHttpRequest("userTag", "/retry.json", record, retry), 0);
    // Both requests must have reached the server before the late one is let go; this way its reply
    // comes while the retry is pending.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 2; }));
    releaseLate = true;
    ASSERT_TRUE(waitUntil([&] { return lateAnswered.load(); }));
    waitFor(0.5);  // the late reply reaches the GL thread and calls nothing
    EXPECT_TRUE(seen.empty());
    // The tag now belongs to the retry, so the late reply must not clear it either.
    EXPECT_TRUE(nm()->isPending("userTag"));
    releaseRetry = true;
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<int>{22});
    EXPECT_FALSE(nm()->isPending("userTag"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(errors.ints, std::vector<int>{-2});
}

TEST_F(NetworkLoadingLayerTest, WithoutARunningSceneBothDoNothing) {
    // Ends the fixture's director, so that the next getInstance() makes one without a running
    // scene. Showing and hiding then have no scene to work on and must simply return.
    director()->end();
    director()->purgeImmediately();
    engine::Director::getInstance();  // a director with no scene
    nm()->showLoadingLayer(false);
    nm()->hideLoadingLayer();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
}

} // namespace
