// The room screen: its widgets locked, in progress and done, the arrival light and the mask
// through the mascot's walk-in and introduction, every way the masks go (with the fail-safe),
// touches and long presses, coins, gift boxes, the level-up celebration with its star and
// return arrow, and room 10's lanterns and final birdcage.
#include <algorithm>

#include "Game/Puzzle/WidgetPuzzleContainer.h"
#include "Game/Puzzle/WidgetPuzzlePiece.h"
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"
#include "Game/View/GameRoomUIView.h"
#include "Game/View/GameZuvoNPC.h"
#include "Game/View/MessageBoxLayer.h"
#include "Game/View/NewHandGuidanceLayer.h"
#include "Game/View/ZuvoNPCRoom.h"
#include "App/GameDataManager.h"
#include "App/GameUtils.h"
#include "Main/GameManager.h"
#include "ProbeRoom.h"
#include "RoomScreenTest.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "support/TestFiles.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"
#include "visual/Sprite.h"

using namespace roomscreen;
using zuvo::GameRoomLayer;

namespace {

// The room used by most tests: levels 6 to 10, with widgets 2011, 2021, 2031, 2041 and 2051.
constexpr unsigned kRoom = 2;

// The room layer is tested alone on the scene, with time moved by hand. ProbeRoom counts what the
// room asks for (puzzles, box drops, skin lists, skin stores), and tests read those counts next to
// the node tree. The order matters: set the data with playAt, store what the child has already
// seen, then enter, because the room decides on its mask and its mascot as it opens.
class RoomLayerTest : public RoomScreenTest {
protected:
    void SetUp() override {
        RoomScreenTest::SetUp();
        listen("kShowGameMapLayer", &mapHeard);
    }

    // The child has been here today and heard the room's introduction: a quiet entry.
    void visitedToday(unsigned roomId) {
        // Both marks are needed for the quiet entry: the introduction already heard, and today's
        // walk-in already done. Call this before enter.
        storeBool("SOUND_ROOM_INTRODUCE_" + std::to_string(roomId), true);
        zuvo::GameUtils::SetCurDayForKey("zuvo_enter");
    }
    // Puts the room on the scene under the name the game uses and runs one frame, so that whatever
    // it starts on entry is under way. Returns null, with a failure recorded, when the room could
    // not be made.
    ProbeRoom* enter(unsigned roomId, unsigned focus) {
        ProbeRoom* layer = ProbeRoom::make(roomId, focus);
        EXPECT_TRUE(layer);
        if (layer) scene()->addChild(layer, 0, GameRoomLayer::kName);
        frames(1);
        return layer;
    }
    // Room 2 at level 7: level 6 done, 7 in progress with one piece placed, 8..10 locked.
    ProbeRoom* quietRoom2() {
        // The focus passed to enter agrees with the level set by playAt; level 7 is the room's
        // second widget, 2021.
        playAt(7, kRoom, {1, 2, 0, 0, 0}, 1);
        visitedToday(kRoom);
        return enter(kRoom, 7);
    }
    // The index counts from 1 within the room: widget_1 is 2011 in room 2, widget_2 is 2021.
    engine::Node* widgetNode(GameRoomLayer* layer, int index) {
        return seek(layer->getRoot(), ("widget_" + std::to_string(index)).c_str());
    }
    // The guidance overlay hangs under the room's root, whereas the masks are children of the
    // layer itself. Looking for one in the other's place finds nothing.
    engine::Node* overlay(GameRoomLayer* layer) { return layer->getRoot()->getChildByName(zuvo::NewHandGuidanceLayer::kName); }
    // Steps the clock in small steps until done (bounded by run time).
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step, so one that already holds costs no time, and
        // once more after the last step. A state is noticed up to 0.1 s late, which is why exact
        // times are tested with step instead.
        for (float t = 0; t < seconds; t += 0.1f) {
            if (done()) return true;
            step(0.1f);
        }
        return done();
    }
    // A folder searched first, holding replacements of shipped files.
    std::string overrides() {
        const std::string folder = writablePath() + "overrides/";
        // The folder goes to the front of the search paths, so a file there wins over the shipped
        // one of the same name. It must be in place before the room that loads the file is made.
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
        return folder;
    }
    // A shipped layout with a change, saved under the same name in the overrides.
    void overrideLayout(const std::string& name, const std::function<void(nlohmann::json&)>& change) {
        // The layouts are read as JSON text despite their extension. The change is made on the
        // parsed tree, so the rest of the shipped layout stays as it is.
        nlohmann::json doc = nlohmann::json::parse(testsupport::readFile(std::string(ZUVO_RESOURCES_DIR) + "/game/" + name));
        change(doc);
        testsupport::writeFile(overrides() + name, doc.dump());
    }
    // Completes the level's widget as the data layer has it after the last piece's reply.
    void completeLevel(unsigned roomId, std::vector<unsigned> statuses, unsigned nextLevel) {
        // Only the data is moved here. The test fires the completion event afterwards, in that
        // order, because the celebration shows the new current level.
        ASSERT_TRUE(room()->applyRoomInfo(roomRecord(roomId, statuses)));
        game()->currentLevel = nextLevel;
    }

    Heard mapHeard;
};

TEST_F(RoomLayerTest, EveryShippedPieceHasTheColouredAndGreyPicturesTheRoomNames) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (unsigned roomId = 1; roomId <= game()->getRoomCount(); ++roomId) {
        // Applying a record rebuilds the room's model, pieces and picture paths included. The
        // statuses do not matter to the paths, so all five levels are simply locked.
        ASSERT_TRUE(room()->applyRoomInfo(roomRecord(roomId, {0, 0, 0, 0, 0})));
        std::size_t pieces = 0;
        for (const auto& level : room()->getRoomModel().levelList) {
            for (const auto& piece : level->pieceList) {
                EXPECT_TRUE(files->isFileExist(piece->imagePath)) << piece->imagePath;
                EXPECT_TRUE(files->isFileExist(piece->grayImagePath)) << piece->grayImagePath;
                ++pieces;
            }
        }
        // Without this a room that lost its pieces would pass, as the loops above would have
        // nothing to check.
        EXPECT_GT(pieces, 0u) << "room " << roomId;
    }
}

