// The game's shared pieces: the message box by type, the membership pop-up, the image view
// and the global z-order helper.
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "Game/View/GameBaseLayer.h"
#include "Game/View/GameImageView.h"
#include "Game/View/GameVipBuyLayer.h"
#include "Game/View/MessageBoxLayer.h"
#include "Network/ImageDownLoad.h"
#include "Network/NetworkManager.h"
#include "files/FileUtils.h"
#include "network/NetworkTestUtil.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/TestFiles.h"
#include "support/TestHttpServer.h"
#include "ui/Button.h"
#include "ui/Text.h"

using namespace zuvo;
using engine::EventKeyboard;

namespace {

// Puts the game's shared views on a real scene, with a local HTTP server behind the network
// classes, and drives them with taps, keys and frames. Message boxes are built through showBox,
// which collects their replies in answers; image views download from the test server and report
// through a named event. Most checks need a frame after the input, because a closed view is looked
// for by name in the scene once that frame has run.
class GameViewTest : public nettest8::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // Points the app's server address at the local one, so relative paths such as
        // "/game/user/info.json" are answered here.
        values.server = server.url("");
        engine::FileUtils::getInstance()->addSearchPath("game");
        engine::FileUtils::getInstance()->addSearchPath("game/doc");
    }
    void teardownSingletons() override {
        // Both singletons are dropped after each test so no download or request state reaches the
        // next one.
        ImageDownLoad::purgeInstance();
        NetworkManager::purgeInstance();
    }
    engine::Node* node(engine::Node* root, const char* name) { return CommonFunction::TLSeekNodeByName(root, name); }
    // A tap at the centre of a node, in world coordinates.
    void tapOn(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        // Half the content size is the centre in the node's own space; converting it makes the tap
        // land there whatever the parents' positions are.
        tap(n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }
    MessageBoxLayer* showBox(int type, const std::string& title = "T") {
        MessageBoxLayer* box = MessageBoxLayer::create();
        // The scene is passed as the target. With a null target the callback is not run, as
        // ABoxWithoutTargetJustCloses checks.
        box->displayMessageBox(scene(), [this](bool yes) { answers.push_back(yes); }, type, "tip", title);
        scene()->addChild(box);
        frames(1);
        return box;
    }
    // The cast is unchecked: the node must exist and be a Text.
    std::string text(engine::Node* n) { return static_cast<engine::ui::Text*>(n)->getString(); }

    zuvo_test::TestHttpServer server;
    std::vector<bool> answers;
};

} // namespace

TEST_F(GameViewTest, BoxTypesLayTheirButtonsOut) {
    struct Case {
        int type;
        bool cancelShown;
        bool coinsShown;
        // True when the confirm button stands to the left of the cancel button.
        bool swapped;
        const char* confirmTitle;
    };
    // Type 0 alone swaps the buttons, type 2 alone hides cancel and type 3 alone shows the coins.
    // Types 4 and 5 change the confirm title, and type 9 is expected to look like type 1.
    const Case cases[] = {
        {0, true, false, true, "确定"},  {1, true, false, false, "确定"}, {2, false, false, false, "确定"},
        {3, true, true, false, "确定"},  {4, true, false, false, "去读书"}, {5, true, false, false, "去读书"},
        {9, true, false, false, "确定"},
    };
    for (const auto& c : cases) {
        MessageBoxLayer* box = showBox(c.type);
        auto* confirm = static_cast<engine::ui::Button*>(node(box, "confirm_btn"));
        auto* cancel = static_cast<engine::ui::Button*>(node(box, "cancel_btn"));
        EXPECT_EQ(cancel->isVisible(), c.cancelShown) << c.type;
        EXPECT_EQ(node(box, "coins")->isVisible(), c.coinsShown) << c.type;
        EXPECT_EQ(confirm->getPositionX() < cancel->getPositionX(), c.swapped) << c.type;
        EXPECT_EQ(confirm->getTitleText(), c.confirmTitle) << c.type;
        EXPECT_EQ(box->getMessageBoxType(), c.type);
        EXPECT_FALSE(node(box, "zuvo")->isVisible());
        EXPECT_EQ(node(box, "tips_label")->getGlobalZOrder(), 5000);
        // With cancel hidden, the lone confirm button has to sit in the middle of the background.
        if (c.type == 2) {
            EXPECT_FLOAT_EQ(confirm->getPositionX(), node(box, "message_box_bg")->getContentSize().width / 2);
        }
        if (c.type == 4) {
            EXPECT_EQ(cancel->getTitleText(), "继续等待");
        }
        // Taken away before the next case so that boxes do not pile up in the scene.
        box->removeFromParent();
    }
}

