// The loading screens' timing and percentages, the exit curtain, the network error box with
// its time-out and back key, room requests, and run-scene type 4 through the host seam.
#include <cstdlib>

#include "Game/View/ExitTransitionLayer.h"
#include "Game/View/GameLoadingLayer.h"
#include "Game/View/MessageBoxLayer.h"
#include "Game/View/ResourceLoadingLayer.h"
#include "Main/GameManager.h"
#include "SceneTest.h"
#include "base/Value.h"
#include "events/EventListener.h"
#include "jni/AndroidRenderer.h"
#include "jni/AppInit.h"
#include "ui/Button.h"
#include "ui/Text.h"

using namespace scenetest;
using engine::EventKeyboard;
using zuvo::GameControl;
using zuvo::GameScene;

namespace {

// Layers under test are driven by the custom events they listen for, and time moves on by hand
// with step(), so a delay can be bracketed by one check just before it ends and one just after.
class ScreensTest : public SceneTest {
protected:
    // The number travels as the event's data, wrapped in an engine::Float. Listeners run inside
    // the dispatch, which is why tests can check the layer right after posting.
    void post(const char* name, float value) {
        director()->getEventDispatcher()->dispatchCustomEvent(name, engine::Float::create(value));
    }
    void post(const char* name) { director()->getEventDispatcher()->dispatchCustomEvent(name); }
    // An error code is sent as an engine::Integer, unlike the progress values, which are
    // engine::Float.
    void postError(int code) {
        director()->getEventDispatcher()->dispatchCustomEvent("httpRequestErrorTag", engine::Integer::create(code));
    }
    // Gives -1 when the layer has no such bar. That lies below every real percentage, so a missing
    // bar fails the equality and lower-bound checks.
    float barOf(engine::Node* layer) {
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(zuvo::CommonFunction::TLSeekNodeByName(layer, "loading_bar"));
        return bar ? bar->getPercent() : -1;
    }
    // Reads the label from whichever box the running scene holds now. box() can be null, so tests
    // assert the box before asking for its text.
    std::string tipText() {
        auto* tip = dynamic_cast<engine::ui::Text*>(zuvo::CommonFunction::TLSeekNodeByName(box(), "tips_label"));
        return tip ? tip->getString() : "";
    }
    std::string local(const char* key) { return zuvo::GameDataManager::getInstance()->getLocalString(key); }
    // A request that stays out for the whole test.
    void keepARequestPending() {
        // The reply is held back for 60 s. A test that wants the request gone earlier cancels it
        // by the same tag, "slowTag".
        server.on("GET", "/slow", zuvo_test::TestHttpServer::Reply::text("{}").withDelay(60000));
        zuvo::NetworkManager::getInstance()->SendHttpRequest(
            "slowTag", "/slow", [](const char*, bool, nlohmann::json&, const char*, void*) {}, nullptr);
    }
    // The game on its map, its own chain over, so that no reply of it comes in between.
    void gameOnItsMap() {
        // The replies must be in place before the scene starts, because its first request goes out
        // during start-up.
        answerChain();
        startGame();
        ASSERT_TRUE(mapShown());
        // Without a patch there are four requests: the version, the user info, the profile and the
        // activity list.
        settle(4);  // the map's activity request too
    }
    // Parameters of the tracking calls with this name, in the order the calls were made, so back()
    // is the latest one.
    std::vector<std::string> tracked(const char* name) {
        std::vector<std::string> params;
        for (const auto& call : host.callsOf("trackHabit"))
            if (std::get<std::string>(call.args.at(0)) == name) params.push_back(std::get<std::string>(call.args.at(1)));
        return params;
    }
};

TEST_F(ScreensTest, AMapReplyDuringTheOpeningWaitsForItsEnd) {
    auto* layer = zuvo::ResourceLoadingLayer::create();
    ASSERT_TRUE(layer);
    scene()->addChild(layer);
    EXPECT_TRUE(GameControl::getInstance()->loadingScreenShown);
    EXPECT_LE(barOf(layer), 20);
    Heard enter;
    listen("kEnterMap", &enter);
    engine::Node* zuvo = zuvo::CommonFunction::TLSeekNodeByName(layer, "zuvo");
    ASSERT_TRUE(zuvo);

    // Loading is reported complete at 0.5 s, while the opening still runs. The bar is held between
    // 80 and 99, and the map reply posted next makes the layer half ready without entering the
    // map.
    step(0.5f);
    post("kInitResDataProgress", 100);
    EXPECT_GE(barOf(layer), 80);
    EXPECT_LE(barOf(layer), 99);
    post("requestGameMapInfoTag");
    EXPECT_TRUE(layer->isHalfReady());
    step(1.2f);  // 1.7 s
    EXPECT_GT(zuvo->getScale(), 0.2f);
    step(0.22f);  // 1.92 s: the mascot is leaving, 100 not yet shown
    EXPECT_LT(zuvo->getScale(), 0.3f);
    EXPECT_LT(barOf(layer), 100);
    step(0.08f);  // 2.0 s
    EXPECT_EQ(barOf(layer), 100);
    // The steps add up: 0.5 + 1.2 + 0.22 + 0.08 + 0.15 = 2.15 s. The bar has been full since 2.0 s
    // at the latest, yet the map is entered only between 2.15 and 2.25 s, so the player gets to
    // see 100.
    step(0.15f);  // 2.15 s
    EXPECT_EQ(enter.count, 0);
    step(0.1f);  // 2.25 s
    EXPECT_EQ(enter.count, 1);
    EXPECT_EQ(tracked("lv_loading").back(), "status=1&");
    // Only the prefix is compared, since the measured time itself is not a fixed number.
    const std::string duration = tracked("lv_loading_time").back();
    EXPECT_EQ(duration.rfind("duration=", 0), 0u);
}

TEST_F(ScreensTest, ALateMapReplyLeavesAtOnce) {
    auto* layer = zuvo::ResourceLoadingLayer::create();
    scene()->addChild(layer);
    Heard enter;
    listen("kEnterMap", &enter);
    // 3 s is well past the opening. No event has been posted yet, so the passing of time alone
    // makes the layer half ready, and the 100 that follows is shown at once instead of being held
    // below it.
    step(3.0f);
    EXPECT_TRUE(layer->isHalfReady());
    post("kInitResDataProgress", 100);
    EXPECT_EQ(barOf(layer), 100);
    post("requestGameMapInfoTag");
    // Even a late reply is followed by a short closing phase: nothing at 0.4 s after it, the map
    // by 0.47 s.
    step(0.4f);
    EXPECT_EQ(enter.count, 0);
    step(0.07f);
    EXPECT_EQ(enter.count, 1);
}

TEST_F(ScreensTest, DownloadProgressMapsOntoFiftyToSixty) {
    auto* layer = zuvo::ResourceLoadingLayer::create();
    scene()->addChild(layer);
    // A download fraction p is shown as 50 + 10 * p, so 0.5 gives 55. 1.3 would give 63 and is
    // held at 60, the end of the download's range.
    for (auto [p, shown] : {std::pair<float, float>{0.f, 50}, {0.5f, 55}, {1.3f, 60}}) {
        post("kUpdateDownLoadProgress", p);
        EXPECT_FLOAT_EQ(barOf(layer), shown) << p;
        // The downloader holds its values back for 0.1 s after each one shown.
        EXPECT_TRUE(zuvo::ResourcesManager::getInstance()->isUpdatingProgress);
        step(0.12f);
        EXPECT_FALSE(zuvo::ResourcesManager::getInstance()->isUpdatingProgress);
    }
    // Other progress values are shown as they come, a value above 100 as 100.
    post("kInitResDataProgress", 64);
    EXPECT_EQ(barOf(layer), 64);
    post("kInitResDataProgress", 130);
    EXPECT_EQ(barOf(layer), 100);
}

TEST_F(ScreensTest, ThePlainLayerShowsWholePercentsAndEntersAtOneHundred) {
    auto* layer = zuvo::GameLoadingLayer::create();
    ASSERT_TRUE(layer);
    scene()->addChild(layer);
    auto* label = dynamic_cast<engine::ui::Text*>(zuvo::CommonFunction::TLSeekNodeByName(layer, "loading_percent_label"));
    ASSERT_TRUE(label);
    Heard enter;
    listen("kEnterMap", &enter);
    // The text drops the fraction, 42.4 becoming "42%", and 130 is held at "100%".
    for (auto [p, text] : {std::pair<float, const char*>{42.4f, "42%"}, {0, "0%"}, {130, "100%"}}) {
        layer->setPercent(p);
        EXPECT_EQ(label->getString(), text);
    }
    post("kInitResDataProgress", 66);
    EXPECT_EQ(label->getString(), "66%");
    EXPECT_EQ(enter.count, 0);
    post("kInitResDataProgress", 100);
    EXPECT_EQ(barOf(layer), 100);
    step(0.05f);
    EXPECT_EQ(enter.count, 1);
    // The whole list is compared, so a repeated or swapped report fails as well: status 0 has to
    // come once, followed by status 1 once.
    EXPECT_EQ(tracked("lv_loading"), (std::vector<std::string>{"status=0&", "status=1&"}));
}

TEST_F(ScreensTest, ThePlainLayerOffersItsWayOutAfterAFailedInstall) {
    auto* layer = zuvo::GameLoadingLayer::create();
    scene()->addChild(layer);
    post("kDownLoadResAndPatchError");
    ASSERT_TRUE(box());
    EXPECT_EQ(boxType(), zuvo::kBoxConfirmOnly);
    EXPECT_EQ(tipText(), local("HTTP_REQUEST_ERROR"));
    // The back key leaves as the button would.
    keyPress(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(box());
    step(0.12f);
    EXPECT_EQ(hostCalls("finishActivity"), 1);
    EXPECT_EQ(hostCalls("closeVelmoraIndexPage"), 1);
}

TEST_F(ScreensTest, OnATabletThePlainLayerIsShownAndTheGameStaysOpen) {
    // Set before the scene starts, because the scene chooses its loading layer by this flag.
    zuvo::GameManager::getInstance()->isAndroidHD = true;
    startGame();
    engine::Node* loading = child(GameScene::kLoadingLayerName);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(dynamic_cast<zuvo::GameLoadingLayer*>(loading));
    // 1.5 s goes beyond the one second after which a game without a loading screen is left.
    step(1.5f);
    EXPECT_EQ(hostCalls("finishActivity"), 0);
}

TEST_F(ScreensTest, WithoutALoadingScreenTheGameIsLeftAfterOneSecond) {
    // The loading layouts cannot be found.
    engine::FileUtils::getInstance()->setSearchPaths({"game/doc"});
    startGame();
    EXPECT_FALSE(child(GameScene::kLoadingLayerName));
    // The two steps bracket the delay: still open at 0.9 s, left by 1.1 s.
    step(0.9f);
    EXPECT_EQ(hostCalls("finishActivity"), 0);
    step(0.2f);
    EXPECT_EQ(hostCalls("finishActivity"), 1);
}

TEST_F(ScreensTest, ErrorCodesChooseTheBox) {
    // Only -2 brings the time-out box, type 4. The other codes share type 2 and differ in their
    // text: -1 has its own message, while 500 and 0 both fall to the general one.
    struct Case {
        int code;
        const char* key;
        int type;
    } cases[] = {{-2, "NETWORK_TIME_OUT", 4}, {-1, "NO_HAVE_NETWORK", 2}, {500, "HTTP_REQUEST_ERROR", 2},
                 {0, "HTTP_REQUEST_ERROR", 2}};
    gameOnItsMap();
    for (const Case& c : cases) {
        // The box of the previous code is still open here. The checks follow without a frame in
        // between, so the new box has to take its place within the dispatch.
        postError(c.code);
        ASSERT_TRUE(box()) << c.code;
        EXPECT_EQ(boxType(), c.type) << c.code;
        EXPECT_EQ(tipText(), local(c.key)) << c.code;
        EXPECT_EQ(box()->getLocalZOrder(), 5000);
    }
    // A second time-out replaces the first box: one box at a time.
    postError(-2);
    postError(-2);
    frames(1);
    // box() would return the first match and hide a second one, so the children are counted by
    // name.
    int boxes = 0;
    for (engine::Node* n : director()->getRunningScene()->getChildren())
        if (n->getName() == "MessageBoxLayer") ++boxes;
    EXPECT_EQ(boxes, 1);
}

TEST_F(ScreensTest, BackOnATimeOutBoxWaitsFifteenSecondsForAPendingRequest) {
    gameOnItsMap();
    keepARequestPending();
    postError(-2);
    // On a time-out box the back key means waiting on, not leaving: the box closes and a 15 s wait
    // begins. The steps bracket its end at 14.9 and 15.1 s.
    keyPress(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(box());
    step(14.9f);
    EXPECT_FALSE(box());
    step(0.2f);
    ASSERT_TRUE(box());
    EXPECT_EQ(boxType(), zuvo::kBoxNetworkTimeOut);
    // The second button waits on as well.
    auto* wait = dynamic_cast<engine::ui::Button*>(zuvo::CommonFunction::TLSeekNodeByName(box(), "cancel_btn"));
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->getTitleText(), local("CONTINUE_WAIT_TIPS"));
    // Cancelled before the key press, so the new wait starts with no request pending. The 16 s
    // step then runs past its 15 s.
    zuvo::NetworkManager::getInstance()->CancelHttpRequest("slowTag");
    keyPress(EventKeyboard::KeyCode::KEY_BACK);
    // Nothing is out any more: no time-out follows.
    step(16.f);
    EXPECT_FALSE(box());
    EXPECT_EQ(hostCalls("finishActivity"), 0);
}

TEST_F(ScreensTest, BackOnAnErrorBoxBringsNoTimeOut) {
    gameOnItsMap();
    keepARequestPending();
    // The request is still out and 16 s exceeds the wait, so it is the kind of box that keeps the
    // time-out away, not the lack of a pending request.
    for (int code : {-1, 404}) {
        postError(code);
        keyPress(EventKeyboard::KeyCode::KEY_BACK);
        step(16.f);
        EXPECT_FALSE(box()) << code;
    }
}

TEST_F(ScreensTest, AReplyDuringTheWaitCancelsTheTimeOut) {
    gameOnItsMap();
    keepARequestPending();
    postError(-2);
    keyPress(EventKeyboard::KeyCode::KEY_BACK);
    step(5.f);
    // Cancelling stands in for the reply: the request is gone 5 s into the wait. The next 11 s
    // bring the total to 16 s, past the point where the box would have come.
    zuvo::NetworkManager::getInstance()->CancelHttpRequest("slowTag");
    step(11.f);
    EXPECT_FALSE(box());
}

TEST_F(ScreensTest, ConfirmLeavesTheGame) {
    gameOnItsMap();
    postError(-1);
    auto* confirm = dynamic_cast<engine::ui::Button*>(zuvo::CommonFunction::TLSeekNodeByName(box(), "confirm_btn"));
    ASSERT_TRUE(confirm);
    const engine::Size s = confirm->getContentSize();
    // The button's centre is computed in its own coordinates and converted to world space for the
    // tap, so the test does not depend on where the layout puts the button.
    tap(confirm->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    EXPECT_FALSE(box());
    // The box goes at once but the host is called a moment later, so zero calls are expected
    // before the step.
    EXPECT_EQ(hostCalls("finishActivity"), 0);
    step(0.12f);
    EXPECT_EQ(hostCalls("closeVelmoraIndexPage"), 1);
    EXPECT_EQ(hostCalls("finishActivity"), 1);
}

TEST_F(ScreensTest, ARoomReplyOpensItsRoomAndOneWithoutWidgetGoesBackToTheMap) {
    answerChain();
    startGame();
    ASSERT_TRUE(mapShown());
    zuvo::GameWidgetProperty row;
    // Fits the chain's profile, where room 2 holds levels 6 to 10 and level 7 is the one marked
    // with status 2.
    row.roomId = 2;
    row.focusLevel = 7;
    // The event carries a plain pointer to a local. That works because the listeners are done with
    // it before the dispatch returns.
    director()->getEventDispatcher()->dispatchCustomEvent("requestGameRoomInfoTag", &row);
    EXPECT_TRUE(child(GameScene::kRoomLayerName));
    EXPECT_FALSE(child(GameScene::kMapLayerName));
    EXPECT_EQ(GameControl::getInstance()->openedRoomId, 2u);

    // The count so far is also the index of the next request, so at(before) below is the first one
    // sent after the empty room reply.
    const std::size_t before = server.requestCount();
    post("requestGameRoomInfoTag");
    ASSERT_TRUE(mapShown());
    EXPECT_EQ(server.requests().at(before).path, "/game/plot/profile.json");
    EXPECT_FALSE(child(GameScene::kRoomLayerName));
    // Going back to the map leaves the opened room's number as it was.
    EXPECT_EQ(GameControl::getInstance()->openedRoomId, 2u);
}

// The map's display waits a moment after its reply; a room entered meanwhile stays.
TEST_F(ScreensTest, ARoomEnteredJustAfterAMapReplyIsNotReplacedByTheMap) {
    answerChain();
    startGame();
    ASSERT_TRUE(mapShown());
    // No step separates this reply from the room's, so the map's delayed display is still due when
    // the room opens. The 0.3 s step lets that moment pass.
    post("requestGameMapInfoTag");
    zuvo::GameWidgetProperty row;
    row.roomId = 2;
    row.focusLevel = 7;
    director()->getEventDispatcher()->dispatchCustomEvent("requestGameRoomInfoTag", &row);
    step(0.3f);
    EXPECT_TRUE(child(GameScene::kRoomLayerName));
    EXPECT_FALSE(child(GameScene::kMapLayerName));
}

TEST_F(ScreensTest, TheCurtainSwallowsKeysAndLeavesAfterItsFall) {
    startGame();
    int keysBelow = 0;
    auto* below = engine::EventListenerKeyboard::create();
    // This listener hangs on the scene, below the curtain added to it at order 1000. A key that
    // got past the curtain would be counted here.
    below->onKeyReleased = [&keysBelow](EventKeyboard::KeyCode, engine::Event*) { ++keysBelow; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, director()->getRunningScene());
    auto* curtain = zuvo::ExitTransitionLayer::create();
    ASSERT_TRUE(curtain);
    director()->getRunningScene()->addChild(curtain, 1000, "exitTransition");
    engine::Node* zuvo = zuvo::CommonFunction::TLSeekNodeByName(curtain, "zuvo");
    ASSERT_TRUE(zuvo);
    EXPECT_EQ(zuvo->getScale(), 0);
    EXPECT_FALSE(zuvo::CommonFunction::TLSeekNodeByName(curtain, "percent_txt")->isVisible());
    keyPress(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(keysBelow, 0);
    // The fall is bracketed too: the game is still open at 2.1 s and left by 2.25 s, with the
    // mascot grown from scale 0 to full size.
    step(2.1f);
    EXPECT_EQ(hostCalls("finishActivity"), 0);
    step(0.15f);
    EXPECT_FLOAT_EQ(zuvo->getScale(), 1.0f);
    EXPECT_EQ(hostCalls("finishActivity"), 1);
}

TEST_F(ScreensTest, RunSceneTypeFourThroughTheHostSeamStartsTheGame) {
    answerChain();
    // The state before the host's first surface, with the real module table.
    director()->end();
    director()->purgeImmediately();
    // Has to be set before the surface is created and the first frame drawn, since the start-up
    // code picks the scene to run from it.
    zuvo::GameManager::getInstance()->runSceneType = zuvo::GameManager::kSceneGame;
    engine::AndroidRenderer::surfaceCreated(1080, 1920, &androidAppInit);
    engine::AndroidRenderer::drawFrame();
    engine::Scene* running = director()->getRunningScene();
    ASSERT_TRUE(running);
    EXPECT_TRUE(dynamic_cast<GameScene*>(running));
    EXPECT_EQ(running->getName(), "GameScene");
    EXPECT_EQ(zuvo::GameManager::getInstance()->pushedModules, zuvo::GameManager::kSceneGame);
    // The tablet flag is not set here, so the animated loading layer is expected instead of the
    // plain one.
    EXPECT_TRUE(dynamic_cast<zuvo::ResourceLoadingLayer*>(child(GameScene::kLoadingLayerName)));
    // Launch's search paths find the game's resources; the chain reaches the map.
    ASSERT_TRUE(mapShown());
    EXPECT_EQ(hostCalls("finishActivity"), 0);
    EXPECT_EQ(tracked("game_view_notvip").size(), 1u);
}

} // namespace