TEST_F(RoomLayerTest, WidgetsShowWhetherTheyAreDoneInProgressOrLocked) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    EXPECT_EQ(game()->openedRoomId, kRoom);
    EXPECT_TRUE(game()->roomEntryFlag) << "a quiet entry";
    ASSERT_EQ(layer->getWidgets().size(), 5u);
    EXPECT_TRUE(layer->getWidget(2011)->puzzleGameIsCompleted());
    EXPECT_FALSE(layer->getWidget(2021)->puzzleGameIsCompleted());

    engine::Node* inProgress = widgetNode(layer, 2);
    engine::Node* locked = widgetNode(layer, 3);
    // Both unfinished widgets hide their "temp" node; what tells them apart is the light, which is
    // on for the level in progress and off for a locked one.
    EXPECT_FALSE(inProgress->getChildByName("temp")->isVisible());
    EXPECT_TRUE(inProgress->getChildByName("out_light")->isVisible());
    EXPECT_FALSE(locked->getChildByName("temp")->isVisible());
    EXPECT_FALSE(locked->getChildByName("out_light")->isVisible());
    EXPECT_FALSE(locked->getActionByTag(GameRoomLayer::kBreathingTag));
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kMaskName)) << "nothing to wait for";
    EXPECT_EQ(layer->drops, 0);

    // The focus widget's light: the spark's flight, five flashes, then the breathing.
    EXPECT_FALSE(inProgress->getActionByTag(GameRoomLayer::kBreathingTag));
    // About a second after entry the light is in the middle of its flashes, and by about 3.2 s
    // breathing has taken over. The steps are split so that both moments can be looked at.
    step(0.9f);
    engine::Node* light = inProgress->getChildByName("out_light");
    step(0.1f);
    EXPECT_LT(light->getOpacity(), 255) << "the light flashes";
    step(2.2f);
    EXPECT_TRUE(inProgress->getActionByTag(GameRoomLayer::kBreathingTag));
    const float scale = layer->getWidget(2021)->getOriginScale();
    float largest = 0;
    // Twelve samples over 1.2 s look for the peak of the breathing, which is 0.08 above the
    // widget's own scale. A sample every 0.1 s can just miss the peak, hence the tolerance of
    // 0.01.
    for (int i = 0; i < 12; ++i) {
        step(0.1f);
        largest = std::max(largest, inProgress->getScale());
    }
    EXPECT_NEAR(largest, scale + 0.08f, 0.01f);
}

TEST_F(RoomLayerTest, TheRoomHidesTheMapAndRemovesItATenthOfASecondLater) {
    engine::Node* map = engine::Node::create();
    scene()->addChild(map, 0, "GameMapLayer");
    ASSERT_TRUE(quietRoom2());
    EXPECT_FALSE(map->isVisible());
    // Still in the scene although hidden: the removal waits for the clock, and entering has run a
    // single frame so far.
    EXPECT_TRUE(scene()->getChildByName("GameMapLayer"));
    step(0.12f);
    EXPECT_FALSE(scene()->getChildByName("GameMapLayer"));
    EXPECT_TRUE(trackedName("lv_page2"));
}

TEST_F(RoomLayerTest, TheFirstEntryWaitsForTheWalkInAndTheIntroductionBeforeTheBoxes) {
    // No visitedToday here, so both the walk-in and the introduction are due. The stored number is
    // two boxes, yet one drop is expected below, because the probe counts calls and not boxes.
    playAt(7, kRoom, {1, 2, 0, 0, 0});
    store("newRoomGiftBoxNum", 2);
    ProbeRoom* layer = enter(kRoom, 7);
    ASSERT_TRUE(layer);
    EXPECT_FALSE(game()->roomEntryFlag);
    ASSERT_TRUE(layer->getChildByName(GameRoomLayer::kMaskName));
    ASSERT_TRUE(layer->getMascot());
    EXPECT_EQ(layer->getMascot()->getCurrentType(), 7) << "the walk-in";
    // The day is marked as soon as the walk-in starts, not when it ends.
    EXPECT_TRUE(zuvo::GameUtils::IfCurDayForKeyExisted("zuvo_enter"));

    ASSERT_TRUE(stepUntil([&] { return layer->getMascot()->getCurrentType() == 2002; }, 30));
    EXPECT_TRUE(layer->getChildByName(GameRoomLayer::kMaskName)) << "the mask stays through the introduction";
    ASSERT_TRUE(overlay(layer));
    // The cast relies on the lookup by the overlay's name, asserted just above.
    EXPECT_EQ(static_cast<zuvo::NewHandGuidanceLayer*>(overlay(layer))->getTarget(), layer->getMascot());
    // The introduction is noted as heard when it begins, so leaving the room halfway does not
    // bring it back.
    EXPECT_TRUE(storedBool("SOUND_ROOM_INTRODUCE_2"));
    EXPECT_EQ(layer->drops, 0);

    // Mask, overlay and box drop belong together: the end of the introduction clears the first two
    // and releases the third.
    ASSERT_TRUE(stepUntil([&] { return !layer->getChildByName(GameRoomLayer::kMaskName); }, 50));
    EXPECT_EQ(layer->drops, 1) << "the boxes drop after the introduction";
    EXPECT_FALSE(overlay(layer));
}

// Each way the mascot's mask could have stayed for ever.
TEST_F(RoomLayerTest, TheMascotsMaskGoesWithoutAPlaceForTheMascot) {
    // The mascot stands at the layout's "zuvo" node. With that node erased the room has no mascot,
    // so no end of a walk-in could ever lift the mask.
    overrideLayout("game_room_2/GameRoomLayer.csb", [](nlohmann::json& doc) {
        auto& children = doc["root"]["children"];
        for (auto it = children.begin(); it != children.end(); ++it)
            if ((*it)["name"] == "zuvo") {
                // Erasing invalidates the iterator, so the loop has to stop here.
                children.erase(it);
                break;
            }
    });
    playAt(7, kRoom, {1, 2, 0, 0, 0});
    store("newRoomGiftBoxNum", 1);
    ProbeRoom* layer = enter(kRoom, 7);
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->getMascot());
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kMaskName));
    // The boxes do not wait for a mascot that is not there; they have dropped by the first frame.
    EXPECT_EQ(layer->drops, 1);
}

