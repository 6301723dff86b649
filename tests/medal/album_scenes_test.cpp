// The album scenes on phone and tablet against a loopback back-end: the first layer, the data
// chain and its hand-over, retry, a tapped medal's detail and showcase, the back key, and
// entering again after a pushed coin centre pops.
#include <string>
#include <vector>

#include <httplib.h>

#include "App/MedalShowcase.h"
#include "CoinCenter/CoinCenterModule.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalDataFactory.h"
#include "Network/ImageDownLoadAndroid.h"
#include "Network/NetworkManager.h"
#include "audio/SimpleAudioEngine.h"
#include "files/FileUtils.h"
#include "scene/GLView.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "Medal/MedalCloseLayerPad.h"
#include "App/MediaManager.h"
#include "CoinCenter/MedalShowLayer.h"
#include "Main/GameManager.h"
#include "Main/ModuleTable.h"
#include "Medal/MedalItemView.h"
#include "Medal/MedalListLayer.h"
#include "Medal/MedalListLayerPad.h"
#include "Medal/MedalListScene.h"
#include "Medal/MedalListScenePad.h"
#include "Medal/MedalLoadingLayer.h"
#include "Medal/MedalOpenLayer.h"
#include "Medal/MedalOpenLayerPad.h"
#include "Medal/MedalCloseLayer.h"
#include "events/EventDispatcher.h"
#include "jni/AndroidRenderer.h"
#include "jni/AppInit.h"
#include "network/NetworkTestUtil.h"
#include "scene/Scene.h"
#include "support/TestHttpServer.h"
#include "visual/Sprite.h"

using nlohmann::json;
using zuvo::GameManager;

namespace {

// Ids are built from the category and the position, and every second medal is gained: category 3
// with nine medals gives 300 to 308, with 301, 303, 305 and 307 gained.
json medalsOf(int category, int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"medalId", category * 100 + i}, {"isGain", i % 2}});
    return list;
}

// A node that stands in for the showcase and remembers how it was asked for.
struct Showcase {
    // Counts the calls, including those that return no node.
    int made = 0;
    unsigned medalId = 0;
    bool fromAlbum = false, ungained = false;
};

