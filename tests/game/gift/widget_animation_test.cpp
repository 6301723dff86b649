// A finished widget come alive: the idle and touch animations by kind, the touch and
// sequence flags of its row, and the hand-made effects that have rules of their own.
#include "GiftTest.h"

#include "Game/View/GameEvents.h"
#include "Game/View/WidgetAnimationView.h"
#include "audio/AudioEngine.h"
#include "effects/ParticleSystem.h"
#include "effects/SkeletonAnimation.h"
#include "ui/timeline/Timeline.h"

using namespace gifttest;
using namespace zuvo;

namespace {

// A widget layout: the idle, three touch animations and a power event at frame 35.
const char* kTimelineLayout = R"({
  "root": {"type": "Node", "name": "widget", "size": [300, 200], "children": [
    {"type": "Node", "name": "animation_panel", "size": [300, 200], "children": [
      {"type": "Node", "name": "fan", "actionTag": 1, "position": [150, 100]}]}]},
  "timeline": {"duration": 40,
    "animations": [{"name": "default", "start": 0, "end": 9}, {"name": "t1", "start": 10, "end": 19},
                   {"name": "t2", "start": 20, "end": 29}, {"name": "t3", "start": 30, "end": 40}],
    "tracks": [{"actionTag": 1, "property": "event", "frames": [{"frame": 35, "value": "start_play_power"}]}]}
})";

// Shared by widget 6041, which sends out birds, and widget 6031, which blows leaves. It has no
// timeline, so the movement in both has to come from code.
const char* kBirdLayout = R"({
  "root": {"type": "Node", "name": "sky", "size": [750, 600], "children": [
    {"type": "Node", "name": "start_node", "position": [0, 100]},
    {"type": "Node", "name": "control_point_1", "position": [100, 300]},
    {"type": "Node", "name": "control_point_2", "position": [200, 400]},
    {"type": "Node", "name": "middle_node", "position": [300, 400]},
    {"type": "Node", "name": "control_point_3", "position": [400, 400]},
    {"type": "Node", "name": "control_point_4", "position": [500, 300]},
    {"type": "Node", "name": "end_node", "position": [700, 500]},
    {"type": "Node", "name": "leaves", "position": [300, 300]}]}
})";