TEST_F(RoomLayerTest, TheMascotsMaskGoesWhenTheIntroductionHasNoFinalRow) {
    // The introduction's row is changed from is_final 1 to 0, so its end is never announced as
    // final. The text searched for has to match the shipped file to the letter.
    const std::string folder = overrides();
    std::string rows = testsupport::readFile(std::string(ZUVO_RESOURCES_DIR) + "/game/doc/NPC.xml");
    const std::string finalIntro = R"(type="2002" sound_list="ROOM_DIS_2" probability="100" play_count="1" next_ani_type="1" is_final="1")";
    const std::size_t at = rows.find(finalIntro);
    // Stops the test when the shipped row reads differently; a replace at npos would throw.
    ASSERT_NE(at, std::string::npos);
    rows.replace(at, finalIntro.size(), R"(type="2002" sound_list="ROOM_DIS_2" probability="100" play_count="1" next_ani_type="1" is_final="0")");
    testsupport::writeFile(folder + "NPC.xml", rows);
    // The table is parsed again from the changed file, and before the room is entered, because the
    // mascot takes its rows from the game's data.
    ASSERT_TRUE(game()->parseGameNPC("NPC.xml"));

    playAt(7, kRoom, {1, 2, 0, 0, 0});
    store("newRoomGiftBoxNum", 1);
    ProbeRoom* layer = enter(kRoom, 7);
    ASSERT_TRUE(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->getMascot()->getCurrentType() == 2002; }, 30));
    // Without a final row there is nothing to wait for, so the mask and the overlay are gone as
    // soon as the introduction starts, and the boxes drop then.
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kMaskName));
    EXPECT_FALSE(overlay(layer));
    EXPECT_EQ(layer->drops, 1);
}

TEST_F(RoomLayerTest, AMascotThatNeverEndsLeavesTheMaskToTheFailSafe) {
    // At speed 0 the mascot's timeline stays on its first frame, so the walk-in never finishes and
    // only the timer is left to free the screen.
    overrideLayout("zuvo_npc.csb", [](nlohmann::json& doc) { doc["timeline"]["speed"] = 0; });
    playAt(7, kRoom, {1, 2, 0, 0, 0});
    store("newRoomGiftBoxNum", 1);
    ProbeRoom* layer = enter(kRoom, 7);
    ASSERT_TRUE(layer);
    // Looks one second before the limit and then half a second after it, so the mask can neither
    // go early nor stay.
    step(GameRoomLayer::kMascotFailSafeSeconds - 1);
    EXPECT_TRUE(layer->getChildByName(GameRoomLayer::kMaskName));
    EXPECT_EQ(layer->drops, 0);
    step(1.5f);
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kMaskName));
    EXPECT_FALSE(overlay(layer));
    EXPECT_EQ(layer->drops, 1);
    // Besides lifting the mask, the fail-safe gives the mascot its touches back, if it has a touch
    // panel at all.
    EXPECT_TRUE(layer->getMascot()->getTouchPanel() == nullptr || layer->getMascot()->getTouchPanel()->isTouchEnabled());
}

// Touches.

TEST_F(RoomLayerTest, AWidgetOfALaterLevelOnlyTellsTheChildToWait) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    // Widget 2031 is level 8, beyond the child's level 7. The touch is still reported under the
    // widget's id, but no puzzle opens.
    layer->onWidgetTouchBegan(layer->getWidget(2031));
    layer->onWidgetTouchEnded(layer->getWidget(2031));
    EXPECT_EQ(layer->puzzles, 0);
    EXPECT_TRUE(trackedName("lv_2031"));
}

TEST_F(RoomLayerTest, TheWidgetInProgressOpensItsPuzzleAndComesBackOnClose) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    engine::Node* node = widgetNode(layer, 2);
    // The scale before the puzzle opens, to compare with after it closes.
    const float scale = node->getScale();
    layer->onWidgetTouchBegan(layer->getWidget(2021));
    layer->onWidgetTouchEnded(layer->getWidget(2021));
    EXPECT_EQ(layer->puzzles, 1);
    EXPECT_FALSE(node->isVisible());
    // The scale is spoilt on purpose, so that closing has to restore it and cannot pass by leaving
    // it alone.
    node->setScale(2.f);
    layer->closePopuplayerCallback(nullptr);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FLOAT_EQ(node->getScale(), scale);
}

TEST_F(RoomLayerTest, OnTabletsTheGiftBoxButtonLeavesThePuzzlesTrayCellsFree) {
    engine::GLView* view = director()->getOpenGLView();
    // Screen size and the tablet flag are set before the room is made, because its layout is
    // worked out on creation.
    view->setFrameSize(2048, 1536);
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    zuvo::GameManager::getInstance()->isPad = true;
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    // Without the gift box button on the screen the test would prove nothing.
    ASSERT_TRUE(layer->getRoot()->getChildByName("GiftBoxView"));
    ASSERT_TRUE(zuvo::WidgetPuzzlePopupLayer::present(layer->getRoot(), layer->getWidget(2021), nullptr));
    zuvo::WidgetPuzzlePopupLayer* popup = zuvo::WidgetPuzzlePopupLayer::current();
    ASSERT_TRUE(popup && popup->getTray());
    // Gives the popup time to settle before positions are read.
    step(1.f);
    auto* cell = popup->getTray()->getFirstPieceNode();
    ASSERT_TRUE(cell);
    // Every point of the first cell, over a grid to its edges, is the cell's own.
    int claimed = 0;
    // The cell's own handler is replaced by a counter, so a touch that lands on the cell does
    // nothing but count.
    cell->setTouchBeginEventCallback([&claimed](engine::Ref*) { ++claimed; });
    const engine::Size size = cell->getContentSize();
    for (float fx : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f})
        for (float fy : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f}) {
            // Points at 2, 25, 50, 75 and 98 percent of each side make 25 touches, the outer ones
            // close to the edges where a neighbouring button would reach in first.
            const engine::Vec2 world = cell->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
            const int before = claimed;
            touchBegan(world);
            EXPECT_EQ(claimed, before + 1) << "at (" << world.x << ", " << world.y << ")";
            // Cancelled and not ended, so that no touch turns into a tap and the next one starts
            // afresh.
            touchCancelled(world);
        }
}

