// The two box buttons: the held count, the checks of a tap, an opening against a server on
// loopback, and the membership box for members and the others.
#include "GiftTest.h"

#include "Game/Gift/GiftBoxView.h"
#include "Game/Gift/GiftVipBoxView.h"
#include "Game/View/GameEvents.h"
#include "Game/View/MessageBoxLayer.h"
#include "files/UserDefault.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

using namespace gifttest;
using namespace zuvo;

namespace {

// Drives the ordinary and the membership box button from the tap through the request to the
// callback that hands over the pieces, and on to the end of the opening. Both views take their
// counts from the shared game singleton and from stored counters of boxes still to fall. That
// state has to be set before a view is created, because its first label is worked out from it. The
// callback writes into an Opened owned by the test, which must outlive an opening under way.
// Animations advance with stepped virtual time, while replies are waited for with waitUntil().
struct Opened {
    int calls = 0;
    PuzzleGiftBoxModel model;
};

class GiftBoxTest : public GiftTest {
protected:
    // The base set-up comes first, because it loads the tables and creates the root that the views
    // are added to. Membership is on by default, and a test for non-members turns it off before it
    // creates its view.
    void SetUp() override {
        GiftTest::SetUp();
        resetState();
        member(true);
    }
    // Gives a state in which a tap would open a box. It is also called for each row of the refusal
    // table, since the rows change these fields. Stored counters are not touched here, so a test
    // that sets them looks after them itself.
    void resetState() {
        inCurrentRoom();
        game()->userInfo.boxCount = 3;
        game()->userInfo.vipBoxCount = 2;
        game()->allLevelsDone = false;
        game()->newRoomUnlocked = false;
        game()->longPressActive = false;
    }
    void member(bool vip) { host.answer(javaclass::kMedalActivity, "getIsVip", engine::JavaValue(vip)); }

    // The result may be null, so tests check it before use. The pointer to opened is kept inside
    // the callback, and the model is copied out because the test reads it after the callback has
    // returned.
    GiftBoxView* ordinary(Opened* opened) {
        GiftBoxView* view = GiftBoxView::create([opened](GiftBoxView*, const PuzzleGiftBoxModel& model) {
            ++opened->calls;
            opened->model = model;
        });
        if (view) {
            view->setPosition(engine::Vec2(600, 300));
            root->addChild(view, 110);
        }
        return view;
    }
    // The room's membership button, as its layout gives it.
    engine::ui::Button* roomVipButton() {
        auto* button = engine::ui::Button::create("game_room_ui/gift_vip_box.png");
        button->setName("vip_gift_box");
        button->setPosition(engine::Vec2(600, 600));
        auto* label = engine::ui::Text::create("0", "", 24);
        label->setName("vip_gift_box_num_label");
        button->addChild(label);
        auto* light = engine::Node::create();
        // Plain nodes stand in for the light and the icon, which are told apart by their names. A
        // plain node has no size of its own, so the icon is given one.
        light->setName("gift_vip_box_light");
        button->addChild(light);
        auto* icon = engine::Node::create();
        icon->setName("vip_gift_box_icon");
        icon->setContentSize(engine::Size(60, 60));
        button->addChild(icon);
        root->addChild(button, 100);
        return button;
    }
    // Unlike the ordinary view, this one is handed a button that already sits in the room. The
    // view is placed at the same point, above the button in drawing order (110 over 100).
    GiftVipBoxView* membership(Opened* opened) {
        GiftVipBoxView* view = GiftVipBoxView::create(roomVipButton(), [opened](GiftVipBoxView*, const PuzzleGiftBoxModel& m) {
            ++opened->calls;
            opened->model = m;
        });
        if (view) {
            view->setPosition(engine::Vec2(600, 600));
            root->addChild(view, 110);
        }
        return view;
    }
    std::string label(GiftBoxButton* view) { return view->getCountLabel()->getString(); }
    void serveOpening(unsigned boxCount, unsigned vipBoxCount) {
        // The two counts are what remains after the opening, so a test passes one less than is
        // held. The piece ids come as the text "4,5" and have to be read into the numbers 4 and 5.
        // The cover address points back to the same server, which lets a test count its download.
        server.json("/game/box/open.json", 200,
                    {{"plotId", 1}, {"level", 2}, {"boxCount", boxCount}, {"vipBoxCount", vipBoxCount},
                     {"pieceIds", "4,5"},
                     {"sourceInfo", {{"sourceId", 77}, {"sourceType", 1}, {"coverUrl", server.url("/cover.png")}}}});
        server.on("GET", "/cover.png", zuvo_test::TestHttpServer::Reply::text("png", 200));
    }
    int requestsTo(const std::string& path) {
        int n = 0;
        // The comparison adds 1 for a matching path and 0 for another.
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }
    // Looks among the direct children of the scene, not of the root. Clearing the root therefore
    // does not remove a message box.
    MessageBoxLayer* messageBox() {
        for (engine::Node* child : scene()->getChildren())
            if (auto* box = dynamic_cast<MessageBoxLayer*>(child)) return box;
        return nullptr;
    }
};

} // namespace

