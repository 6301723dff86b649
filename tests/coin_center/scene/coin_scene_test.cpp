// The coin-centre scene and its main layer under the stepped clock against a loopback server:
// which tab a visit opens with, the ways out (pushed and on its own), the list panel's swipes,
// the network-error boxes, and a pushed start that fails.
#include <algorithm>
#include <string>
#include <vector>

#include "App/GameDataManager.h"
#include "App/GameUtils.h"
#include "CoinCenter/TaskControl.h"
#include "App/MedalRecords.h"
#include "CoinCenter/MedalShowLayer.h"
#include "CoinCenter/ZuVoCenterMessageBox.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuVoCoinCenterLayer.h"
#include "CoinCenter/ZuVoCoinCenterScene.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Game/Data/GameControl.h"
#include "Main/GameManager.h"
#include "Network/NetworkManager.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Value.h"
#include "coin_center/CoinTest.h"
#include "effects/ParticleSystem.h"
#include "files/FileUtils.h"
#include "jni/JavaClassPaths.h"
#include "physics/PhysicsWorld.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Text.h"

using namespace zuvo;
using nlohmann::json;

namespace {

// Runs whole visits against a loopback server. Animations and timers move with step() and
// frames(), while replies arrive in real time and are awaited with settled(). A test therefore
// usually starts a visit, waits for it to settle, marks the requests and only then acts.
class CoinSceneTest : public cointest::CoinTest {
protected:
    void SetUp() override {
        CoinTest::SetUp();
        const char* medal = javaclass::kMedalActivity;
        host.on(medal, "getUserIdString", [](const engine::HostCall&) { return engine::JavaValue(std::string("u1")); });
        host.on(medal, "getIsVip", [](const engine::HostCall&) { return engine::JavaValue(false); });
        // These replies have to be in place before a scene exists, because a visit sends its
        // requests as it starts. The nearly empty pages let it settle without tasks or medals; a
        // test that needs more registers its own reply over them.
        server.json("/coin/task/index.json", 200, {{"coin", 42}, {"helpUrl", "https://help"}});
        server.json("/coin/task/bubble/list.json", 200, {{"list", json::array()}, {"serverTime", 1000}});
        server.json("/coin/task/daily/info.json", 200, json::object());
        server.json("/ipmedal/getIPMedalLevelList.json", 200, json::object());
        server.json("/ipmedal/getIPCategoryList.json", 200, json::array());
        server.json("/ipmedal/getIPMedalListByCategoryIdList.json", 200, json::array());
    }
    void teardownSingletons() override {
        CoinTest::teardownSingletons();
        // Some tests hand a balance to the game's record, which would otherwise be carried into
        // the next test.
        GameControl::purgeInstance();
        GameManager::purgeInstance();
        GameDataManager::purgeInstance();
        engine::SimpleAudioEngine::end();
    }

