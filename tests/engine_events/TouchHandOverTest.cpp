#include <gtest/gtest.h>

#include "EventTestNodes.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A program's hand-over event: another event's touches, a code of its own, a preset target.
class HandOverEvent : public EventTouch {
public:
    static HandOverEvent* create(EventTouch* source, EventCode code, Node* target) {
        auto* e = new HandOverEvent();
        e->setTouches(source->getTouches());
        e->setEventCode(code);
        e->setCurrentTarget(target);
        e->autorelease();
        return e;
    }
};

} // namespace

class TouchHandOverTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tray = box(scene(), "tray", {0, 0});
        piece = box(scene(), "piece", {0, 200});
        // The tray cell hands the finger to the piece at its first move, as a puzzle drag does.
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            log.push_back("tray:began");
            return inside(tray, t);
        };
        l->onTouchMoved = [this](Touch*, Event* e) {
            log.push_back("tray:moved");
            auto* ev = static_cast<EventTouch*>(e);
            parked = HandOverEvent::create(ev, EventTouch::EventCode::BEGAN, piece);
            parked->retain();
            events()->dispatchEvent(HandOverEvent::create(ev, EventTouch::EventCode::CANCELLED, e->getCurrentTarget()));
        };
        l->onTouchEnded = [this](Touch*, Event*) { log.push_back("tray:ended"); };
        l->onTouchCancelled = [this](Touch*, Event*) { log.push_back("tray:cancelled"); };
        events()->addEventListenerWithSceneGraphPriority(l, tray);
        // The piece, drawn above the tray, takes a touch on itself or one handed to it.
        auto* p = EventListenerTouchOneByOne::create();
        p->onTouchBegan = [this](Touch* t, Event* e) {
            log.push_back("piece:began");
            if (!inside(piece, t) && !dynamic_cast<HandOverEvent*>(e)) return false;
            began = t->getLocation();
            targetAtBegan = e->getCurrentTarget();
            return true;
        };
        p->setSwallowTouches(true);
        p->onTouchMoved = [this](Touch*, Event*) { log.push_back("piece:moved"); };
        p->onTouchEnded = [this](Touch*, Event*) { log.push_back("piece:ended"); };
        p->onTouchCancelled = [this](Touch*, Event*) { log.push_back("piece:cancelled"); };
        events()->addEventListenerWithSceneGraphPriority(p, piece);
    }
    void TearDown() override {
        safeRelease(parked);
        EngineTest::TearDown();
    }
    // The parked event goes out on a later frame.
    void dispatchParked() {
        frames(1);
        ASSERT_NE(parked, nullptr);
        events()->dispatchEvent(parked);
        safeRelease(parked);
    }
    Node* tray = nullptr;
    Node* piece = nullptr;
    HandOverEvent* parked = nullptr;
    Vec2 began;
    Node* targetAtBegan = nullptr;
    Log log;
};

TEST_F(TouchHandOverTest, TheRealMovesAndEndReachTheNodeTheTouchWasHandedTo) {
    touchBegan({50, 50}); // on the tray only
    touchMoved({50, 60});
    EXPECT_EQ(log, (Log{"piece:began", "tray:began", "tray:moved", "tray:cancelled"}));
    log.clear();
    dispatchParked();
    EXPECT_EQ(log, (Log{"piece:began"})); // claimed and swallowed
    EXPECT_EQ(began, Vec2(50, 60));
    EXPECT_EQ(targetAtBegan, piece); // the dispatcher sets each listener's own node
    log.clear();
    touchMoved({60, 90});
    touchEnded({60, 90});
    EXPECT_EQ(log, (Log{"piece:moved", "piece:ended"}));
}

TEST_F(TouchHandOverTest, AParkedEventSurvivesItsFingerLiftingFirst) {
    touchBegan({50, 50});
    touchMoved({50, 60});
    touchEnded({50, 60}); // the tray gave the touch up: the end reaches no one
    EXPECT_EQ(log, (Log{"piece:began", "tray:began", "tray:moved", "tray:cancelled"}));
    // The dispatcher has let go of the touch; the parked event still holds it. The piece
    // claims it and hears at once that it is over, so a dragged copy can fly back.
    log.clear();
    dispatchParked();
    EXPECT_EQ(log, (Log{"piece:began", "piece:cancelled"}));
    EXPECT_EQ(began, Vec2(50, 60));
    // The next finger is a touch of its own: no claim on the lifted one is left to catch it.
    log.clear();
    touchBegan({500, 500});
    touchMoved({510, 510});
    touchEnded({510, 510});
    EXPECT_EQ(log, (Log{"piece:began", "tray:began"}));
}

TEST_F(TouchHandOverTest, ATouchEventHoldsItsTouchesAsLongAsItLives) {
    auto* t = new Touch();
    t->setTouchInfo(3, Vec2(1, 2));
    auto* ev = new EventTouch();
    ev->setTouches({t, nullptr});
    ASSERT_EQ(ev->getTouches().size(), 1u); // nulls are not kept
    EXPECT_EQ(t->getReferenceCount(), 2u);
    auto* copy = new EventTouch(*ev);
    EXPECT_EQ(t->getReferenceCount(), 3u);
    ev->setTouches(ev->getTouches()); // the same list again
    EXPECT_EQ(t->getReferenceCount(), 3u);
    ev->release();
    copy->release();
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->release();
}

TEST_F(TouchHandOverTest, RawListenersOnHiddenNodesStillHearTouches) {
    piece->setVisible(false);
    touchBegan({50, 250});
    touchEnded({50, 250});
    EXPECT_EQ(log, (Log{"piece:began", "piece:ended"}));
}
