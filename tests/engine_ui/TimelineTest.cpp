/*
 * Loads timelines from layout fixtures, steps them frame by frame and checks the playhead, the
 * node properties and the callbacks. The fixture puts a tree on the scene, runs a timeline on its
 * root and records frame events in a shared list, stamped with a step counter that goes up just
 * before each frame. A test then starts a play by name or by frame number, steps through it and
 * compares the list or the nodes with exact values. The last two tests build their own tree on the
 * plainer UiTest fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/ImageView.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

using namespace engine;

// The timeline.csb fixture: frames 0..30, "first" 0..10 and "second" 11..30; node "b"
// has events "begin" (0), "mid" (10) and "end" (30); the root has "root_mid" (10).
class TimelineTest : public UiTest {
protected:
    // One recorded callback. The step is the value of stepCount when it fired, so a test can tell
    // when a frame was reached and not only that it was.
    struct Fired {
        std::string what;
        int frame;
        int step;
        std::string node;
    };

    // The base set-up comes first because it adds the search path on which the loader finds
    // timeline.csb. The timeline runs on the root, but no play is started here. A failed ASSERT
    // leaves only this method, and googletest then skips the test body.
    void SetUp() override {
        UiTest::SetUp();
        root = loadOnStage("timeline.csb");
        ASSERT_NE(root, nullptr);
        tl = LayoutLoader::createTimeline("timeline.csb");
        ASSERT_NE(tl, nullptr);
        root->runAction(tl);
        tl->setFrameEventCallFunc([this](FrameEvent* e) {
            fired.push_back({e->getEvent(), e->getFrameIndex(), stepCount, e->getNode() ? e->getNode()->getName() : ""});
        });
    }

    // The counter goes up before the frame runs, so callbacks in the first frame see step 1.
    void run(int n) {
        for (int i = 0; i < n; ++i) { ++stepCount; frames(1); }
    }

    // Formats a record as what@frame/step: {"mid", 10, 10, "b"} becomes "mid@10/10". The node is
    // left out, so tests check it on fired itself.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Fired& f : fired) out.push_back(f.what + "@" + std::to_string(f.frame) + "/" + std::to_string(f.step));
        return out;
    }

    Node* root = nullptr;
    Timeline* tl = nullptr;
    std::vector<Fired> fired;
    int stepCount = 0;
};

// The playhead is on frame 0 as soon as play() returns, but that frame's events wait for the first
// step, hence begin@0/1. Step 10 lands on frame 10, where the frame events come before the
// last-frame callback.
TEST_F(TimelineTest, ANamedAnimationFiresItsEventsAndEndsAtItsLastFrame) {
    std::vector<bool> playingInside;
    // Writes into the same list as the frame events, so one comparison also proves their order.
    tl->setLastFrameCallFunc([&] {
        playingInside.push_back(tl->isPlaying());
        fired.push_back({"last", tl->getCurrentFrame(), stepCount, ""});
    });
    tl->play("first", false);
    EXPECT_TRUE(tl->isPlaying());
    EXPECT_EQ(tl->getCurrentFrame(), 0);
    run(9);
    EXPECT_EQ(names(), (std::vector<std::string>{"begin@0/1"}));
    EXPECT_EQ(tl->getCurrentFrame(), 9);
    run(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"begin@0/1", "mid@10/10", "root_mid@10/10", "last@10/10"}));
    EXPECT_EQ(fired[1].node, "b");
    EXPECT_EQ(fired[2].node, "root");
    // Defined: a non-looping play has stopped before its last-frame callback runs.
    EXPECT_EQ(playingInside, std::vector<bool>{false});
    // Ten steps past the end add no record and leave the playhead on frame 10 instead of going
    // back to the start.
    run(10);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(tl->getCurrentFrame(), 10);
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(TimelineTest, ALoopingPlayReachesItsEndEveryCycleAndKeepsPlaying) {
    std::vector<bool> playingInside;
    tl->setLastFrameCallFunc([&] {
        playingInside.push_back(tl->isPlaying());
        fired.push_back({"last", tl->getCurrentFrame(), stepCount, ""});
    });
    tl->play("first", true);
    run(21);
    // 0..10 is eleven frames: the end comes at steps 10 and 21, the start again at step 11.
    EXPECT_EQ(names(), (std::vector<std::string>{"begin@0/1", "mid@10/10", "root_mid@10/10", "last@10/10", "begin@0/11",
                                                 "mid@10/21", "root_mid@10/21", "last@10/21"}));
    EXPECT_EQ(playingInside, (std::vector<bool>{true, true}));
    EXPECT_TRUE(tl->isPlaying());
}

TEST_F(TimelineTest, ALastFrameCallbackCanStartTheNextAnimation) {
    // The widget animation's pattern: when the touch animation ends, the idle one starts.
    int ends = 0;
    tl->setLastFrameCallFunc([&] {
        ++ends;
        // The ends == 1 test keeps "second" from being started again by its own end, which would
        // keep the timeline playing.
        if (!tl->isPlaying() && ends == 1) tl->play("second", false);
    });
    tl->play("first", false);
    run(10);
    EXPECT_TRUE(tl->isPlaying());
    EXPECT_EQ(tl->getStartFrame(), 11);
    run(1); // the new play's start frame is dispatched, then it moves on
    EXPECT_EQ(tl->getCurrentFrame(), 12);
    // 18 more steps go from frame 12 to 30. In all 10 + 1 + 18 = 29 steps have run, the number in
    // the last record.
    run(18);
    EXPECT_EQ(tl->getCurrentFrame(), 30);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(names().back(), "end@30/29");
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(TimelineTest, KeyFramesSetEveryPropertyAndTweenBetween) {
    auto* a = root->getChildByName<Sprite*>("a");
    auto* c = root->getChildByName<ui::ImageView*>("c");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    // x is 0 at frame 0 and 100 at frame 10, so halfway between them it is 50.
    tl->gotoFrameAndPause(5);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(a->getPosition(), Vec2(50, 0));
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(a->getScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(a->getRotation(), 45);
    EXPECT_EQ(a->getOpacity(), 155);
    EXPECT_EQ(a->getColor(), Color3B(128, 128, 128));
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getResourceName(), "pics/picture.png");

    tl->gotoFrameAndPause(25);
    EXPECT_EQ(a->getPosition(), Vec2(100, 100)); // held: the frame-20 key does not tween
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getResourceName(), "pics/picture2.png");
    EXPECT_EQ(a->getContentSize(), Size(16, 16));
    EXPECT_EQ(c->getRenderFile(), "pics/picture2.png");
    EXPECT_EQ(c->getContentSize(), Size(16, 16));
    EXPECT_TRUE(fired.empty()); // jumps fire no events

    // Without an animation name the play runs to the end of the whole timeline, so 30 steps from
    // frame 0 reach frame 30.
    tl->gotoFrameAndPlay(0, false);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0)); // the start frame is shown at once
    EXPECT_EQ(a->getResourceName(), "pics/picture.png");
    run(30);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(names().back(), "end@30/30");
}

// The steps needed are the 10 frames of "first" divided by the speed: 10 / 2 = 5 and 10 / 0.5 =
// 20.
TEST_F(TimelineTest, TimeSpeedScalesTheFrameClock) {
    struct Case { float speed; int stepsToEnd; } cases[] = {{1, 10}, {2, 5}, {0.5f, 20}};
    for (const Case& k : cases) {
        int endStep = -1;
        stepCount = 0;
        tl->setTimeSpeed(k.speed);
        tl->setLastFrameCallFunc([&] { endStep = stepCount; });
        tl->play("first", false);
        // The three extra steps let a late end, or a second one, show up as a wrong number. If no
        // end comes, endStep stays -1.
        run(k.stepsToEnd + 3);
        EXPECT_EQ(endStep, k.stepsToEnd) << k.speed;
    }
}

TEST_F(TimelineTest, PauseAndResumeKeepThePlayhead) {
    tl->gotoFrameAndPlay(0, true);
    run(3);
    tl->pause();
    EXPECT_FALSE(tl->isPlaying());
    // Time spent paused is not caught up: five frames pass at frame 3, and two steps after
    // resume() give frame 5.
    run(5);
    EXPECT_EQ(tl->getCurrentFrame(), 3);
    tl->resume();
    run(2);
    EXPECT_EQ(tl->getCurrentFrame(), 5);
    EXPECT_TRUE(tl->isPlaying());

    // A finished non-looping play has nothing to resume.
    tl->gotoFrameAndPlay(28, false);
    // Frame 30 is two steps away from 28, so the play is over before resume() is tried.
    run(3);
    EXPECT_FALSE(tl->isPlaying());
    tl->resume();
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(TimelineTest, FrameEndCallbacksByKeyRunOverACopy) {
    std::vector<std::string> calls;
    // Each visit to frame 3 adds k3 again, yet later cycles call it once: a frame keeps one
    // callback for a key.
    tl->addFrameEndCallFunc(3, "k1", [&] {
        calls.push_back("k1");
        tl->removeFrameEndCallFunc(3, "k2"); // still runs this time: the copy was taken
        tl->addFrameEndCallFunc(3, "k3", [&] { calls.push_back("k3"); });
    });
    tl->addFrameEndCallFunc(3, "k2", [&] { calls.push_back("k2"); });
    tl->addFrameEndCallFunc(5, "k2", [&] { calls.push_back("k2@5"); });
    tl->gotoFrameAndPlay(0, 6, true);
    run(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"k1", "k2"}));
    // Frame 5 comes up twice here and frame 3 once. Removing k2 from frame 3 left the callback
    // with the same key on frame 5 in place.
    run(10); // frames 4..6, 0..6: seven frames a cycle
    EXPECT_EQ(calls, (std::vector<std::string>{"k1", "k2", "k2@5", "k1", "k3", "k2@5"}));
    tl->removeFrameEndCallFuncs("k2");
    calls.clear();
    run(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"k1", "k3"}));
    tl->clearFrameEndCallFuncs();
    calls.clear();
    run(7);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TimelineTest, AnimationInfosAndTheirEndCallbacks) {
    EXPECT_TRUE(tl->IsAnimationInfoExists("first"));
    EXPECT_FALSE(tl->IsAnimationInfoExists("bad")); // its range runs backwards
    EXPECT_TRUE(logged("skipped an animation"));
    EXPECT_TRUE(logged("wobble"));
    AnimationInfo second = tl->getAnimationInfo("second");
    EXPECT_EQ(second.startIndex, 11);
    EXPECT_EQ(second.endIndex, 30);
    // An unknown name gives an info with an empty name, which is how a caller can tell.
    EXPECT_TRUE(tl->getAnimationInfo("none").name.empty());

    int secondEnds = 0, extraEnds = 0;
    tl->setAnimationEndCallFunc("second", [&] { ++secondEnds; });
    AnimationInfo extra("extra", 2, 4);
    extra.clipEndCallBack = [&] { ++extraEnds; };
    tl->addAnimationInfo(extra);
    tl->play("second", false);
    // Frame 30 is 19 steps from 11. The extra step would reveal a callback that fires twice.
    run(20);
    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(extraEnds, 0);
    tl->play("extra", false);
    run(3);
    EXPECT_EQ(extraEnds, 1);

    tl->removeAnimationInfo("second"); // drops its end callback too
    EXPECT_FALSE(tl->IsAnimationInfoExists("second"));
    // Plays the same frames by number. Frame 30 is reached again, but the count stays at 1 because
    // the callback went with the info.
    tl->gotoFrameAndPlay(11, false);
    run(20);
    EXPECT_EQ(secondEnds, 1);

    // Earlier lines are dropped so that the warning found below comes from this play() call.
    logs.clear();
    tl->play("second", true);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_TRUE(logged("no animation named second"));
    // Frame 31 lies past the last frame, 30, so no play starts.
    tl->gotoFrameAndPlay(31, false);
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(TimelineTest, ATimelineFromAnotherFileBindsByActionTagInsideItsNode) {
    Timeline* other = LayoutLoader::createTimeline("bind_other.csb");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getDuration(), 6); // the last key frame
    root->runAction(other);
    Node* b = root->getChildByName("b");
    EXPECT_EQ(other->getBoundNode(2), b);
    EXPECT_EQ(other->getBoundNode(77), nullptr);
    other->gotoFrameAndPlay(0, false);
    run(3);
    EXPECT_EQ(b->getPosition(), Vec2(35, 5));

    // Run on "a", the same tracks find no node with tag 2 inside it.
    Timeline* onA = LayoutLoader::createTimeline("bind_other.csb");
    root->getChildByName("a")->runAction(onA);
    EXPECT_EQ(onA->getBoundNode(2), nullptr);
    onA->gotoFrameAndPlay(0, false);
    // The first timeline stood at frame 3 of 6, so it finishes within these steps and accounts for
    // the whole move of "b" from x 35 to 65.
    run(6);
    EXPECT_EQ(b->getPosition(), Vec2(65, 5)); // moved by the first timeline only
}

TEST_F(TimelineTest, ANodeThatRemovesItselfAtTheLastFrameIsSafe) {
    // The burst pattern: at its last frame the node removes itself.
    bool called = false;
    // The callback takes away the node its own timeline runs on, in the middle of a step. Nothing
    // below may use root or tl, since the removal can end their lives.
    tl->setLastFrameCallFunc([&] {
        called = true;
        root->removeFromParent();
    });
    tl->setFrameEventCallFunc(nullptr);
    tl->play("first", false);
    run(10);
    EXPECT_TRUE(called);
    run(5);
}

TEST_F(TimelineTest, ACloneCopiesFramesAndAnimationsButNoCallbacks) {
    int last = 0;
    tl->setLastFrameCallFunc([&] { ++last; });
    tl->setTimeSpeed(2);
    Timeline* copy = tl->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDuration(), 30);
    EXPECT_FLOAT_EQ(copy->getTimeSpeed(), 2);
    EXPECT_TRUE(copy->IsAnimationInfoExists("second"));
    // The copy gets a tree of its own while the original stays idle, so a rise in last could come
    // only from a copied callback.
    Node* again = loadOnStage("timeline.csb");
    again->runAction(copy);
    copy->play("first", false);
    // The copied speed of 2 covers the 10 frames of "first" in 5 steps.
    run(5);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(last, 0);
    EXPECT_EQ(again->getChildByName("a")->getPosition(), Vec2(100, 0));
}

TEST_F(UiTest, ANestedFilesTimelineRunsOnItsNodeInTheOuterTree) {
    Node* root = loadOnStage("all_types.csb");
    ASSERT_NE(root, nullptr);
    Node* npc = find(root, "zuvo_npc");
    ASSERT_NE(npc, nullptr);
    Timeline* tl = LayoutLoader::createTimeline("nested_inner.csb");
    ASSERT_NE(tl, nullptr);
    // The timeline comes from the inner file, so it runs on the node that stands for that file and
    // its tracks find "body" below it.
    npc->runAction(tl);
    std::vector<std::string> events;
    tl->setFrameEventCallFunc([&](FrameEvent* e) { events.push_back(e->getEvent() + ":" + e->getNode()->getName()); });
    tl->play("normal", false);
    frames(20);
    EXPECT_EQ(npc->getChildByName("body")->getPosition(), Vec2(100, 40));
    EXPECT_EQ(events, (std::vector<std::string>{"startFrameFunc:body", "endFramFunc:body"}));
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(UiTest, RunningATimelineShowsOnlyAFrameChosenBeforehand) {
    Node* root = loadOnStage("timeline.csb");
    ASSERT_NE(root, nullptr);
    Node* a = root->getChildByName("a");
    a->setPosition(Vec2(7, 7));
    Timeline* idle = LayoutLoader::createTimeline("timeline.csb");
    root->runAction(idle);
    EXPECT_EQ(a->getPosition(), Vec2(7, 7)); // nothing chosen: left alone

    Timeline* early = LayoutLoader::createTimeline("timeline.csb");
    // The chosen frame is kept until runAction() supplies the nodes. Frame 5 then shows at once,
    // moving x from 7 to 50, and the next step goes on to 6.
    early->gotoFrameAndPlay(5, false); // before it runs: no nodes bound yet
    root->runAction(early);
    EXPECT_EQ(a->getPosition(), Vec2(50, 0));
    frames(1);
    EXPECT_EQ(early->getCurrentFrame(), 6);
}