    // A visit run by itself (run-scene type 8).
    ZuVoCoinCenterScene* runAlone() {
        GameManager::getInstance()->pushedModules |= GameManager::kSceneCoinCenter;
        ZuVoCoinCenterScene* coin = ZuVoCoinCenterScene::create();
        EXPECT_NE(coin, nullptr);
        if (coin) director()->replaceScene(coin);
        frames(2);
        step(0.2f);  // the bubble list follows 0.1 s later
        return coin;
    }
    // A visit pushed over the running scene, as the skin dialog and the showcase do.
    ZuVoCoinCenterScene* pushOver(unsigned medalId = 0) {
        ZuVoCoinCenterControl::getInstance()->pushedOverScene = true;
        ZuVoCoinCenterControl::getInstance()->setCurExchangeMedalId(medalId);
        GameManager::getInstance()->pushScene(GameManager::kSceneCoinCenter);
        frames(2);
        step(0.2f);
        return dynamic_cast<ZuVoCoinCenterScene*>(director()->getRunningScene());
    }
    // Requests to `path` since the last mark.
    std::size_t sent(const std::string& path) {
        // The mark is limited to the number of requests, so the start of the range can never lie
        // past its end.
        const auto all = server.requests();
        return static_cast<std::size_t>(
            std::count_if(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end(),
                          [&](const auto& r) { return r.path == path; }));
    }
    void markRequests() { mark = server.requests().size(); }
    std::size_t mark = 0;
    // Leaving a visit may also remove the network manager. Asking hasInstance() first avoids
    // creating a new one just to look, and a manager that is gone counts as settled.
    bool settled() {
        return waitUntil([] { return !NetworkManager::hasInstance() || !NetworkManager::getInstance()->hasPendingRequests(); });
    }
    int finishes() { return static_cast<int>(host.callsOf("finishActivity").size()); }
    // Looks the box up anew in the running scene at each call, so a closed box gives null instead
    // of a stale pointer.
    ZuVoCenterMessageBox* box() {
        engine::Scene* running = director()->getRunningScene();
        return running ? dynamic_cast<ZuVoCenterMessageBox*>(running->getChildByName(ZuVoCenterMessageBox::kName)) : nullptr;
    }
    std::string boxText() {
        auto* content = box() ? dynamic_cast<engine::ui::Text*>(box()->getRootNode()->getChildByName("message_box_bg")
                                                                     ->getChildByName("message_content"))
                              : nullptr;
        return content ? content->getString() : "";
    }
    // Sends the event that reports a failed request, so an error can be tested without making the
    // server fail.
    void postError(int code) {
        director()->getEventDispatcher()->dispatchCustomEvent("httpRequestErrorTag", engine::Integer::create(code));
    }
    // Aims at the middle of the node's own area, which works for any anchor point. The frame
    // afterwards lets removals and scene changes started by the tap take effect.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames(1);
    }
    void pressBox(const char* button) {
        ASSERT_NE(box(), nullptr);
        tapNode(box()->getRootNode()->getChildByName("message_box_bg")->getChildByName(button));
    }
    static std::string local(const char* key) { return GameDataManager::getInstance()->getLocalString(key); }
    // The game's folders among the app's search paths, which hold the star and its sparkle.
    static void findTheGamesStar() {
        engine::FileUtils::getInstance()->addSearchPath("game/animation");
        engine::FileUtils::getInstance()->addSearchPath("game");
    }
    // Drops every search path under which `file` is found, as if it were not shipped.
    static void hide(const std::string& file) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> kept;
        for (const std::string& p : files->getSearchPaths()) {
            const std::string dir = files->isAbsolutePath(p) ? p : files->getDefaultResourceRootPath() + p;
            if (!files->isFileExist(dir + file)) kept.push_back(p);
        }
        files->setSearchPaths(kept);
    }
    static engine::ParticleSystem* sparkleOf(engine::Node* star) {
        for (engine::Node* child : star->getChildren())
            if (auto* particle = dynamic_cast<engine::ParticleSystem*>(child)) return particle;
        return nullptr;
    }
};

} // namespace

TEST_F(CoinSceneTest, TheSceneRunsZeroGravityPhysicsWithItsLayerAndReturnButton) {
    ZuVoCoinCenterScene* coin = runAlone();
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->getPhysicsWorld(), nullptr);
    EXPECT_EQ(coin->getPhysicsWorld()->getGravity(), engine::Vec2(0, 0));
    ASSERT_NE(coin->getMainLayer(), nullptr);
    EXPECT_NE(coin->getMainLayer()->getRootNode(), nullptr);
    // The scene can also be made by its class name, which is how other modules ask for it.
    EXPECT_EQ(GameManager::createModuleScene("ZuVoCoinCenterScene")->getName(), "ZuVoCoinCenterScene");
    EXPECT_EQ(host.callsOf("noticeNativeInitialized").size(), 1u);
    // The visit's seconds are counted by the stepped clock too, so three seconds here need no real
    // waiting.
    step(3.0f);
    EXPECT_GE(ZuVoCoinCenterControl::getInstance()->visitSeconds, 3);
}

