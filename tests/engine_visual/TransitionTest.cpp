// Scene transitions: the kinds' timing under the stepped clock, the order of the scenes'
// callbacks, the event dispatcher switched off while one runs, and what each kind moves.
#include <functional>
#include <string>
#include <vector>
#include "VisualTest.h"
#include "actions/ActionEase.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "visual/Grid.h"
#include "visual/NodeGrid.h"
#include "visual/Transitions.h"

using namespace engine;
using namespace visualtest;

namespace {

using Log = std::vector<std::string>;

// Writes each life-cycle callback to a shared log as name:event, so a test can compare the order
// across several scenes in one list. Entries for entering are added after the base class has done
// its part, those for leaving and cleanup before it. The log is not owned, must not be null and
// has to outlive the callbacks.
class RecScene : public Scene {
public:
    // Name and log are set before init(), so a callback finds them in place. The scene is returned
    // autoreleased: unless something takes hold of it, it is gone at the end of the frame.
    static RecScene* create(const std::string& name, Log* log) {
        auto* s = new RecScene();
        s->_tagName = name;
        s->_log = log;
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        _log->push_back(_tagName + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(_tagName + ":entered");
    }
    void onExitTransitionDidStart() override {
        _log->push_back(_tagName + ":exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back(_tagName + ":exit");
        Scene::onExit();
    }
    void cleanup() override {
        _log->push_back(_tagName + ":cleanup");
        Scene::cleanup();
    }

private:
    std::string _tagName;
    Log* _log = nullptr;
};

// Starts each test with A running and B made but not shown, and with an empty log, so the entries
// a test sees come from its own steps.
class TransitionTest : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        a = RecScene::create("A", &log);
        director()->replaceScene(a);
        // The replacement takes effect in a frame, so A has to be run in before B is made. B would
        // not survive that frame, as nothing holds it yet.
        frames(1);
        b = RecScene::create("B", &log);
        // Drops the entries of A's own entry.
        log.clear();
    }
    bool dispatcherOn() const { return director()->getEventDispatcher()->isEnabled(); }
    Log log;
    RecScene* a = nullptr;
    RecScene* b = nullptr;
};

// Runs each kind through the same schedule and expects the same callbacks, whatever it moves on
// the screen. Events stay off from the first frame of the transition until the incoming scene runs
// on its own.
TEST_F(TransitionTest, EveryKindRunsItsDurationWithTheDispatcherOff) {
    struct Case {
        const char* name;
        std::function<TransitionScene*(Scene*)> make;
    };
    // Half a second is 30 frames of 1/60 s; the frame in which the transition is entered does not
    // count towards it.
    const float d = 0.5f;
    const Case cases[] = {
        {"page turn", [d](Scene* s) { return TransitionPageTurn::create(d, s, false); }},
        {"page turn backwards", [d](Scene* s) { return TransitionPageTurn::create(d, s, true); }},
        {"fade", [d](Scene* s) { return TransitionFade::create(d, s); }},
        {"cross-fade", [d](Scene* s) { return TransitionCrossFade::create(d, s); }},
        {"slide in from the left", [d](Scene* s) { return TransitionSlideInL::create(d, s); }},
        {"slide in from the right", [d](Scene* s) { return TransitionSlideInR::create(d, s); }},
        {"slide in from the top", [d](Scene* s) { return TransitionSlideInT::create(d, s); }},
        {"slide in from the bottom", [d](Scene* s) { return TransitionSlideInB::create(d, s); }},
        {"move in from the left", [d](Scene* s) { return TransitionMoveInL::create(d, s); }},
        {"move in from the right", [d](Scene* s) { return TransitionMoveInR::create(d, s); }},
        {"move in from the top", [d](Scene* s) { return TransitionMoveInT::create(d, s); }},
        {"move in from the bottom", [d](Scene* s) { return TransitionMoveInB::create(d, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecScene* from = RecScene::create("A", &log);
        // Each round needs a fresh outgoing scene, since the one before it has been cleaned up or
        // is the incoming scene of the last transition.
        director()->replaceScene(from);
        frames(1);
        RecScene* to = RecScene::create("B", &log); // made now: the frame's end frees what nothing holds
        log.clear();
        from->retain(); // read after the transition let go of it
        TransitionScene* t = c.make(to);
        ASSERT_NE(t, nullptr);
        // The outgoing scene is known as soon as the transition is made, so the scene to leave
        // must already be running at that point.
        EXPECT_EQ(t->getOutScene(), from);
        EXPECT_EQ(t->getInScene(), to);
        director()->replaceScene(t);
        frames(1);
        EXPECT_TRUE(director()->isInTransition());
        EXPECT_FALSE(dispatcherOn());
        EXPECT_EQ(log, (Log{"A:exitStart", "B:enter"}));
        frames(29); // 1/60 s short of the duration
        EXPECT_TRUE(director()->isInTransition());
        EXPECT_FALSE(dispatcherOn());
        // The 30th counted frame completes the 0.5 s, and the incoming scene takes over within
        // that same frame.
        frames(1);
        EXPECT_EQ(director()->getRunningScene(), to);
        EXPECT_TRUE(dispatcherOn());
        // The outgoing scene exits before the incoming one is told that the transition is over,
        // and its cleanup comes last of all.
        EXPECT_EQ(log, (Log{"A:exitStart", "B:enter", "A:exit", "B:entered", "A:cleanup"}));
        // Nothing of the transition may stick to the scenes: position, visibility and actions are
        // back to those of a scene that was simply shown.
        EXPECT_EQ(to->getPosition(), Vec2::ZERO);
        EXPECT_TRUE(to->isVisible());
        EXPECT_EQ(to->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(from->getNumberOfRunningActions(), 0u);
        from->release();
    }
}

// Forward, the outgoing scene is the page that turns away; backwards, the incoming scene is the
// page that turns back into place. The grid node's target tells the two apart.
TEST_F(TransitionTest, PageTurnCurlsTheOutgoingPageOrBringsTheIncomingOneBack) {
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forward");
        RecScene* from = RecScene::create("A", &log);
        director()->replaceScene(from);
        frames(1);
        RecScene* to = RecScene::create("B", &log); // made now: the frame's end frees what nothing holds
        auto* t = TransitionPageTurn::create(1, to, backwards);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->isBackwards(), backwards);
        EXPECT_EQ(t->getGridSize(), Size(12, 16)) << "a portrait window";
        director()->replaceScene(t);
        frames(2); // entered at the end of the first, turning from the second
        NodeGrid* node = t->getGridNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getTarget(), backwards ? static_cast<Scene*>(to) : static_cast<Scene*>(from));
        auto* g = dynamic_cast<Grid3D*>(node->getGrid());
        ASSERT_NE(g, nullptr);
        // The transition drops its grid when it ends, so without this reference the last check
        // could read a freed object.
        g->retain(); // read after the transition is gone
        EXPECT_EQ(g->getGridSize(), Size(12, 16));
        EXPECT_TRUE(g->getGridRect().equals(Rect(0, 0, 750, 1334)));
        // Forward starts flat and turns away; backwards starts turned over and comes back flat.
        const float farEdge = g->getVertex(Vec2(12, 0)).x;
        if (backwards)
            EXPECT_LT(farEdge, -700);
        else
            EXPECT_GT(farEdge, 740);
        // Halfway through, the page must be bent in both directions, as the flat state belongs to
        // one end of the turn.
        step(0.5f);
        EXPECT_FALSE(g->isAtRest());
        EXPECT_TRUE(g->isActive());
        step(0.5f);
        EXPECT_EQ(director()->getRunningScene(), to);
        EXPECT_FALSE(g->isActive()) << "the grid is stopped at the end";
        g->release();
    }
}

// A colour layer covers the screen in the first half and clears in the second, and the scenes
// change places while it is opaque.
TEST_F(TransitionTest, FadeSwapsTheScenesHalfway) {
    auto* t = TransitionFade::create(1, b, Color3B(255, 255, 255));
    director()->replaceScene(t);
    frames(1);
    LayerColor* layer = t->getColorLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), Color3B(255, 255, 255));
    // A quarter of the way is half of the fade to the colour: 255 * 0.5 = 127.5, and A is still
    // the one shown.
    step(0.25f);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_NEAR(layer->getOpacity(), 128, 2);
    // At 0.75 s the layer is halfway through fading out, so the opacity is the same as before, but
    // B is now behind it.
    step(0.5f);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_NEAR(layer->getOpacity(), 128, 2);
    step(0.25f);
    EXPECT_EQ(director()->getRunningScene(), b);
}

