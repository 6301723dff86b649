// The map screen: maps of any number of rooms, scrolling to the current room, locked and
// unlocked rooms, the clouds, the level-up guide and the unlock animation.
#include <cmath>

#include "MapTest.h"
#include "Game/View/GameMapRooms.h"
#include "Game/View/LevelupGuideLayer.h"
#include "Game/View/ZuvoNPCMap.h"
#include "base/Value.h"

using namespace maptest;
using zuvo::GameMapItem;
using zuvo::GameMapLayer;

namespace {

class MapScreenTest : public MapTest {
protected:
    float worldY(engine::Node* n) { return centreOf(n).y; }
    void closeMap() {
        if (map) map->removeFromParent();
        map = nullptr;
        frames(1);
    }
};

} // namespace

TEST_F(MapScreenTest, MapsOfAnyNumberOfRoomsLoadEveryPageAndShowTheCurrentLevel) {
    struct Case {
        std::vector<unsigned> ids;
        unsigned level;
    } cases[] = {{{1}, 3},
                 {{1, 2}, 7},
                 {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 38},
                 {{5, 9}, 4},
                 {{3, 1, 2}, 12},
                 {{1, 40, 2}, 12}};  // room 40 has no page layout: an empty page keeps its place
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.ids.size());
        useMap(c.ids, c.level);
        const unsigned current = roomOfLevel(c.level);
        ASSERT_EQ(game()->currentRoomId, current);
        ASSERT_TRUE(openMap()) << n;
        EXPECT_EQ(map->getMapList()->getInnerContainerSize().height, 1334.f * n);
        EXPECT_TRUE(map->getPageHolder(n - 1));
        EXPECT_FALSE(map->getPageHolder(n));
        // The first pages are the three around the current one, then one more a frame.
        EXPECT_LE(map->getLoadedPages(), 4);
        loadAll();
        EXPECT_EQ(map->getLoadedPages(), n);
        for (unsigned id : c.ids) EXPECT_TRUE(page(id)) << "room " << id;
        // Once all are there, bubbles rise from the bottom page.
        EXPECT_TRUE(node(map->getPageHolder(0), "paopao")) << n;
        EXPECT_FALSE(button(current, 0));

        engine::ui::Button* shown = button(current, c.level);
        ASSERT_TRUE(shown) << n;
        EXPECT_EQ(shown->getTag(), static_cast<int>(c.level));
        const float percent = map->getMapList()->getScrolledPercentVertical();
        EXPECT_TRUE(std::isfinite(percent)) << n;
        EXPECT_GE(worldY(shown), 0.f) << n;
        EXPECT_LE(worldY(shown), 1334.f) << n;
        if (n > 2) EXPECT_NEAR(worldY(shown), 667.f, 1.f) << "centred on the current level";
        // The mascot stands on the current level, in the list's inner container (the level's
        // button breathes since, by 15 % of its size at most).
        ASSERT_TRUE(map->getMascot());
        EXPECT_EQ(map->getMascot()->getParent(), map->getMapList()->getInnerContainer());
        EXPECT_NEAR(map->getMascot()->getPositionY(),
                    map->getMapList()->getInnerContainer()->convertToNodeSpace(
                        shown->convertToWorldSpace(shown->getChildByName("zuvo")->getPosition())).y, 12.f);
        closeMap();
    }
}

TEST_F(MapScreenTest, AStartRoomMissingFromTheMapOpensOnItsNearestEnd) {
    useMap({1, 2, 3}, 7);
    game()->openedRoomId = 40;
    ASSERT_TRUE(openMap());
    EXPECT_EQ(zuvo::maprooms::clampedPositionOfRoom(40), 2);
    loadAll();
    EXPECT_EQ(map->getLoadedPages(), 3);
    EXPECT_NEAR(map->getMapList()->getScrolledPercentVertical(), 0.f, 0.01f) << "the top room";
}

