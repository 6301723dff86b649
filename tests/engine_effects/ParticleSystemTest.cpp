#include <gtest/gtest.h>

#include "EffectsTest.h"
#include "effects/ParticleSystem.h"
#include "scene/Scene.h"
#include "ui/layout/PlaceholderNode.h"

using namespace engine;

using ParticleSystemTest = EffectsTest;

TEST_F(ParticleSystemTest, ReadsItsListThroughTheFileUtilities) {
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), 20);
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(ps->getLife(), 0.4f);
    EXPECT_FLOAT_EQ(ps->getLifeVar(), 0.1f);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50.0f); // total / lifespan when the list has none
    EXPECT_EQ(ps->getTextureFileName(), "spark.png");
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::FREE);

    ParticleSystem* endless = ParticleSystem::create("endless.plist");
    ASSERT_NE(endless, nullptr);
    EXPECT_FLOAT_EQ(endless->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_FLOAT_EQ(endless->getEmissionRate(), 10.0f);
    EXPECT_TRUE(logs.empty());
}

TEST_F(ParticleSystemTest, MissingOrDamagedFilesGiveNullAndOneLogLine) {
    struct Case { const char* file; const char* log; } cases[] = {
        {"no_such.plist", "not found: no_such.plist"},
        {"", "not found"},
        {"broken.plist", "not valid: broken.plist"},
        {"no_particles.plist", "not valid: no_particles.plist"},
    };
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_EQ(ParticleSystem::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(logged(c.log)) << c.file;
        EXPECT_EQ(logs.size(), 1u) << c.file;
    }
}

TEST_F(ParticleSystemTest, AFiniteSystemStopsEmittingDiesOutAndRemovesItself) {
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    scene()->addChild(ps);
    ps->retain();

    step(0.2f);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_LE(ps->getParticleCount(), 20);
    // Past its duration it emits no more; what is alive still lives.
    step(0.35f);
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene());
    // Lifespan 0.4 +- 0.1: every particle is gone 0.5 s after the last was born.
    step(0.55f);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), nullptr);
    ps->release();
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedSystemStaysAndCanStartAgain) {
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    ASSERT_NE(ps, nullptr);
    scene()->addChild(ps);
    step(1.5f);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), scene());

    // As the coin shell does: stop, a new duration, start again.
    ps->stopSystem();
    ps->setDuration(1.0f);
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    step(0.9f);
    EXPECT_TRUE(ps->isActive());
    step(0.2f);
    EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateUpToTheTotal) {
    ParticleSystem* ps = ParticleSystem::create("endless.plist"); // 10 a second, 1.5 s each, 30 at most
    ASSERT_NE(ps, nullptr);
    scene()->addChild(ps);
    step(1.0f);
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
    // Half the rate, as the leaves of the widget animation use it.
    ps->setEmissionRate(ps->getEmissionRate() / 2);
    ps->resetSystem();
    step(1.0f);
    EXPECT_NEAR(ps->getParticleCount(), 5, 1);
    // Endless: still emitting long after; births and deaths balance at rate x lifespan.
    step(20.0f);
    EXPECT_TRUE(ps->isActive());
    EXPECT_NEAR(ps->getParticleCount(), 7.5, 1);
    // A total below what is alive trims it.
    ps->setTotalParticles(3);
    EXPECT_EQ(ps->getParticleCount(), 3);
    ps->stopSystem();
    step(1.6f);
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, OffStageNothingAdvances) {
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    ASSERT_NE(ps, nullptr);
    ps->retain();
    step(2.0f);
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    ps->setPositionType(ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::GROUPED);
    ps->release();
}

TEST_F(ParticleSystemTest, LayoutParticleNodesLoadRealSystems) {
    Node* root = LayoutLoader::createNode("effects.csb");
    ASSERT_NE(root, nullptr);
    auto* impact = dynamic_cast<ParticleSystem*>(root->getChildByName("impact_ptc"));
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->getFile(), "burst.plist");
    EXPECT_EQ(impact->getPosition(), Vec2(100, 50)); // the common keys apply
    // A missing list keeps its place as a placeholder.
    auto* lost = dynamic_cast<PlaceholderNode*>(root->getChildByName("lost_ptc"));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getKind(), "Particle");
    EXPECT_TRUE(logged("not found: no_such.plist"));
}