TEST_F(RoomLayerTest, EventsOpenTheCurrentPuzzleAndOneMembershipOffer) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    // The event carries no widget; the room picks the one of the current level, here 2021.
    director()->getEventDispatcher()->dispatchCustomEvent("kOpenWidgetPopLayer");
    EXPECT_EQ(layer->puzzles, 1);
    EXPECT_EQ(layer->opened, layer->getWidget(2021));
    // Sent twice, since a second request must find the open offer and add nothing.
    for (int i = 0; i < 2; ++i) director()->getEventDispatcher()->dispatchCustomEvent("kShowGameBuyVipLayer");
    int offers = 0;
    for (engine::Node* child : layer->getRoot()->getChildren()) offers += child->getName() == "GameVipBuyLayer";
    EXPECT_EQ(offers, 1);
}

TEST_F(RoomLayerTest, APlacedPieceBuzzesBriefly) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    // Stopping may already have been asked for while the room opened, so later calls are compared
    // with this count.
    const std::size_t stops = host.callsOf("cancelVibrator").size();
    zuvo::PuzzleGameEventObserver::fireEventDone(room()->getWidgetPiecesModelByWidgetId(2021)->front().get());
    // The buzz starts about half a second after the piece: nothing at 0.45 s, on at 0.55 s, and
    // off again by 0.65 s.
    step(0.45f);
    EXPECT_TRUE(host.callsOf("vibrator").empty());
    step(0.1f);
    EXPECT_EQ(host.callsOf("vibrator").size(), 1u);
    EXPECT_EQ(host.callsOf("cancelVibrator").size(), stops);
    step(0.1f);
    EXPECT_EQ(host.callsOf("cancelVibrator").size(), stops + 1);
}

TEST_F(RoomLayerTest, ALongPressShowsItsSparkAndEndsWithTheFinger) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    zuvo::PuzzleGameWidget* done = layer->getWidget(2011);
    engine::Node* node = widgetNode(layer, 1);
    // The spark is one extra child of the widget's node, so the child count tells whether it is
    // showing.
    const std::size_t children = node->getChildren().size();

    // Released before 0.3 s: a tap, no press.
    layer->onWidgetTouchBegan(done);
    step(0.2f);
    layer->onWidgetTouchEnded(done);
    // Runs well past both limits, to show that lifting the finger also cancelled the pending
    // press.
    step(1.f);
    EXPECT_EQ(node->getChildren().size(), children);
    EXPECT_FALSE(game()->longPressActive);

    // Released between 0.3 and 0.8 s: the spark goes and the press ends.
    layer->onWidgetTouchBegan(done);
    step(0.5f);
    EXPECT_TRUE(game()->longPressActive);
    EXPECT_EQ(node->getChildren().size(), children + 1);
    layer->onWidgetTouchEnded(done);
    EXPECT_FALSE(game()->longPressActive);
    EXPECT_EQ(node->getChildren().size(), children);
    step(1.f);
    EXPECT_EQ(layer->replaces, 0);

    // Held to 0.8 s: the skin store for the completed widget.
    layer->onWidgetTouchBegan(done);
    step(0.9f);
    EXPECT_EQ(layer->replaces, 1);
    EXPECT_FALSE(game()->longPressActive);
    EXPECT_FALSE(node->isVisible());
    // The probe keeps the callback the room hands to the store. Calling it plays the closing of
    // the store, which brings the hidden widget back.
    ASSERT_TRUE(layer->replaceClosed);
    layer->replaceClosed();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(RoomLayerTest, SleepingTurnsATapOnADoneWidgetIntoTheBookHint) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    // The last point of play energy spent.
    zuvo::Antiaddiction::getInstance();
    // One point is stored and the click spends it. The instance is fetched before the value is
    // stored, so its creation cannot come in between.
    store("HP", 1);
    zuvo::Antiaddiction::getInstance()->ClickWidget();
    ASSERT_TRUE(zuvo::Antiaddiction::getInstance()->IsSleeped());
    layer->onWidgetTouchEnded(layer->getWidget(2011));
    auto* box = dynamic_cast<zuvo::MessageBoxLayer*>(layer->getRoot()->getChildByName("bookList"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getMessageBoxType(), zuvo::kBoxReadBook);
    // A second tap while the hint is open must not add another box.
    layer->onWidgetTouchEnded(layer->getWidget(2011));
    int boxes = 0;
    for (engine::Node* child : layer->getRoot()->getChildren()) boxes += child->getName() == "bookList";
    EXPECT_EQ(boxes, 1);
}

// Coins and gift boxes.

TEST_F(RoomLayerTest, TheCoinButtonPulsesOnlyWhenADoneLevelHasASkinTheChildCanPay) {
    // The dearest amount that fails is 79 and the least that works is 80, so a price equal to the
    // child's coins can be paid. Only level 6 is done in this room, so its skins decide.
    struct Case {
        unsigned coin;
        bool pulses;
    } cases[] = {{120, true}, {79, false}, {80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        // The coins are set before quietRoom2, which means playAt has to leave them untouched.
        game()->userInfo.coin = c.coin;
        ProbeRoom* layer = quietRoom2();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->checkCanBuyWidget(), c.pulses);
        // Each case needs a room of its own, so the old one goes before the next is made under the
        // same name.
        layer->removeFromParent();
    }
}

