// The drop of the boxes earned since the last visit: how many fall and when, what the buttons
// hear, and that the layer always goes.
#include "GiftTest.h"

#include "Game/Gift/GiftBoxDropOutLayer.h"
#include "scene/Director.h"

using namespace gifttest;
using namespace zuvo;

namespace {

class GiftDropTest : public GiftTest {
protected:
    // Both kinds of box and the end of the drop go into one list, so comparing it also checks the
    // order between them. An arrival is written as its kind and the number it brought: "o2" is two
    // ordinary boxes counted at once.
    struct Heard {
        std::vector<std::string> order;  // "o1", "v2", "done"
        std::vector<double> vipTimes;   // first arrivals of membership boxes, since the drop began
    };
    // Call this just before startDrop, because times are counted from the moment the listeners are
    // added. The listeners keep the bare Heard pointer, so they must not hear an event after that
    // object is gone.
    void recordDrop(Heard* heard) {
        auto* dispatcher = director()->getEventDispatcher();
        const double start = director()->getTotalTime();
        for (const char* name : {"kUpdateGiftViewNum", "kUpdateVipGiftViewNum"}) {
            const bool vip = std::string(name).find("Vip") != std::string::npos;
            dispatcher->addCustomEventListener(name, [this, heard, vip, start](engine::EventCustom* e) {
                const int n = static_cast<engine::Integer*>(e->getUserData())->getValue();
                heard->order.push_back((vip ? "v" : "o") + std::to_string(n));
                // Only arrivals of exactly one box get a time. A remainder of two or more shows in
                // order alone.
                if (vip && n == 1) heard->vipTimes.push_back(director()->getTotalTime() - start);
            });
        }
        dispatcher->addCustomEventListener("kGiftBoxDropedComplete",
                                           [heard](engine::EventCustom*) { heard->order.push_back("done"); });
    }
    // The counts go into the store before create, which is given only two points and no numbers.
    // Returns null when create does, and then nothing is added to the root.
    GiftBoxDropOutLayer* startDrop(int boxes, int vipBoxes) {
        store("newRoomGiftBoxNum", boxes);
        store("newRoomGiftVipBoxNum", vipBoxes);
        GiftBoxDropOutLayer* layer = GiftBoxDropOutLayer::create(engine::Vec2(100, 200), engine::Vec2(100, 400));
        if (layer) root->addChild(layer, 120);
        return layer;
    }
};

} // namespace

TEST_F(GiftDropTest, BoxesFallForTheStoredCountsAndTheLayerGoesAfterTheLast) {
    // At most five boxes of a kind are shown, and the rest is reported as one number after the
    // last of them: 7 ordinary boxes give five "o1" and one "o2". With 6 membership boxes the rest
    // is 1, so it looks like a sixth arrival.
    struct Case {
        int boxes, vipBoxes;
        std::vector<std::string> order;
        // Boxes start 0.2 s apart and the ordinary ones go first. With 3 ordinary boxes at 0.0,
        // 0.2 and 0.4, the first membership box starts at 0.6.
        std::vector<double> vipStarts;  // seconds after the drop began
    } cases[] = {
        {7, 0, {"o1", "o1", "o1", "o1", "o1", "o2", "done"}, {}},
        {0, 2, {"v1", "v1", "done"}, {0.0, 0.2}},
        {3, 6, {"o1", "o1", "o1", "v1", "v1", "v1", "v1", "v1", "v1", "done"}, {0.6, 0.8, 1.0, 1.2, 1.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxes) + " + " + std::to_string(c.vipBoxes));
        Heard heard;
        recordDrop(&heard);
        // Any value but zero will do; it lets the later check for 0 show that the drop reset it.
        game()->userInfo.newBoxCount = 4;
        // The layer is asked for its parent after it has left the root, so a holder is used here
        // and not a bare pointer.
        Kept<GiftBoxDropOutLayer> layer(startDrop(c.boxes, c.vipBoxes));
        ASSERT_NE(layer.get(), nullptr);
        EXPECT_EQ(stored("newRoomGiftBoxNum"), 0) << "zeroed as the drop starts";
        EXPECT_EQ(stored("newRoomGiftVipBoxNum"), 0);
        EXPECT_EQ(game()->userInfo.newBoxCount, 0u);
        EXPECT_EQ(layer->getShownBoxes(false), std::min(c.boxes, 5));
        EXPECT_EQ(layer->getShownBoxes(true), std::min(c.vipBoxes, 5));
        // The longest case starts its last box at 1.4 s and ends 1.5 s later, at 2.9 s, well
        // inside the 5 s limit.
        EXPECT_TRUE(stepUntil([&heard] { return !heard.order.empty() && heard.order.back() == "done"; }, 5.f));
        EXPECT_EQ(heard.order, c.order);
        EXPECT_EQ(layer->getParent(), nullptr);
        // Each box falls 1 s and flies 0.5 s after its start.
        // (a remainder of 1 is heard after the last, at the same time)
        ASSERT_GE(heard.vipTimes.size(), c.vipStarts.size());
        for (std::size_t i = 0; i < c.vipStarts.size(); ++i) EXPECT_NEAR(heard.vipTimes[i], c.vipStarts[i] + 1.5, 0.05);
        // heard belongs to this pass of the loop. Without the removal, the next pass would also
        // call the old listeners, which point to an object that no longer exists.
        director()->getEventDispatcher()->removeCustomEventListeners("kUpdateGiftViewNum");
        director()->getEventDispatcher()->removeCustomEventListeners("kUpdateVipGiftViewNum");
        director()->getEventDispatcher()->removeCustomEventListeners("kGiftBoxDropedComplete");
    }
}

TEST_F(GiftDropTest, AKindWithoutItsSpinningLayoutAddsItsCountAtOnceAndNeverBlocksTheRoom) {
    // Only this suite's folder: the ordinary box layout is there, the membership one is not.
    engine::FileUtils::getInstance()->setSearchPaths({folder});
    testsupport::writeFile(folder + "animation/boxspin_1.csb",
                           R"({"root": {"type": "Node", "name": "spin"}, "timeline": {"duration": 10}})");
    Heard heard;
    recordDrop(&heard);
    Kept<GiftBoxDropOutLayer> layer(startDrop(2, 3));
    ASSERT_NE(layer.get(), nullptr);
    EXPECT_EQ(layer->getShownBoxes(true), 0);
    // One frame is far less than the 1.5 s a box needs to arrive, so only the count that has
    // nothing to show can be heard here.
    frames(1);
    EXPECT_EQ(heard.order, std::vector<std::string>{"v3"});
    EXPECT_TRUE(stepUntil([&heard] { return !heard.order.empty() && heard.order.back() == "done"; }, 3.f))
        << "the ordinary boxes end the drop although membership boxes were earned";
    EXPECT_EQ(heard.order, (std::vector<std::string>{"v3", "o1", "o1", "done"}));
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(GiftDropTest, WithNoLayoutAtAllTheDropEndsOnItsFirstFrame) {
    engine::FileUtils::getInstance()->setSearchPaths({folder});
    Heard heard;
    recordDrop(&heard);
    Kept<GiftBoxDropOutLayer> layer(startDrop(7, 1));
    ASSERT_NE(layer.get(), nullptr);
    frames(1);
    // The limit of five applies to boxes that are shown. With none to show, all 7 are reported in
    // one number.
    EXPECT_EQ(heard.order, (std::vector<std::string>{"o7", "v1", "done"}));
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(stored("newRoomGiftBoxNum"), 0);
}
