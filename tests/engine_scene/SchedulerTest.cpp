/*
 * Drives the scheduler through the director's frames and checks when callbacks fire: keyed timers,
 * per-frame updates ordered by priority, and functions queued from another thread. Time moves only
 * when a test calls step, frames or mainLoop, so the counts are exact. A timer is found by its key
 * together with its target's address.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "support/EngineTest.h"

using namespace engine;

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, PendingKeyRestartsWithNewDelay) {
    auto* node = Node::create();
    scene()->addChild(node);
    int fired = 0;
    // Adds 1 where the replacement adds 10, so the total shows which of the two ran.
    node->scheduleOnce([&](float) { ++fired; }, 1.0f, "delayShow");
    step(0.5f);
    node->scheduleOnce([&](float) { fired += 10; }, 1.0f, "delayShow"); // restart: 1 s from now
    // Now 1.4 s after the first call: the old timer would have fired by here had it survived the
    // restart.
    step(0.9f);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(node->isScheduled("delayShow"));
    step(0.1f);
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(node->isScheduled("delayShow"));
    step(2.0f);
    EXPECT_EQ(fired, 10);
}

TEST_F(SchedulerTest, RepeatIntervalDelayAndCatchUp) {
    Scheduler* s = director()->getScheduler();
    int target = 0; // any object can be a target
    int count = 0;
    // 3 times in all, first after 0.5 s, then every 0.25 s.
    s->schedule([&](float) { ++count; }, &target, 0.25f, 2, 0.5f, false, "k");
    step(0.5f);
    EXPECT_EQ(count, 1);
    step(0.25f);
    EXPECT_EQ(count, 2);
    // Ten seconds would hold 40 intervals, but only one of the three runs is left.
    director()->mainLoop(10.0f); // one huge frame: catches up, bounded by the repeat count
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(s->isScheduled("k", &target));

    int every = 0;
    s->schedule([&](float) { ++every; }, &target, 0.1f, false, "every");
    // Three whole intervals of 0.1 s fit into 0.35 s, and all three fire within this one frame.
    director()->mainLoop(0.35f);
    EXPECT_EQ(every, 3);
    s->unschedule("every", &target);

    int perFrame = 0;
    s->schedule([&](float) { ++perFrame; }, &target, 0.0f, false, "frame");
    frames(5);
    EXPECT_EQ(perFrame, 5);
    s->unscheduleAllForTarget(&target);
    frames(1);
    EXPECT_EQ(perFrame, 5);
}

TEST_F(SchedulerTest, UnscheduleFromInsideCallbacks) {
    Scheduler* s = director()->getScheduler();
    int a = 0, b = 0, c = 0;
    int target = 0;
    s->schedule([&](float) {
        ++a;
        s->unschedule("a", &target); // itself
        s->unschedule("b", &target); // a later one, this same frame
    }, &target, 0.0f, false, "a");
    s->schedule([&](float) { ++b; }, &target, 0.0f, false, "b");
    // Runs once and makes c 1, then arms a replacement 0.1 s later that makes it 2 and doesn't arm
    // again.
    s->schedule([&](float) {
        ++c;
        // Re-arming its own key from inside keeps the new timer alive.
        if (c < 3) s->schedule([&](float) { ++c; }, &target, 0.0f, 0, 0.1f, false, "c");
    }, &target, 0.0f, 0, 0.0f, false, "c");
    frames(12);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndTargetsPause) {
    Scheduler* s = director()->getScheduler();
    std::string order;
    int t1 = 0, t2 = 0, t3 = 0;
    // Registered as 5, -3, 0 but run from the lowest priority up, hence "-305".
    s->scheduleUpdate(&t1, 5, false, [&](float) { order += "5"; });
    s->scheduleUpdate(&t2, -3, false, [&](float) { order += "-3"; });
    s->scheduleUpdate(&t3, 0, false, [&](float) { order += "0"; });
    frames(1);
    EXPECT_EQ(order, "-305");

    order.clear();
    s->pauseTarget(&t3);
    EXPECT_TRUE(s->isTargetPaused(&t3));
    frames(1);
    EXPECT_EQ(order, "-35");
    s->resumeTarget(&t3);
    s->unscheduleUpdate(&t2);
    order.clear();
    frames(1);
    EXPECT_EQ(order, "05");
    // The remaining callbacks refer to the local string, so they go before it does.
    s->unscheduleAll();
}

TEST_F(SchedulerTest, NodeUpdateRunsOnlyWhileRunning) {
    struct Counter : Node {
        int n = 0;
        void update(float) override { ++n; }
    };
    auto* node = new Counter();
    node->init();
    node->autorelease();
    // Without this the pool would free the node at the end of the first frame below.
    node->retain(); // off stage only the test holds it
    node->scheduleUpdate();
    frames(2);
    EXPECT_EQ(node->n, 0);
    scene()->addChild(node);
    node->release();
    frames(2);
    EXPECT_EQ(node->n, 2);
}

TEST_F(SchedulerTest, MainThreadQueueRunsOnTheSteppingThreadOncePerFrame) {
    Scheduler* s = director()->getScheduler();
    std::atomic<int> queued{0};
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            s->performFunctionInMainThread([&] {
                ++ran;
                // Only the first of the 100 queues another, which waits a frame: 100, then 1100.
                if (ran == 1) s->performFunctionInMainThread([&] { ran += 1000; }); // next frame
            });
            ++queued;
        }
    });
    worker.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 100);
    frames(1);
    EXPECT_EQ(ran, 1100);
}
