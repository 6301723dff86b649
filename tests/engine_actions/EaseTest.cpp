// Eases: the usual curves at their endpoints and midpoint, through a running MoveTo.
#include <functional>
#include "Stage.h"
#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"

using namespace engine;
using actiontest::Stage;

namespace {

// Wraps plain actions in eases and checks where the node is at the start, at half time and at the
// end. An ease changes the progress handed to its inner action and not the time taken, so the
// clock is moved by exact single steps to hit each point. Some curves leave the range 0 to 1 on
// the way, and the inner action has to follow them there. Reverse and clone are checked on the
// wrapper together with what it holds.
class Ease : public Stage {};

TEST_F(Ease, CurvesThroughAMoveTo) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float middle; // progress at half time
    };
    // Worked at t = 0.5: EaseIn 2 is 0.5 squared, 0.25, and EaseOut 2 is its square root, 0.70711.
    // From the sine curves on, the In and Out values of a pair add up to 1, as in 0.03125 +
    // 0.96875. The InOut curves pass through 0.5.
    const Case cases[] = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.70711f},
        {"EaseInOut 3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f},
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.29289f},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.70711f},
        {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
        {"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.03125f},
        {"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.96875f},
        {"ExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.5f},
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.087698f},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.087698f},
        {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.5f},
        {"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.234375f},
        {"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625f},
        {"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.5f},
        {"ElasticIn 0.3", [](ActionInterval* a) { return EaseElasticIn::create(a); }, -0.015625f},
        {"ElasticOut 0.3", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.3f); }, 1.015625f},
        {"ElasticInOut 0.45", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, 0.5f},
        {"QuadraticIn", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }, 0.25f},
        {"QuadraticOut", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); }, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        ActionInterval* eased = c.wrap(MoveTo::create(1, Vec2(100, 0)));
        ASSERT_NE(eased, nullptr);
        // The wrapper must report the inner duration, because the steps below count on half time
        // being 0.5 s.
        EXPECT_FLOAT_EQ(eased->getDuration(), 1);
        n->runAction(eased);
        // A step of 0 applies the curve at its very start. The plain exponential 2^(10(t - 1))
        // gives about 0.001 there, which would put x near 0.1, so the start has to be exactly 0.
        director->mainLoop(0);
        EXPECT_NEAR(n->getPositionX(), 0, 0.01);
        director->mainLoop(0.5f);
        // BackIn gives about -8.77 here, behind the start, so the move must not clamp its
        // progress.
        EXPECT_NEAR(n->getPositionX(), 100 * c.middle, 0.01);
        director->mainLoop(0.5f);
        EXPECT_NEAR(n->getPositionX(), 100, 0.01);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

// Overshooting curves carry absolute actions past their end before they settle on it.
TEST_F(Ease, OvershootGoesPastTheEndOfAbsoluteActions) {
    Node* n = addNode();
    n->runAction(EaseBackOut::create(ScaleTo::create(1, 2)));
    // Runs beside the scaling on the same node; the two change different properties and do not
    // disturb each other.
    n->runAction(EaseElasticOut::create(MoveTo::create(1, Vec2(100, 0)), 0.3f));
    director->mainLoop(0);
    director->mainLoop(0.5f);
    // The scale goes from 1 to 2, a distance of 1, so progress 1.087698 puts it at 2.087698, past
    // the target.
    EXPECT_NEAR(n->getScale(), 1 + 1.087698f, 0.001);
    EXPECT_NEAR(n->getPositionX(), 101.5625f, 0.01);
    director->mainLoop(0.5f);
    EXPECT_FLOAT_EQ(n->getScale(), 2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

TEST_F(Ease, CloneAndReverseWrapTheInnerAction) {
    auto* in = EaseSineIn::create(MoveBy::create(1, Vec2(10, 0)));
    auto* back = in->reverse();
    ASSERT_NE(back, nullptr);
    // The way back needs the mirrored curve, so an In ease reverses into an Out ease around the
    // reversed move.
    EXPECT_NE(dynamic_cast<EaseSineOut*>(back), nullptr);
    Node* n = addNode();
    n->runAction(Sequence::create(in->clone(), back));
    // Two actions of 1 s each, so 2.5 s finishes both: 10 out and 10 back.
    step(2.5f);
    EXPECT_NEAR(n->getPositionX(), 0, 0.01);
    // The inner MoveTo has no reverse, and the ease has to pass that null on.
    EXPECT_EQ(EaseIn::create(MoveTo::create(1, Vec2(1, 1)), 2)->reverse(), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

} // namespace
