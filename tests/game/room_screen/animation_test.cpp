// The room's ambient animation from the decoration table: swaying plants only in room 1,
// travelling copies with a random share out per cycle, particles, the room's own timelines,
// and clouds that wrap around the screen.
#include "RoomScreenTest.h"

#include "Game/View/RoomAnimationView.h"
#include "actions/Action.h"
#include "effects/ParticleSystem.h"
#include "scene/Scene.h"
#include <cmath>
#include <set>
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

using namespace roomscreen;
using zuvo::RoomAnimationView;

namespace {

class AnimationTest : public RoomScreenTest {
protected:
    // A decoration table of these rows, loaded in place of the shipped one.
    void decorations(const std::string& rows) {
        // The table goes into the writable folder, which is then put at the front of the search
        // paths, so the bare file name resolves to these rows.
        const std::string folder = writablePath() + "tables/";
        writeTable(folder, "decorations.xml", rows);
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
        ASSERT_TRUE(game()->parseRoomAnimation("decorations.xml"));
    }
    // The room layout of room 1, with the view on it as the room screen adds it.
    RoomAnimationView* viewOfRoom(unsigned roomId) {
        // The view's factory receives only the node, so the room number has to be set in the game
        // state before the view is created.
        game()->openedRoomId = roomId;
        roomNode = engine::LayoutLoader::createNode("game_room_" + std::to_string(roomId) + "/GameRoomLayer.csb");
        EXPECT_TRUE(roomNode);
        if (!roomNode) return nullptr;
        scene()->addChild(roomNode);
        RoomAnimationView* view = RoomAnimationView::create(roomNode);
        if (view) seek(roomNode, "animation_panel")->addChild(view);
        return view;
    }
    engine::Node* roomNode = nullptr;
};

TEST_F(AnimationTest, SwayingPlantsGrowOnlyInTheFirstRoom) {
    // Of the three rows, one is valid for room 1, one belongs to room 2 and one names a picture
    // that does not exist.
    decorations(R"(<a room_id="1" ani_type="1" anchorpoint_x="0.5" begin_pos_x="0.5" begin_pos_y="0.1" file_path="game_room_1/animation/seaweed.png"/>
<a room_id="2" ani_type="1" begin_pos_x="0.5" file_path="game_room_1/animation/seaweed.png"/>
<a room_id="1" ani_type="1" file_path="game_room_1/animation/missing.png"/>
)");
    RoomAnimationView* first = viewOfRoom(1);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->getChildren().size(), 1u) << "the missing picture draws nothing";
    auto* plant = dynamic_cast<engine::Sprite*>(first->getChildren()[0]);
    ASSERT_TRUE(plant);
    // Table positions are fractions of a 750 by 1334 screen: 0.5 of the width is 375 and 0.1 of
    // the height is 133.4.
    EXPECT_NEAR(plant->getPositionX(), 375.f, 0.01f);
    EXPECT_NEAR(plant->getPositionY(), 133.4f, 0.01f);
    EXPECT_EQ(plant->getAnchorPoint(), engine::Vec2(0.5f, 0));
    // The plant takes 3 seconds from upright to 20 degrees and 6 more to cross over to -20, so the
    // checks fall on the two ends of the swing.
    step(3.f);
    EXPECT_NEAR(plant->getRotation(), 20.f, 0.5f);
    step(6.f);
    EXPECT_NEAR(plant->getRotation(), -20.f, 0.5f);

    // The table does have a row for room 2, so the empty view comes from the room rule and not
    // from missing data.
    RoomAnimationView* second = viewOfRoom(2);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->getChildren().empty());
}

TEST_F(AnimationTest, TravellersGoOutInARandomShareOfTheirCopies) {
    decorations(R"(<a room_id="1" ani_type="2" name="fish" ani_name="fish" begin_pos_x="1.1" begin_pos_y="0.6" end_pos_x="-0.1" end_pos_y="0.7" min_time="2" max_time="2" min_num="0" max_num="3" min_scale="0.8" max_scale="1.2" file_path="game_room_1/animation/fish.csb"/>
)");
    RoomAnimationView* view = viewOfRoom(1);
    ASSERT_TRUE(view);
    // As many copies as max_num are created up front; a cycle then only varies how many of them
    // are visible.
    ASSERT_EQ(view->getChildren().size(), 3u);
    EXPECT_FLOAT_EQ(view->getTravelTime(), 2.f);
    // The layout's marks "fishStart" and "fishEnd" take the table's place.
    const engine::Vec2 start = seek(roomNode, "fishStart")->getPosition();
    // The copies are scattered around the mark, up to 100 points away on each axis, and do not
    // share one spot.
    for (engine::Node* copy : view->getChildren()) {
        EXPECT_LE(std::abs(copy->getPositionX() - start.x), 100.f);
        EXPECT_LE(std::abs(copy->getPositionY() - start.y), 100.f);
    }
    std::set<int> outCounts;
    // A step of 3 seconds outlasts the 2-second trip, so each pass looks at a new draw. The count
    // can be 0 to 3, and forty draws make it very unlikely to see fewer than three different
    // values.
    for (int cycle = 0; cycle < 40; ++cycle) {
        frames(1);
        int out = 0;
        for (engine::Node* copy : view->getChildren()) out += copy->isVisible();
        outCounts.insert(out);
        step(3.f);
    }
    EXPECT_GE(outCounts.size(), 3u) << "the share out changes from cycle to cycle";
    // The set is sorted, so its last element is the largest number of copies seen out at once.
    EXPECT_LE(*outCounts.rbegin(), 3);
}