class WidgetAnimationTest : public GiftTest {
protected:
    // The order matters: the base sets up first, then the table is written, and only then does
    // initStaticData read it. The layouts can follow, because no view exists until a test makes
    // one.
    void SetUp() override {
        GiftTest::SetUp();
        writeTable(folder, "widget_move_animation.xml",
                   "<v id=\"1051\" scale_min=\"1.1\" scale_max=\"1.3\" scale_time=\"0.3\" delay_time=\"0.2\" "
                   "begin_pos_x=\"100\" begin_pos_y=\"200\" end_pos_x=\"300\" end_pos_y=\"500\" move_rate=\"1.5\" "
                   "scale_to=\"0.8\" fade_out_time=\"0.4\" fade_in_time=\"0.4\"/>\n");
        ASSERT_TRUE(game()->initStaticData());
        // These five widgets share one layout, so a start frame means the same animation in each
        // of them, and the tests differ only by the widgets' rows.
        for (const char* path : {"game/game_room_1/image/widget_3/touch_1031.csb", "game/game_room_1/image/widget_4/touch_1041.csb",
                                 "game/game_room_1/image/widget_5/touch_1051.csb", "game/game_room_3/image/widget_2/touch_3021.csb",
                                 "game/game_room_10/image/widget_1/touch_10011.csb"})
            testsupport::writeFile(folder + path, kTimelineLayout);
        testsupport::writeFile(folder + "game/game_room_6/image/widget_4/touch_6041.csb", kBirdLayout);
        testsupport::writeFile(folder + "game/game_room_6/image/widget_3/touch_6031.csb", kBirdLayout);
        // A bird has a layout apart from its widget's, and its path does not begin with the game
        // folder.
        testsupport::writeFile(folder + "game_room_6/image/widget_4/YZ.csb",
                               R"({"root": {"type": "Node", "name": "bird"}, "timeline": {"duration": 10}})");
    }
    // In these rows an id is room_id x 1000 + index x 10 + a last digit: 6041 is room 6, index 4,
    // and 10011 is room 10, index 1. The layout paths written in SetUp repeat the same room and
    // index, so a new row that needs a layout must agree with its path.
    std::string extraWidgetRows() override {
        // The part shared by the rows that play from a timeline. Each of them adds its own
        // touch_ani, which may be empty.
        const char* timeline = "default_ani_type=\"2\" default_ani=\"default\" touch_ani_type=\"2\"";
        return std::string("<w id=\"1031\" room_id=\"1\" index=\"3\" ") + timeline +
               " touch_ani=\"t1,t2,t3\" is_ani_seq_play=\"1\" sound=\"SOUND_A,SOUND_B,SOUND_C\" is_sound_seq_play=\"1\"/>\n"
               "<w id=\"1041\" room_id=\"1\" index=\"4\" " + timeline +
               " touch_ani=\"t1,t2,t3\" is_ani_seq_play=\"1\" is_multiple_touch=\"1\" sound=\"SOUND_A,SOUND_B\"/>\n"
               "<w id=\"1051\" room_id=\"1\" index=\"5\" " + timeline + " touch_ani=\"\" is_need_move=\"1\"/>\n"
               "<w id=\"10011\" room_id=\"10\" index=\"1\" " + timeline + " touch_ani=\"t3\" sound=\"SOUND_10011\"/>\n"
               "<w id=\"5013\" room_id=\"5\" index=\"1\" touch_ani_type=\"3\"/>\n"
               "<w id=\"3021\" room_id=\"3\" index=\"2\" touch_ani_type=\"1\" sound=\"SOUND_3021\"/>\n"
               "<w id=\"6031\" room_id=\"6\" index=\"3\" touch_ani_type=\"1\"/>\n"
               "<w id=\"6041\" room_id=\"6\" index=\"4\" touch_ani_type=\"1\" sound=\"SOUND_6041\"/>\n"
               // Hand-made widgets whose layouts are not there.
               "<w id=\"2021\" room_id=\"2\" index=\"2\" touch_ani_type=\"1\"/>\n"
               "<w id=\"2031\" room_id=\"2\" index=\"3\" touch_ani_type=\"1\"/>\n"
               "<w id=\"2041\" room_id=\"2\" index=\"4\" touch_ani_type=\"1\"/>\n"
               "<w id=\"3031\" room_id=\"3\" index=\"3\" touch_ani_type=\"1\"/>\n"
               "<w id=\"6011\" room_id=\"6\" index=\"1\" touch_ani_type=\"1\"/>\n"
               "<w id=\"7031\" room_id=\"7\" index=\"3\" touch_ani_type=\"1\"/>\n"
               "<w id=\"1032\" room_id=\"1\" index=\"3\" touch_ani_type=\"1\"/>\n";
    }
    // The view is added to the root so that stepping the scene reaches it. A widget without a row
    // still gets a view; null comes back only when create fails.
    WidgetAnimationView* view(unsigned widgetId) {
        WidgetAnimationView* v = WidgetAnimationView::create(widgetId);
        if (v) root->addChild(v);
        return v;
    }
    // The name of the one sound a call started.
    std::string soundOf(const std::function<void()>& act) {
        // Everything is silenced first, so what plays afterwards was started by the call. The
        // result is empty for no sound and "several" for more than one, which no expected name
        // matches.
        engine::AudioEngine::stopAll();
        act();
        const std::vector<std::string> names = playing();
        return names.size() == 1 ? names[0] : names.empty() ? "" : "several";
    }
    // The start frame tells which animation was chosen: 0 is the idle, 10 is t1, 20 is t2 and 30
    // is t3. The view must already have a timeline, as the pointer is not checked.
    int playStart(WidgetAnimationView* v) { return v->getTimeline()->getStartFrame(); }
};

} // namespace