class AlbumScenesTest : public nettest8::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // Set before the singletons and scenes are made, so their requests go to the loopback
        // server.
        values.server = server.url("");
        // The picture cache is placed under the test's own writable path.
        host.on(zuvo::javaclass::kMedalActivity, "getMedalCachePath",
                [this](const engine::HostCall&) { return engine::JavaValue(writablePath() + "medals"); });
        engine::FileUtils::getInstance()->addSearchPath("Medal");
        GameManager::getInstance();
        // The default album. Categories 1 and 2 share the first page, so these four categories
        // make three display pages, a number several tests rely on.
        serveAlbum({{1, 2}, {2, 3}, {3, 9}, {4, 2}});
        // The reply repeats the id that was asked for, so the id the showcase receives tells which
        // request it was opened for.
        server.onHandler("GET", "/medal/getMedalDetail.json", [](const httplib::Request& req, httplib::Response& res) {
            const int id = std::stoi(req.get_param_value("medalId"));
            res.set_content(zuvo_test::TestHttpServer::envelope(200, {{"medalId", id}, {"name", "m"}}), "application/json");
        });
        zuvo::setMedalShowcaseFactory([this](const zuvo::IPMedalDetailInfo& m, bool fromAlbum, bool ungained) -> engine::Node* {
            // The call is recorded before makeShowcase is looked at, so a test can wait for the
            // counter even when no node is handed back.
            ++showcase.made;
            showcase.medalId = m.medalId;
            showcase.fromAlbum = fromAlbum;
            showcase.ungained = ungained;
            if (!makeShowcase) return nullptr;
            auto* node = engine::Node::create();
            node->setName("showcase");
            return node;
        });
        // The album scenes come from the module table; the coin centre is a plain stand-in.
        GameManager::setSceneFactoryForTesting([](const std::string& name) -> engine::Scene* {
            if (name == "ZuVoCoinCenterScene") return engine::Scene::create();
            // A name the table does not know, or an entry without createScene, yields a null
            // scene.
            const zuvo::ModuleEntry* module = zuvo::findModuleByScene(name);
            return module && module->createScene ? module->createScene(name) : nullptr;
        });
    }
    // Undoes the global hooks and then drops the singletons. The showcase factory set in SetUp
    // captures this fixture, so it must be replaced here, before the fixture is destroyed.
    void teardownSingletons() override {
        GameManager::setSceneFactoryForTesting({});
        zuvo::registerModules();
        zuvo::registerCoinCenterModule();  // the real showcase back
        engine::SimpleAudioEngine::end();
        MedalControl::exitMedal();
        GameManager::purgeInstance();
        zuvo::NetworkManager::purgeInstance();
        zuvo::ImageDownLoadAndroid::purgeInstance();
    }
    // Builds both replies from one list, so the category names and the medal lists agree. Tests
    // call it again to change what the next run of the chain receives; an empty list stands for an
    // album without pages.
    void serveAlbum(std::vector<std::pair<int, int>> categories) {
        json names = json::array(), lists = json::array();
        for (auto [id, count] : categories) {
            names.push_back({{"id", id}, {"name", "c" + std::to_string(id)}});
            lists.push_back({{"categoryId", id}, {"medalExtendVOList", medalsOf(id, count)}});
        }
        server.json("/medal/getMedalCategoryList.json", 200, names);
        server.json("/medal/getMedalListByCategoryIdList.json", 200, lists);
    }
    // The category list is requested once per run of the data chain, so this counts how often the
    // chain was started. The comparison adds 1 for a match and 0 otherwise.
    std::size_t listRequests() const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == "/medal/getMedalCategoryList.json";
        return n;
    }
    // Runs the album as start-up does and waits until its first hand-over of pages.
    template <typename Scene>
    Scene* runAlbum(const char* className, bool tablet) {
        // Set before the scene is made, as start-up code would have it, along with the view's size
        // for the tablet.
        GameManager::getInstance()->isPad = tablet;
        if (tablet) {
            engine::GLView* view = director()->getOpenGLView();
            // Frame and design size are equal, so a design unit is one pixel and taps need no
            // scaling. The phone branch does not set a size, so a tablet-sized view stays that way
            // until something else changes it.
            view->setFrameSize(2048, 1536);
            view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
        }
        auto* scene = dynamic_cast<Scene*>(GameManager::createModuleScene(className));
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // noted here and null is returned for the caller to check.
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        EXPECT_EQ(scene->getName(), className);
        director()->replaceScene(scene);
        // The replaced scene takes over with the next frames, so the album has entered by the time
        // it is returned.
        frames(2);
        return scene;
    }
    bool awaitPages(const std::function<int()>& count) {
        // Waits for the end of the chain and for the first pages to be shown, then lets 0.15 s
        // more pass so that the delayed hand-over is settled. The comma expression yields true,
        // and the step is skipped if the wait failed. With pages already on show count() is true
        // from the start, so a reload has to be awaited by isLoading instead.
        return waitUntil([&] { return !MedalControl::getInstance()->isLoading && count() > 0; }) && (step(0.15f), true);
    }
    int hostCallsOf(const char* method) { return static_cast<int>(host.callsOf(method).size()); }
    void tapNode(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        // Taps the middle of the node, converted from its own space to the world's, so the test
        // does not depend on where the layout puts it.
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    // Listeners run inside this call, which is why the tests can pass the address of a local medal
    // and check the result on the next line.
    void post(const char* event, void* data) {
        director()->getEventDispatcher()->dispatchCustomEvent(event, data);
    }

    zuvo_test::TestHttpServer server;
    Showcase showcase;
    bool makeShowcase = true;
};

} // namespace