TEST_F(CoinSceneTest, AVisitOpensTheTabItsEntryAsksFor) {
    struct Case {
        const char* name;
        bool pushed;
        unsigned medalId;
        short hostTab;
        short tab;
    };
    // The exchange tab, 2, opens for a pushed visit with a medal id or when the host names tab 2.
    // A medal id without a push, or a push without an id, is not enough and leads to the task tab.
    const std::vector<Case> cases = {
        {"the exchange link over the album, host tab 1", true, 9, 1, 2},
        {"a visit of its own with host tab 2", false, 0, 2, 2},
        {"host tab 0", false, 0, 0, 1},
        {"host tab 1", false, 0, 1, 1},
        {"a medal id without a push", false, 9, 0, 1},
        {"pushed without a medal", true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        markRequests();
        GameDataManager::getInstance()->setZuVoCenterGlobalTabData(c.hostTab);
        ZuVoCoinCenterScene* coin = nullptr;
        if (c.pushed) {
            coin = pushOver(c.medalId);
        } else {
            ZuVoCoinCenterControl::getInstance()->setCurExchangeMedalId(c.medalId);
            coin = runAlone();
        }
        ASSERT_NE(coin, nullptr);
        ASSERT_TRUE(settled());
        frames(2);
        ZuVoCoinCenterLayer* layer = coin->getMainLayer();
        EXPECT_EQ(layer->getCurTabType(), c.tab);
        // The tab that was opened is written back, so the first row turns the host's 1 into a 2.
        EXPECT_EQ(GameDataManager::getInstance()->getZuVoCenterGlobalData().defaultTab, c.tab);
        // Each tab asks only for its own data at the start, the medal lists or the daily tasks,
        // while the balance and the bubbles are fetched once for either.
        EXPECT_EQ(sent("/ipmedal/getIPMedalLevelList.json"), c.tab == 2 ? 1u : 0u);
        EXPECT_EQ(sent("/ipmedal/getIPCategoryList.json"), c.tab == 2 ? 1u : 0u);
        EXPECT_EQ(sent("/coin/task/daily/info.json"), c.tab == 1 ? 1u : 0u);
        EXPECT_EQ(sent("/coin/task/index.json"), 1u);
        EXPECT_EQ(sent("/coin/task/bubble/list.json"), 1u);
        EXPECT_EQ(layer->getRootNode()->getChildByName("listview_panel")->getChildByName("task_panel")->isVisible(), c.tab == 1);
        // Leave the way every test does, so the next visit starts afresh.
        layer->onClickReturnBtn(nullptr);
        frames(2);
        // A visit of its own only asks the host to finish and leaves its scene running, so the
        // visit is ended and the scene replaced by hand here.
        ZuVoCoinCenterControl::exitZuVoCoinCenter();
        director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

TEST_F(CoinSceneTest, AReturnOverTheGameHandsTheBalanceBackAndPops) {
    engine::Scene* under = director()->getRunningScene();
    // This bit says the game lies under the coin centre. The way out reads it to decide between
    // popping and ending the page, and whether the balance is handed over.
    GameManager::getInstance()->pushedModules |= GameManager::kSceneGame;
    // Starts the game's record at 5, so the 42 found after the return can only have come from this
    // visit.
    GameControl::getInstance()->updateZuvoCoins(5);
    ZuVoCoinCenterScene* coin = pushOver();
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(settled());
    // Set to 2 so that the reset to 0 on the way out can be seen; otherwise the next visit would
    // open on a leftover tab.
    GameDataManager::getInstance()->setZuVoCenterGlobalTabData(2);
    EXPECT_EQ(GameManager::getInstance()->getRunSceneType(), GameManager::kSceneCoinCenter);

    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), under);
    EXPECT_EQ(GameControl::getInstance()->userInfo.coin, 42u);  // the balance the main page reported
    EXPECT_EQ(GameDataManager::getInstance()->getZuVoCenterGlobalData().defaultTab, 0);
    EXPECT_EQ(GameManager::getInstance()->getRunSceneType(), GameManager::kSceneGame);
    EXPECT_FALSE(ZuVoCoinCenterControl::hasInstance());
    EXPECT_EQ(host.callsOf("updateUserDetail").size(), 1u);
    EXPECT_EQ(finishes(), 0);
}

TEST_F(CoinSceneTest, AReturnOverTheAlbumOrOnItsOwnHandsNothingToTheGame) {
    // Over the album: popped, and the game's record (made by an earlier game visit) untouched.
    engine::Scene* under = director()->getRunningScene();
    // The album's bit takes the place of the game's. The visit is still popped, but the 5 coins in
    // the game's record must not become 42.
    GameManager::getInstance()->pushedModules |= GameManager::kSceneMedal;
    GameControl::getInstance()->updateZuvoCoins(5);
    ASSERT_NE(pushOver(), nullptr);
    ASSERT_TRUE(settled());
    ZuVoCoinCenterLayer::runReturnPath();
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), under);
    EXPECT_EQ(GameControl::getInstance()->userInfo.coin, 5u);
    EXPECT_EQ(finishes(), 0);

    // On its own: the host page ends, nothing is popped or handed over.
    ZuVoCoinCenterScene* coin = runAlone();
    ASSERT_TRUE(settled());
    tapNode(coin->getReturnButton());
    EXPECT_EQ(finishes(), 1);
    // Ending the page is up to the host, so the scene keeps running after the request.
    EXPECT_EQ(director()->getRunningScene(), coin);
    EXPECT_EQ(GameControl::getInstance()->userInfo.coin, 5u);
}

