// The room's HUD: the progress of the current widget, the level number and its delay, the
// blocking rule of its buttons, the coin pulse, the raised level button and the activity
// entry with its picture cache.
#include "RoomScreenTest.h"

#include "Game/View/AdActivityEntry.h"
#include "Game/View/GameImageView.h"
#include "Game/View/GameRoomUIView.h"
#include "Network/NetworkLoadingLayer.h"
#include "scene/Scene.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/timeline/Timeline.h"
#include "visual/Label.h"

using namespace roomscreen;
using zuvo::GameRoomUIView;

namespace {

// The HUD stands on the scene without a room layer around it, so what it asks of others is seen
// only as events, which the fixture counts. Tests set the game's data first, create the HUD, then
// change data and fire the matching event or call a handler directly.
class HudTest : public RoomScreenTest {
protected:
    // The HUD of room 1 on the stage, the child at level 1 with one piece of four placed.
    GameRoomUIView* hudAtLevel1() {
        playAt(1, 1, {2, 0, 0, 0, 0}, 1);
        GameRoomUIView* view = GameRoomUIView::create();
        // ASSERT macros need a void function, so a failed creation is recorded here and null is
        // returned. Each caller that uses the view asserts it.
        EXPECT_TRUE(view);
        if (view) scene()->addChild(view);
        return view;
    }
    int mapRequests() { return mapHeard.count; }
    void SetUp() override {
        // The override hides the base class's set-up, which therefore has to be called by hand,
        // before the listener is added.
        RoomScreenTest::SetUp();
        listen("kShowGameMapLayer", &mapHeard);
    }
    // A member and not a local, since the listener keeps writing to it for the length of a test.
    Heard mapHeard;
};

TEST_F(HudTest, TheLevelButtonShowsTheLevelAndTheShareOfPlacedPieces) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->getProgressBar());
    // One placed piece of four is 25 percent.
    EXPECT_FLOAT_EQ(view->getProgressBar()->getPercent(), 25.f);
    EXPECT_EQ(view->getProgressBar()->getParent()->getName(), "level_bg") << "the bar inside the level button";
    EXPECT_EQ(view->getLevelLabel()->getString(), "1");
    EXPECT_EQ(view->getCoinLabel()->getString(), std::to_string(game()->userInfo.coin));
    EXPECT_FALSE(view->getVipBoxSlot()->isVisible());
    // With the membership slot hidden, the coin button moves into its place.
    EXPECT_EQ(view->getCoinButton()->getPosition(), view->getVipBoxSlot()->getPosition());
}

TEST_F(HudTest, AnotherRoomThanTheCurrentHidesTheProgress) {
    // Level 7 belongs to room 2, as (7 - 1) / 5 + 1 = 2, so the loaded room 1 is not the current
    // one and has no progress to show.
    playAt(7, 1, {1, 1, 1, 1, 1});
    GameRoomUIView* view = GameRoomUIView::create();
    ASSERT_TRUE(view);
    EXPECT_FALSE(seek(view, "progress_panel")->isVisible());
    EXPECT_FALSE(seek(view, "level_bg")->isVisible());
}

TEST_F(HudTest, ButtonsDoNothingWhilePopupsAreOpenOrALongPressRuns) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    // Each row names an open popup or a running long press, then whether the return button still
    // asks for the map and whether the coin button still asks for the skin list.
    struct Case {
        const char* popup;
        bool longPress;
        bool returns;
        bool opensSkins;
    } cases[] = {
        {nullptr, false, true, true},
        {nullptr, true, false, false},
        {"WidgetPuzzlePopupLayer", false, false, false},
        {"WidgetReplacePopupLayer", false, false, false},
        {"WidgetDetailsRoom", false, false, false},
        // The skin list blocks the return button but not the coin button.
        {"SelectReplaceWidgetLayer", false, false, true},
    };
    Heard skins;
    listen("kGoSelectReplaceLayer", &skins);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup ? c.popup : (c.longPress ? "long press" : "nothing open"));
        engine::Node* popup = nullptr;
        if (c.popup) {
            // An empty node with the popup's name is enough, because the blocking rule goes by
            // name.
            popup = engine::Node::create();
            scene()->addChild(popup, 0, c.popup);
        }
        game()->longPressActive = c.longPress;
        // The counters run through the whole loop, so each case compares with the values from
        // before its own clicks.
        const int maps = mapRequests(), lists = skins.count;
        view->onClickReturnBtn(nullptr);
        view->onGoReplaceLayer(nullptr);
        EXPECT_EQ(mapRequests() - maps, c.returns ? 1 : 0);
        EXPECT_EQ(skins.count - lists, c.opensSkins ? 1 : 0);
        // Popup and long press are undone at the end of each case, or they would block the next
        // one too.
        if (popup) popup->removeFromParent();
        game()->longPressActive = false;
    }
}

TEST_F(HudTest, TheBackKeyReturnsToTheMap) {
    ASSERT_TRUE(hudAtLevel1());
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(mapRequests(), 1);
    // The loading overlay shown for the map takes the keys while it is up.
    scene()->removeChildByName(zuvo::NetworkLoadingLayer::kName);
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(mapRequests(), 2);
}

TEST_F(HudTest, TheLevelButtonOpensTheDetailsOnce) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    view->onClickLevelBtn(nullptr);
    // The second click finds the details already open and must not stack another copy.
    view->onClickLevelBtn(nullptr);
    int details = 0;
    // The comparison adds 1 for each child with that name, so two copies would give 2.
    for (engine::Node* child : scene()->getChildren()) details += child->getName() == "WidgetDetailsRoom";
    EXPECT_EQ(details, 1);
    // Both clicks are reported, including the one that opens nothing, hence at least two calls.
    EXPECT_EQ(static_cast<int>(host.callsOf("trackHabit").size()) >= 2, true) << "reported before the blocking test";
}