TEST_F(RoomLayerTest, MissingRecordsAndEmptySkinListsSellNothing) {
    playAt(7, kRoom, {1, 2, 0, 0, 0});
    // A reply that lost its levels: no records, no skins.
    ASSERT_TRUE(room()->applyRoomInfo({{"plotId", 2}, {"levelList", nlohmann::json::array()}}));
    visitedToday(kRoom);
    // Plenty of coins, so the refusal comes from the missing levels and not from the price.
    game()->userInfo.coin = 1000;
    ProbeRoom* layer = enter(kRoom, 7);
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->checkCanBuyWidget());
    EXPECT_TRUE(layer->getCanUpWidgetsVec().empty());
}

TEST_F(RoomLayerTest, AGiftBoxOpensThePuzzleOnlyForTheCurrentLevelOfThisRoom) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    zuvo::PuzzleGiftBoxModel box;
    // Four boxes are tried in turn: a level past the room, a finished level, the current level
    // without pieces, and the current level with one. The last alone opens the puzzle.
    box.pieceIdList = {20211};
    box.level = 11;  // beyond room 2
    layer->onGiftBoxOpened(box);
    box.level = 6;  // done already
    layer->onGiftBoxOpened(box);
    box.level = 7;
    box.pieceIdList.clear();
    layer->onGiftBoxOpened(box);
    EXPECT_EQ(layer->boxPuzzles, 0);
    box.pieceIdList = {20211};
    layer->onGiftBoxOpened(box);
    EXPECT_EQ(layer->boxPuzzles, 1);
    // Level 7 is the second of room 2, whose levels start at 6, so widget_2 is the one hidden
    // behind its puzzle.
    EXPECT_FALSE(widgetNode(layer, 2)->isVisible());
}

TEST_F(RoomLayerTest, TheBookHintFollowsItsPayload) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    struct Case {
        int payload;
        const char* text;
    } cases[] = {{1, "SLEEPED_READ_TIP"}, {2, "NORMAL_NO_GIFT_TO_READ_TIPS"}, {3, "SLEEPED_CLICK_ZUVO_TIP"},
                 {4, "VIP_NO_GIFT_TO_READ_TIPS"}, {9, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        // The event takes a pointer to a plain int, so the constant row is copied into a variable
        // that lives through the dispatch.
        int from = c.payload;
        director()->getEventDispatcher()->dispatchCustomEvent("kNoGiftBoxOpenBookListView", &from);
        engine::Node* box = layer->getRoot()->getChildByName("bookList");
        ASSERT_TRUE(box);
        auto* tip = dynamic_cast<engine::ui::Text*>(seek(box, "tips_label"));
        ASSERT_TRUE(tip);
        if (c.text) {
            EXPECT_EQ(tip->getString(), zuvo::GameDataManager::getInstance()->getLocalString(c.text));
        }
        // The box has to go before the next payload, because an open hint keeps a second one from
        // appearing.
        box->removeFromParent();
    }
}

// The level-up celebration.

TEST_F(RoomLayerTest, TheRoomsLastWidgetCelebratesAndOffersTheWayBack) {
    // Level 10 is the fifth and last of room 2. Finishing it makes the child's level 11, which
    // lies in the next room.
    playAt(10, kRoom, {1, 1, 1, 1, 2});
    visitedToday(kRoom);
    ProbeRoom* layer = enter(kRoom, 10);
    ASSERT_TRUE(layer);
    completeLevel(kRoom, {1, 1, 1, 1, 1}, 11);
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(2051);
    ASSERT_TRUE(layer->getChildByName(GameRoomLayer::kLevelUpMaskName));
    // The mask is up at once, but the show itself follows a moment later, within 0.35 s. In that
    // gap touches are already held back.
    EXPECT_FALSE(layer->getChildByName("levelup"));
    step(0.35f);
    engine::Node* show = layer->getChildByName("levelup");
    ASSERT_TRUE(show);
    // The mascot is hidden during the show and has to be visible again after it.
    EXPECT_FALSE(layer->getMascot()->isVisible());
    auto* before = dynamic_cast<engine::ui::TextBMFont*>(seek(show, "pre_level_label"));
    auto* after = dynamic_cast<engine::ui::TextBMFont*>(seek(show, "cur_level_label"));
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->getString(), "10");
    EXPECT_EQ(after->getString(), "11");
    EXPECT_FLOAT_EQ(after->getScale(), 0.8f);

    ASSERT_TRUE(stepUntil([&] { return !layer->getChildByName(GameRoomLayer::kLevelUpMaskName); }, 10));
    EXPECT_FALSE(layer->getChildByName("levelup"));
    EXPECT_TRUE(layer->getMascot()->isVisible());
    // The mascot plays two animations in a row: type 5 for the level, then 5002 for the finished
    // room.
    EXPECT_EQ(layer->getMascot()->getCurrentType(), 5);
    ASSERT_TRUE(stepUntil([&] { return layer->getMascot()->getCurrentType() == 5002; }, 20)) << "then the room is done";

    engine::Node* arrow = layer->getChildByName("levelup_arrow");
    ASSERT_TRUE(arrow);
    auto* back = dynamic_cast<engine::ui::Widget*>(seek(arrow, "click_btn"));
    ASSERT_TRUE(back);
    // The same blocking rule as for the HUD's buttons: with the skin list open the arrow's tap
    // asks for nothing, and once the list is gone the same tap asks for the map once.
    layer->popup("SelectReplaceWidgetLayer");
    tap(back->convertToWorldSpace(engine::Vec2(5, 5)));
    EXPECT_EQ(mapHeard.count, 0) << "not while the skin list is open";
    layer->getRoot()->removeChildByName("SelectReplaceWidgetLayer");
    tap(back->convertToWorldSpace(engine::Vec2(5, 5)));
    EXPECT_EQ(mapHeard.count, 1);
}