// The threshold is exclusive in both directions: 50 points leave the panel where it is, 51 move
// it. The panel has just two places, half and nine tenths of the 1334-point height, that is 667
// and 1200.6.
TEST_F(CoinSceneTest, TheListPanelMovesOnlyForSwipesOfMoreThanFiftyPoints) {
    ZuVoCoinCenterScene* coin = runAlone();
    ASSERT_TRUE(settled());
    ZuVoCoinCenterLayer* layer = coin->getMainLayer();
    engine::ui::Widget* panel = layer->getListPanel();
    ASSERT_NE(panel, nullptr);
    const float downY = panel->getPositionY();
    // A free spot of the panel, clear of its buttons and lists.
    auto spot = [&] { return panel->convertToWorldSpace(engine::Vec2(300, 873)); };
    auto swipe = [&](float dy) {
        const engine::Vec2 from = spot();
        touchBegan(from);
        touchMoved(from + engine::Vec2(0, dy / 2));
        touchEnded(from + engine::Vec2(0, dy));
        // Gives the panel's slide time to finish before its position is compared.
        step(0.3f);
    };
    swipe(50);
    EXPECT_FALSE(layer->getIsPanelUp());
    EXPECT_FLOAT_EQ(panel->getPositionY(), downY);
    swipe(51);
    EXPECT_TRUE(layer->getIsPanelUp());
    EXPECT_FLOAT_EQ(panel->getPositionY(), 0.9f * 1334);
    swipe(-50);
    EXPECT_TRUE(layer->getIsPanelUp());
    swipe(-51);
    EXPECT_FALSE(layer->getIsPanelUp());
    EXPECT_FLOAT_EQ(panel->getPositionY(), 0.5f * 1334);
    // Down a swipe down does nothing; a swipe outside the panel neither.
    swipe(-200);
    EXPECT_FALSE(layer->getIsPanelUp());
    // These 100 points upward would be enough to raise the panel, so it stays down only because
    // the touch began above it.
    touchBegan(engine::Vec2(300, 1200));
    touchEnded(engine::Vec2(300, 1300));
    step(0.3f);
    EXPECT_FALSE(layer->getIsPanelUp());
}

TEST_F(CoinSceneTest, ATimeOutCancelledShowsTheNoNetworkBoxFifteenSecondsLaterWhoseConfirmLeaves) {
    runAlone();
    ASSERT_TRUE(settled());
    postError(-2);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getMessageBoxType(), 3);
    EXPECT_EQ(boxText(), local("NETWORK_TIME_OUT"));
    // Cancel means to go on waiting. It closes the box and starts a 15 s wait, whose end brings
    // the second box unless a reply comes first: nothing at 14.9 s, the box at 15.1 s.
    pressBox("cancel_btn");
    EXPECT_EQ(box(), nullptr);
    step(14.9f);
    EXPECT_EQ(box(), nullptr);
    step(0.2f);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getMessageBoxType(), 2);
    EXPECT_EQ(boxText(), local("NO_HAVE_NETWORK"));
    // The second box offers no more waiting, so confirm is its only button.
    EXPECT_FALSE(box()->getRootNode()->getChildByName("message_box_bg")->getChildByName("cancel_btn")->isVisible());
    pressBox("confirm_btn");
    // Confirm leaves after a short delay and not inside the button's own callback, so nothing has
    // ended yet at this point.
    EXPECT_EQ(finishes(), 0);
    step(0.15f);
    EXPECT_EQ(finishes(), 1);
}

TEST_F(CoinSceneTest, ASlowReplyThatArrivesAfterTheCancelCallsOffTheRetry) {
    runAlone();
    ASSERT_TRUE(settled());
    server.json("/coin/task/index.json", 200, {{"coin", 43}});
    server.on("GET", "/coin/task/index.json",
              zuvo_test::TestHttpServer::Reply::text(R"({"code":200,"data":{"coin":43}})").withDelay(300));
    // This request is still on its way, held back by 300 ms, when the time-out is reported and
    // cancelled. Its success must call off the wait, so even 16 s later no box appears.
    ZuVoCoinCenterControl::getInstance()->requestMainPageData();
    postError(-2);
    pressBox("cancel_btn");
    ASSERT_TRUE(settled());
    EXPECT_EQ(ZuvoCoinData::getInstance()->getCoinModel().coin, 43u);
    step(16.0f);
    EXPECT_EQ(box(), nullptr);
}

