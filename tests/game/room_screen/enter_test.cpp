// Entering a room from the map through the game scene, against the real start-up chain on
// loopback, and going back to the map from the room's return button.
#include "Game/Data/GameControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/GameRoomLayer.h"
#include "Game/View/GameRoomUIView.h"
#include "RoomScreenTest.h"
#include "game/scene/SceneTest.h"

using zuvo::GameControl;
using zuvo::GameRoomLayer;
using zuvo::GameScene;

namespace {

class EnterRoomTest : public scenetest::SceneTest {
protected:
    // The game on its map at level 7, the room of level 7 (room 2) answered by the server.
    void onTheMap() {
        answerChain();
        startGame();
        ASSERT_TRUE(mapShown());
        server.json("/game/plot/detail.json", 200, roomscreen::roomRecord(2, {1, 2, 0, 0, 0}, 2));
    }
    // What the map does when the child taps a level of a room: ask for the room with the
    // level's widget as its focus.
    void tapLevel(unsigned level) {
        auto row = GameControl::getInstance()->getPuzzlingWidgetPtrByLevel(level);
        ASSERT_TRUE(row);
        auto focus = std::make_shared<zuvo::GameWidgetProperty>(*row);
        focus->focusLevel = level;
        zuvo::GameWidgetControl::getInstance()->requestGameRoomInfo(focus->roomId, focus);
    }
    GameRoomLayer* roomShown() {
        waitUntil([this] { return child(GameScene::kRoomLayerName) != nullptr; });
        return dynamic_cast<GameRoomLayer*>(child(GameScene::kRoomLayerName));
    }
};

TEST_F(EnterRoomTest, TheMapsLevelOpensItsRoomWithItsWidgets) {
    onTheMap();
    tapLevel(7);
    GameRoomLayer* room = roomShown();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->getRoomId(), 2u);
    EXPECT_EQ(room->getFocusLevel(), 7u);
    EXPECT_EQ(GameControl::getInstance()->openedRoomId, 2u);
    ASSERT_EQ(room->getWidgets().size(), 5u);
    EXPECT_TRUE(room->getWidget(2011)->puzzleGameIsCompleted());
    EXPECT_FALSE(room->getWidget(2021)->puzzleGameIsCompleted());
    EXPECT_TRUE(room->getHud());
    frames(2);
    EXPECT_FALSE(child(GameScene::kMapLayerName)) << "the room takes the map's place";
    bool reported = false;
    for (const auto& call : host.callsOf("trackHabit"))
        reported = reported || std::get<std::string>(call.args.at(0)) == "lv_page2";
    EXPECT_TRUE(reported);
}

TEST_F(EnterRoomTest, TheReturnButtonGoesBackToTheMap) {
    onTheMap();
    tapLevel(7);
    GameRoomLayer* room = roomShown();
    ASSERT_TRUE(room);
    room->getHud()->onClickReturnBtn(nullptr);
    ASSERT_TRUE(waitUntil([this] { return child(GameScene::kMapLayerName) && !child(GameScene::kRoomLayerName); }));
}

} // namespace