TEST_F(WidgetAnimationTest, AWidgetWithoutARowPlaysNothing) {
    WidgetAnimationView* v = view(4242);
    ASSERT_NE(v, nullptr);
    v->showDefaultAni();
    EXPECT_EQ(soundOf([v] { v->showTouchAni(); }), "");
    // The two ways of playing are also called directly, past the choice that showDefaultAni and
    // showTouchAni make, and must cope with the missing row themselves.
    v->addTimelineAni(false);
    v->addActionAni();
    EXPECT_EQ(v->getChildrenCount(), 0u);
    EXPECT_FALSE(v->isTouchPlaying());
}

TEST_F(WidgetAnimationTest, TheIdleLoopsATouchCutsInAndTheIdleComesBack) {
    WidgetAnimationView* v = view(1031);
    v->showDefaultAni();
    ASSERT_NE(v->getTimeline(), nullptr);
    EXPECT_EQ(v->getAnimationNode()->getName(), "skeletonNode");
    EXPECT_EQ(playStart(v), 0);
    // The idle covers frames 0 to 9, so 25 frames take it past its end more than once.
    frames(25);
    EXPECT_TRUE(v->getTimeline()->isPlaying()) << "a finished idle has started again from its last frame";
    EXPECT_EQ(playStart(v), 0);

    EXPECT_EQ(soundOf([v] { v->showTouchAni(); }), "SOUND_A");
    EXPECT_EQ(playStart(v), 10);
    EXPECT_TRUE(v->isTouchPlaying());
    // An ignored touch must not move the lists on either: the next accepted one is expected to
    // give the second name and the second sound.
    EXPECT_EQ(soundOf([v] { v->showTouchAni(); }), "") << "ignored while the touch plays";
    EXPECT_EQ(playStart(v), 10);
    EXPECT_TRUE(stepUntil([v] { return !v->isTouchPlaying(); }, 1.f));
    // The idle is looked for one frame after the touch flag has dropped, not in the same moment.
    frames(1);
    EXPECT_EQ(playStart(v), 0) << "the idle resumes";

    // Names and sounds follow the list and wrap.
    std::vector<int> starts;
    // The first touch used entry 0 of both lists, so these three use entries 1, 2 and then 0
    // again. That gives starts 20, 30, 10 and sounds B, C, A.
    std::vector<std::string> sounds;
    for (int i = 0; i < 3; ++i) {
        sounds.push_back(soundOf([v] { v->showTouchAni(); }));
        starts.push_back(playStart(v));
        // Each touch has to finish first, or the next one would be ignored and soundOf would
        // return an empty name.
        stepUntil([v] { return !v->isTouchPlaying(); }, 1.f);
    }
    EXPECT_EQ(starts, (std::vector<int>{20, 30, 10}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"SOUND_B", "SOUND_C", "SOUND_A"}));
}

TEST_F(WidgetAnimationTest, AMultipleTouchWidgetRestartsTheChoiceOnEveryTouchAndPicksRandomSoundsFromItsList) {
    WidgetAnimationView* v = view(1041);
    v->showDefaultAni();
    std::vector<int> starts;
    std::set<std::string> sounds;
    // Thirty touches make it very unlikely that a random choice misses one of the two sounds: with
    // even odds, about 2 in a billion runs.
    for (int i = 0; i < 30; ++i) {
        sounds.insert(soundOf([v] { v->showTouchAni(); }));
        // Four starts are enough to see the three names in order and the wrap to the first.
        if (i < 4) starts.push_back(playStart(v));
        // Unlike widget 1031, this one never reports itself busy, so a touch cannot be refused
        // while the last is still playing.
        EXPECT_FALSE(v->isTouchPlaying());
        // Two frames are far fewer than the ten of a touch animation, so each new touch arrives in
        // the middle of the previous one.
        frames(2);
    }
    EXPECT_EQ(starts, (std::vector<int>{10, 20, 30, 10}));
    EXPECT_EQ(sounds, (std::set<std::string>{"SOUND_A", "SOUND_B"}));
}