TEST_F(AnimationTest, ParticlesAndTheRoomsOwnTimelinesRun) {
    decorations(R"(<a room_id="1" ani_type="6" begin_pos_x="0.5" begin_pos_y="0.05" file_path="particle/bubbles.plist"/>
<a room_id="1" ani_type="7" ani_name="room_light" file_path="game_room_1/animation/room_light.csb"/>
<a room_id="1" ani_type="9" file_path="particle/bubbles.plist"/>
)");
    RoomAnimationView* view = viewOfRoom(1);
    ASSERT_TRUE(view);
    // Only the particle row adds a child. The type 7 row drives a node already in the room's
    // layout, and the type 9 row adds nothing.
    ASSERT_EQ(view->getChildren().size(), 1u);
    EXPECT_TRUE(dynamic_cast<engine::ParticleSystem*>(view->getChildren()[0]));
    engine::Node* light = seek(seek(roomNode, "room_light"), "light");
    ASSERT_TRUE(light) << "the timeline's file is not a layout of the room";
    frames(1);
    // The light is dimmed one second in and bright again after two, so both readings together show
    // the timeline moving.
    step(1.f);
    EXPECT_LT(light->getOpacity(), 200) << "the room's node plays the timeline";
    step(1.f);
    EXPECT_GT(light->getOpacity(), 200) << "in a loop";
}

TEST_F(AnimationTest, CloudsDriftLeftAndComeBackOnTheRight) {
    // An empty table is enough here because the clouds belong to the room's layout and not to the
    // decoration rows.
    decorations("");
    RoomAnimationView* view = viewOfRoom(1);
    ASSERT_TRUE(view);
    std::vector<engine::Node*> clouds;
    for (engine::Node* child : seek(roomNode, "clouds")->getChildren()) clouds.push_back(child);
    ASSERT_EQ(clouds.size(), 2u);
    engine::Node* cloud = clouds[0];  // 200 points wide
    const float x = cloud->getPositionX();
    step(1.f);
    // The two bounds put the drift between 9 and 16 points a second.
    EXPECT_LT(cloud->getPositionX(), x - 9.f);
    EXPECT_GT(cloud->getPositionX(), x - 16.f);
    cloud->stopAllActions();  // its breathing would change its width
    cloud->setScale(1.f);
    // Half of the 200-point width puts the right edge at 0.1, just on screen. One frame of drift
    // takes it off, and the cloud returns with its left edge at the right border: 750 + 100 = 850.
    cloud->setPositionX(-99.9f);
    frames(1);
    EXPECT_NEAR(cloud->getPositionX(), 850.f, 0.01f) << "a cloud 200 wide leaving on the left reappears at 850";
}

TEST_F(AnimationTest, LeavingTheStageStopsTheClouds) {
    decorations("");
    RoomAnimationView* view = viewOfRoom(1);
    ASSERT_TRUE(view);
    engine::Node* cloud = seek(roomNode, "cloud");
    engine::Node* panel = view->getParent();
    // Removal drops the parent's reference, so the view is held until the panel owns it again.
    view->retain();
    // Passing false skips the cleanup of actions and schedules, so it must be leaving the stage
    // itself that halts the clouds. Adding the view back does not set them moving again.
    view->removeFromParentAndCleanup(false);
    panel->addChild(view);
    view->release();
    const float x = cloud->getPositionX();
    step(1.f);
    EXPECT_FLOAT_EQ(cloud->getPositionX(), x);
}

} // namespace

namespace {

TEST_F(AnimationTest, TheShippedTableDecoratesEveryRoom) {
    // No table is written in this test, so the rows already loaded by the fixture are the ones
    // checked.
    for (unsigned roomId = 1; roomId <= 10; ++roomId) {
        SCOPED_TRACE(roomId);
        RoomAnimationView* view = viewOfRoom(roomId);
        ASSERT_TRUE(view);
        std::size_t sprites = 0, particles = 0, others = 0;
        for (engine::Node* child : view->getChildren()) {
            // The fish come from layout files and are neither sprites nor particle systems at
            // their root, so they fall through to the last counter.
            if (dynamic_cast<engine::Sprite*>(child)) ++sprites;
            else if (dynamic_cast<engine::ParticleSystem*>(child)) ++particles;
            else ++others;
        }
        EXPECT_EQ(sprites, roomId == 1 ? 1u : 0u) << "the swaying plant";
        EXPECT_EQ(particles, 1u) << "the bubbles";
        EXPECT_EQ(others, 3u) << "three travelling fish";
        // The next pass overwrites roomNode, so this layout has to leave the scene now or the
        // rooms would pile up.
        roomNode->removeFromParent();
    }
}

} // namespace