TEST_F(RoomLayerTest, ALevelInsideTheRoomMovesTheLightToTheNextWidget) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    // Long enough for widget_2 to be breathing, which starts about 3.2 s after entry. Its absence
    // later then shows that it was stopped, not that it had never begun.
    step(4.f);
    completeLevel(kRoom, {1, 1, 2, 0, 0}, 8);
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(2021);
    ASSERT_TRUE(stepUntil([&] { return !layer->getChildByName(GameRoomLayer::kLevelUpMaskName); }, 10));
    EXPECT_FALSE(layer->getChildByName("levelup_arrow")) << "the room goes on";
    EXPECT_FALSE(widgetNode(layer, 2)->getActionByTag(GameRoomLayer::kBreathingTag));
    // The light's flight and flashes run again for the new widget, so breathing is expected only
    // after them.
    step(3.5f);
    EXPECT_TRUE(widgetNode(layer, 3)->getActionByTag(GameRoomLayer::kBreathingTag));
}

TEST_F(RoomLayerTest, TheCelebrationsStarShowsLateAndSparkles) {
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    completeLevel(kRoom, {1, 1, 2, 0, 0}, 8);
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(2021);
    // The show needs up to 0.35 s to appear, so the star can be looked up from here on.
    step(0.4f);
    engine::Node* star = seek(layer->getChildByName("levelup"), "addlevels");
    ASSERT_TRUE(star);
    EXPECT_FLOAT_EQ(star->getScale(), 0.75f);
    // The star is still hidden 4.8 s after the completion and visible at 5.0 s.
    step(4.4f);
    EXPECT_FALSE(star->isVisible());
    step(0.2f);
    EXPECT_TRUE(star->isVisible());
    const std::size_t children = star->getChildren().size();
    // The particle is added to the star itself, so one more child is the sign of it.
    step(0.7f);
    EXPECT_EQ(star->getChildren().size(), children + 1) << "its particle 0.6 s later";
}

TEST_F(RoomLayerTest, TheStarsWaitGoesWithACelebrationThatEndsFirst) {
    // A celebration shorter than the star's wait: its star must not be reached afterwards.
    overrideLayout("animation/levelup_ani/levelup_ani.csb", [](nlohmann::json& doc) { doc["timeline"]["duration"] = 60; });
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    completeLevel(kRoom, {1, 1, 2, 0, 0}, 8);
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(2021);
    // The shortened show is on the screen here and has ended by 2.5 s, well before the star's turn
    // at about 5 s.
    step(0.5f);
    ASSERT_TRUE(seek(layer->getChildByName("levelup"), "addlevels"));
    step(2.f);
    EXPECT_FALSE(layer->getChildByName("levelup"));
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kLevelUpMaskName));
    // Runs to 7.5 s in total. A wait that outlived the show would now touch a star that has been
    // removed with it.
    step(5.f);  // past the star's time
    EXPECT_TRUE(layer->getMascot()->isVisible());
}

TEST_F(RoomLayerTest, ACelebrationThatNeverEndsIsEndedByTheFailSafe) {
    // At speed 0 the show never reports its end, so the mask would hold the screen but for the
    // timer.
    overrideLayout("animation/levelup_ani/levelup_ani.csb", [](nlohmann::json& doc) { doc["timeline"]["speed"] = 0; });
    ProbeRoom* layer = quietRoom2();
    ASSERT_TRUE(layer);
    completeLevel(kRoom, {1, 1, 2, 0, 0}, 8);
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(2021);
    // One second before the limit the mask is still there; half a second after it both mask and
    // show are gone and the mascot is back.
    step(GameRoomLayer::kLevelUpFailSafeSeconds - 1);
    EXPECT_TRUE(layer->getChildByName(GameRoomLayer::kLevelUpMaskName));
    step(1.5f);
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kLevelUpMaskName));
    EXPECT_FALSE(layer->getChildByName("levelup"));
    EXPECT_TRUE(layer->getMascot()->isVisible());
}

TEST_F(RoomLayerTest, TheGuidedWidgetsCelebrateNothing) {
    playAt(1, 1, {2, 0, 0, 0, 0});
    // The guided widgets have a flow of their own. At step 8 the first widget's completion must
    // not put the level-up mask in its way.
    game()->setGuidanceStep(8);
    visitedToday(1);
    ProbeRoom* layer = enter(1, 1);
    ASSERT_TRUE(layer);
    completeLevel(1, {1, 2, 0, 0, 0}, 2);
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(1011);
    // An ordinary show would be up after 0.35 s, so a second is enough to see that none comes.
    step(1.f);
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kLevelUpMaskName));
    EXPECT_FALSE(layer->getChildByName("levelup"));
}

// Room 10.

class FinalRoomTest : public RoomLayerTest {
protected:
    // Room 10 holds levels 46 to 50, so level 48 goes with statuses 1, 1, 2, 0, 0.
    ProbeRoom* room10(std::vector<unsigned> statuses, unsigned level) {
        playAt(level, 10, statuses);
        visitedToday(10);
        return enter(10, level);
    }
    // Counts the lit ones among a lantern's three bars, from 0 to 3. A bar is lit when its sprite
    // uses the "progress_bar_complete" picture, so the result depends on the picture's name. The
    // lantern must exist, as its node is used without a check.
    int progressBarsLit(GameRoomLayer* layer, int lantern) {
        int lit = 0;
        engine::Node* node = seek(layer->getRoot(), ("dengzhu_" + std::to_string(lantern)).c_str());
        for (int bar = 1; bar <= 3; ++bar) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node->getChildByName("progress_bar_" + std::to_string(bar)));
            lit += sprite && sprite->getResourceName().find("progress_bar_complete") != std::string::npos;
        }
        return lit;
    }
};