TEST_F(CoinSceneTest, AnErrorReplacesATimeOutBoxAndASecondTimeOutIsIgnored) {
    runAlone();
    ASSERT_TRUE(settled());
    postError(-2);
    ZuVoCenterMessageBox* first = box();
    ASSERT_NE(first, nullptr);
    // The same pointer afterwards shows that the box was kept, not closed and built again.
    postError(-2);
    EXPECT_EQ(box(), first);
    // A real error outranks the waiting box and takes its place.
    postError(500);
    frames(1);
    ASSERT_NE(box(), nullptr);
    EXPECT_NE(box(), first);
    EXPECT_EQ(box()->getMessageBoxType(), 2);
    EXPECT_EQ(boxText(), local("ZUVO_CENTER_HTTP_REQUEST_ERROR"));
    // A lookup by name returns one match only, so the children are counted to make sure the old
    // box did not stay beneath the new one.
    int boxes = 0;
    for (engine::Node* child : director()->getRunningScene()->getChildren())
        if (child->getName() == ZuVoCenterMessageBox::kName) ++boxes;
    EXPECT_EQ(boxes, 1);
    // The back key answers like cancel and closes it.
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(finishes(), 0);
}

TEST_F(CoinSceneTest, APushedStartWhoseTablesFailLeavesTheSceneUnderIt) {
    engine::Scene* under = director()->getRunningScene();
    GameManager::getInstance()->pushedModules |= GameManager::kSceneMedal;
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Without these search paths the visit's tables are not found, so the start fails before its
    // scene is shown.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [](const std::string& p) { return p.find("zuvoCoinCenter") != std::string::npos; }),
                paths.end());
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    EXPECT_EQ(pushOver(9), nullptr);
    EXPECT_EQ(director()->getRunningScene(), under);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // The failed start must also take back its own module bit; otherwise the album would still
    // count as lying under a coin centre.
    EXPECT_EQ(GameManager::getInstance()->getRunSceneType(), GameManager::kSceneMedal);
    EXPECT_FALSE(ZuVoCoinCenterControl::hasInstance());  // the visit ended
    EXPECT_EQ(finishes(), 0);
}

TEST_F(CoinSceneTest, TheShowcaseLinksPushTheCoinCentreOverTheAlbumAndComeBackAgain) {
    engine::Scene* album = director()->getRunningScene();
    GameManager::getInstance()->pushedModules |= GameManager::kSceneMedal;
    // The links run one after another over the same album, so each round also shows that the
    // return before it left everything ready for a new push.
    for (const char* link : {"zuvo://openipmedalexchange", "zuvo://opentasklist", "zuvo://opencoinhome"}) {
        SCOPED_TRACE(link);
        IPMedalDetailInfo medal;
        medal.medalId = 31;
        medal.actionUrl = link;
        MedalShowLayer* showcase = MedalShowLayer::create(medal, true, true);
        ASSERT_NE(showcase, nullptr);
        album->addChild(showcase);
        frames(1);
        showcase->onClickGetBtn(nullptr);
        frames(2);
        auto* coin = dynamic_cast<ZuVoCoinCenterScene*>(director()->getRunningScene());
        ASSERT_NE(coin, nullptr);
        // The bubble list is requested a moment after the start. Without this step settled() could
        // return before that request was even sent.
        step(0.2f);
        ASSERT_TRUE(settled());
        EXPECT_EQ(coin->getMainLayer()->getCurTabType(), std::string(link) == "zuvo://openipmedalexchange" ? 2 : 1);
        coin->getMainLayer()->onClickReturnBtn(nullptr);
        frames(2);
        EXPECT_EQ(director()->getRunningScene(), album);
        EXPECT_EQ(GameManager::getInstance()->getRunSceneType(), GameManager::kSceneMedal);
        EXPECT_EQ(finishes(), 0);
    }
}

