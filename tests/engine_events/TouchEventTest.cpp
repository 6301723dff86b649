#include <gtest/gtest.h>

#include "EventTestNodes.h"
#include "support/EngineTest.h"

using namespace engine;

class TouchEventTest : public EngineTest {
protected:
    Log log;
};

TEST_F(TouchEventTest, BeganClaimsAndTheRestGoesOnlyToTheClaimant) {
    Node* back = box(scene(), "back");
    Node* front = box(scene(), "front", {50, 50});
    touchLogger(back, log);
    touchLogger(front, log);

    // Only in "back": the front one is asked first, declines, and hears nothing more.
    touchBegan({20, 20});
    touchMoved({30, 30});
    touchEnded({30, 30});
    EXPECT_EQ(log, (Log{"front:began", "back:began", "back:moved", "back:ended"}));

    // In both: the front one claims and swallows.
    log.clear();
    tap({60, 60});
    EXPECT_EQ(log, (Log{"front:began", "front:ended"}));

    // Moves and ends of a touch nobody claimed reach no one.
    log.clear();
    touchBegan({500, 500});
    touchMoved({510, 510});
    touchEnded({510, 510});
    EXPECT_EQ(log, (Log{"front:began", "back:began"}));
}

TEST_F(TouchEventTest, SwallowOnlyHidesClaimedTouchesAndAllAtOnceGetsTheRest) {
    Node* back = box(scene(), "back");
    Node* front = box(scene(), "front", {50, 50});
    touchLogger(back, log);
    touchLogger(front, log, false); // claims but lets the touch through
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) { log.push_back("all:" + std::to_string(ts.size())); };
    all->onTouchesEnded = [&](const std::vector<Touch*>& ts, Event*) { log.push_back("allEnd:" + std::to_string(ts.size())); };
    events()->addEventListenerWithSceneGraphPriority(all, box(scene(), "allNode", {}, -1));

    tap({60, 60});
    EXPECT_EQ(log, (Log{"front:began", "back:began", "front:ended", "back:ended"})); // both claimed

    // Two fingers at once: the one "back" swallows is hidden from the all-at-once listener.
    log.clear();
    events()->dispatchTouches(EventTouch::EventCode::BEGAN, {{1, Vec2(10, 10)}, {2, Vec2(400, 400)}});
    events()->dispatchTouches(EventTouch::EventCode::ENDED, {{1, Vec2(10, 10)}, {2, Vec2(400, 400)}});
    EXPECT_EQ(log, (Log{"front:began", "back:began", "front:began", "back:began", "all:1", "back:ended", "allEnd:1"}));
}

TEST_F(TouchEventTest, LocationsAndStopPropagation) {
    Node* n = box(scene(), "n");
    Vec2 start, prev, now;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        now = t->getLocation();
    };
    events()->addEventListenerWithSceneGraphPriority(l, n);
    // A fixed listener before the scene graph can stop a touch from going further.
    bool stopNext = false;
    auto* gate = EventListenerTouchOneByOne::create();
    gate->onTouchBegan = [&](Touch*, Event* e) {
        if (stopNext) e->stopPropagation();
        return false;
    };
    events()->addEventListenerWithFixedPriority(gate, -10);

    touchBegan({10, 10});
    touchMoved({20, 25});
    touchMoved({40, 45});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(prev, Vec2(20, 25));
    EXPECT_EQ(now, Vec2(40, 45));
    touchEnded({40, 45});

    stopNext = true;
    touchBegan({10, 10});
    now = Vec2::ZERO;
    touchMoved({30, 30});
    EXPECT_EQ(now, Vec2::ZERO); // never claimed
    touchEnded({30, 30});
}

TEST_F(TouchEventTest, ClaimantRemovedDuringItsOwnCallback) {
    Node* piece = box(scene(), "piece");
    bool freed = false;
    struct Flag : Ref {
        bool* f;
        explicit Flag(bool* f_) : f(f_) {}
        ~Flag() override { *f = true; }
    };
    auto* flag = new Flag(&freed);
    piece->setUserObject(flag); // freed with the node
    flag->release();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&, piece](Touch* t, Event*) {
        piece->removeFromParent();
        // Still whole until the callback returns.
        log.push_back(piece->getName() + (freed ? ":freed" : ":alive") + std::to_string(int(t->getLocation().x)));
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    events()->addEventListenerWithSceneGraphPriority(l, piece);
    frames(1); // only the scene holds the piece now
    touchBegan({10, 10});
    touchMoved({20, 20});
    EXPECT_TRUE(freed);
    touchMoved({30, 30});
    touchEnded({30, 30});
    EXPECT_EQ(log, (Log{"piece:alive20"}));
}