TEST_F(FinalRoomTest, DoneLevelsLightTheirLanternsAndACopyPlaysOncePerLevel) {
    ProbeRoom* layer = room10({1, 1, 2, 0, 0}, 48);
    ASSERT_TRUE(layer);
    // Levels 46 and 47 are done and light lanterns 1 and 2; level 48 is in progress and leaves the
    // third dark.
    EXPECT_EQ(progressBarsLit(layer, 1), 3);
    EXPECT_EQ(progressBarsLit(layer, 2), 3);
    EXPECT_EQ(progressBarsLit(layer, 3), 0);

    engine::Node* panel = seek(layer->getRoot(), "zhizhiniao_panel");
    // Counted before the first animation, so the copy shows up as exactly one more child.
    const std::size_t children = panel->getChildren().size();
    layer->playPowerAni(10011);
    // The copy is named after the level: widget 10011 is level 46, the room's first. Lantern 1 is
    // hidden while its copy plays and comes back afterwards.
    ASSERT_TRUE(panel->getChildByName("dengzhu_46"));
    EXPECT_FALSE(seek(layer->getRoot(), "dengzhu_1")->isVisible());
    ASSERT_TRUE(stepUntil([&] { return seek(layer->getRoot(), "dengzhu_1")->isVisible(); }, 5));
    layer->playPowerAni(10011);
    // The direct call and the event lead to the same place, and neither may add a second copy for
    // a level that has one.
    director()->getEventDispatcher()->dispatchCustomEvent("kPlayPowerAni", engine::Integer::create(10011));
    EXPECT_EQ(panel->getChildren().size(), children + 1) << "the copy is made once";
    layer->playPowerAni(10031);  // not done: nothing
    EXPECT_EQ(panel->getChildren().size(), children + 1);
}

TEST_F(FinalRoomTest, TheLastWidgetFreesTheBird) {
    ProbeRoom* layer = room10({1, 1, 1, 1, 2}, 50);
    ASSERT_TRUE(layer);
    // There is no level 51, so the current level stays at 50 and the allLevelsDone flag tells that
    // the game is finished.
    completeLevel(10, {1, 1, 1, 1, 1}, 50);
    game()->allLevelsDone = true;
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(10051);
    // The bird's scene is only noted at the completion. It waits through the celebration and
    // starts after the last lantern's power animation, which clears the note.
    EXPECT_TRUE(layer->isFinalBirdPending());
    ASSERT_TRUE(stepUntil([&] { return !layer->getChildByName(GameRoomLayer::kLevelUpMaskName); }, 10));
    EXPECT_FALSE(layer->getChildByName("levelup_arrow")) << "no room after the last";

    director()->getEventDispatcher()->dispatchCustomEvent("kPlayPowerAni", engine::Integer::create(10051));
    ASSERT_TRUE(stepUntil([&] { return layer->getChildByName(GameRoomLayer::kBirdMaskName) != nullptr; }, 5));
    EXPECT_FALSE(layer->isFinalBirdPending());
    EXPECT_FALSE(seek(layer->getRoot(), "zhizhiniao")->isVisible());
    // The bird's own mask covers the scene. When it goes, the freed bird and the beaten dragon
    // have taken the places of the caged ones.
    ASSERT_TRUE(stepUntil([&] { return !layer->getChildByName(GameRoomLayer::kBirdMaskName); }, 10));
    EXPECT_TRUE(seek(layer->getRoot(), "bird_success"));
    EXPECT_TRUE(seek(layer->getRoot(), "dragon_failed"));
    EXPECT_FALSE(seek(layer->getRoot(), "jiaojiaolong")->isVisible());
    // The "finally" node is removed slightly after the mask, so the clock gets another 0.2 s.
    step(0.2f);
    EXPECT_FALSE(layer->getChildByName("finally"));
}

TEST_F(FinalRoomTest, MissingBirdAnimationsSkipToTheEndAndFreeTheScreen) {
    // The resource root moved away: what the room names from the root ("game/...") is missing,
    // what it finds through the search paths is there.
    const std::string res = std::string(ZUVO_RESOURCES_DIR) + "/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(writablePath() + "empty_root/");
    files->setSearchPaths({res + "animation/", res + "game/", res + "game/animation/", res + "game/game_sound/", res + "game/doc/"});
    // Paths found earlier are cached; without the purge the files would still be found at their
    // old place.
    files->purgeCachedEntries();
    // Checks the set-up itself: if the animation could still be found, the test would run the
    // normal scene.
    ASSERT_FALSE(files->isFileExist("game/game_room_10/image/Scene/sj/niaolong.csb"));
    ProbeRoom* layer = room10({1, 1, 1, 1, 1}, 50);
    ASSERT_TRUE(layer);
    layer->playNiaoLongAni();
    // With nothing to play the mask must not remain, and the cage is hidden just as after the full
    // scene.
    EXPECT_FALSE(layer->getChildByName(GameRoomLayer::kBirdMaskName));
    EXPECT_FALSE(seek(layer->getRoot(), "zhizhiniao")->isVisible());
    layer->playPowerAni(10011);
    EXPECT_TRUE(seek(layer->getRoot(), "dengzhu_1")->isVisible()) << "the lantern stays without its animation";
}

} // namespace

// The room's guidance steps.

class RoomGuidanceTest : public RoomLayerTest {
protected:
    // Room 1 entered quietly at a level with a stored step; owned: whether a piece of the
    // first widget is the child's.
    ProbeRoom* room1(unsigned level, int step, bool owned = false) {
        // For level 3 this gives 1, 1, 2, 0, 0: done below the level, in progress at it, locked
        // above.
        std::vector<unsigned> statuses(5, 0);
        for (unsigned i = 1; i <= 5; ++i) statuses[i - 1] = i < level ? 1 : (i == level ? 2 : 0);
        game()->currentLevel = level;
        game()->currentRoomId = 1;
        game()->userInfo.maxLevel = 50;
        EXPECT_TRUE(room()->applyRoomInfo(roomRecord(1, statuses, 0, owned)));
        // The step is stored before the room is entered, because the room acts on it while opening
        // and may move it on.
        game()->setGuidanceStep(step);
        visitedToday(1);
        return enter(1, level);
    }
    // Null has two meanings here: no overlay at all, or an overlay that covers the screen without
    // lifting a node. Tests that care assert the overlay first.
    engine::Node* target(GameRoomLayer* layer) {
        auto* shown = dynamic_cast<zuvo::NewHandGuidanceLayer*>(overlay(layer));
        return shown ? shown->getTarget() : nullptr;
    }
};

