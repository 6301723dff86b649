// The room screen with the real box views: the ordinary button at its place, the drop of the
// boxes earned since the last visit into it, and an opened box reaching the room.
#include "../room_screen/RoomScreenTest.h"

#include "Game/Gift/GiftBoxDropOutLayer.h"
#include "Game/Gift/GiftBoxView.h"
#include "Game/Gift/GiftVipBoxView.h"
#include "App/GameUtils.h"
#include "ui/Widget.h"
#include "Game/View/GameRoomLayer.h"
#include "scene/Scene.h"
#include "ui/Text.h"

using namespace roomscreen;

namespace {

class RoomGiftTest : public RoomScreenTest {
protected:
    // The layer is added under its own name and gets one frame before it is returned, so whatever
    // a test wants the room to find must be set before this call. Returns null when create does.
    zuvo::GameRoomLayer* enter(unsigned roomId, unsigned focus) {
        zuvo::GameRoomLayer* layer = zuvo::GameRoomLayer::create(roomId, focus);
        if (layer) scene()->addChild(layer, 0, zuvo::GameRoomLayer::kName);
        frames(1);
        return layer;
    }
    // The condition is asked before each step of 0.1 s, so nothing is stepped if it already holds.
    // The last question, after the loop, catches a condition met by the final step.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            if (done()) return true;
            step(0.1f);
        }
        return done();
    }
    // Gives null both when the child is missing and when it is of another type.
    zuvo::GiftBoxView* boxView(zuvo::GameRoomLayer* layer) {
        return dynamic_cast<zuvo::GiftBoxView*>(layer->getRoot()->getChildByName("GiftBoxView"));
    }
};

} // namespace

TEST_F(RoomGiftTest, TheEarnedBoxesFallIntoTheRoomsBoxButton) {
    playAt(7, 2, {1, 2, 0, 0, 0});
    // The total of 3 already includes the 2 boxes stored below as still to fall, so the button has
    // to begin at 3 - 2 = 1.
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
    // The loop ends on the first event or after 60 s of stepped time, so a drop that never ends
    // fails the count below and does not hang the test.
    for (float t = 0; t < 60 && done.count == 0; t += 0.1f) step(0.1f);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(stored("newRoomGiftBoxNum"), 0);
    EXPECT_EQ(view->getCountLabel()->getString(), "3");
    for (engine::Node* child : layer->getRoot()->getChildren())
        EXPECT_EQ(dynamic_cast<zuvo::GiftBoxDropOutLayer*>(child), nullptr) << "the drop layer is gone";
}

TEST_F(RoomGiftTest, TheMembershipBoxOffersMembershipToOthersAndOpensForMembers) {
    playAt(7, 2, {1, 2, 0, 0, 0});
    // The level's pieces are still to win.
    ASSERT_TRUE(room()->applyRoomInfo(roomRecord(2, {1, 2, 0, 0, 0}, 0, false)));
    // These marks are set before enter, since the layer is created and runs its first frame inside
    // that call.
    storeBool("SOUND_ROOM_INTRODUCE_2", true);
    zuvo::GameUtils::SetCurDayForKey("zuvo_enter");
    game()->userInfo.vipBoxCount = 1;
    zuvo::GameRoomLayer* layer = enter(2, 7);
    ASSERT_TRUE(layer);
    // The mask has to be gone before the membership box is shown and opened; the wait gives up
    // after 30 s.
    ASSERT_TRUE(stepUntil([layer] { return !layer->getChildByName(zuvo::GameRoomLayer::kMaskName); }, 30));
    layer->showGiftVipBoxView();
    auto* view = dynamic_cast<zuvo::GiftVipBoxView*>(layer->getRoot()->getChildByName("GiftVipBoxView"));
    ASSERT_TRUE(view);
    // The view must use the button that is already in the room's layout, so the same node is
    // expected and not a similar one.
    EXPECT_EQ(view->getButton(), seek(layer->getRoot(), "vip_gift_box"));
    EXPECT_TRUE(view->getButton()->isVisible());

    // The same startOpenBox call is made twice, and only this answer differs: false leads to the
    // pop-up, true to the request.
    host.answer(zuvo::javaclass::kMedalActivity, "getIsVip", engine::JavaValue(false));
    view->startOpenBox(true);
    EXPECT_TRUE(layer->getRoot()->getChildByName("GameVipBuyLayer")) << "the membership pop-up";
    // Removed so that the later check proves the member's opening brought up no pop-up of its own.
    layer->getRoot()->removeChildByName("GameVipBuyLayer");

    host.answer(zuvo::javaclass::kMedalActivity, "getIsVip", engine::JavaValue(true));
    server.json("/game/box/open.json", 200, {{"level", 7}, {"vipBoxCount", 0}, {"pieceIds", "20211"}});
    Heard opened;
    listen(zuvo::GameGiftControl::kOpenVipBoxTag, &opened);
    view->startOpenBox(true);
    ASSERT_TRUE(heard(opened));
    EXPECT_FALSE(layer->getRoot()->getChildByName("GameVipBuyLayer"));
    // The request carries the count from before the opening, 1, while the reply's 0 is what ends
    // up in the user's data.
    EXPECT_EQ(lastQuery("/game/box/open.json"), "boxCount=1&boxType=2");
    EXPECT_EQ(game()->userInfo.vipBoxCount, 0u);
}