TEST_F(MapScreenTest, TheScrollFormulasNeverDivideByZero) {
    using zuvo::maprooms::centreOnPagePercent;
    using zuvo::maprooms::pagePercent;
    EXPECT_EQ(centreOnPagePercent(0, 300, 1334, 1), 0.f);
    EXPECT_EQ(centreOnPagePercent(0, 300, 0, 3), 0.f);
    EXPECT_EQ(pagePercent(0, 1), 0.f);
    EXPECT_EQ(pagePercent(0, 3), 100.f);
    EXPECT_EQ(pagePercent(2, 3), 0.f);
    EXPECT_NEAR(centreOnPagePercent(1, 667, 1334, 3), 50.f, 0.01f);
}

TEST_F(MapScreenTest, ABoxViewAsksTheMapToScrollToTheCurrentLevel) {
    useMap({1, 2, 3, 4, 5, 6}, 27);
    game()->openedRoomId = 2;
    game()->scrollMapToLevel = true;
    ASSERT_TRUE(openMap());
    // Opened on room 2, the page of the room shown last.
    EXPECT_NEAR(map->getMapList()->getScrolledPercentVertical(), 80.f, 0.01f);
    loadAll();
    EXPECT_FALSE(game()->scrollMapToLevel);
    // 0.3 s later, 0.5 s for each of the four rooms between.
    step(0.3f + 4 * 0.5f + 0.1f);
    EXPECT_NEAR(worldY(button(6, 27)), 667.f, 1.f);
}

TEST_F(MapScreenTest, LockedRoomsOnlyMakeTheMascotReactAndUnlockedOnesOpen) {
    useMap({1, 2, 3}, 7);
    server.json("/game/plot/detail.json", 200, nlohmann::json::object());
    ASSERT_TRUE(openMap());
    loadAll();
    Events reactions;
    record("kZuvoNPCAniPlayEvent", &reactions, 'i');

    // A locked level of the current room, then a level of a locked room: the mascot reacts.
    tapOn(button(2, 9));
    map->getMapList()->jumpToPercentVertical(0);
    frames(1);
    tapOn(button(3, 12));
    EXPECT_EQ(reactions.values, (std::vector<int>{16, 16}));
    // A locked building does nothing at all.
    auto* building = node(page(3), "building_1");
    ASSERT_TRUE(building);
    tapOn(building);
    EXPECT_EQ(reactions.count, 2);
    settle(1);
    EXPECT_EQ(requestsFor("/game/plot/detail.json"), 0u);

    // Unlocked: the current level and room 2's building ask for room 2 on its current level.
    map->getMapList()->jumpToPercentVertical(50);
    frames(1);
    tapOn(button(2, 7));
    waitUntil([this] { return requestsFor("/game/plot/detail.json") == 1; });
    EXPECT_EQ(game()->getWidgetPropertyByWidgetId(1007)->focusLevel, 7u);
    EXPECT_EQ(reactions.count, 2);
}

TEST_F(MapScreenTest, ABuildingTapSurvivesTenPointsOfVerticalDragButNotEleven) {
    useMap({1, 2, 3}, 7);
    server.json("/game/plot/detail.json", 200, nlohmann::json::object());
    ASSERT_TRUE(openMap());
    loadAll();
    map->getMapList()->jumpToPercentVertical(50);
    frames(1);
    engine::Node* building = node(page(2), "building_1");
    ASSERT_TRUE(building);
    const engine::Vec2 at = centreOf(building);
    struct Case {
        float drag;
        std::size_t requests;
    } cases[] = {{11, 0}, {10, 1}};
    for (const Case& c : cases) {
        touchBegan(at);
        touchMoved(at + engine::Vec2(0, c.drag));
        touchEnded(at + engine::Vec2(0, c.drag));
        settle(c.requests);
        EXPECT_EQ(requestsFor("/game/plot/detail.json"), c.requests) << c.drag;
        map->getMapList()->jumpToPercentVertical(50);
        frames(1);
    }
    // The building opens its room on the current level.
    EXPECT_EQ(game()->getWidgetPropertyByWidgetId(1007)->focusLevel, 7u);
}

