// Entering a room from a tap on the map through the game scene, against the real start-up chain on
// loopback, and going back to the map from the room's return button.
#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "Game/Data/GameControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/GameMapItem.h"
#include "Game/View/GameMapLayer.h"
#include "Game/View/GameMapRooms.h"
#include "Game/View/GameRoomLayer.h"
#include "Game/View/GameRoomUIView.h"
#include "RoomScreenTest.h"
#include "game/scene/SceneTest.h"
#include "files/UserDefault.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

using zuvo::GameControl;
using zuvo::GameRoomLayer;
using zuvo::GameScene;

namespace {

// A scripted back-end drives these tests: the replies are registered on the server first, then the
// game is started, then a level is tapped, and the scene's children show which layer took over. A
// test either calls onTheMap, or combines serveLevel and visitedToday before startGame when the
// entry has to be quiet.
class EnterRoomTest : public scenetest::SceneTest {
protected:
    // The game on its map at level 7, the room of level 7 (room 2) answered by the server.
    void onTheMap() {
        // The replies go in before the game starts, so that its first requests already find an
        // answer. The room's own reply can wait until the map is up, because nothing asks for it
        // before the tap.
        answerChain();
        startGame();
        ASSERT_TRUE(mapShown());
        server.json("/game/plot/detail.json", 200, roomscreen::roomRecord(2, {1, 2, 0, 0, 0}, 2));
    }
    // The child taps the level's button on the map once its pages are in.
    void tapLevel(unsigned roomId, unsigned level) {
        // A failed ASSERT leaves this helper only, not the test that called it. That is why
        // callers go on to assert the result of roomShown.
        auto* map = dynamic_cast<zuvo::GameMapLayer*>(child(GameScene::kMapLayerName));
        ASSERT_TRUE(map);
        engine::ui::Button* button = nullptr;
        // Pages arrive over several frames, so the button is looked up again on each poll. Despite
        // its name, getMapItemByLevel is given the room's number here, not the level's.
        ASSERT_TRUE(waitUntil([&] {
            zuvo::GameMapItem* page = map->getMapItemByLevel(roomId);
            button = page ? page->getSpriteByLevel(level) : nullptr;
            return button != nullptr;
        }));
        // The list is scrolled to the room's page first. The button's world position is taken
        // after the two frames, since a position read before the jump would send the tap to the
        // wrong place.
        map->getMapList()->jumpToPercentVertical(
            zuvo::maprooms::pagePercent(zuvo::maprooms::positionOfRoom(roomId), zuvo::maprooms::count()));
        frames(2);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    // The result of the wait is dropped on purpose of the second lookup: after a timeout this
    // returns null, or whatever room layer is there, possibly with another id. Check the pointer,
    // and the id where it matters.
    GameRoomLayer* roomShown(unsigned roomId = 2) {
        waitUntil([this, roomId] {
            auto* room = dynamic_cast<GameRoomLayer*>(child(GameScene::kRoomLayerName));
            return room && room->getRoomId() == roomId;
        });
        return dynamic_cast<GameRoomLayer*>(child(GameScene::kRoomLayerName));
    }
    // The back-end with the child at `level`: its profile, the map and the room of the level.
    void serveLevel(unsigned level) {
        // For level 7 the map gets room 1 done, room 2 current and room 3 locked, and the detail
        // reply is room 2 with statuses 1, 2, 0, 0, 0. Status 1 is done, 2 in progress, 0 locked.
        server.json("/game/user/info.json", 200, {{"level", level}, {"maxLevel", 50}, {"coin", 90}});
        nlohmann::json rooms = nlohmann::json::array();
        for (unsigned room = 1; room <= 3; ++room) {
            nlohmann::json levels = nlohmann::json::array();
            // Five levels to a room: room 2 runs from (2 - 1) * 5 + 1 = 6 to 10.
            for (unsigned l = (room - 1) * 5 + 1; l <= room * 5; ++l)
                levels.push_back({{"level", l}, {"status", l < level ? 1 : (l == level ? 2 : 0)}});
            // The subtraction keeps a room's last level in its room: level 10 gives 9 / 5 + 1 = 2,
            // while 10 / 5 + 1 would give 3.
            const unsigned current = (level - 1) / 5 + 1;
            rooms.push_back({{"plotId", room}, {"name", "room"}, {"status", room < current ? 1 : (room == current ? 2 : 0)},
                             {"levelList", levels}});
        }
        server.json("/game/plot/profile.json", 200, rooms);
        std::vector<unsigned> statuses(5, 0);
        // The first level of the child's room: 6 for level 10, 11 for level 11.
        const unsigned first = ((level - 1) / 5) * 5 + 1;
        for (unsigned i = 0; i < 5; ++i) statuses[i] = first + i < level ? 1 : (first + i == level ? 2 : 0);
        server.json("/game/plot/detail.json", 200, roomscreen::roomRecord((level - 1) / 5 + 1, statuses));
    }
    // The rooms' introductions heard and today's walk-in done: quiet entries.
    void visitedToday() {
        // The stored key ends with the user's id. The three rooms are the ones serveLevel puts on
        // the map.
        for (unsigned room = 1; room <= 3; ++room)
            engine::UserDefault::getInstance()->setBoolForKey(
                ("SOUND_ROOM_INTRODUCE_" + std::to_string(room) + gametest::kUserId).c_str(), true);
        zuvo::GameUtils::SetCurDayForKey("zuvo_enter");
    }
};

TEST_F(EnterRoomTest, TheMapsLevelOpensItsRoomWithItsWidgets) {
    onTheMap();
    tapLevel(2, 7);
    GameRoomLayer* room = roomShown();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->getRoomId(), 2u);
    EXPECT_EQ(room->getFocusLevel(), 7u);
    EXPECT_EQ(GameControl::getInstance()->openedRoomId, 2u);
    ASSERT_EQ(room->getWidgets().size(), 5u);
    // Widget ids carry the room and the place in it: 2011 is the first widget of room 2 (level 6,
    // done) and 2021 the second (level 7, in progress).
    EXPECT_TRUE(room->getWidget(2011)->puzzleGameIsCompleted());
    EXPECT_FALSE(room->getWidget(2021)->puzzleGameIsCompleted());
    EXPECT_TRUE(room->getHud());
    frames(2);
    EXPECT_FALSE(child(GameScene::kMapLayerName)) << "the room takes the map's place";
    // Other habits may be reported along the way, so the calls are searched for the room's name
    // instead of being counted.
    bool reported = false;
    for (const auto& call : host.callsOf("trackHabit"))
        reported = reported || std::get<std::string>(call.args.at(0)) == "lv_page2";
    EXPECT_TRUE(reported);
}

TEST_F(EnterRoomTest, ATappedWidgetOpensItsPuzzleOverTheRoomAndTheHudWaits) {
    answerChain();
    serveLevel(7);
    visitedToday();
    startGame();
    ASSERT_TRUE(mapShown());
    tapLevel(2, 7);
    GameRoomLayer* room = roomShown();
    ASSERT_TRUE(room);
    // The entry mask has to be gone before the tap, even on a quiet entry.
    ASSERT_TRUE(waitUntil([room] { return !room->getChildByName(GameRoomLayer::kMaskName); }));
    // The search for touchable_node starts inside widget_2, which ties the tap to that widget.
    engine::Node* touchable = zuvo::CommonFunction::TLSeekNodeByName(
        zuvo::CommonFunction::TLSeekNodeByName(room->getRoot(), "widget_2"), "touchable_node");
    ASSERT_TRUE(touchable);
    const engine::Size size = touchable->getContentSize();
    tap(touchable->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    ASSERT_TRUE(room->getRoot()->getChildByName("WidgetPuzzlePopupLayer"));
    EXPECT_FALSE(zuvo::CommonFunction::TLSeekNodeByName(room->getRoot(), "widget_2")->isVisible());

    // The count is taken before the return button is used, and the five frames give an unwanted
    // map request time to go out.
    const std::size_t requests = server.requestCount();
    room->getHud()->onClickReturnBtn(nullptr);
    frames(5);
    EXPECT_EQ(server.requestCount(), requests) << "no map while the puzzle is open";
    EXPECT_TRUE(child(GameScene::kRoomLayerName));
}

TEST_F(EnterRoomTest, ARoomWithoutItsLayoutLeavesTheChildOnTheMap) {
    onTheMap();
    zuvo::GameWidgetProperty row;
    // Level 51 would be the first of room 11, as (11 - 1) * 5 + 1. The event is sent directly
    // because the map offers no such button, and row lives until the frames have run.
    row.roomId = 11;
    row.focusLevel = 51;
    director()->getEventDispatcher()->dispatchCustomEvent(zuvo::GameWidgetControl::kRoomInfoTag, &row);
    frames(2);
    EXPECT_TRUE(child(GameScene::kMapLayerName));
    EXPECT_FALSE(child(GameScene::kRoomLayerName));
}

TEST_F(EnterRoomTest, TheReturnButtonGoesBackToTheMap) {
    onTheMap();
    tapLevel(2, 7);
    GameRoomLayer* room = roomShown();
    ASSERT_TRUE(room);
    room->getHud()->onClickReturnBtn(nullptr);
    // Both halves are needed: during the change the room can still be there while the map is
    // loading.
    ASSERT_TRUE(waitUntil([this] { return child(GameScene::kMapLayerName) && !child(GameScene::kRoomLayerName); }));
}

TEST_F(EnterRoomTest, TheRoomsLastWidgetLeadsThroughTheMapIntoTheNextRoom) {
    answerChain();
    serveLevel(10);
    visitedToday();
    startGame();
    ASSERT_TRUE(mapShown());
    tapLevel(2, 10);
    GameRoomLayer* room = roomShown();
    ASSERT_TRUE(room);

    // The last piece's reply has made level 11 the child's; the back-end says so too.
    serveLevel(11);
    // The room's record and the current level are moved on before the completion is fired, because
    // the celebration's listeners read them.
    ASSERT_TRUE(zuvo::GameWidgetControl::getInstance()->applyRoomInfo(roomscreen::roomRecord(2, {1, 1, 1, 1, 1})));
    GameControl::getInstance()->currentLevel = 11;
    zuvo::PuzzleGameEventObserver::fireWidgetPuzzleCompleted(2051);
    engine::Node* arrow = nullptr;
    // At most 100 steps of 0.1 s, so about ten seconds. The arrow counts only once the
    // celebration's mask is gone, as a tap under the mask would not be the child's normal way
    // back.
    for (int i = 0; i < 100 && !arrow; ++i) {
        step(0.1f);
        if (!room->getChildByName(GameRoomLayer::kLevelUpMaskName)) arrow = room->getChildByName("levelup_arrow");
    }
    ASSERT_TRUE(arrow);
    auto* back = dynamic_cast<engine::ui::Widget*>(zuvo::CommonFunction::TLSeekNodeByName(arrow, "click_btn"));
    ASSERT_TRUE(back);
    tap(back->convertToWorldSpace(engine::Vec2(5, 5)));

    ASSERT_TRUE(waitUntil([this] { return child(GameScene::kMapLayerName) && !child(GameScene::kRoomLayerName); }));
    // Level 11 lies in room 3, and the map's fresh replies make that the current room.
    EXPECT_EQ(GameControl::getInstance()->currentRoomId, 3u);
    tapLevel(3, 11);
    GameRoomLayer* next = roomShown(3);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getFocusLevel(), 11u);
    EXPECT_FALSE(next->getWidget(3011)->puzzleGameIsCompleted());
}

} // namespace
