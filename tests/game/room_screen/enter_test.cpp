// Entering a room from a tap on the map through the game scene, against the real start-up chain on
// loopback, and going back to the map from the room's return button.
#include "Game/Data/GameControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/GameMapItem.h"
#include "Game/View/GameMapLayer.h"
#include "Game/View/GameRoomLayer.h"
#include "Game/View/GameRoomUIView.h"
#include "RoomScreenTest.h"
#include "game/scene/SceneTest.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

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
    // The child taps the level's button on the map once its pages are in.
    void tapLevel(unsigned roomId, unsigned level) {
        auto* map = dynamic_cast<zuvo::GameMapLayer*>(child(GameScene::kMapLayerName));
        ASSERT_TRUE(map);
        engine::ui::Button* button = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            zuvo::GameMapItem* page = map->getMapItemByLevel(roomId);
            button = page ? page->getSpriteByLevel(level) : nullptr;
            return button != nullptr;
        }));
        map->getMapList()->jumpToPercentVertical(50);
        frames(2);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    GameRoomLayer* roomShown() {
        waitUntil([this] { return child(GameScene::kRoomLayerName) != nullptr; });
        return dynamic_cast<GameRoomLayer*>(child(GameScene::kRoomLayerName));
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
    tapLevel(2, 7);
    GameRoomLayer* room = roomShown();
    ASSERT_TRUE(room);
    room->getHud()->onClickReturnBtn(nullptr);
    ASSERT_TRUE(waitUntil([this] { return child(GameScene::kMapLayerName) && !child(GameScene::kRoomLayerName); }));
}

} // namespace
