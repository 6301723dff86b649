#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        world = Scene::createWithPhysics();
        ASSERT_NE(world, nullptr);
        director()->replaceScene(world);
        director()->mainLoop(0);
        ASSERT_EQ(director()->getRunningScene(), world);
        world->getPhysicsWorld()->setGravity(Vec2(0, 0));
    }
    // A node of `size` under `parent` (anchor in its middle) at `pos`.
    static Node* node(Node* parent, const Size& size, const Vec2& pos) {
        Node* n = Node::create();
        n->setContentSize(size);
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(pos);
        parent->addChild(n);
        return n;
    }
    // The coin garden's walls: a static edge box of the container's own size.
    Node* garden() {
        Node* box = Node::create();
        box->setContentSize(Size(600, 400));
        box->setPosition(Vec2(75, 400)); // anchor (0, 0): the box spans x 75..675, y 400..800
        box->setPhysicsBody(PhysicsBody::createEdgeBox(box->getContentSize(), PhysicsMaterial(0, 1, 0), 1));
        world->addChild(box);
        return box;
    }
    // A coin bubble: radius 142.5 at scale 0.4, as elastic as the walls, no density.
    Node* bubble(Node* parent, const Vec2& pos, const Vec2& velocity) {
        Node* b = node(parent, Size(300, 300), pos);
        b->setScale(0.4f);
        PhysicsBody* body = PhysicsBody::createCircle(142.5f, PhysicsMaterial(0, 1, 0));
        body->setVelocity(velocity);
        b->setPhysicsBody(body);
        return b;
    }
    static Vec2 centre(Node* n) {
        const Size& s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    Scene* world = nullptr;
};

TEST_F(PhysicsTest, ABubbleBouncesOffTheWallsAtConstantSpeedAndStaysInside) {
    Node* box = garden();
    Node* b = bubble(box, Vec2(300, 200), Vec2(240, 180)); // speed 300, in the container's space
    PhysicsBody* body = b->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getWorld(), world->getPhysicsWorld());
    EXPECT_FLOAT_EQ(body->getMass(), 1.0f); // density 0 still weighs something

    const float r = 142.5f * 0.4f;
    int xTurns = 0, yTurns = 0;
    Vec2 last = body->getVelocity();
    float fastest = 0, slowest = 1e9f;
    for (int i = 0; i < 600; ++i) { // 10 s
        frames(1);
        const Vec2 v = body->getVelocity();
        fastest = std::max(fastest, v.length());
        slowest = std::min(slowest, v.length());
        if (v.x * last.x < 0) ++xTurns;
        if (v.y * last.y < 0) ++yTurns;
        last = v;
        const Vec2 c = centre(b);
        ASSERT_GE(c.x, 75 + r - 2) << "frame " << i;
        ASSERT_LE(c.x, 675 - r + 2) << "frame " << i;
        ASSERT_GE(c.y, 400 + r - 2) << "frame " << i;
        ASSERT_LE(c.y, 800 - r + 2) << "frame " << i;
        ASSERT_NEAR(body->getPosition().x, c.x, 0.01f);
        ASSERT_NEAR(body->getPosition().y, c.y, 0.01f);
    }
    EXPECT_LE(fastest, 300 * 1.001f); // no energy gained
    EXPECT_GE(slowest, 300 * 0.99f);  // nor lost
    EXPECT_GE(xTurns, 4);
    EXPECT_GE(yTurns, 4);
}

TEST_F(PhysicsTest, TheVelocityLimitHolds) {
    Node* box = garden();
    // As the bubbles start: (5..10, 5..10) with a limit of 10.
    Node* b = bubble(box, Vec2(300, 200), Vec2(9, 8));
    PhysicsBody* body = b->getPhysicsBody();
    body->setVelocityLimit(10);
    EXPECT_NEAR(body->getVelocity().length(), 10, 1e-4);
    EXPECT_NEAR(body->getVelocity().x / body->getVelocity().y, 9.0 / 8.0, 1e-4); // direction kept
    body->setVelocity(Vec2(300, -400));
    EXPECT_NEAR(body->getVelocity().length(), 10, 1e-4);
    // Gravity, and a fast bubble colliding with it, never push it past the limit.
    world->getPhysicsWorld()->setGravity(Vec2(0, -500));
    bubble(box, Vec2(450, 200), Vec2(-900, 0));
    for (int i = 0; i < 300; ++i) {
        frames(1);
        ASSERT_LE(body->getVelocity().length(), 10 + 1e-3) << "frame " << i;
    }
    body->setVelocityLimit(2);
    EXPECT_LE(body->getVelocity().length(), 2 + 1e-4);
}