TEST_F(WidgetAnimationTest, ASkeletonTouchGreetsCelebratesAndLoops) {
    WidgetAnimationView* v = view(5013);
    v->showTouchAni();
    auto* skeleton = v->getChildByName<engine::SkeletonAnimation*>("zuvoSkeletonNode");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "hello_jinru");
    // The lengths are read from the skeleton and not written here, so the test still holds when
    // the animations are made longer or shorter.
    const float greet = skeleton->getAnimationDuration("hello_jinru");
    const float cheer = skeleton->getAnimationDuration("qingzhu");
    // The extra 0.05 s carries the step past the end of the greeting, where the next animation
    // takes over.
    step(greet + 0.05f);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "qingzhu");
    step(cheer + 0.05f);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "hello_xunhuan");
    EXPECT_TRUE(skeleton->getCurrent(0)->getLoop());
    // This touch comes during the endless loop. It must use the skeleton that is already there, or
    // every touch would leave another child behind.
    v->showTouchAni();
    EXPECT_EQ(v->getChildrenCount(), 1u) << "one skeleton, played again";
}

TEST_F(WidgetAnimationTest, TheFanSpinsDownToItsSteadyTurn) {
    WidgetAnimationView* v = view(3021);
    v->showTouchAni();
    ASSERT_NE(v->getAnimationNode(), nullptr) << "a hand-made widget still finds its layout";
    EXPECT_TRUE(v->isTouchPlaying());
    EXPECT_FLOAT_EQ(v->getFanSpin(), 1440.f);
    // The busy flag drops within 0.6 s although the fan is still turning, so a second touch can
    // push it faster.
    step(0.6f);
    EXPECT_FALSE(v->isTouchPlaying());
    v->showTouchAni();
    // The second touch adds 1080 to the 1440 of the first. Eight more such touches would reach
    // 2520 + 8 x 1080 = 11160, so the loop below is long enough to meet the limit of 6480.
    EXPECT_FLOAT_EQ(v->getFanSpin(), 2520.f);
    for (int i = 0; i < 8; ++i) {
        // The step comes before the touch, because a touch made while the last one is busy would
        // not count.
        step(0.6f);
        v->showTouchAni();
    }
    EXPECT_FLOAT_EQ(v->getFanSpin(), 6480.f) << "capped";
    // Both conditions are needed: the speed must be back at its steady value and the scheduled
    // slowing must have stopped.
    EXPECT_TRUE(stepUntil([v] { return !v->isScheduled("fan_slow") && v->getFanSpin() == 1440.f; }, 40.f))
        << "the spin-down ends";
    step(5.f);
    engine::Node* fan = v->getAnimationNode()->getChildByName("animation_panel")->getChildByName("fan");
    // After many touches only one action may be left on the fan. Turns left over from earlier
    // speeds would show up here as a higher number.
    EXPECT_EQ(fan->getNumberOfRunningActions(), 1u) << "the steady turn for ever";
    EXPECT_FALSE(v->isScheduled("fan_slow"));
}

TEST_F(WidgetAnimationTest, BirdsStartNoNewBatchOnceElevenFly) {
    WidgetAnimationView* v = view(6041);
    int last = 0;
    // No time passes between these touches, so no bird can leave and the count can only stay or
    // grow. Even at one bird a touch, twelve touches are enough to reach the limit of eleven.
    for (int i = 0; i < 12; ++i) {
        const int before = v->getBirdCount();
        v->showTouchAni();
        // The limit is checked before a batch starts and does not cut a batch short. With 10 birds
        // flying a touch still adds a whole batch, which is why the final count may pass the limit
        // by up to 2.
        if (before >= WidgetAnimationView::kMaxBirds) EXPECT_EQ(v->getBirdCount(), before);
        else EXPECT_GE(v->getBirdCount(), before + 1);
        last = v->getBirdCount();
    }
    EXPECT_GE(last, WidgetAnimationView::kMaxBirds);
    EXPECT_LE(last, WidgetAnimationView::kMaxBirds + 2);
    step(9.f);
    EXPECT_EQ(v->getBirdCount(), 0) << "every bird flew away";
}