TEST_F(GameViewTest, ButtonsAndTheBackKeyAnswerOnce) {
    MessageBoxLayer* box = showBox(1, "");
    EXPECT_EQ(text(node(box, "title_label")), "小朋友");  // an empty title is the local "Children"
    tapOn(node(box, "confirm_btn"));
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(scene()->getChildByName("MessageBoxLayer"), nullptr);

    // The back key on a confirm-only box answers false, once, on release.
    showBox(2);
    keyDown(EventKeyboard::KeyCode::KEY_BACK);
    // Still the one answer from the confirm tap: pressing the key alone must not reply.
    EXPECT_EQ(answers.size(), 1u);
    keyUp(EventKeyboard::KeyCode::KEY_BACK);
    // A second back-type key comes before the next frame, when the box has already answered. It
    // must not add another false.
    keyPress(EventKeyboard::KeyCode::KEY_BACKSPACE);
    frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(scene()->getChildByName("MessageBoxLayer"), nullptr);
}

TEST_F(GameViewTest, ABoxWithoutTargetJustCloses) {
    MessageBoxLayer* box = MessageBoxLayer::create();
    // Separate from answers, so the check covers this callback alone.
    bool called = false;
    box->displayMessageBox(nullptr, [&](bool) { called = true; }, 1, "tip", "T");
    scene()->addChild(box);
    frames(1);
    tapOn(node(box, "cancel_btn"));
    frames(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(scene()->getChildByName("MessageBoxLayer"), nullptr);
}

TEST_F(GameViewTest, ATimeOutBoxClosesWhenAReplyArrives) {
    // The box is up before the request is sent, and nothing ties it to that request.
    MessageBoxLayer* timeOut = showBox(kBoxNetworkTimeOut);
    (void)timeOut;
    server.json("/game/user/info.json", 200, {{"name", "x"}});
    bool replied = false;
    NetworkManager::getInstance()->SendHttpRequest(
        "infoTag", "/game/user/info.json", [](const char*, bool, nlohmann::json&, const char*, void* done) {
            *static_cast<bool*>(done) = true;
        }, &replied);
    ASSERT_TRUE(waitUntil([&] { return replied; }));
    EXPECT_EQ(scene()->getChildByName("MessageBoxLayer"), nullptr);
    // The box closed without a choice by the child, so its callback must not have run.
    EXPECT_TRUE(answers.empty());
}

TEST_F(GameViewTest, MembershipPopUpSendsTheChildToTheHostsPage) {
    GameVipBuyLayer* layer = GameVipBuyLayer::create();
    ASSERT_NE(layer, nullptr);
    scene()->addChild(layer);
    frames(1);
    // Putting the layer up is itself recorded, once, before any button is tapped.
    ASSERT_EQ(host.callsOf("trackHabit").size(), 1u);
    tapOn(node(layer, "confirm_btn"));
    frames(1);
    const auto orders = host.callsOf("collectOrderData");
    // ASSERT rather than EXPECT, since the next line indexes the first order.
    ASSERT_EQ(orders.size(), 1u);
    // The third argument must hold a string; std::get throws if it holds another type.
    EXPECT_EQ(std::get<std::string>(orders[0].args.at(2)), "velmora_world");
    EXPECT_EQ(host.callsOf("openRedirectUri").size(), 1u);
    EXPECT_NE(scene()->getChildByName("GameVipBuyLayer"), nullptr);  // it stays
    tapOn(node(layer, "close_btn"));
    frames(1);
    EXPECT_EQ(scene()->getChildByName("GameVipBuyLayer"), nullptr);
}

TEST_F(GameViewTest, ImageViewShowsADownloadedPictureOnlyWhenItArrived) {
    const std::string png = std::string(ZUVO_TEST_FIXTURES) + "/ui/pics/box.png";
    // Only this path is given a picture. "/pics/missing.png" has no reply set up, which makes the
    // second half the failing case.
    server.on("GET", "/pics/box.png", zuvo_test::TestHttpServer::Reply::file(png));
    GameImageView* view = GameImageView::create();
    scene()->addChild(view);
    int loaded = 0;
    const std::string local = writablePath() + "pics/box.png";
    // Asked twice: one listener, one callback.
    view->downloadImage(server.url("/pics/box.png"), local, "kBoxPicture", [&] { ++loaded; });
    view->downloadImage(server.url("/pics/box.png"), local, "kBoxPicture", [&] { ++loaded; });
    ASSERT_TRUE(waitUntil([&] { return loaded > 0; }));
    // Extra frames give a second callback time to show up before the count is checked.
    frames(5);
    EXPECT_EQ(loaded, 1);
    // An image view without a picture has width 0, as the failed one below, so a positive width
    // shows that the picture was set.
    EXPECT_GT(view->getContentSize().width, 0);

    GameImageView* failed = GameImageView::create();
    scene()->addChild(failed);
    int failedLoads = 0;
    failed->downloadImage(server.url("/pics/missing.png"), writablePath() + "pics/missing.png", "kMissingPicture",
                          [&] { ++failedLoads; });
    // Waits for the request to reach the server, because no callback is expected to wait for. The
    // empty() test guards back() until the first request is in.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty() && server.requests().back().path == "/pics/missing.png"; }));
    frames(10);
    // The event without the file written changes nothing.
    director()->getEventDispatcher()->dispatchCustomEvent("kMissingPicture");
    // The event is what reports a finished download, so sending it by hand proves that the view
    // also checks for the file.
    EXPECT_EQ(failedLoads, 0);
    EXPECT_EQ(failed->getContentSize().width, 0);
}

TEST_F(GameViewTest, AViewGoneBeforeItsPictureIsNotTouched) {
    const std::string png = std::string(ZUVO_TEST_FIXTURES) + "/ui/pics/box.png";
    // The reply is held back 100 ms so that the view is gone before the picture arrives.
    server.on("GET", "/pics/box.png", zuvo_test::TestHttpServer::Reply::file(png).withDelay(100));
    Heard heard;
    // An independent listener on the same event tells the test when the download has finished, now
    // that the view can't.
    listen("kLatePicture", &heard);
    int loaded = 0;
    {
        GameImageView* view = GameImageView::create();
        scene()->addChild(view);
        // loaded is declared outside the block because the callback refers to it and could run
        // later.
        view->downloadImage(server.url("/pics/box.png"), writablePath() + "late.png", "kLatePicture", [&] { ++loaded; });
        view->removeFromParent();
    }
    ASSERT_TRUE(waitUntil([&] { return heard.count > 0; }));
    EXPECT_EQ(loaded, 0);  // ASan would catch a touch of the freed view
}

TEST_F(GameViewTest, GlobalZOrderReachesEveryLevel) {
    auto* root = engine::Node::create();
    auto* a = engine::Node::create();
    auto* b = engine::Node::create();
    auto* c = engine::Node::create();
    // A chain four deep, so a helper that stopped at the direct children would miss b and c.
    root->addChild(a);
    a->addChild(b);
    b->addChild(c);
    GameBaseLayer::setNodeGlobalZorder(root, 42);
    for (engine::Node* n : {root, a, b, c}) EXPECT_EQ(n->getGlobalZOrder(), 42);
    // A null root must be accepted and do nothing.
    GameBaseLayer::setNodeGlobalZorder(nullptr, 1);
}