TEST_F(GiftBoxTest, TheCountStartsBelowTheBoxesStillToFallAndRisesAsTheyArrive) {
    // Of 3 held boxes 2 have still to fall, so the label starts at 3 - 2 = 1. The two events then
    // bring it to 2 and to 3.
    store("newRoomGiftBoxNum", 2);
    Opened opened;
    GiftBoxView* view = ordinary(&opened);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(label(view), "1");
    postGameEvent("kUpdateGiftViewNum", engine::Integer::create(1));
    postGameEvent("kUpdateGiftViewNum");
    EXPECT_EQ(label(view), "3") << "an event without payload counts one";
    // After the arrivals the label has caught up with the record, and refreshing it must not take
    // the pending boxes off a second time.
    view->updateViews();
    EXPECT_EQ(label(view), "3");
    EXPECT_GT(view->getButton()->getNumberOfRunningActions(), 0u) << "wiggles while boxes are held";
    game()->userInfo.boxCount = 0;
    view->updateViews();
    EXPECT_EQ(label(view), "0");
    EXPECT_EQ(view->getButton()->getNumberOfRunningActions(), 0u);
}

TEST_F(GiftBoxTest, OpeningABoxAsksTheServerHandsOverThePiecesAndLowersTheCount) {
    serveOpening(2, 2);
    Opened opened;
    GiftBoxView* view = ordinary(&opened);
    ASSERT_NE(view, nullptr);
    Events enable, started, completed;
    record("kSetGiftBoxBtnEnable", &enable);
    record("kOpenGiftBoxAniStart", &started);
    record("kOpenGiftBoxAniComplete", &completed);
    frames(1);

    tapOn(view->getButton());
    EXPECT_FALSE(view->getButton()->isEnabled()) << "disabled while the request runs";
    ASSERT_TRUE(waitUntil([&opened] { return opened.calls > 0; }));
    // The request sends the count held before the opening, 3, and box type 1 for the ordinary box.
    // The membership box sends type 2.
    EXPECT_EQ(lastQuery("/game/box/open.json"), "boxCount=3&boxType=1");
    EXPECT_EQ(opened.model.pieceIdList, (std::vector<unsigned>{4, 5}));
    // The new count comes from the reply and reaches both the record and the label.
    EXPECT_EQ(game()->userInfo.boxCount, 2u);
    EXPECT_EQ(label(view), "2");
    EXPECT_EQ(started.count, 1);
    ASSERT_NE(view->getTouchMask(), nullptr);
    EXPECT_TRUE(view->getTouchMask()->isVisible());
    // The mask hangs on the root beside the box view, so it is not limited to the box itself.
    EXPECT_EQ(view->getTouchMask()->getParent(), root);

    // Flight of 0.6 s, then the opening plays out.
    step(0.7f);
    // At 0.7 s the flight is just over, so the opening node has to exist. It is gone again once
    // the completed event has been posted.
    ASSERT_NE(view->getOpeningNode(), nullptr);
    EXPECT_EQ(view->getOpeningNode()->getParent(), root);
    EXPECT_TRUE(stepUntil([&completed] { return completed.count > 0; }, 3.f));
    EXPECT_EQ(view->getOpeningNode(), nullptr);

    // 5.5 s after the opening the buttons take taps again.
    EXPECT_TRUE(stepUntil([view] { return view->getButton()->isEnabled(); }, 5.5f));
    EXPECT_FALSE(view->getTouchMask()->isVisible());
    // The cover arrives over the network, so this waits with waitUntil() and not by stepping
    // frames.
    EXPECT_TRUE(waitUntil([this] { return requestsTo("/cover.png") == 1; })) << "the book's cover is fetched";
    // The cover is asked for at a fixed size. The check looks for that part anywhere in the query,
    // so other parameters may stand around it.
    EXPECT_NE(lastQuery("/cover.png").find("resize,m_fixed,h_346,w_272"), std::string::npos);
}