TEST_F(CoinSceneTest, TheTaskTabWithoutTasksAsksAndSwitchesOnlyWithTheReply) {
    // Opening on the exchange tab keeps the task list empty, which is the condition for the button
    // having to ask first.
    GameDataManager::getInstance()->setZuVoCenterGlobalTabData(2);
    ZuVoCoinCenterScene* coin = runAlone();
    ASSERT_TRUE(settled());
    ZuVoCoinCenterLayer* layer = coin->getMainLayer();
    ASSERT_EQ(layer->getCurTabType(), 2);
    ASSERT_TRUE(TaskControl::getInstance()->taskTabInfo.daily.empty());
    server.json("/coin/task/daily/info.json", 200, {{"daily", json::array({{{"taskKey", "read"}, {"status", 1}}})}},
                "GET");
    // The delay of 200 ms leaves time to see that the tab has not changed while the reply is on
    // its way.
    server.on("GET", "/coin/task/daily/info.json",
              zuvo_test::TestHttpServer::Reply::text(R"({"code":200,"data":{"daily":[{"taskKey":"read","status":1}]}})")
                  .withDelay(200));
    markRequests();
    engine::Node* taskButton = layer->getListPanel()->getChildByName("task_unselect_btn");
    tapNode(taskButton);
    EXPECT_EQ(layer->getCurTabType(), 2);  // not before the reply
    ASSERT_TRUE(settled());
    frames(1);
    EXPECT_EQ(sent("/coin/task/daily/info.json"), 1u);
    EXPECT_EQ(layer->getCurTabType(), 1);
    // With tasks held, the tab switches at once and asks nothing.
    layer->initTabStatus(2);
    markRequests();
    tapNode(taskButton);
    EXPECT_EQ(layer->getCurTabType(), 1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(sent("/coin/task/daily/info.json"), 0u);
}

TEST_F(CoinSceneTest, TheExchangeTabsRedDotGoesOnTheFirstTapOfTheDayAndStaysGone) {
    // The tap in the first round stores today's date under the key. The second visit is a new
    // scene on the same day, so its dot must be hidden from the beginning.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ZuVoCoinCenterScene* coin = runAlone();
        ASSERT_TRUE(settled());
        engine::Node* panel = coin->getMainLayer()->getListPanel();
        engine::Node* dot = panel->getChildByName("red_sprite");
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->isVisible(), visit == 0);
        tapNode(panel->getChildByName("exchange_unselect_btn"));
        EXPECT_FALSE(dot->isVisible());
        EXPECT_TRUE(GameUtils::IfCurDayForKeyExisted("first_click_red_sprite"));
        ASSERT_TRUE(settled());
        director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

TEST_F(CoinSceneTest, TheMainPageShowsTheActivityAndExchangeEntriesItNames) {
    struct Case {
        json page;
        bool activity, decorate, swings;
    };
    // Three fields steer three things: the activity link shows the button, the exchange link shows
    // the fourth decoration, and hasNewActivity makes the button swing. The second row has the
    // link but no new activity, so its button stays still.
    const std::vector<Case> cases = {
        {{{"coin", 1}}, false, false, false},
        {{{"activityInfo", {{"activityCentre", "zuvo://a"}}}, {"exchangeCentre", "zuvo://e"}}, true, true, false},
        {{{"activityInfo", {{"activityCentre", "zuvo://a"}, {"hasNewActivity", 1}}}}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.dump());
        server.json("/coin/task/index.json", 200, c.page);
        ZuVoCoinCenterScene* coin = runAlone();
        ASSERT_TRUE(settled());
        frames(1);
        engine::Node* root = coin->getMainLayer()->getRootNode();
        engine::Node* activity = root->getChildByName("zuvo_coin_activity_btn");
        EXPECT_EQ(activity->isVisible(), c.activity);
        EXPECT_EQ(root->getChildByName("zuvo_coin_decorate_4")->isVisible(), c.decorate);
        // By now a swinging button has left its rest angle; a still one is at exactly 0.
        step(0.6f);
        EXPECT_EQ(activity->getRotation() != 0, c.swings);
        ZuVoCoinCenterControl::exitZuVoCoinCenter();
        director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

TEST_F(CoinSceneTest, ATaskRewardsStarAsksForTheTasksEvenWithoutItsAnimation) {
    findTheGamesStar();
    // With the animation file gone no star can fly. The request for the tasks must not depend on
    // it, or the list would stay out of date after a reward.
    hide("addlevels_7.csb");
    ZuVoCoinCenterScene* coin = runAlone();
    ASSERT_TRUE(settled());
    ASSERT_FALSE(engine::FileUtils::getInstance()->isFileExist("addlevels_7.csb"));
    markRequests();
    // A star for the exchange tab comes first and must ask for nothing, so the request counted
    // afterwards belongs to the task tab's star.
    coin->getMainLayer()->flyStarAni(engine::Vec2(100, 100), engine::Vec2(300, 300), TAB_EXCHANGE);
    ASSERT_TRUE(settled());
    EXPECT_EQ(sent("/coin/task/daily/info.json"), 0u);
    coin->getMainLayer()->flyStarAni(engine::Vec2(100, 100), engine::Vec2(300, 300), TAB_TASK);
    ASSERT_TRUE(settled());
    EXPECT_EQ(sent("/coin/task/daily/info.json"), 1u);
}

TEST_F(CoinSceneTest, ATaskRewardsStarFliesWithItsSparkleAndThenAsksForTheTasks) {
    findTheGamesStar();
    ZuVoCoinCenterScene* coin = runAlone();
    ASSERT_TRUE(settled());
    ZuVoCoinCenterLayer* layer = coin->getMainLayer();
    markRequests();
    const engine::Vec2 from(100, 100), to(300, 300);
    layer->flyStarAni(from, to, TAB_TASK);
    engine::Node* star = layer->getChildByName("addlevels");
    ASSERT_NE(star, nullptr) << "the shipped star";
    star->retain();  // looked at after the reply, however long that takes
    EXPECT_EQ(star->getPosition(), from);
    EXPECT_FLOAT_EQ(star->getScale(), 0.75f);
    // The two steps lie on either side of the half second the star waits: at 0.45 s it has no
    // sparkle, at 0.55 s the sparkle is there and the tasks have been asked for.
    step(0.45f);
    EXPECT_EQ(sparkleOf(star), nullptr);
    EXPECT_EQ(star->getPosition(), from) << "it waits half a second";
    step(0.1f);
    EXPECT_NE(sparkleOf(star), nullptr);
    ASSERT_TRUE(settled());
    EXPECT_EQ(sent("/coin/task/daily/info.json"), 1u);
    EXPECT_GT(star->getPositionX(), from.x) << "on its way";
    star->release();
    // Enough for the rest of the flight, after which the star removes itself from the layer. It is
    // looked up by name here because the test has given up its reference.
    step(0.5f);
    EXPECT_EQ(layer->getChildByName("addlevels"), nullptr) << "gone at the bar";
}

TEST_F(CoinSceneTest, TheHostsAccountAndTaskEventsAskAgain) {
    runAlone();
    ASSERT_TRUE(settled());
    // Marks again before each event, so the requests made at the start of the visit are not
    // counted.
    markRequests();
    director()->getEventDispatcher()->dispatchCustomEvent("kUpdateTaskStatus");
    ASSERT_TRUE(settled());
    EXPECT_EQ(sent("/coin/task/daily/info.json"), 1u);
    markRequests();
    director()->getEventDispatcher()->dispatchCustomEvent("kChangeUserAccount");
    // A new account reloads the balance, the bubbles and the tasks, whereas the task event reloads
    // the tasks alone. The step covers the bubble list, which is sent with a delay.
    step(0.2f);
    ASSERT_TRUE(settled());
    EXPECT_EQ(sent("/coin/task/index.json"), 1u);
    EXPECT_EQ(sent("/coin/task/bubble/list.json"), 1u);
    EXPECT_EQ(sent("/coin/task/daily/info.json"), 1u);
}


TEST_F(CoinSceneTest, AMainLayoutThatDoesNotLoadLeavesShortlyAfter) {
    // A broken copy of the layout found before the real one.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(writablePath() + "broken/view");
    ASSERT_TRUE(files->writeStringToFile("{ not a layout", writablePath() + "broken/view/ZuVoCoinCenterLayer.csb"));
    // The last argument puts the directory at the front of the search paths, so the broken copy
    // hides the real layout.
    files->addSearchPath(writablePath() + "broken", true);
    ZuVoCoinCenterScene* coin = runAlone();
    ASSERT_NE(coin, nullptr);
    // The scene and its layer are still created without a layout, so code that uses the root node
    // has to expect null. The layer then leaves by itself, and exactly once.
    EXPECT_EQ(coin->getMainLayer()->getRootNode(), nullptr);
    step(0.05f);
    EXPECT_EQ(finishes(), 1);
}

TEST_F(CoinSceneTest, APoppedVisitFreesItsTables) {
    GameManager::getInstance()->pushedModules |= GameManager::kSceneMedal;
    ASSERT_NE(pushOver(), nullptr);
    ASSERT_TRUE(ZuvoCoinStaticData::hasInstance());
    ASSERT_TRUE(settled());
    ZuVoCoinCenterLayer::runReturnPath();
    // The popped scene is released over the following frames, and the tables are gone only after
    // that.
    frames(3);
    EXPECT_FALSE(ZuvoCoinStaticData::hasInstance());
    EXPECT_EQ(GameManager::getInstance()->pushedModules & GameManager::kSceneCoinCenter, 0);
}

TEST_F(CoinSceneTest, TheDialogsTypeArrangesItsButtons) {
    struct Case {
        int type;
        bool cancelShown, swapped, centred, waitTitles;
    };
    // Type 0 puts confirm to the right of cancel, type 2 shows confirm alone in the middle, and
    // type 3 keeps the usual order with the titles for waiting. Type 7 has no arrangement of its
    // own and shows the plain layout, with cancel on the right.
    const std::vector<Case> cases = {
        {0, true, true, false, false},
        {2, false, false, true, false},
        {3, true, false, false, true},
        {7, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZuVoCenterMessageBox* dialog = ZuVoCenterMessageBox::create();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), "ZuVoCenterMessageBox");
        std::vector<bool> answers;
        dialog->displayMessageBox([&answers](bool ok) { answers.push_back(ok); }, c.type, "text", "title");
        scene()->addChild(dialog);
        engine::Node* bg = dialog->getRootNode()->getChildByName("message_box_bg");
        auto* confirm = dynamic_cast<engine::ui::Button*>(bg->getChildByName("confirm_btn"));
        auto* cancel = dynamic_cast<engine::ui::Button*>(bg->getChildByName("cancel_btn"));
        EXPECT_EQ(cancel->isVisible(), c.cancelShown);
        EXPECT_EQ(confirm->getPositionX() > cancel->getPositionX(), c.swapped);
        EXPECT_EQ(confirm->getPositionX() == bg->getContentSize().width / 2, c.centred);
        EXPECT_EQ(confirm->getTitleText() == local("READ_BOOK_TIPS"), c.waitTitles);
        EXPECT_EQ(cancel->getTitleText() == local("CONTINUE_WAIT_TIPS"), c.waitTitles);
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(bg->getChildByName("message_title"))->getString(), "title");
        // The answer closes the dialog, so the extra reference is needed to look at its parent
        // afterwards. Comparing the whole list also shows that one press gives one answer.
        dialog->retain();
        tapNode(confirm);
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_EQ(dialog->getParent(), nullptr);
        dialog->release();
    }
}

TEST_F(CoinSceneTest, AnErrorsConfirmOverTheAlbumPopsBack) {
    engine::Scene* under = director()->getRunningScene();
    GameManager::getInstance()->pushedModules |= GameManager::kSceneMedal;
    ASSERT_NE(pushOver(), nullptr);
    ASSERT_TRUE(settled());
    postError(500);
    pressBox("confirm_btn");
    // The press has been handled, but leaving waits a moment, so the coin centre is still running
    // here. The album's bit then makes the way out a pop and not the end of the page.
    EXPECT_NE(director()->getRunningScene(), under);
    step(0.15f);
    EXPECT_EQ(director()->getRunningScene(), under);
    EXPECT_EQ(finishes(), 0);
}

TEST_F(CoinSceneTest, ALayerNeverOnStageOutlivesTheEnginesEnd) {
    // Held by a caller while the engine ends: its panel listener went with the dispatcher's lists.
    ZuVoCoinCenterLayer* layer = ZuVoCoinCenterLayer::create();
    ASSERT_NE(layer, nullptr);
    // The layer has never been on a scene, so this reference alone keeps it alive past the end of
    // the director.
    layer->retain();
    engine::Director* d = director();
    d->end();
    d->purgeImmediately();
    // The layer's destructor runs after the engine has ended. It must neither use the old event
    // dispatcher nor bring the director back, which the check below would show.
    layer->release();
    EXPECT_FALSE(engine::Director::exists());
}
