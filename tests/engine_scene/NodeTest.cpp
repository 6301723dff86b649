#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "SceneTestNodes.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

// The log outlives the test body: the fixture's TearDown purges scenes that still record.
class NodeTest : public EngineTest {
protected:
    Log log;
};

TEST_F(NodeTest, LifecycleOfSubtreeAddedToAndRemovedFromRunningScene) {
    auto* parent = RecNode::create("p", &log);
    parent->addChild(RecNode::create("c", &log));
    scene()->addChild(parent);
    EXPECT_EQ(log, (Log{"p:enter", "c:enter", "p:entered", "c:entered"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildByName("c")->isTransitionFinished());

    // A child added to a running parent enters at once.
    log.clear();
    parent->addChild(RecNode::create("late", &log));
    EXPECT_EQ(log, (Log{"late:enter", "late:entered"}));

    log.clear();
    parent->removeChildByName("late", false);
    EXPECT_EQ(log, (Log{"late:exitStart", "late:exit"}));

    log.clear();
    scene()->removeChild(parent, true);
    EXPECT_EQ(log, (Log{"p:exitStart", "c:exitStart", "p:exit", "c:exit", "p:cleanup", "c:cleanup"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

// A node whose onEnter changes its parent's children: the walk stays sound and every
// node enters exactly once.
class Rearranger : public Node {
public:
    static Rearranger* create(Log* log) {
        auto* r = new Rearranger();
        r->init();
        r->_log = log;
        r->autorelease();
        return r;
    }
    void onEnter() override {
        Node::onEnter();
        getParent()->removeChildByName("victim");
        getParent()->addChild(RecNode::create("newcomer", _log));
    }
    Log* _log = nullptr;
};

TEST_F(NodeTest, ChildrenChangedFromInsideAHookAreSafe) {
    auto* holder = Node::create();
    holder->addChild(Rearranger::create(&log));
    holder->addChild(RecNode::create("victim", &log));
    scene()->addChild(holder);
    EXPECT_EQ(log, (Log{"victim:cleanup", "newcomer:enter", "newcomer:entered"})); // the victim never entered
    EXPECT_EQ(holder->getChildByName("victim"), nullptr);
    ASSERT_NE(holder->getChildByName("newcomer"), nullptr);
    EXPECT_TRUE(holder->getChildByName("newcomer")->isRunning());
}

TEST_F(NodeTest, ChildrenOrderedByZThenArrivalAndVisitedInDrawingOrder) {
    auto* root = Node::create();
    root->setName("root");
    auto add = [&](const char* name, int z) {
        auto* n = Node::create();
        root->addChild(n, z, name);
        return n;
    };
    add("a", 0);
    add("neg", -1);
    auto* b = add("b", 0);
    add("top", 5);
    add("c", 0);
    b->setLocalZOrder(1);
    b->setLocalZOrder(0); // back among the zeros: behind the ones that came before

    std::vector<std::string> names;
    for (Node* n : root->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"neg", "a", "c", "b", "top"}));

    names.clear();
    root->visit([&](Node* n) {
        names.push_back(n->getName());
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"neg", "root", "a", "c", "b", "top"}));

    // A false answer skips the node's own (z >= 0) children.
    names.clear();
    root->visit([&](Node* n) {
        names.push_back(n->getName());
        return false;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"neg", "root"}));
    EXPECT_EQ(root->getChildByTag(-1), nullptr);
}

TEST_F(NodeTest, SchedulesAndListenersArePausedWhileNotRunning) {
    auto* node = Node::create();
    node->retain(); // held by the test while off stage
    int ticks = 0, heard = 0, once = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    auto* listener = EventListenerCustom::create("ping", [&](EventCustom*) { ++heard; });
    listener->retain();
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

    frames(3);
    director()->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(heard, 0);
    // A keyed one-shot restarted while paused stays paused and counts from the start.
    node->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    step(0.5f);
    node->scheduleOnce([&](float) { once += 10; }, 0.1f, "once");
    step(0.5f);
    EXPECT_EQ(once, 0);

    scene()->addChild(node);
    frames(3);
    director()->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(once, 0); // 3 frames are less than 0.1 s
    step(0.1f);
    EXPECT_EQ(once, 10);

    // Removed without cleanup: kept but paused; back on stage it resumes.
    const int ticksOff = ticks;
    node->removeFromParentAndCleanup(false);
    frames(3);
    director()->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, ticksOff);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene()->addChild(node);
    frames(1);
    EXPECT_EQ(ticks, ticksOff + 1);

    // Cleanup drops schedules and listeners for good.
    node->removeFromParentAndCleanup(true);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_FALSE(listener->isRegistered());
    scene()->addChild(node);
    director()->getEventDispatcher()->dispatchCustomEvent("ping");
    frames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ticks, ticksOff + 1);
    listener->release();
    node->release();
}