// Each row spoils the good state in one way and names the reaction: an offer of books, a message
// box of a given type, or nothing. In each case no request goes out and the button stays enabled,
// so the child can tap again.
TEST_F(GiftBoxTest, ATapThatCannotOpenSendsNoRequest) {
    struct Case {
        const char* what;
        std::function<void(GameControl*, engine::Node*)> arrange;
        int bookList;        // payload of the book-list offer, 0 for none
        int messageBoxType;  // -1 for no message box
    } cases[] = {
        {"no boxes", [](GameControl* g, engine::Node*) { g->userInfo.boxCount = 0; }, 2, -1},
        {"all levels done", [](GameControl* g, engine::Node*) { g->allLevelsDone = true; }, 0, kBoxConfirmOnly},
        {"room finished", [](GameControl* g, engine::Node*) { g->newRoomUnlocked = true; }, 0, kBoxTwoButtons},
        {"another room", [](GameControl* g, engine::Node*) { g->openedRoomId = 2; }, 0, kBoxTwoButtons},
        {"a widget opening", [](GameControl* g, engine::Node*) { g->longPressActive = true; }, 0, -1},
        {"the swap chooser open",
         [](GameControl* g, engine::Node* room) {
             // A plain node with the right name is enough to stand for the open chooser.
             auto* chooser = engine::Node::create();
             chooser->setName("SelectReplaceWidgetLayer");
             room->addChild(chooser);
         },
         0, -1},
        {"the first guide", [](GameControl* g, engine::Node* room) {
             // The guide needs both values: the first level and a step before the end of guidance.
             g->currentLevel = 1;
             g->setGuidanceStep(3);
         }, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetState();
        Opened opened;
        GiftBoxView* view = ordinary(&opened);
        ASSERT_NE(view, nullptr);
        c.arrange(game(), root);
        Events books;
        record("kNoGiftBoxOpenBookListView", &books, 'p');
        frames(1);
        tapOn(view->getButton());
        // No request is expected, so this waits a short while to give an unwanted one the chance
        // to show up.
        settle(0, 0.1);
        EXPECT_EQ(requestsTo("/game/box/open.json"), 0);
        // A 0 in the table means that the event must not come at all, so the expected list is
        // empty and does not hold a 0.
        EXPECT_EQ(books.values, c.bookList ? std::vector<int>{c.bookList} : std::vector<int>{});
        MessageBoxLayer* box = messageBox();
        EXPECT_EQ(box ? box->getMessageBoxType() : -1, c.messageBoxType);
        EXPECT_TRUE(view->getButton()->isEnabled());
        // The box is a child of the scene and has to be removed by itself, or the next row would
        // find it again.
        if (box) box->removeFromParent();
        // Takes away the view and any chooser, so that the next row starts with an empty root.
        root->removeAllChildren();
    }
}

TEST_F(GiftBoxTest, ConfirmingTheWayToTheNextRoomSendsTheChildToTheMap) {
    game()->newRoomUnlocked = true;
    Opened opened;
    GiftBoxView* view = ordinary(&opened);
    Events map;
    record("kShowGameMapLayer", &map);
    view->startOpenBox(false);
    ASSERT_NE(messageBox(), nullptr);
    // The answer is passed in directly, without pressing a button of the message box. A refusal
    // posts nothing, while a confirmation opens the map and asks it to scroll to the level.
    view->onMessageBoxCallback(false);
    EXPECT_EQ(map.count, 0);
    view->onMessageBoxCallback(true);
    EXPECT_EQ(map.count, 1);
    EXPECT_TRUE(game()->scrollMapToLevel);
    EXPECT_TRUE(heardIn(tracked(), "lv_up_dialog box"));
}

// The label still shows the 2 membership boxes, since they are held even if they can't be opened
// yet. The tap leads to the membership offer, and both the general click and the non-member click
// are tracked.
TEST_F(GiftBoxTest, ANonMemberIsOfferedTheMembershipAndNothingIsRequested) {
    member(false);
    Opened opened;
    GiftVipBoxView* view = membership(&opened);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(label(view), "2");
    Events offer;
    record("kShowGameBuyVipLayer", &offer);
    frames(1);
    tapOn(view->getButton());
    settle(0, 0.1);
    EXPECT_EQ(offer.count, 1);
    EXPECT_EQ(requestsTo("/game/box/open.json"), 0);
    EXPECT_EQ(label(view), "2");
    EXPECT_TRUE(heardIn(tracked(), "game_vip_box_click"));
    EXPECT_TRUE(heardIn(tracked(), "game_vip_box_click_notvip"));
}

TEST_F(GiftBoxTest, AMemberOpensAMembershipBox) {
    serveOpening(3, 1);
    Opened opened;
    GiftVipBoxView* view = membership(&opened);
    ASSERT_NE(view, nullptr);
    Events offer;
    record("kShowGameBuyVipLayer", &offer);
    frames(1);
    tapOn(view->getButton());
    ASSERT_TRUE(waitUntil([&opened] { return opened.calls > 0; }));
    // Two membership boxes are held, so 2 is sent, now with box type 2. The reply lowers the
    // record and the label to 1.
    EXPECT_EQ(lastQuery("/game/box/open.json"), "boxCount=2&boxType=2");
    EXPECT_EQ(offer.count, 0);
    EXPECT_EQ(game()->userInfo.vipBoxCount, 1u);
    EXPECT_EQ(game()->userInfo.boxCount, 3u) << "the ordinary count is the ordinary box's business";
    EXPECT_EQ(label(view), "1");
    EXPECT_TRUE(heardIn(tracked(), "game_vip_box_open"));
    EXPECT_FALSE(heardIn(tracked(), "game_vip_box_click_notvip"));

    game()->userInfo.vipBoxCount = 0;
    view->updateViews();
    Events books;
    record("kNoGiftBoxOpenBookListView", &books, 'p');
    // The buttons stay off for 5.5 s after an opening. Stepping 5.6 s makes sure that the next
    // attempt meets the empty count and not a disabled button.
    step(5.6f);
    view->startOpenBox(true);
    // An empty membership box offers the books with payload 4, where the ordinary box sends 2.
    EXPECT_EQ(books.values, std::vector<int>{4});
}

TEST_F(GiftBoxTest, TheMembershipCountCountsFromItsOwnStoredCounterAndNeverPassesTheRecord) {
    // The label starts at held minus pendingVip: 5 - 3 = 2 in the first row and 5 - 0 = 5 in the
    // second. In the third, 5 - 5 would give 0, but the label shows the 1 box in current.
    struct Case {
        unsigned held, current;
        int pendingVip, pendingOrdinary;
        const char* shown;
    } cases[] = {
        {5, 2, 3, 0, "2"},  // 5 held, 3 still to fall
        {5, 2, 0, 4, "5"},  // the ordinary counter is not the membership one
        {5, 1, 5, 0, "1"},  // more to fall than the record can hold: the boxes earned before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        game()->userInfo.vipBoxCount = c.held;
        game()->userInfo.currentVIPBoxCount = c.current;
        store("newRoomGiftVipBoxNum", c.pendingVip);
        store("newRoomGiftBoxNum", c.pendingOrdinary);
        Opened opened;
        GiftVipBoxView* view = membership(&opened);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(label(view), c.shown);
        // Eight arrivals are more than any row needs: from 2 the label would reach 10, yet it has
        // to stop at the 5 held.
        for (int i = 0; i < 8; ++i) postGameEvent("kUpdateVipGiftViewNum", engine::Integer::create(1));
        EXPECT_EQ(label(view), std::to_string(c.held)) << "capped at the record";
        root->removeAllChildren();
    }
}

TEST_F(GiftBoxTest, TheWidgetPuzzlesAutomaticOpeningOpensAndShakesTheBox) {
    serveOpening(2, 2);
    Opened opened;
    GiftBoxView* view = ordinary(&opened);
    ASSERT_NE(view, nullptr);
    frames(1);
    postGameEvent("kAutoOpenGiftBox");
    ASSERT_TRUE(waitUntil([&opened] { return opened.calls > 0; }));
    EXPECT_EQ(requestsTo("/game/box/open.json"), 1);
    // Clears the actions still running on the button, so that the rotation measured below comes
    // from the second event.
    view->getButton()->stopAllActions();
    postGameEvent("kAutoOpenGiftBox");
    EXPECT_EQ(requestsTo("/game/box/open.json"), 1) << "the button is off until the opening is over";
    // The shake turns to the negative side first. A further 0.8 s brings the button back to
    // exactly 0, so repeated shakes leave no tilt behind.
    step(0.2f);
    EXPECT_LT(view->getButton()->getRotation(), 0.f) << "the shake has begun";
    step(0.8f);
    EXPECT_FLOAT_EQ(view->getButton()->getRotation(), 0.f);
}

TEST_F(GiftBoxTest, AnOpeningDuringTheFirstGuideMovesItOnAndCallsForThePuzzling) {
    serveOpening(2, 2);
    // Level 1 with step 7 puts the game in the middle of the first guide, where a tap is ignored
    // but the automatic opening goes through.
    game()->currentLevel = 1;
    game()->setGuidanceStep(7);
    Opened opened;
    GiftBoxView* view = ordinary(&opened);
    auto* guide = engine::Node::create();
    guide->setName("NewHandGuidanceLayer");
    root->addChild(guide);
    Events puzzling;
    record("kGuidancePuzzlingPiece", &puzzling);
    frames(1);
    tapOn(view->getButton());
    EXPECT_EQ(requestsTo("/game/box/open.json"), 0) << "the guide opens the box itself";
    postGameEvent("kAutoOpenGiftBox");
    ASSERT_TRUE(waitUntil([&opened] { return opened.calls > 0; }));
    // The opening moves the guide from step 7 to 8 and removes its layer, which is known by its
    // name.
    EXPECT_EQ(game()->getGuidanceStep(), 8);
    EXPECT_TRUE(heardIn(tracked(), "lv_guide1_10102"));
    EXPECT_EQ(root->getChildByName("NewHandGuidanceLayer"), nullptr);
    // The two steps enclose the 5.5 s mark: at 5.4 s the call for the puzzling has not come, and
    // at 5.6 s it has come once.
    step(5.4f);
    EXPECT_EQ(puzzling.count, 0);
    step(0.2f);
    EXPECT_EQ(puzzling.count, 1);
}

TEST_F(GiftBoxTest, TheTipToTapTheMembershipBoxWigglesItAndShowsTheHand) {
    Opened opened;
    GiftVipBoxView* view = membership(&opened);
    auto* hand = engine::Node::create();
    // The hand starts hidden on the button, so its showing has to come from the event.
    hand->setName("pic_hand");
    hand->setVisible(false);
    view->getButton()->addChild(hand);
    frames(1);
    postGameEvent("kTipToClickVipBox");
    EXPECT_TRUE(isPlaying("BOX_BUY_VIP_TIPS"));
    EXPECT_TRUE(hand->isVisible());
    step(0.2f);
    EXPECT_LT(view->getButton()->getRotation(), -25.f) << "a 30 degree wiggle";
    // Together with the first 0.2 s this makes 4.1 s, by which time the hand has to be hidden
    // again.
    step(3.9f);
    EXPECT_FALSE(hand->isVisible()) << "three presses, then the hand goes";
}