TEST_F(MapScreenTest, CloudsCoverRoomsNotReachedAndComeBackToWhereTheyWere) {
    useMap({1, 2, 3}, 7);
    ASSERT_TRUE(openMap());
    loadAll();
    auto cloudsOf = [this](unsigned room) { return node(page(room), "left_clouds")->getChildren(); };
    EXPECT_TRUE(node(page(1), "left_clouds")->getChildren().empty()) << "room 1 has none";
    for (engine::Node* cloud : cloudsOf(2)) EXPECT_FALSE(cloud->isVisible()) << "reached";
    std::vector<engine::Vec2> home;
    for (engine::Node* cloud : cloudsOf(3)) {
        EXPECT_TRUE(cloud->isVisible()) << "not reached";
        home.push_back(cloud->getPosition());
    }
    ASSERT_FALSE(home.empty());
    page(3)->showCloudOutAni(3, 0);
    for (engine::Node* cloud : cloudsOf(3)) EXPECT_FALSE(cloud->isVisible());
    page(3)->showCloudInAni(3, 0.01f);
    step(0.1f);
    for (std::size_t i = 0; i < home.size(); ++i) {
        EXPECT_TRUE(cloudsOf(3)[i]->isVisible());
        EXPECT_EQ(cloudsOf(3)[i]->getPosition(), home[i]);
    }
    // Moving out over two seconds ends 2000 points to the side, hidden.
    page(3)->showCloudOutAni(3, 2.f);
    step(2.1f);
    EXPECT_FALSE(cloudsOf(3)[0]->isVisible());
    EXPECT_NEAR(cloudsOf(3)[0]->getPositionX(), home[0].x - 2000.f, 0.5f);
}

TEST_F(MapScreenTest, ALevelUpGuideIsNeverStacked) {
    useMap({1, 2, 3}, 7);
    ASSERT_TRUE(openMap());
    for (int i = 0; i < 2; ++i) director()->getEventDispatcher()->dispatchCustomEvent("kShowMapLevelUpLayer");
    int guides = 0;
    for (engine::Node* child : map->getChildren())
        if (dynamic_cast<zuvo::LevelupGuideLayer*>(child)) ++guides;
    EXPECT_EQ(guides, 1);
}

TEST_F(MapScreenTest, ACompletedRoomUnlocksTheNextOnceTheGuideEnds) {
    useMap({1, 2, 3}, 11);
    game()->newRoomUnlocked = true;
    ASSERT_TRUE(openMap());
    loadAll();
    auto* guide = dynamic_cast<zuvo::LevelupGuideLayer*>(map->getChildByName(GameMapLayer::kLevelupGuideName));
    ASSERT_TRUE(guide);
    // Until then the new room's first level looks locked and the mascot stands on room 2's last.
    EXPECT_EQ(button(3, 11)->getNormalFile(), "game_map_layer/image/level_btn/btn_33.png");
    ASSERT_TRUE(map->getMascot());
    const engine::Vec2 target = map->getMapList()->getInnerContainer()->convertToNodeSpace(
        button(3, 11)->convertToWorldSpace(button(3, 11)->getChildByName("zuvo")->getPosition()));
    EXPECT_NE(map->getMascot()->getPosition(), target);

    guide->dismiss();
    EXPECT_TRUE(map->getChildByName("mask"));
    step(3.1f);
    EXPECT_FALSE(game()->newRoomUnlocked);
    EXPECT_FALSE(map->getChildByName("mask"));
    EXPECT_NEAR(map->getMascot()->getPositionX(), target.x, 0.5f);
    EXPECT_NEAR(map->getMascot()->getPositionY(), target.y, 0.5f);
    EXPECT_EQ(button(3, 11)->getNormalFile(), "game_map_layer/image/level_btn/btn_32.png");
    for (engine::Node* cloud : node(page(3), "right_clouds")->getChildren()) EXPECT_FALSE(cloud->isVisible());
}
