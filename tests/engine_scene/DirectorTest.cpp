#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestNodes.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "scene/TransitionScene.h"
#include "support/EngineTest.h"

using namespace engine;

// The log outlives the test body: the fixture's TearDown purges scenes that still record.
class DirectorTest : public EngineTest {
protected:
    Log log;
};

TEST_F(DirectorTest, PoolFreesUnretainedObjectsAtTheFrameEnd) {
    bool loose = false, kept = false;
    RecNode::create("loose", nullptr, &loose);
    scene()->addChild(RecNode::create("kept", nullptr, &kept));
    EXPECT_FALSE(loose);
    frames(1);
    EXPECT_TRUE(loose);
    EXPECT_FALSE(kept);
    EXPECT_EQ(scene()->getChildByName("kept")->getReferenceCount(), 1u);
    scene()->removeChildByName("kept");
    EXPECT_TRUE(kept);
}

TEST_F(DirectorTest, NodeRemovingItselfInItsOwnCallbackLivesUntilTheCallbackEnds) {
    bool destroyed = false;
    bool aliveInside = false;
    auto* node = RecNode::create("self", nullptr, &destroyed);
    scene()->addChild(node);
    node->scheduleOnce([&](float) {
        node->removeFromParent();
        aliveInside = !destroyed && node->getName() == "self";
    }, 0.1f, "selfRemove");
    frames(1); // the pool no longer holds it: only the scene does
    step(0.1f);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(DirectorTest, PushPopReplaceSwitchAtTheFrameBoundary) {
    auto* a = RecScene::create("A", &log);
    director()->replaceScene(a);
    EXPECT_EQ(director()->getRunningScene(), scene()); // not before the frame ends
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(log, (Log{"A:enter", "A:entered"}));

    log.clear();
    auto* b = RecScene::create("B", &log);
    director()->pushScene(b);
    frames(1);
    EXPECT_EQ(log, (Log{"A:exitStart", "A:exit", "B:enter", "B:entered"})); // no cleanup of A
    EXPECT_EQ(director()->getSceneCount(), 2u);

    log.clear();
    director()->popScene();
    frames(1);
    EXPECT_EQ(log, (Log{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:entered"}));
    EXPECT_EQ(director()->getRunningScene(), a);

    // Popping the last scene ends the engine at the next frame.
    log.clear();
    director()->popScene();
    EXPECT_TRUE(director()->isPurgePending());
    frames(1);
    EXPECT_FALSE(Director::exists());
    EXPECT_EQ(log, (Log{"A:exitStart", "A:exit", "A:cleanup"}));
}

TEST_F(DirectorTest, ScenePushedAndPoppedInOneFrameLeavesTheRunningSceneAlone) {
    auto* a = RecScene::create("A", &log);
    director()->replaceScene(a);
    frames(1);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    log.clear();

    director()->pushScene(RecScene::create("B", &log));
    director()->popScene();
    frames(1);
    EXPECT_EQ(log, (Log{"B:cleanup"})); // B never ran; A neither left nor was cleaned up
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, EndPurgesAtTheNextFrameAndTheDirectorComesBack) {
    bool destroyed = false;
    auto* node = RecNode::create("n", &log, &destroyed);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    scene()->addChild(node);
    log.clear();

    director()->end();
    EXPECT_TRUE(Director::exists());
    Director::getInstance()->mainLoop(kFrame); // the purge, and nothing else
    EXPECT_FALSE(Director::exists());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log, (Log{"n:exitStart", "n:exit", "n:cleanup"}));
    EXPECT_TRUE(destroyed);

    // A new director with fresh services.
    Director* again = Director::getInstance();
    EXPECT_EQ(again->getRunningScene(), nullptr);
    EXPECT_EQ(again->getOpenGLView(), nullptr);
    auto* s = Scene::create();
    auto* child = Node::create();
    int t2 = 0;
    child->schedule([&](float) { ++t2; }, "tick");
    s->addChild(child);
    again->runWithScene(s);
    again->stepSeconds(0.1f);
    EXPECT_EQ(t2, 5); // 6 frames; the first one switched to the scene
}

TEST_F(DirectorTest, PurgeImmediatelyOnlyActsOnAPendingEnd) {
    director()->purgeImmediately();
    EXPECT_TRUE(Director::exists());
    EXPECT_EQ(director()->getRunningScene(), scene());

    int purged = 0;
    static int* counter = nullptr;
    counter = &purged;
    director()->setPurgeListener([] { ++*counter; });
    director()->end();
    director()->purgeImmediately();
    EXPECT_FALSE(Director::exists());
    EXPECT_EQ(purged, 1);
}

TEST_F(DirectorTest, StoppedAnimationFreezesTime) {
    int ticks = 0;
    scene()->schedule([&](float) { ++ticks; }, "tick");
    bool freed = false;
    director()->stopAnimation();
    RecNode::create("loose", nullptr, &freed);
    const auto frames0 = director()->getTotalFrames();
    step(1.0f);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(freed);
    EXPECT_EQ(director()->getTotalFrames(), frames0);
    director()->startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(freed);

    // A pending end still purges while stopped.
    director()->stopAnimation();
    director()->end();
    frames(1);
    EXPECT_FALSE(Director::exists());
}

TEST_F(DirectorTest, TransitionDisablesTheDispatcherAndFinishesTheInnerScenes) {
    auto* a = RecScene::create("A", &log);
    director()->replaceScene(a);
    frames(1);
    log.clear();

    auto* b = RecScene::create("B", &log);
    auto* t = TransitionScene::create(0.5f, b);
    ASSERT_NE(t, nullptr);
    director()->replaceScene(t);
    frames(1);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(log, (Log{"A:exitStart", "B:enter"}));

    // A child added to the incoming scene meanwhile waits for the transition's end too.
    b->addChild(RecNode::create("kid", &log));
    EXPECT_FALSE(b->getChildByName("kid")->isTransitionFinished());

    log.clear();
    step(0.5f);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(log, (Log{"A:exit", "B:entered", "kid:entered", "A:cleanup"}));
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, SceneSizeFollowsTheDesignSize) {
    EXPECT_EQ(director()->getWinSize(), Size(750, 1334));
    EXPECT_EQ(scene()->getContentSize(), Size(750, 1334));
}

struct PolicyCase {
    ResolutionPolicy policy;
    Size visible;
    Vec2 origin;
    Vec2 topLeftInDesign; // frame point (0, 0)
};

TEST(GLViewPolicies, ScaleVisibleAreaAndPointConversion) {
    // A tall 1080x2340 frame over the 750x1334 design.
    const PolicyCase cases[] = {
        {ResolutionPolicy::EXACT_FIT, {750, 1334}, {0, 0}, {0, 1334}},
        {ResolutionPolicy::NO_BORDER, {615.69f, 1334}, {67.15f, 0}, {67.15f, 1334}},
        {ResolutionPolicy::SHOW_ALL, {750, 1334}, {0, 0}, {0, 1479.5f}},
        {ResolutionPolicy::FIXED_HEIGHT, {616, 1334}, {0, 0}, {0.15f, 1334}},
        {ResolutionPolicy::FIXED_WIDTH, {750, 1625}, {0, 0}, {0, 1625}},
    };
    for (const PolicyCase& c : cases) {
        GLView* view = GLView::create("policy");
        view->setFrameSize(1080, 2340);
        view->setDesignResolutionSize(750, 1334, c.policy);
        SCOPED_TRACE(static_cast<int>(c.policy));
        const Size v = view->getVisibleSize();
        EXPECT_NEAR(v.width, c.visible.width, 0.05);
        EXPECT_NEAR(v.height, c.visible.height, 0.05);
        EXPECT_TRUE(view->getVisibleOrigin().fuzzyEquals(c.origin, 0.05f));
        const Vec2 tl = view->convertFramePointToDesign(Vec2(0, 0));
        EXPECT_NEAR(tl.x, c.topLeftInDesign.x, 0.05);
        EXPECT_NEAR(tl.y, c.topLeftInDesign.y, 0.05);
        // The frame's centre is the centre of the design area under every policy.
        const Vec2 mid = view->convertFramePointToDesign(Vec2(540, 1170));
        const Size d = view->getDesignResolutionSize();
        EXPECT_NEAR(mid.x, d.width / 2, 0.3);
        EXPECT_NEAR(mid.y, d.height / 2, 0.3);
    }
    engine::AutoreleasePool::getInstance()->clear();
}

// Each frame walks the running scene as a renderer would: hidden subtrees are skipped, and
// what has content on the visible area is what would be drawn.
TEST_F(DirectorTest, FramePassWalksVisibleNodesAndCountsWhatIsOnScreen) {
    auto make = [](Node* parent, Vec2 pos, Size size) {
        auto* n = Node::create();
        n->setPosition(pos);
        n->setContentSize(size);
        parent->addChild(n);
        return n;
    };
    make(scene(), {10, 10}, Size(50, 50));             // on screen
    make(scene(), {2000, 10}, Size(50, 50));           // off screen: walked, not drawn
    Node* hidden = make(scene(), {10, 10}, Size(50, 50));
    make(hidden, {0, 0}, Size(50, 50));                // under a hidden node: neither
    hidden->setVisible(false);
    Node* empty = make(scene(), {10, 10}, Size(0, 0)); // nothing to draw itself
    Node* moved = make(empty, {1000, 0}, Size(50, 50)); // off screen until its parent moves
    frames(1);
    // The scene itself covers the screen.
    EXPECT_EQ(director()->getVisitedNodeCount(), 5u);
    EXPECT_EQ(director()->getDrawnNodeCount(), 2u);
    empty->setPosition(-900, 0);
    hidden->setVisible(true);
    frames(1);
    EXPECT_EQ(director()->getVisitedNodeCount(), 7u);
    EXPECT_EQ(director()->getDrawnNodeCount(), 5u);
    EXPECT_TRUE(moved->convertToWorldSpace(Vec2::ZERO).fuzzyEquals(Vec2(100, 0), 1e-4f));
}
