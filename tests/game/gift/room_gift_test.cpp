// The room screen with the real box views: the ordinary button at its place, the drop of the
// boxes earned since the last visit into it, and an opened box reaching the room.
#include "../room_screen/RoomScreenTest.h"

#include "Game/Gift/GiftBoxDropOutLayer.h"
#include "Game/Gift/GiftBoxView.h"
#include "Game/View/GameRoomLayer.h"
#include "scene/Scene.h"
#include "ui/Text.h"

using namespace roomscreen;

namespace {

class RoomGiftTest : public RoomScreenTest {
protected:
    zuvo::GameRoomLayer* enter(unsigned roomId, unsigned focus) {
        zuvo::GameRoomLayer* layer = zuvo::GameRoomLayer::create(roomId, focus);
        if (layer) scene()->addChild(layer, 0, zuvo::GameRoomLayer::kName);
        frames(1);
        return layer;
    }
    zuvo::GiftBoxView* boxView(zuvo::GameRoomLayer* layer) {
        return dynamic_cast<zuvo::GiftBoxView*>(layer->getRoot()->getChildByName("GiftBoxView"));
    }
};

} // namespace

TEST_F(RoomGiftTest, TheEarnedBoxesFallIntoTheRoomsBoxButton) {
    playAt(7, 2, {1, 2, 0, 0, 0});
    game()->userInfo.boxCount = 3;
    store("newRoomGiftBoxNum", 2);
    zuvo::GameRoomLayer* layer = enter(2, 7);
    ASSERT_TRUE(layer);
    zuvo::GiftBoxView* view = boxView(layer);
    ASSERT_TRUE(view);
    engine::Node* place = seek(layer->getRoot(), "gift_box");
    ASSERT_TRUE(place);
    EXPECT_EQ(view->getPosition(), place->getPosition());
    EXPECT_EQ(view->getCountLabel()->getString(), "1") << "the boxes still to fall are not counted yet";

    Heard done;
    listen("kGiftBoxDropedComplete", &done);
    for (float t = 0; t < 60 && done.count == 0; t += 0.1f) step(0.1f);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(stored("newRoomGiftBoxNum"), 0);
    EXPECT_EQ(view->getCountLabel()->getString(), "3");
    for (engine::Node* child : layer->getRoot()->getChildren())
        EXPECT_EQ(dynamic_cast<zuvo::GiftBoxDropOutLayer*>(child), nullptr) << "the drop layer is gone";
}