TEST_F(AlbumScenesTest, PhoneOpensTheBookLoadsThePagesAndShowsTheList) {
    auto* album = runAlbum<MedalListScene>("MedalListScene", false);
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(album->isBuilt());
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScene::OpenBook);
    ASSERT_NE(album->getOpenLayer(), nullptr);
    // The host is told once, when the scene enters; a second entrance sends a second notice.
    EXPECT_EQ(hostCallsOf("noticeNativeInitialized"), 1);
    MedalListLayer* list = album->getListLayer();
    ASSERT_NE(list, nullptr);
    // The list exists from the start but stays hidden while the book opens, so its pages can be
    // filled meanwhile.
    EXPECT_FALSE(list->isVisible());
    ASSERT_TRUE(awaitPages([&] { return list->getDisplayPageCount(); }));
    EXPECT_EQ(list->getDisplayPageCount(), 3);  // first page, 3, 4
    EXPECT_FALSE(album->getLoadingLayer()->isVisible());

    step(4.7f);  // the opening ends: the list
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScene::List);
    EXPECT_EQ(album->getOpenLayer(), nullptr);
    EXPECT_TRUE(list->isVisible());
    // The music belongs to the list: it plays when the list comes up and must stop again when the
    // book is closed.
    EXPECT_TRUE(MediaManager::isBackgroundMusicPlaying());

    // The close-book button, then a tap on the closed book: the book opens again.
    tapNode(list->getCloseButton());
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScene::ClosedBook);
    ASSERT_NE(album->getCloseLayer(), nullptr);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(MediaManager::isBackgroundMusicPlaying());
    // The closed book is left by way of the opening, not straight to the list, and its layer is
    // removed on the way.
    tapNode(album->getCloseLayer()->getTouchPanel());
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScene::OpenBook);
    EXPECT_EQ(album->getCloseLayer(), nullptr);
}

TEST_F(AlbumScenesTest, SkippingTheOpeningAndTheBackKeyOnce) {
    // Must be set before the scene runs, since the first layer is chosen on entering. The list
    // then comes up without an opening layer ever being made.
    MedalDataFactory::getInstance()->setIgnoreOpenMedalAniamte(true);
    auto* album = runAlbum<MedalListScene>("MedalListScene", false);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScene::List);
    EXPECT_EQ(album->getOpenLayer(), nullptr);
    // Entering the list while loading shows the spinner at once.
    EXPECT_TRUE(album->getLoadingLayer()->isVisible());
    EXPECT_TRUE(album->getLoadingLayer()->getSpinner()->isVisible());
    ASSERT_TRUE(awaitPages([&] { return album->getListLayer()->getDisplayPageCount(); }));
    EXPECT_FALSE(album->getLoadingLayer()->isVisible());

    // Enter again (as after a pop): no listener is added twice, and the back key still asks
    // the host to leave only once.
    step(0.2f);
    // Taken after the first load has settled, so a listener that exists just during loading cannot
    // upset the comparison.
    const std::size_t listeners = director()->getEventDispatcher()->getListenerCount();
    // An empty scene on top makes the album leave and enter again without being built anew.
    director()->pushScene(engine::Scene::create());
    frames(2);
    director()->popScene();
    frames(2);
    // The second entrance starts the chain again; its end is awaited before the listeners are
    // counted.
    ASSERT_TRUE(waitUntil([&] { return !MedalControl::getInstance()->isLoading; }));
    step(0.2f);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), listeners);
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    // A back-key listener added twice would already give 2 here. Backspace is treated like the
    // back key and adds one more request.
    EXPECT_EQ(hostCallsOf("finishActivity"), 1);
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(hostCallsOf("finishActivity"), 2);
}

