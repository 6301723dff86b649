// The action manager: tags, stopping, paused targets, and targets removed or freed from callbacks.
#include "Stage.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"

using namespace engine;
using actiontest::Probe;
using actiontest::Stage;

namespace {

// Puts actions on nodes, moves the director's clock on, then checks which actions still run, how
// far nodes moved and which targets were freed. The step helper advances in frames, while
// director->mainLoop takes its argument as one single step. The stop tests rely on that long step:
// everything after the stopping callback is already due in the same step, so a counter left at 0
// proves the stop and not a lack of time. A Probe reports its own destruction through the bool it
// is given, so a test can check for it without touching the node.
class ActionManagerTest : public Stage {};

TEST_F(ActionManagerTest, StopByTagLeavesTheOthersRunning) {
    Node* n = addNode();
    Action* a = MoveBy::create(1, Vec2(100, 0));
    a->setTag(7);
    Action* b = MoveBy::create(1, Vec2(0, 100));
    b->setTag(8);
    n->runAction(a);
    n->runAction(b);
    EXPECT_EQ(n->getActionByTag(7), a);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // A full second lets b finish. The first action was stopped before its first step, so x must
    // still be 0 and not a fraction of 100.
    step(1);
    EXPECT_NEAR(n->getPositionX(), 0, 0.01);
    EXPECT_NEAR(n->getPositionY(), 100, 0.01);
}

TEST_F(ActionManagerTest, StopAllByTagAndStopAll) {
    Node* n = addNode();
    // Two actions share tag 3, so stopping by that tag has to take both and leave the one with tag
    // 4.
    for (int tag : {3, 3, 4}) {
        Action* a = DelayTime::create(1);
        a->setTag(tag);
        n->runAction(a);
    }
    n->stopAllActionsByTag(3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsAndTargetsAreHeldWhileRunning) {
    bool freed = false;
    Probe* p = Probe::create(&freed);
    scene->addChild(p);
    auto* move = MoveBy::create(1, Vec2(10, 0));
    p->runAction(move);
    step(0.1f); // the pool has drained: only the manager holds the action (ASan would see a freed one)
    // The raw pointer can be read here only because the manager still owns the action; the count
    // of 1 shows that nobody else does.
    EXPECT_EQ(move->getReferenceCount(), 1u);
    p->removeFromParentAndCleanup(false); // keeps its actions, paused
    // This step gives the pool a chance to drain, so a node with no owner left would be freed
    // here.
    step(0.1f);
    EXPECT_FALSE(freed) << "a target with actions is retained";
    // Dropping the last action also ends the manager's hold on the target. From the next step on,
    // p must not be used, only the flag.
    p->stopAllActions();
    step(0.1f);
    EXPECT_TRUE(freed);
}

TEST_F(ActionManagerTest, PausedTargetsAreNotStepped) {
    Node* n = Node::create();
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    // The node has no parent yet, so its action keeps it alive while this step drains the pool.
    step(0.5f);
    EXPECT_EQ(n->getPositionX(), 0) << "not running: paused";
    scene->addChild(n);
    step(0.5f);
    // Half of 100. Had the half second before addChild counted, the move would already be at 100.
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
    n->pause();
    step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
}

// The node is freed from inside its own CallFunc; the step ends cleanly (ASan watches).
TEST_F(ActionManagerTest, TargetRemovedFromTheSceneInsideACallbackIsSafe) {
    bool freed = false;
    Probe* p = Probe::create(&freed);
    scene->addChild(p);
    int after = 0;
    // The lambda captures a plain pointer, so it does not keep the node alive. Removing the node
    // drops the sequence while its first child is still executing.
    p->runAction(Sequence::create(CallFunc::create([p] { p->removeFromParent(); }),
                                  CallFunc::create([&] { ++after; }), MoveBy::create(1, Vec2(5, 5))));
    // A second action on the same target makes the manager deal with an entry that vanishes while
    // that target's actions are being stepped.
    p->runAction(MoveBy::create(1, Vec2(1, 1)));
    step(0.1f);
    EXPECT_TRUE(freed);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfEndsTheSequence) {
    bool freed = false;
    Probe* p = Probe::create(&freed);
    scene->addChild(p);
    int after = 0;
    p->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    // One step of 1 s covers the 0.2 s delay and both instants, so the last callback would be due
    // at once if the removal did not end the sequence.
    director->mainLoop(1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionManagerTest, AStoppedSequenceGoesNoFurther) {
    struct Case {
        const char* name;
        void (*stop)(Node*, Action*);
    };
    const Case cases[] = {
        {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stopAction", [](Node* n, Action* seq) { n->stopAction(seq); }},
        {"stopActionByTag", [](Node* n, Action*) { n->stopActionByTag(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        int before = 0, after = 0;
        // Declared before the sequence is built so that the callback can capture it by reference.
        // It is assigned by the time the callback runs; a capture by value would hold null.
        Action* seq = nullptr;
        seq = Sequence::create(CallFunc::create([&] { ++before; c.stop(n, seq); }), CallFunc::create([&] { ++after; }),
                               MoveBy::create(1, Vec2(10, 0)));
        // Must match the tag in the stopActionByTag row; the other rows ignore it.
        seq->setTag(5);
        n->runAction(seq);
        director->mainLoop(5); // one step long enough for every child
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(n->getPositionX(), 0);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionManagerTest, StoppingFromInsideANestedContainer) {
    Node* n = addNode();
    int after = 0;
    // The stop comes from four containers deep. The repeat needs 0.3 s and the move 0.5 s, so the
    // 1 s step would also reach the outer callback unless each level gives up.
    n->runAction(Sequence::create(
        Spawn::create(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([n] { n->stopAllActions(); })), 3),
                      MoveBy::create(0.5f, Vec2(10, 0))),
        CallFunc::create([&] { ++after; })));
    director->mainLoop(1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsOfAnotherTargetRemovedInsideACallback) {
    bool freedB = false;
    Node* a = addNode();
    Probe* b = Probe::create(&freedB);
    scene->addChild(b);
    int bCalls = 0;
    // a's actions come first, so b's are removed before their turn in the same step.
    a->runAction(CallFunc::create([b] { b->removeFromParent(); }));
    // The delay is shorter than the 0.1 s step, so bCalls would become 1 if b still got its turn.
    b->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++bCalls; })));
    b->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))));
    Node* c = addNode();
    c->runAction(MoveBy::create(0.1f, Vec2(3, 0)));
    director->mainLoop(0.1f);
    EXPECT_TRUE(freedB);
    EXPECT_EQ(bCalls, 0);
    EXPECT_NEAR(c->getPositionX(), 3, 0.01) << "targets after the removed one are still stepped";
}

TEST_F(ActionManagerTest, ActionAddedFromACallbackRuns) {
    Node* n = addNode();
    // The new action joins a node whose actions are being stepped at that moment. The 1 s that
    // follows leaves room for its 0.5 s whichever frame it starts in.
    n->runAction(CallFunc::create([n] { n->runAction(MoveBy::create(0.5f, Vec2(10, 0))); }));
    step(1);
    EXPECT_NEAR(n->getPositionX(), 10, 0.01);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

} // namespace