TEST_F(NodeTest, TransformsAndSpaceConversions) {
    auto* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    parent->addChild(child);
    scene()->addChild(parent);

    EXPECT_TRUE(child->getBoundingBox().equals(Rect(-10, 0, 40, 20)));
    const Vec2 world = child->convertToWorldSpace(Vec2(0, 0)); // child's corner
    EXPECT_TRUE(world.fuzzyEquals(Vec2(80, 200), 1e-4f)) << world.x << "," << world.y;
    EXPECT_TRUE(child->convertToNodeSpace(world).fuzzyEquals(Vec2(0, 0), 1e-4f));
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2(0, 0)).fuzzyEquals(Vec2(120, 220), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(120, 220)).fuzzyEquals(Vec2(0, 0), 1e-4f));

    // Rotation is clockwise in degrees, about the anchor.
    child->setRotation(90);
    const Vec2 right = child->convertToWorldSpaceAR(Vec2(10, 0));
    EXPECT_TRUE(right.fuzzyEquals(Vec2(120, 200), 1e-3f)) << right.x << "," << right.y;
    const Rect box = child->getBoundingBox();
    EXPECT_TRUE(box.origin.fuzzyEquals(Vec2(0, -10), 1e-3f) && std::fabs(box.size.width - 20) < 1e-3f &&
                std::fabs(box.size.height - 40) < 1e-3f);

    // A node scaled to nothing covers no point.
    child->setScale(0);
    const Vec2 p = child->convertToNodeSpace(Vec2(120, 220));
    EXPECT_FALSE(Rect(0, 0, 40, 20).containsPoint(p));

    // Layers ignore their anchor: the corner sits at the position.
    auto* layer = Layer::create();
    layer->setPosition(30, 40);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_TRUE(layer->getBoundingBox().equals(Rect(30, 40, 750, 1334)));
    auto* color = LayerColor::create(Color4B(10, 20, 30, 40), 50, 60);
    EXPECT_TRUE(color->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(color->getOpacity(), 40);
    EXPECT_EQ(color->getContentSize(), Size(50, 60));
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenEnabled) {
    auto* parent = Node::create();
    auto* child = Node::create();
    child->setOpacity(128);
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128); // no cascade yet

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    auto* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getOpacity(), 255);

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->removeChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B::WHITE);
}

// World transforms are kept between changes; every change of geometry anywhere above a node,
// with or without a frame in between, must show in its next conversion.
TEST_F(NodeTest, WorldTransformsFollowEveryChangeOfGeometry) {
    auto* grand = Node::create();
    auto* parent = Node::create();
    auto* child = Node::create();
    auto* other = Node::create();
    scene()->addChild(grand);
    scene()->addChild(other);
    grand->addChild(parent);
    parent->addChild(child);
    child->setContentSize(Size(40, 20));
    other->setPosition(300, 300);
    // The transform computed from scratch, parent by parent.
    const auto fresh = [](const Node* n) {
        AffineTransform t = n->getNodeToParentTransform();
        for (const Node* p = n->getParent(); p; p = p->getParent()) t = p->getNodeToParentTransform().concat(t);
        return t.apply(Vec2(7, 5));
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"grand moved", [&] { grand->setPosition(10, 20); }},
        {"parent scaled", [&] { parent->setScale(2); }},
        {"parent scaled on x", [&] { parent->setScaleX(-1.5f); }},
        {"parent scaled on y", [&] { parent->setScaleY(3); }},
        {"grand turned", [&] { grand->setRotation(30); }},
        {"child anchored", [&] { child->setAnchorPoint({0.5f, 0.5f}); }},
        {"child resized", [&] { child->setContentSize(Size(80, 10)); }},
        {"parent resized with its anchor", [&] {
             parent->setAnchorPoint({1, 0});
             parent->setContentSize(Size(50, 50));
         }},
        {"parent ignores its anchor", [&] { parent->setIgnoreAnchorPointForPosition(true); }},
        {"child placed by fraction", [&] { child->setNormalizedPosition({0.5f, 0.25f}); }},
        {"child moved under another parent", [&] {
             child->retain();
             child->removeFromParentAndCleanup(false);
             other->addChild(child);
             child->release();
         }},
        {"new parent moved", [&] { other->setPositionX(-40); }},
        // As a clipping node hangs its stencil: a parent without being a child of it.
        {"child hung from a parent directly", [&] {
             child->retain();
             child->removeFromParentAndCleanup(false);
             child->setParent(grand);
         }},
        {"child hung loose again", [&] { child->setParent(nullptr); }},
    };
    for (const auto& [what, apply] : changes) {
        child->convertToWorldSpace(Vec2(7, 5)); // keeps the old transform
        apply();
        EXPECT_TRUE(child->convertToWorldSpace(Vec2(7, 5)).fuzzyEquals(fresh(child), 1e-3f)) << what;
        frames(1); // the frame's pass also keeps transforms
        EXPECT_TRUE(child->convertToWorldSpace(Vec2(7, 5)).fuzzyEquals(fresh(child), 1e-3f)) << what << ", after a frame";
    }
    child->release(); // the last hold on it since it was hung
    // A node whose transform was taken while it stood alone.
    auto* loose = Node::create();
    loose->convertToWorldSpace(Vec2(7, 5));
    other->addChild(loose);
    EXPECT_TRUE(loose->convertToWorldSpace(Vec2(7, 5)).fuzzyEquals(fresh(loose), 1e-3f)) << "added to a parent";
    // A child kept alive past its parent stands alone.
    auto* doomed = Node::create(); // held by the autorelease pool alone
    doomed->setPosition(500, 500);
    auto* kept = Node::create();
    kept->retain();
    doomed->addChild(kept);
    kept->convertToWorldSpace(Vec2(7, 5));
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_TRUE(kept->convertToWorldSpace(Vec2(7, 5)).fuzzyEquals(fresh(kept), 1e-3f)) << "parent destroyed";
    kept->release();
}