TEST_F(AlbumScenesTest, RetryViewWithoutPagesAndHiddenWithOlderPages) {
    MedalDataFactory::getInstance()->setIgnoreOpenMedalAniamte(true);
    // Served before the scene runs, so the very first chain succeeds and still brings no pages.
    // The wait below therefore looks at isLoading, as awaitPages() would not end well without a
    // page.
    serveAlbum({});
    auto* album = runAlbum<MedalListScene>("MedalListScene", false);
    ASSERT_TRUE(waitUntil([&] { return !MedalControl::getInstance()->isLoading; }));
    // Longer than the tenth of a second by which the hand-over is delayed; checking sooner would
    // look at the overlay too early.
    step(0.15f);
    MedalLoadingLayer* loading = album->getLoadingLayer();
    EXPECT_TRUE(loading->isVisible());
    EXPECT_TRUE(loading->getRetryPanel()->isVisible());

    // A tap on the retry view repeats the chain, which now brings pages.
    serveAlbum({{3, 2}});
    // Read before the tap, so the check for one more request proves that the tap started the chain
    // exactly once.
    const std::size_t before = listRequests();
    tapNode(loading->getRetryPanel());
    frames(1);
    EXPECT_TRUE(loading->getSpinner()->isVisible());
    ASSERT_TRUE(awaitPages([&] { return album->getListLayer()->getDisplayPageCount(); }));
    EXPECT_EQ(listRequests(), before + 1);
    EXPECT_FALSE(loading->isVisible());

    // A failing reload keeps the older pages and hides the overlay.
    server.on("GET", "/medal/getMedalCategoryList.json", zuvo_test::TestHttpServer::Reply::statusCode(500));
    album->requestMedalList();
    ASSERT_TRUE(waitUntil([&] { return !MedalControl::getInstance()->isLoading; }));
    step(0.15f);
    EXPECT_FALSE(loading->isVisible());
    // The page for category 3, loaded by the retry, is still the one on show.
    EXPECT_EQ(album->getListLayer()->getDisplayPageCount(), 1);
}

TEST_F(AlbumScenesTest, TheHandOverRunsOnceForTwoRepliesInATenthOfASecond) {
    auto* album = runAlbum<MedalListScene>("MedalListScene", false);
    ASSERT_TRUE(awaitPages([&] { return album->getListLayer()->getDisplayPageCount(); }));
    // The shared data is swapped by hand for a single category, so the page count falls from 3 to
    // 1 at the moment the hand-over runs, and that moment can be seen.
    MedalControl::getInstance()->medalPageList = {MedalCategoryVO::create({5, "c5", {}})};
    MedalControl::getInstance()->categoryIdList = {5};
    post("kRequestMedalInfoSuccess", nullptr);
    step(0.05f);
    post("kRequestMedalInfoSuccess", nullptr);
    EXPECT_EQ(album->getListLayer()->getDisplayPageCount(), 3);  // not yet
    // Now 0.13 s after the first event but 0.08 s after the second. A timer still running from the
    // first would have fired by this point.
    step(0.08f);
    EXPECT_EQ(album->getListLayer()->getDisplayPageCount(), 3);  // re-armed by the second
    // Now 0.13 s after the second event, past its tenth of a second, so the one hand-over has
    // taken place.
    step(0.05f);
    EXPECT_EQ(album->getListLayer()->getDisplayPageCount(), 1);
}