TEST_F(TouchEventTest, NodeBoundListenerWaitsForItsNodeToBeOnStage) {
    auto* offStage = Node::create();
    offStage->retain();
    offStage->setName("off");
    offStage->setContentSize(Size(750, 1334));
    touchLogger(offStage, log);
    frames(1);
    tap({320, 320});
    EXPECT_TRUE(log.empty());
    scene()->addChild(offStage);
    offStage->release();
    tap({320, 320});
    EXPECT_EQ(log, (Log{"off:began", "off:ended"}));
}

TEST_F(TouchEventTest, DisabledDispatcherAndCancelAllTouches) {
    Node* n = box(scene(), "n");
    touchLogger(n, log);
    touchBegan({10, 10});
    events()->cancelAllTouches();
    touchEnded({10, 10}); // the touch is over already
    EXPECT_EQ(log, (Log{"n:began", "n:cancelled"}));

    log.clear();
    events()->setEnabled(false);
    tap({10, 10});
    EXPECT_TRUE(log.empty());
    events()->setEnabled(true);
    tap({10, 10});
    EXPECT_EQ(log, (Log{"n:began", "n:ended"}));
}

// A touch event of the program's own kind goes through dispatchEvent like the engine's.
class ProgramTouchEvent : public EventTouch {
public:
    int extra = 5;
};

TEST_F(TouchEventTest, ProgramDefinedTouchEventIsDispatched) {
    Node* n = box(scene(), "n");
    int extra = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event* e) {
        if (auto* mine = dynamic_cast<ProgramTouchEvent*>(e)) extra = mine->extra;
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    events()->addEventListenerWithSceneGraphPriority(l, n);

    auto* touch = new Touch();
    touch->setTouchInfo(9, Vec2(10, 10));
    auto* ev = new ProgramTouchEvent();
    ev->setTouches({touch});
    ev->setEventCode(EventTouch::EventCode::BEGAN);
    events()->dispatchEvent(ev);
    ev->setEventCode(EventTouch::EventCode::ENDED);
    events()->dispatchEvent(ev);
    EXPECT_EQ(extra, 5);
    EXPECT_EQ(log, (Log{"ended"}));
    ev->release();
    touch->release();
}

TEST_F(TouchEventTest, TouchIdBegunAgainWithoutAnEndCancelsTheOldClaimOnce) {
    Node* n = box(scene(), "n");
    touchLogger(n, log);
    touchBegan({10, 10}, 3);
    // The platform lost the end of finger 3: the old claim is cancelled once, the new touch is
    // asked afresh, and only the new touch's end follows.
    touchBegan({20, 20}, 3);
    touchMoved({25, 25}, 3);
    touchEnded({25, 25}, 3);
    EXPECT_EQ(log, (Log{"n:began", "n:cancelled", "n:began", "n:moved", "n:ended"}));
}

TEST_F(TouchEventTest, CancelAllStoppedByTheFirstClaimantEndsEveryClaim) {
    Node* back = box(scene(), "back");
    Node* front = box(scene(), "front");
    auto* frontListener = touchLogger(front, log, false); // lets the touch through to "back"
    auto* backListener = touchLogger(back, log);
    frontListener->onTouchCancelled = [&](Touch*, Event* e) {
        log.push_back("front:cancelled");
        e->stopPropagation();
    };
    touchBegan({10, 10}, 1);
    ASSERT_EQ(log, (Log{"front:began", "back:began"}));
    ASSERT_EQ(backListener->claimedTouches().size(), 1u);

    log.clear();
    events()->cancelAllTouches();
    EXPECT_EQ(log, (Log{"front:cancelled"})); // stopped before "back"
    EXPECT_TRUE(backListener->claimedTouches().empty());
    // A new finger under the same id is nobody's until someone claims it.
    log.clear();
    frontListener->onTouchBegan = [&](Touch*, Event*) { return false; };
    backListener->onTouchBegan = [&](Touch*, Event*) { return false; };
    touchBegan({10, 10}, 1);
    touchMoved({12, 12}, 1);
    touchEnded({12, 12}, 1);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(TouchEventTest, ListenerAddedAgainInItsBeganHandlerWaitsForTheNextDispatch) {
    Node* n = box(scene(), "n");
    auto* l = EventListenerTouchOneByOne::create();
    l->retain();
    int began = 0;
    l->onTouchBegan = [&, l, n](Touch*, Event*) {
        ++began;
        events()->removeEventListener(l);
        events()->addEventListenerWithSceneGraphPriority(l, n);
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    events()->addEventListenerWithSceneGraphPriority(l, n);
    // Two fingers in one dispatch: the listener left during the first, so it hears neither the
    // second finger nor the end of a claim made under its old registration.
    events()->dispatchTouches(EventTouch::EventCode::BEGAN, {{1, Vec2(10, 10)}, {2, Vec2(20, 20)}});
    events()->dispatchTouches(EventTouch::EventCode::ENDED, {{1, Vec2(10, 10)}, {2, Vec2(20, 20)}});
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(log.empty());
    // Registered again, it is asked as usual from the next touch on.
    tap({10, 10});
    EXPECT_EQ(began, 2);
    l->release();
}