TEST_F(PhysicsTest, ABodyJoinsAndLeavesWithItsNode) {
    PhysicsWorld* pw = world->getPhysicsWorld();
    // Set on a node already running: it joins at once.
    Node* running = node(world, Size(10, 10), Vec2(100, 100));
    PhysicsBody* body = PhysicsBody::createCircle(5);
    running->setPhysicsBody(body);
    EXPECT_EQ(body->getWorld(), pw);
    EXPECT_EQ(running->getComponent(PhysicsBody::COMPONENT_NAME), body);
    // A node with a body that enters later joins when it enters, and leaves when it exits.
    Node* later = Node::create();
    later->setPhysicsBody(PhysicsBody::createCircle(5));
    EXPECT_EQ(later->getPhysicsBody()->getWorld(), nullptr);
    running->addChild(later);
    EXPECT_EQ(later->getPhysicsBody()->getWorld(), pw);
    EXPECT_EQ(pw->getAllBodies().size(), 2u);
    later->retain();
    later->removeFromParentAndCleanup(false);
    EXPECT_EQ(pw->getAllBodies().size(), 1u);
    ASSERT_NE(later->getPhysicsBody(), nullptr); // kept: no cleanup
    EXPECT_EQ(later->getPhysicsBody()->getWorld(), nullptr);
    running->addChild(later);
    EXPECT_EQ(later->getPhysicsBody()->getWorld(), pw);
    later->release();

    // A new body replaces the old one, which leaves the world.
    body->retain();
    PhysicsBody* second = PhysicsBody::createCircle(3);
    running->setPhysicsBody(second);
    EXPECT_EQ(running->getPhysicsBody(), second);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(body->getOwner(), nullptr);
    body->release();

    // Removed with cleanup, node and body go.
    running->removeFromParent();
    EXPECT_TRUE(pw->getAllBodies().empty());

    // A scene pushed over it takes its bodies off until it comes back.
    Node* stay = node(world, Size(10, 10), Vec2(50, 50));
    stay->setPhysicsBody(PhysicsBody::createCircle(5));
    director()->pushScene(Scene::create());
    frames(1);
    EXPECT_TRUE(pw->getAllBodies().empty());
    director()->popScene();
    frames(1);
    EXPECT_EQ(pw->getAllBodies().size(), 1u);

    // On a scene without a world a body is in none.
    Node* plain = Node::create();
    plain->setPhysicsBody(PhysicsBody::createCircle(5));
    Scene* other = Scene::create();
    other->retain();
    other->addChild(plain);
    other->onEnter();
    EXPECT_EQ(plain->getPhysicsBody()->getWorld(), nullptr);
    other->onExit();
    other->release();
}

TEST_F(PhysicsTest, NodeAndBodyFollowEachOther) {
    Node* parent = node(world, Size(200, 200), Vec2(300, 300)); // origin at (200, 200)
    Node* n = node(parent, Size(20, 20), Vec2(50, 50));
    PhysicsBody* body = PhysicsBody::createCircle(10);
    n->setPhysicsBody(body);
    EXPECT_NEAR(body->getPosition().x, 250, 1e-3);
    EXPECT_NEAR(body->getPosition().y, 250, 1e-3);

    // The simulation moves the node (in its parent's space).
    body->setVelocity(Vec2(60, 0));
    step(1.0f);
    EXPECT_NEAR(n->getPositionX(), 110, 0.05);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);

    // The program moves the node, or its parent: the body follows, velocity kept.
    n->setPosition(Vec2(0, 0));
    parent->setPosition(Vec2(400, 300));
    frames(1);
    EXPECT_NEAR(body->getPosition().x, 300 + 1, 0.05);
    EXPECT_NEAR(body->getPosition().y, 200, 1e-3);
    EXPECT_NEAR(body->getVelocity().x, 60, 1e-3);

    // Disabled, it stays where it is; enabled again, it goes on.
    body->setEnabled(false);
    const Vec2 held = n->getPosition();
    step(1.0f);
    EXPECT_EQ(n->getPosition(), held);
    body->setEnabled(true);
    step(0.5f);
    EXPECT_NEAR(n->getPositionX(), held.x + 30, 0.05);
}

TEST_F(PhysicsTest, BodiesWithoutDensityCollideElastically) {
    Node* a = bubble(world, Vec2(200, 600), Vec2(100, 0));
    Node* b = bubble(world, Vec2(500, 600), Vec2(-100, 0));
    step(2.0f);
    // Equal default masses, head on, restitution 1: they swap velocities.
    EXPECT_NEAR(a->getPhysicsBody()->getVelocity().x, -100, 0.5);
    EXPECT_NEAR(b->getPhysicsBody()->getVelocity().x, 100, 0.5);
    EXPECT_LT(a->getPositionX(), 200);
    EXPECT_GT(b->getPositionX(), 500);
}

TEST_F(PhysicsTest, GravityPullsUnlessItIsZero) {
    EXPECT_EQ(world->getPhysicsWorld()->getGravity(), Vec2(0, 0));
    Node* n = node(world, Size(20, 20), Vec2(300, 600));
    n->setPhysicsBody(PhysicsBody::createCircle(10));
    step(1.0f);
    EXPECT_EQ(n->getPosition(), Vec2(300, 600));
    world->getPhysicsWorld()->setGravity(Vec2(0, -100));
    step(1.0f);
    EXPECT_NEAR(n->getPositionY(), 600 - 50, 1.0); // half g t^2
    // A paused director steps no physics.
    const Vec2 held = n->getPosition();
    director()->pause();
    step(1.0f);
    EXPECT_EQ(n->getPosition(), held);
    director()->resume();
}

// Run in a child process: its standard output is what a host would read.
TEST_F(PhysicsTest, DISABLED_MakesTheFirstWorldOfTheProcess) { SUCCEED(); }

TEST(PhysicsOutput, TheFirstWorldPrintsNothing) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const std::string cmd = std::string(self) +
        " --gtest_also_run_disabled_tests --gtest_filter=PhysicsTest.DISABLED_MakesTheFirstWorldOfTheProcess";
    FILE* child = popen(cmd.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, child)) out += buf;
    EXPECT_EQ(pclose(child), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    EXPECT_EQ(out.find("Chipmunk"), std::string::npos) << out;
}