TEST_F(AlbumScenesTest, ATappedMedalOpensItsShowcaseAndOtherDetailsAreIgnored) {
    MedalDataFactory::getInstance()->setIgnoreOpenMedalAniamte(true);
    auto* album = runAlbum<MedalListScene>("MedalListScene", false);
    ASSERT_TRUE(awaitPages([&] { return album->getListLayer()->getDisplayPageCount(); }));
    MedalLoadingLayer* loading = album->getLoadingLayer();

    // Ignored: no payload, an id of 0.
    post(MedalItemView::kClickEvent, nullptr);
    zuvo::MedalDetailVO none;
    post(MedalItemView::kClickEvent, &none);
    EXPECT_FALSE(loading->isVisible());

    // Two fast taps: only the second medal's showcase opens.
    zuvo::MedalDetailVO first, second;
    // Both ids are valid and both requests are sent. The second tap replaces the awaited id, so
    // the reply for 301 must be dropped.
    first.medalId = 301;
    second.medalId = 302;
    second.displayUngainStyle = true;
    post(MedalItemView::kClickEvent, &first);
    post(MedalItemView::kClickEvent, &second);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(loading->getSpinner()->isVisible());  // the spinner waits 2 s
    // Waits for the reply to 301 as well, not just for the showcase. Otherwise that reply could
    // still arrive later and the count of 1 below would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return showcase.made > 0 && !zuvo::NetworkManager::getInstance()->isPending("GetMedalDetailTag_301"); }));
    frames(2);
    EXPECT_EQ(showcase.made, 1);
    EXPECT_EQ(showcase.medalId, 302u);
    EXPECT_TRUE(showcase.fromAlbum);
    // The style comes from the tapped medal's displayUngainStyle, as the served detail says
    // nothing about it.
    EXPECT_TRUE(showcase.ungained);
    ASSERT_NE(album->getChildByName("showcase"), nullptr);
    EXPECT_EQ(album->getChildByName("showcase")->getLocalZOrder(), BaseScene::kShowcaseZ);
    EXPECT_FALSE(loading->isVisible());

    // A detail for another medal while the tapped one is awaited keeps the overlay; with
    // nothing awaited (or no id at all) it hides it.
    server.onHandler("GET", "/medal/getMedalDetail.json", [](const httplib::Request&, httplib::Response& res) {
        // The delay keeps the request for 303 open long enough for the foreign detail 999 to be
        // posted while it is still awaited.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(zuvo_test::TestHttpServer::envelope(200, {{"medalId", 303}}), "application/json");
    });
    zuvo::MedalDetailVO third;
    third.medalId = 303;
    post(MedalItemView::kClickEvent, &third);
    zuvo::MedalDetailVO other;
    other.medalId = 999;
    post("kRequestMedalDetailSuccess", &other);
    EXPECT_TRUE(loading->isVisible());
    // The delayed reply opens the second showcase, so the foreign detail did not disturb the
    // waiting one.
    ASSERT_TRUE(waitUntil([&] { return showcase.made == 2; }));
    EXPECT_FALSE(loading->isVisible());
    post(MedalItemView::kClickEvent, &third);
    // Each tap raises the overlay, and cancelling the requests leaves nothing awaited. Any detail
    // event, even one without a payload, must then take the overlay away.
    zuvo::NetworkManager::getInstance()->CancelAllHttpRequest();
    post("kRequestMedalDetailSuccess", &other);
    EXPECT_FALSE(loading->isVisible());
    post(MedalItemView::kClickEvent, &third);
    zuvo::NetworkManager::getInstance()->CancelAllHttpRequest();
    post("kRequestMedalDetailSuccess", nullptr);
    EXPECT_FALSE(loading->isVisible());
}

TEST_F(AlbumScenesTest, AShowcaseThatIsNotMadeIsNotAdded) {
    MedalDataFactory::getInstance()->setIgnoreOpenMedalAniamte(true);
    makeShowcase = false;
    auto* album = runAlbum<MedalListScene>("MedalListScene", false);
    ASSERT_TRUE(awaitPages([&] { return album->getListLayer()->getDisplayPageCount(); }));
    // Counted before the tap, so any node added for the missing showcase would show up in the
    // comparison.
    const std::size_t children = album->getChildrenCount();
    zuvo::MedalDetailVO tapped;
    tapped.medalId = 401;
    post(MedalItemView::kClickEvent, &tapped);
    // The factory was asked and returned null. The overlay must go away all the same, or it would
    // keep covering the album.
    ASSERT_TRUE(waitUntil([&] { return showcase.made == 1; }));
    EXPECT_EQ(album->getChildrenCount(), children);
    EXPECT_FALSE(album->getLoadingLayer()->isVisible());
}

TEST_F(AlbumScenesTest, TheCoinCentreModuleMakesTheRealShowcase) {
    // Replaces the recording factory from SetUp with the module's own, so a real layer is made
    // here.
    zuvo::registerCoinCenterModule();
    engine::FileUtils::getInstance()->addSearchPath("zuvoCoinCenter");
    zuvo::IPMedalDetailInfo info;
    info.medalId = 5;
    engine::Node* made = zuvo::createMedalShowcase(info, true, false);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<zuvo::MedalShowLayer*>(made), nullptr);
    // With an empty factory the call yields null, the case the scenes have to cope with.
    zuvo::setMedalShowcaseFactory({});
    EXPECT_EQ(zuvo::createMedalShowcase(info, true, false), nullptr);
}