TEST_F(HudTest, TheGuidedWidgetsLevelUpAtOnceOthersAfterTheirCelebration) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    // At guidance step 9 the first widget's completion changes the number in the same call, with
    // no clock step in between. The new widget has no piece placed yet, so the bar drops to 0.
    game()->setGuidanceStep(9);
    game()->currentLevel = 2;
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(1011);
    EXPECT_EQ(view->getLevelLabel()->getString(), "2");
    EXPECT_TRUE(seek(view->getLevelLabel(), "digitalchange")) << "the digits change with their animation";
    EXPECT_FLOAT_EQ(view->getProgressBar()->getPercent(), 0.f);

    // Two ordinary completions 4 s apart. After 5 s more the first is 9 s old and the second 5 s,
    // and the label still shows 2; at 6.5 s after the second it jumps to 4 without showing 3. A
    // wait that was not restarted would have run out earlier.
    game()->setGuidanceStep(17);
    game()->currentLevel = 3;
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(1021);
    step(4.f);
    game()->currentLevel = 4;
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(1031);
    step(5.f);
    EXPECT_EQ(view->getLevelLabel()->getString(), "2") << "the second completion restarted the wait";
    step(1.5f);
    EXPECT_EQ(view->getLevelLabel()->getString(), "4");
}

TEST_F(HudTest, ALevelAlreadyShownChangesWithoutTheDigitAnimation) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    // The current level is still 1 and the label already says 1, so there is no change to animate.
    view->upgradeLevel();
    EXPECT_FALSE(seek(view->getLevelLabel(), "digitalchange"));
    EXPECT_EQ(view->getLevelLabel()->getString(), "1");
}

TEST_F(HudTest, ThePlacedPieceMovesTheProgress) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    // The pieces are the shared model the HUD counts from. The flag is set before the event, since
    // the event only prompts a new count: now two of four, 50 percent.
    auto pieces = room()->getWidgetPiecesModelByWidgetId(1011);
    ASSERT_TRUE(pieces);
    (*pieces)[1]->isPlaced = true;
    zuvo::PuzzleGameEventObserver::fireEventDone((*pieces)[1].get());
    EXPECT_FLOAT_EQ(view->getProgressBar()->getPercent(), 50.f);
}

TEST_F(HudTest, TheCoinButtonPulsesWhileSomethingCanBeBought) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    engine::Node* mark = seek(view->getCoinButton(), "red_mark");
    view->coinBtnAction(true);
    // Asking twice must not pile up pulses: the single stop below has to leave no action under the
    // tag.
    view->coinBtnAction(true);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(dynamic_cast<engine::Timeline*>(view->getCoinButton()->getActionByTag(9901)));
    view->coinBtnAction(false);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FALSE(view->getCoinButton()->getActionByTag(9901));
}

TEST_F(HudTest, APuzzleRaisesTheLevelButtonAndItsTree) {
    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    // The global order is a property of each node and is not passed on to children, so the label
    // and the slot inside the button are checked as well. The payload 1 raises the tree, 0 puts it
    // back.
    director()->getEventDispatcher()->dispatchCustomEvent("kSetLevelBtnGlobalZoder", engine::Integer::create(1));
    EXPECT_EQ(view->getLevelButton()->getGlobalZOrder(), 1.f);
    EXPECT_EQ(view->getLevelLabel()->getGlobalZOrder(), 1.f);
    EXPECT_EQ(view->getVipBoxSlot()->getGlobalZOrder(), 1.f);
    director()->getEventDispatcher()->dispatchCustomEvent("kSetLevelBtnGlobalZoder", engine::Integer::create(0));
    EXPECT_EQ(view->getLevelLabel()->getGlobalZOrder(), 0.f);
}

TEST_F(HudTest, TheActivityPictureIsCachedUnderTheDigestOfItsAddress) {
    const std::string picture = std::string(ZUVO_RESOURCES_DIR) + "/game/game_room_ui/star.png";
    server.on("GET", "/ad/x.png", zuvo_test::TestHttpServer::Reply::file(picture));
    const std::string url = server.url("/ad/x.png");
    // The activity is applied before the HUD is created, which builds its entry from it.
    game()->applyAdActivities(nlohmann::json::array({{{"id", 7}, {"imageUrl", url}, {"redirectUri", "zuvo://x"}}}));
    // The cache name depends on the address alone, so the same address leads to the same file.
    const std::string local =
        engine::FileUtils::getInstance()->getWritablePath() + "AD/image_" + zuvo::CommonFunction::MD5(url) + ".png";

    GameRoomUIView* view = hudAtLevel1();
    ASSERT_TRUE(view);
    auto* image = dynamic_cast<zuvo::GameImageView*>(seek(seek(view, "ad_activity_layout"), zuvo::kAdActivityImageName));
    ASSERT_TRUE(image);
    // The path is known at once, while the file itself appears only when the download has
    // finished.
    EXPECT_EQ(image->getLocalPath(), local);
    EXPECT_TRUE(waitUntil([&] { return engine::FileUtils::getInstance()->isFileExist(local); }));

    auto* entry = dynamic_cast<engine::ui::Widget*>(seek(view, "ad_activity_layout"));
    ASSERT_TRUE(entry);
    tap(entry->convertToWorldSpace(engine::Vec2(10, 10)));
    EXPECT_TRUE(trackedName("lv_game_operate"));
    // One tap, one redirect.
    ASSERT_EQ(host.callsOf("openRedirectUri").size(), 1u);
}

} // namespace