TEST_F(WidgetAnimationTest, LeavesBlowAtHalfTheirRate) {
    WidgetAnimationView* v = view(6031);
    v->showTouchAni();
    engine::ParticleSystem* leaves = nullptr;
    // The particle system is found by its type among the view's direct children, since the test
    // relies on no name for it.
    for (engine::Node* child : v->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) leaves = p;
    ASSERT_NE(leaves, nullptr);
    EXPECT_FLOAT_EQ(leaves->getEmissionRate(), 10.f);
    // The system removes itself from the view once its last particle is gone, so nothing else has
    // to clean up after a touch.
    EXPECT_TRUE(leaves->isAutoRemoveOnFinish());
    EXPECT_TRUE(v->isTouchPlaying());
    // The widget is free again after 0.3 s; it is not kept busy for the life of the leaves.
    step(0.3f);
    EXPECT_FALSE(v->isTouchPlaying());
}

TEST_F(WidgetAnimationTest, ARoomTenWidgetSpeaksWithItsPowerEvent) {
    WidgetAnimationView* v = view(10011);
    Events power;
    record("kPlayPowerAni", &power, 'i');
    // The row does name a sound, but the touch itself must stay silent, because the sound belongs
    // to the event later in the animation.
    EXPECT_EQ(soundOf([v] { v->showTouchAni(); }), "") << "no touch sound of its own";
    EXPECT_EQ(playStart(v), 30);
    // Cleared again so that the sound found below can only have come from the frames that follow.
    engine::AudioEngine::stopAll();
    // The animation starts at frame 30 and the event sits at 35. Seven frames go past it with two
    // to spare and stay short of the end at 40.
    frames(7);
    // The event carries the widget's id and is sent exactly once.
    EXPECT_EQ(power.values, std::vector<int>{10011});
    EXPECT_TRUE(isPlaying("SOUND_10011"));
}

TEST_F(WidgetAnimationTest, TheTourFliesToItsTargetAndComesHome) {
    // This row asks for a move and has an empty touch_ani; how the tour runs is in the
    // widget_move_animation row written in SetUp.
    WidgetAnimationView* v = view(1051);
    // A place other than the origin, so that coming home can be told apart from a reset to zero.
    v->setPosition(engine::Vec2(40, 50));
    v->showTouchAni();
    EXPECT_TRUE(v->isTouchPlaying());
    EXPECT_TRUE(v->getTimeline()->isLoop()) << "the touch loops during the tour";
    // Pulses 0.8 s, scale 0.3 s, wait 0.2 s, then the move of at most 1.3 x 1.5 s.
    step(0.8f + 0.3f + 0.2f + 1.95f + 0.05f);
    // The target is not a fixed point: it may lie up to 100 short of the row's end position of
    // 300, 500 on each axis. Hence the ranges and not one value.
    const engine::Vec2 target = v->getPosition();
    EXPECT_GE(target.x, 200.f);
    EXPECT_LE(target.x, 300.f);
    EXPECT_GE(target.y, 400.f);
    EXPECT_LE(target.y, 500.f);
    EXPECT_TRUE(stepUntil([v] { return !v->isTouchPlaying(); }, 2.f));
    EXPECT_EQ(v->getPosition(), engine::Vec2(40, 50));
    // The tour changes the scale on its way, so it has to be put back to 1 together with the
    // position.
    EXPECT_FLOAT_EQ(v->getScale(), 1.f);
    // The looping touch would never stop by itself. The end of the tour has to stop it and return
    // it to frame 0.
    EXPECT_FALSE(v->getTimeline()->isPlaying());
    EXPECT_EQ(v->getTimeline()->getCurrentFrame(), 0);
}

TEST_F(WidgetAnimationTest, HandMadeEffectsWithoutTheirLayoutNodesDoNothingAndNeverStayBusy) {
    for (unsigned id : {2021u, 2031u, 2041u, 3031u, 6011u, 7031u, 1032u}) {
        SCOPED_TRACE(id);
        WidgetAnimationView* v = view(id);
        ASSERT_NE(v, nullptr);
        v->showTouchAni();
        EXPECT_EQ(v->getAnimationNode(), nullptr);
        EXPECT_EQ(v->getChildrenCount(), 0u);
        // Four seconds give delayed parts of an effect the time to run, so a late step that needs
        // a missing node would show itself here.
        step(4.f);
        EXPECT_FALSE(v->isTouchPlaying());
        // Each view leaves the root before the next is made, so one widget cannot affect the check
        // of another.
        v->removeFromParent();
    }
}