TEST_F(AlbumScenesTest, AfterAPushedCoinCentrePopsTheAlbumReloads) {
    struct Case {
        const char* className;
        bool tablet;
    };
    // The phone goes first because the tablet case enlarges the view and nothing in this loop sets
    // it back.
    for (const Case& c : {Case{"MedalListScene", false}, Case{"MedalListScenePad", true}}) {
        SCOPED_TRACE(c.className);
        MedalDataFactory::getInstance()->setIgnoreOpenMedalAniamte(true);
        BaseScene* album = c.tablet ? static_cast<BaseScene*>(runAlbum<MedalListScenePad>(c.className, true))
                                    : runAlbum<MedalListScene>(c.className, false);
        ASSERT_NE(album, nullptr);
        // Set by hand, because runAlbum() puts the scene on stage directly and not through
        // GameManager's push.
        GameManager::getInstance()->pushedModules |= GameManager::kSceneMedal;
        // The first chain must be over before the requests are counted, or its own request could
        // be taken for the reload.
        ASSERT_TRUE(waitUntil([&] { return !MedalControl::getInstance()->isLoading; }));
        step(0.2f);
        const std::size_t before = listRequests();
        const int notices = hostCallsOf("noticeNativeInitialized");

        // A deep link of the showcase pushes the coin centre over the album.
        GameManager::getInstance()->pushScene(GameManager::kSceneCoinCenter);
        frames(2);
        ASSERT_NE(director()->getRunningScene(), album);
        EXPECT_EQ(GameManager::getInstance()->getRunSceneType(), GameManager::kSceneCoinCenter);
        // The album hears nothing meanwhile.
        zuvo::MedalDetailVO tapped;
        tapped.medalId = 77;
        post(MedalItemView::kClickEvent, &tapped);
        // The medal's id is 77, so a listener still active under the coin centre would have left
        // that number here.
        EXPECT_EQ(album->getTappedMedalId(), 0);

        GameManager::getInstance()->popCoinCenter();
        frames(2);
        EXPECT_EQ(director()->getRunningScene(), album);
        EXPECT_EQ(GameManager::getInstance()->getRunSceneType(), GameManager::kSceneMedal);
        // Exactly one more request: coming back must reload the album, but not twice.
        ASSERT_TRUE(waitUntil([&] { return listRequests() == before + 1 && !MedalControl::getInstance()->isLoading; }));
        step(0.2f);
        EXPECT_EQ(hostCallsOf("noticeNativeInitialized"), notices + 1);
        EXPECT_TRUE(MediaManager::isBackgroundMusicPlaying());
        if (c.tablet) {
            auto* pad = static_cast<MedalListScenePad*>(album);
            // Even after the reload the list stays the current layer; coming back does not play
            // the opening again.
            EXPECT_EQ(pad->getCurrentLayerType(), MedalListScenePad::List);
            EXPECT_TRUE(pad->getListLayer()->isVisible());
            EXPECT_EQ(pad->getListLayer()->getDisplayPageCount(), 3);
        } else {
            auto* phone = static_cast<MedalListScene*>(album);
            EXPECT_EQ(phone->getCurrentLayerType(), MedalListScene::List);
            EXPECT_TRUE(phone->getListLayer()->isVisible());
        }
        // The album still hears its events.
        post(MedalItemView::kClickEvent, &tapped);
        EXPECT_EQ(album->getTappedMedalId(), 77);
        // The tap above sent a request for medal 77. It is cancelled so that its reply cannot
        // reach the next round.
        zuvo::NetworkManager::getInstance()->CancelAllHttpRequest();
        GameManager::getInstance()->pushedModules = 0;
        // The album is taken off the stage, with two frames to let that happen, before exitMedal()
        // drops the control it works with. The next round then starts from a fresh one.
        director()->replaceScene(engine::Scene::create());
        frames(2);
        MedalControl::exitMedal();
    }
}

