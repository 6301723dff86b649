// Interval timing under the stepped clock: shares of time, instants firing once, repeats.
#include <functional>
#include <string>
#include "Stage.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"

using namespace engine;
using actiontest::Stage;

namespace {

// Runs actions on fresh nodes, advances the clock by known amounts and compares the nodes with
// values worked out by hand. Frames and single long steps are both used, because callbacks and end
// positions must not depend on how the time is sliced. Table tests build a new node and a new
// action for each row. Callbacks count into local variables by reference, so an action that is
// still unfinished must not run on after its row's counter is gone.
class ActionTiming : public Stage {};

TEST_F(ActionTiming, MoveToIsHalfwayAtHalfTimeAndDoneAtTheEnd) {
    Node* n = addNode();
    n->runAction(MoveTo::create(1, Vec2(100, 50)));
    step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
    EXPECT_NEAR(n->getPositionY(), 25, 0.01);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(0.5f);
    // Compared exactly, not within a tolerance: the last step has to land on the target itself.
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ZeroDurationCompletesAtTheFirstStep) {
    Node* n = addNode();
    n->runAction(MoveTo::create(0, Vec2(10, 10)));
    // No time passes over no duration, so progress would be 0 / 0; a zero duration has to count as
    // complete.
    director->mainLoop(0);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SequenceSplitsTimeByEachShare) {
    Node* n = addNode();
    n->runAction(Sequence::create(MoveBy::create(1, Vec2(100, 0)), MoveBy::create(3, Vec2(0, 90))));
    // The sequence lasts 1 + 3 = 4 s and the first move owns a quarter of it. At 0.5 s the whole
    // is at 0.125, which is half of that quarter, so x is 50.
    step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
    EXPECT_NEAR(n->getPositionY(), 0, 0.01);
    step(1.5f); // 1 s into the second, which lasts 3
    EXPECT_NEAR(n->getPositionX(), 100, 0.01);
    // At 2 s the whole is at 0.5. Past the first quarter that is 0.25 of the remaining 0.75, or
    // one third, and a third of 90 is 30.
    EXPECT_NEAR(n->getPositionY(), 30, 0.01);
}

TEST_F(ActionTiming, InstantsInASequenceFireOnceWhateverTheStep) {
    struct Case {
        const char* name;
        std::function<void(Director*)> run;
    };
    // The callbacks are due at 0 and 0.5 s and the end is at 1 s. The last row stops at 0.4 s,
    // then at 1.1 s, crossing the second callback and the end together, then runs on well past the
    // end.
    const Case cases[] = {
        {"frames of 1/60 s", [](Director* d) { d->stepSeconds(5); }},
        {"one step of 10 s", [](Director* d) { d->mainLoop(10); }},
        {"two steps across the middle", [](Director* d) { d->mainLoop(0.4f); d->mainLoop(0.7f); d->mainLoop(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        int first = 0, second = 0;
        // This list ends in nullptr while others here do not; create accepts both forms.
        n->runAction(Sequence::create(CallFunc::create([&] { ++first; }), MoveBy::create(0.5f, Vec2(10, 0)),
                                      CallFunc::create([&] { ++second; }), MoveBy::create(0.5f, Vec2(10, 0)), nullptr));
        c.run(director);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        // Each move adds 10, so a long step that jumped over one of them would leave the node at
        // 10.
        EXPECT_NEAR(n->getPositionX(), 20, 0.01);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTiming, CallFuncFiresWhenItsTurnComes) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), DelayTime::create(0.5f)));
    step(0.25f);
    EXPECT_EQ(calls, 0);
    step(0.5f);
    EXPECT_EQ(calls, 1);
    // Runs past the 1 s end, where finishing the sequence must not fire the callback again.
    step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, NegativeDelayCountsAsZero) {
    EXPECT_EQ(DelayTime::create(-3)->getDuration(), 0);
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create(DelayTime::create(-3), CallFunc::create([&] { ++calls; })));
    // With the delay clamped to 0 the whole sequence has no duration, so one frame must both fire
    // the callback and finish it.
    director->mainLoop(1.f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatRunsItsCountAndStops) {
    struct Case {
        const char* name;
        float seconds;
        bool oneStep;
        int expected;
    };
    // The calls are due at 0.1, 0.2 and 0.3 s, so 0.25 s gives 2. At exactly 0.3 s the third must
    // not be lost to rounding, and one 2 s step must still fire all three separately and no
    // fourth.
    const Case cases[] = {
        {"partway", 0.25f, false, 2},
        {"exactly", 0.3f, false, 3},
        {"long after, frames", 2, false, 3},
        {"long after, one step", 2, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        int calls = 0;
        n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
        if (c.oneStep)
            director->mainLoop(c.seconds);
        else
            step(c.seconds);
        EXPECT_EQ(calls, c.expected);
        // In the partway row the repeat is still running and its callback refers to this row's
        // counter, so the node has to go before the counter does.
        n->removeFromParent();
    }
}

TEST_F(ActionTiming, RepeatOfAnInstantFiresEachTime) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    // Four instants take no time together, so a step of 0 has to fire all of them.
    director->mainLoop(0);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTiming, RepeatForeverIsNeverDone) {
    Node* n = addNode();
    int calls = 0;
    auto* forever = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    n->runAction(forever);
    // Ten periods of 0.1 s and half a period more, which keeps the count clear of rounding at a
    // boundary.
    step(1.05f);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(100);
    // The total is now 101.05 s, so 1010 calls. Time left over at the end of a round has to carry
    // into the next, or a long run would fall behind.
    EXPECT_EQ(calls, 1010);
}

TEST_F(ActionTiming, RelativeActionsOnOneNodeAddUp) {
    Node* n = addNode();
    n->setPosition(10, 10);
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    n->runAction(MoveBy::create(0.5f, Vec2(0, 40)));
    // The 30 high arc is back at 0 after its 2 jumps, so only the offset of 10 remains at the end.
    n->runAction(JumpBy::create(1, Vec2(0, 10), 30, 2));
    n->runAction(RotateBy::create(1, 90));
    n->runAction(RotateBy::create(1, 45));
    step(1);
    EXPECT_NEAR(n->getPositionX(), 110, 0.01);
    // 10 at the start, 40 from the move and 10 from the jump. The shorter move ends at 0.5 s, and
    // its 40 must survive the actions that keep writing the same position.
    EXPECT_NEAR(n->getPositionY(), 60, 0.01);
    EXPECT_NEAR(n->getRotation(), 135, 0.01);
}

TEST_F(ActionTiming, SpawnRunsTogetherForTheLongest) {
    Node* n = addNode();
    int calls = 0;
    auto* spawn = Spawn::create(MoveBy::create(1, Vec2(100, 0)), ScaleTo::create(2, 3), CallFunc::create([&] { ++calls; }));
    // The longest child decides: 1 s, 2 s and an instant give 2 s.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    n->runAction(spawn);
    step(1);
    EXPECT_NEAR(n->getPositionX(), 100, 0.01);
    // Halfway from scale 1 to 3.
    EXPECT_NEAR(n->getScale(), 2, 0.01);
    step(1);
    // The move ended a second ago and must hold its end while the spawn waits for the scaling.
    EXPECT_NEAR(n->getPositionX(), 100, 0.01);
    EXPECT_NEAR(n->getScale(), 3, 0.01);
    EXPECT_EQ(calls, 1);
}

// End states of the property actions.
TEST_F(ActionTiming, ActionsReachTheirEndState) {
    struct Case {
        const char* name;
        // A factory, so that each action is made on its own row's turn. Actions made with the
        // table would have no owner when an earlier row's step drains the pool.
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    const Case cases[] = {
        {"MoveTo", [] { return MoveTo::create(1, Vec2(7, 8)); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 8)); }},
        {"ScaleTo xy", [] { return ScaleTo::create(1, 2, 3); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2); EXPECT_FLOAT_EQ(n->getScaleY(), 3); }},
        {"ScaleBy", [] { return ScaleBy::create(1, 4); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2); }},
        {"RotateTo the short way", [] { return RotateTo::create(1, -90); }, [](Node* n) { EXPECT_NEAR(n->getRotation(), -90, 0.01); }},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(1, 100); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"JumpTo lands", [] { return JumpTo::create(1, Vec2(50, 0), 80, 3); },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(50, 0), 0.01f)); }},
        {"BezierTo ends at its end", [] { return BezierTo::create(1, BezierConfig{Vec2(40, 40), Vec2(0, 100), Vec2(40, 100)}); },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(40, 40), 0.01f)); }},
        {"BezierBy and its reverse come back", [] {
             auto* by = BezierBy::create(1, BezierConfig{Vec2(30, -10), Vec2(5, 60), Vec2(25, 60)});
             // The first half ends at (30, -10) and the reverse takes the same offset back, so the
             // node returns to where it began.
             return Sequence::create(by, by->reverse());
         }, [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(0, 0), 0.01f)); }},
        {"TintTo", [] { return TintTo::create(1, 10, 20, 30); }, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"TintBy", [] { return TintBy::create(1, -55, 0, -255); }, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(200, 255, 0)); }},
        {"Blink restores visibility", [] { return Blink::create(1, 5); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"ToggleVisibility twice", [] { return Sequence::create(ToggleVisibility::create(), ToggleVisibility::create()); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Place", [] { return Place::create(Vec2(-4, 9)); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-4, 9)); }},
        {"ReverseTime of MoveBy", [] { return ReverseTime::create(MoveBy::create(1, Vec2(10, 0))); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 0, 0.01); }},
        {"Sequence reverse", [] {
             // Reversing flips both the order and each child: the jump by (0, -5) comes first,
             // then the move by (-10, 0).
             return Sequence::create(MoveBy::create(1, Vec2(10, 0)), JumpBy::create(1, Vec2(0, 5), 9, 1))->reverse();
         }, [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(-10, -5), 0.01f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // Starting at 0.5 tells scaling by a factor from scaling to a value: ScaleBy 4 has to give
        // 0.5 * 4 = 2.
        n->setScale(0.5f);
        Action* a = c.make();
        ASSERT_NE(a, nullptr);
        n->runAction(a);
        // Longer than the longest rows, the sequences of two 1 s actions, so every row is finished
        // when it is checked.
        step(2.5f);
        c.check(n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTiming, AbsoluteActionsHaveNoReverse) {
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    // One child without a reverse leaves the whole sequence without one.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2(1, 1)), MoveTo::create(1, Vec2(1, 1)))->reverse(), nullptr);
    EXPECT_NE(MoveBy::create(1, Vec2(1, 1))->reverse(), nullptr);
}

TEST_F(ActionTiming, CloneRunsLikeTheOriginal) {
    Node* a = addNode();
    Node* b = addNode();
    auto* seq = Sequence::create(MoveBy::create(1, Vec2(10, 0)), Repeat::create(MoveBy::create(0.5f, Vec2(0, 5)), 2));
    a->runAction(seq);
    // Cloned after the original was started on another node, so the copy must begin from its own
    // start.
    b->runAction(seq->clone());
    step(1.5f);
    EXPECT_TRUE(a->getPosition().fuzzyEquals(b->getPosition(), 0.001f));
    // At 1.5 s the 1 s move is done and one of the two 0.5 s repeats has added its 5.
    EXPECT_TRUE(b->getPosition().fuzzyEquals(Vec2(10, 5), 0.01f));
}

} // namespace
