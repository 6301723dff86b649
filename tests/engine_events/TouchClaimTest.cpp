// Claims that must end: a touch id that begins again, a cancel whose first claimant stops it,
// and a listener that leaves from its own began handler and comes back.
#include <gtest/gtest.h>

#include "EventTestNodes.h"
#include "support/EngineTest.h"

using namespace engine;

class TouchClaimTest : public EngineTest {
protected:
    Log log;
};

TEST_F(TouchClaimTest, AnIdThatBeginsAgainCancelsItsOldClaimOnce) {
    Node* n = box(scene(), "n");
    touchLogger(n, log);
    touchBegan({10, 10}, 3);
    touchBegan({20, 20}, 3);  // no end came for the first
    touchMoved({30, 30}, 3);
    touchEnded({30, 30}, 3);
    EXPECT_EQ(log, (Log{"n:began", "n:cancelled", "n:began", "n:moved", "n:ended"}));
}

TEST_F(TouchClaimTest, ACancelStoppedByTheFirstClaimantStillEndsTheOthersClaims) {
    Node* back = box(scene(), "back");
    Node* front = box(scene(), "front");
    EventListenerTouchOneByOne* first = touchLogger(front, log, false);
    first->onTouchCancelled = [this](Touch*, Event* e) {
        log.push_back("front:cancelled");
        e->stopPropagation();
    };
    EventListenerTouchOneByOne* later = touchLogger(back, log);
    touchBegan({10, 10});
    ASSERT_EQ(later->claimedTouches().size(), 1u);

    events()->cancelAllTouches();
    EXPECT_EQ(log, (Log{"front:began", "back:began", "front:cancelled"}));
    EXPECT_TRUE(first->claimedTouches().empty());
    EXPECT_TRUE(later->claimedTouches().empty());

    // The next finger is a touch of its own for both.
    log.clear();
    touchMoved({12, 12});
    tap({10, 10});
    EXPECT_EQ(log, (Log{"front:began", "back:began", "front:ended", "back:ended"}));
}

TEST_F(TouchClaimTest, AListenerThatLeavesInItsBeganHearsNothingOfThatTouchOnceBack) {
    Node* n = box(scene(), "n");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->retain();
    int began = 0;
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        events()->removeEventListener(listener);
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    events()->addEventListenerWithSceneGraphPriority(listener, n);

    touchBegan({10, 10}, 1);
    EXPECT_EQ(began, 1);
    // Back while that finger is still down: the touch it left from is not its.
    events()->addEventListenerWithSceneGraphPriority(listener, n);
    touchMoved({12, 12}, 1);
    touchEnded({12, 12}, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(listener->claimedTouches().empty());
    tap({10, 10});
    EXPECT_EQ(began, 2);
    listener->release();
}