TEST_F(RoomGuidanceTest, EachStepOnEntryPointsAtItsTarget) {
    // A row gives the level, the stored step and the owned flag, then the step, the lifted node
    // and the number of puzzles expected right after entry.
    struct Case {
        unsigned level;
        int step;
        bool owned;
        int stepAfter;
        const char* target;  // node the overlay lifts, "" none
        int puzzles;
    } cases[] = {
        {1, 4, false, 4, "widget_1", 0},
        {1, 4, true, 17, "", 0},   // a piece already owned ends the guidance
        {2, 6, false, 9, "widget_1", 0},  // level 2 jumps ahead
        {1, 6, false, 6, "", 1},   // the first widget's puzzle opens again
        {3, 10, false, 10, "widget_2", 0},
        {3, 11, false, 11, "zuvo_coin_btn", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.step));
        ProbeRoom* layer = room1(c.level, c.step, c.owned);
        ASSERT_TRUE(layer);
        EXPECT_EQ(game()->getGuidanceStep(), c.stepAfter);
        engine::Node* lifted = target(layer);
        // No target is compared as an empty name, so rows without an overlay need no branch of
        // their own.
        EXPECT_EQ(lifted ? lifted->getName() : std::string(), c.target);
        EXPECT_EQ(layer->puzzles, c.puzzles);
        layer->removeFromParent();
        // A frame between the cases lets the removed room finish before the next one is built.
        frames(1);
    }
}

TEST_F(RoomGuidanceTest, TappingTheGuidedWidgetsLeadsToTheCoinButton) {
    ProbeRoom* layer = room1(3, 9);
    ASSERT_TRUE(layer);
    // The guidance moves from step 9 to 10 with the first widget and to 11 with the second. Each
    // tap counts only for the widget its step waits for, so the order of the taps matters.
    layer->onWidgetTouchEnded(layer->getWidget(1011));
    EXPECT_EQ(game()->getGuidanceStep(), 10);
    EXPECT_TRUE(trackedName("lv_guide1_1011_succeed"));
    layer->onWidgetTouchEnded(layer->getWidget(1021));
    EXPECT_EQ(game()->getGuidanceStep(), 11);
    ASSERT_TRUE(overlay(layer));
    EXPECT_FALSE(target(layer)) << "a full-screen overlay first";
    // The overlay without a target holds the screen for about a second and then lifts the coin
    // button.
    step(1.1f);
    ASSERT_TRUE(target(layer));
    EXPECT_EQ(target(layer)->getName(), "zuvo_coin_btn");
    // The coin button opens the skin list, whose single candidate the overlay points at.
    layer->getHud()->onGoReplaceLayer(nullptr);
    EXPECT_EQ(game()->getGuidanceStep(), 12);
    EXPECT_EQ(layer->lists, 1);
    ASSERT_TRUE(target(layer));
    // The list leaves the first widget out at this stage, so 1021 is the one candidate, recognised
    // by its tag.
    EXPECT_EQ(target(layer)->getTag(), 1021);
}

TEST_F(RoomGuidanceTest, OpeningTheFirstWidgetAtStep4MovesTheGuidanceOn) {
    ProbeRoom* layer = room1(1, 4);
    ASSERT_TRUE(layer);
    // Opening the puzzle and moving from step 4 to 5 happen in the same touch.
    layer->onWidgetTouchEnded(layer->getWidget(1011));
    EXPECT_EQ(layer->puzzles, 1);
    EXPECT_EQ(game()->getGuidanceStep(), 5);
    EXPECT_TRUE(trackedName("lv_guide1_seabed_1011"));
}

namespace {

TEST_F(RoomLayerTest, TheSkinListOffersTheDoneWidgetsAndSkipsTheFirstDuringTheStoreGuidance) {
    // Levels 1 and 2 are done, so two widgets could get a new skin.
    playAt(3, 1, {1, 1, 2, 0, 0});
    visitedToday(1);
    ProbeRoom* layer = enter(1, 3);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getCanUpWidgetsVec().size(), 2u);
    // At step 13 the first widget is left out and 1021 remains alone, which gives the guidance a
    // single target.
    game()->setGuidanceStep(13);
    ASSERT_EQ(layer->getCanUpWidgetsVec().size(), 1u);
    EXPECT_EQ(layer->getCanUpWidgetsVec().front(), layer->getWidget(1021));

    // Leaves the store guidance again, so that the list and the tap below follow the ordinary
    // rules.
    game()->setGuidanceStep(17);
    layer->showSelectReplaceLayer();
    EXPECT_EQ(layer->lists, 1);
    ASSERT_TRUE(layer->getRoot()->getChildByName("SelectReplaceWidgetLayer"));
    // Tapping a widget with the list open swaps the list for that widget's store.
    layer->onWidgetTouchEnded(layer->getWidget(1011));
    // The list is closed before the store opens, so the two are never on the screen together.
    EXPECT_FALSE(layer->getRoot()->getChildByName("SelectReplaceWidgetLayer"));
    EXPECT_EQ(layer->replaces, 1);
    EXPECT_EQ(layer->opened, layer->getWidget(1011));
    // With the store open no other list comes.
    layer->showSelectReplaceLayer();
    EXPECT_EQ(layer->lists, 1);
}

TEST_F(RoomLayerTest, WithoutADoneWidgetTheSkinListStaysShut) {
    playAt(1, 1, {2, 0, 0, 0, 0});
    visitedToday(1);
    ProbeRoom* layer = enter(1, 1);
    ASSERT_TRUE(layer);
    // The request arrives as the HUD would send it. With no finished widget the room ignores it
    // and opens no empty list.
    director()->getEventDispatcher()->dispatchCustomEvent("kGoSelectReplaceLayer");
    EXPECT_EQ(layer->lists, 0);
    EXPECT_FALSE(layer->getRoot()->getChildByName("SelectReplaceWidgetLayer"));
}

} // namespace