TEST_F(AlbumScenesTest, TabletSwitchesAfterItsEntranceAndOpensTheBookFromTheClosedOne) {
    auto* album = runAlbum<MedalListScenePad>("MedalListScenePad", true);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScenePad::OpenBook);
    ASSERT_NE(album->getOpenLayer(), nullptr);
    // The first-show mark is already used up by the entrance that has just happened.
    EXPECT_FALSE(album->isFirstShow());
    ASSERT_TRUE(awaitPages([&] { return album->getListLayer()->getDisplayPageCount(); }));
    // A little longer than the step for the phone's opening, so the tablet's opening is over too.
    step(5.0f);
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScenePad::List);
    EXPECT_EQ(album->getOpenLayer(), nullptr);
    EXPECT_TRUE(album->getListLayer()->isVisible());
    tapNode(album->getListLayer()->getCloseButton());
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScenePad::ClosedBook);
    EXPECT_FALSE(album->getListLayer()->isVisible());
    ASSERT_NE(album->getCloseLayer(), nullptr);
    // A tap during this second would come before the book accepts touches, and the check for the
    // opening below would fail.
    step(1.0f);  // the tablet's book takes taps once closed
    tapNode(album->getCloseLayer()->getTouchPanel());
    EXPECT_EQ(album->getCurrentLayerType(), MedalListScenePad::OpenBook);
    ASSERT_NE(album->getOpenLayer(), nullptr);
    EXPECT_EQ(album->getCloseLayer(), nullptr);
}

// The host asks for run-scene type 2 and draws its first surface: the real album starts.
TEST_F(AlbumScenesTest, TypeTwoStartsTheAlbumThroughTheHostSeam) {
    struct Case {
        bool tablet;
        const char* scene;
    };
    for (const Case& c : {Case{false, "MedalListScene"}, Case{true, "MedalListScenePad"}}) {
        SCOPED_TRACE(c.scene);
        GameManager::setSceneFactoryForTesting({});  // the module table makes the scene
        // Host calls add up over both cases, so the count before the start is kept and one more is
        // expected after it.
        const int notices = hostCallsOf("noticeNativeInitialized");
        engine::Director* d = engine::Director::getInstance();
        // The director of the fixture is ended and purged, so that surfaceCreated() goes through
        // the whole start-up as for a new process.
        d->end();
        d->purgeImmediately();
        // Both values have to be set before the surface is created, since start-up picks the scene
        // by them.
        GameManager::getInstance()->runSceneType = GameManager::kSceneMedal;
        GameManager::getInstance()->isPad = c.tablet;
        engine::AndroidRenderer::surfaceCreated(1080, 1920, &androidAppInit);
        engine::AndroidRenderer::drawFrame();
        engine::AndroidRenderer::drawFrame();
        engine::Scene* running = director()->getRunningScene();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->getName(), c.scene);
        // Checked in both directions: the tablet must run the Pad class and the phone must not.
        EXPECT_EQ(c.tablet, dynamic_cast<MedalListScenePad*>(running) != nullptr);
        // An equality, not a bit test: the album must be the sole module marked as pushed.
        EXPECT_EQ(GameManager::getInstance()->pushedModules, GameManager::kSceneMedal);
        EXPECT_EQ(hostCallsOf("noticeNativeInitialized"), notices + 1);
        ASSERT_TRUE(waitUntil([&] { return !MedalControl::getInstance()->isLoading; }));
        // The control keeps one entry per served category, so there are 4 here, while the list
        // shows 3 pages by joining categories 1 and 2.
        EXPECT_EQ(MedalControl::getInstance()->medalPageList.size(), 4u);
        // The engine's end tears the album down (module bit 2).
        GameManager::exitEngine();
        EXPECT_FALSE(MedalControl::hasInstance());
        frames(1);
    }
}