// The fade has to reach the children, so opacity is made to cascade for as long as the transition
// runs. Afterwards both the scene's opacity and that setting must be as they were.
TEST_F(TransitionTest, CrossFadeFadesTheOutgoingSceneWithItsChildren) {
    Node* kid = Node::create();
    a->addChild(kid);
    a->retain(); // read after the transition let go of it
    auto* t = TransitionCrossFade::create(1, b);
    director()->replaceScene(t);
    frames(1);
    // Half of 255 is 127.5, and the child's displayed opacity follows its parent's.
    step(0.5f);
    EXPECT_NEAR(a->getOpacity(), 128, 2);
    EXPECT_NEAR(kid->getDisplayedOpacity(), 128, 2);
    step(0.5f);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_FALSE(a->isCascadeOpacityEnabled()) << "put back as it was";
    a->release();
}

// A slide moves both scenes together, and a move-in brings the new scene over one that stands
// still.
TEST_F(TransitionTest, SlidesAndMoveInsTravelTheWindow) {
    struct Case {
        const char* name;
        std::function<TransitionScene*(Scene*)> make;
        // Where the incoming scene begins, one full window of 750 x 1334 away from its place. With
        // y up, the top is +1334 and the bottom -1334.
        Vec2 inStart;
        bool outMoves;
    };
    const Case cases[] = {
        {"slide in L", [](Scene* s) { return TransitionSlideInL::create(1, s); }, Vec2(-750, 0), true},
        {"slide in T", [](Scene* s) { return TransitionSlideInT::create(1, s); }, Vec2(0, 1334), true},
        {"move in R", [](Scene* s) { return TransitionMoveInR::create(1, s); }, Vec2(750, 0), false},
        {"move in B", [](Scene* s) { return TransitionMoveInB::create(1, s); }, Vec2(0, -1334), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecScene* from = RecScene::create("A", &log);
        director()->replaceScene(from);
        frames(1);
        RecScene* to = RecScene::create("B", &log); // made now: the frame's end frees what nothing holds
        director()->replaceScene(c.make(to));
        frames(1);
        // The first frame enters the transition without moving anything, so the start position can
        // be compared exactly.
        EXPECT_EQ(to->getPosition(), c.inStart);
        step(0.5f);
        // Both scenes follow the same eased share e of the way. For the slide from the left the
        // incoming scene is at -750 * (1 - e) and the outgoing one at 750 * e, which keeps them
        // exactly 750 apart with no gap between them.
        const float eased = easing::easeOut(0.5f, 2);
        EXPECT_TRUE(to->getPosition().fuzzyEquals(c.inStart * (1 - eased), 1));
        EXPECT_TRUE(from->getPosition().fuzzyEquals(c.outMoves ? -c.inStart * eased : Vec2::ZERO, 1));
        step(0.5f);
        EXPECT_EQ(director()->getRunningScene(), to);
        EXPECT_EQ(to->getPosition(), Vec2::ZERO);
    }
}

// Checks first a transition that is pushed and then popped, and after that one cut short by
// another replacement.
TEST_F(TransitionTest, PushedOverThenPoppedAndLeftEarly) {
    // Pushed: the scene below leaves the stage without cleanup and comes back on pop.
    director()->pushScene(TransitionSlideInR::create(0.2f, b));
    frames(1);
    step(0.2f);
    // A:cleanup is missing here on purpose: A stays on the stack below B, which also makes the
    // scene count 2.
    EXPECT_EQ(log, (Log{"A:exitStart", "B:enter", "A:exit", "B:entered"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);
    log.clear();
    // A plain pop has no transition, so B leaves completely, cleanup included, before A enters,
    // and A:entered follows directly.
    director()->popScene();
    frames(1);
    EXPECT_EQ(log, (Log{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:entered"}));

    // Replaced while it runs: the incoming scene never runs on its own, the dispatcher comes back.
    log.clear();
    RecScene* c = RecScene::create("C", &log);
    c->retain(); // read after it is dropped
    director()->replaceScene(TransitionFade::create(1, c));
    frames(1);
    // 0.3 s is before the fade's halfway point of 0.5 s, so C is still hidden when it is dropped.
    // This is what gives the check of its visibility at the end its meaning.
    step(0.3f);
    RecScene* d = RecScene::create("D", &log);
    director()->replaceScene(d);
    frames(1);
    // Leaving early takes both scenes of the transition through exit and cleanup before D enters.
    // C has entered, so it gets its exit callbacks, but C:entered never appears.
    EXPECT_EQ(log, (Log{"A:exitStart", "C:enter", "A:exit", "C:exitStart", "C:exit", "A:cleanup", "C:cleanup",
                        "D:enter", "D:entered"}));
    // The transition switched the dispatcher off and has to switch it on again even when it does
    // not reach its end, or D would get no events.
    EXPECT_TRUE(dispatcherOn());
    EXPECT_TRUE(c->isVisible()) << "put back as a scene on its own";
    c->release();
}

} // namespace
