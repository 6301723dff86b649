#include <gtest/gtest.h>

#include "SceneTestNodes.h"
#include "base/Value.h"
#include "scene/Director.h"
#include "support/EngineTest.h"

using namespace engine;

using RefTest = EngineTest;

namespace {
// Counts its destruction; its destructor autoreleases a new object, as a screen freeing
// its members may.
class Tracked : public Ref {
public:
    static int alive;
    Tracked(bool spawn = false) : _spawn(spawn) { ++alive; }
    ~Tracked() override {
        --alive;
        if (_spawn) (new Tracked())->autorelease();
    }

private:
    bool _spawn;
};
int Tracked::alive = 0;

class Refusing : public Node {
public:
    static bool destroyed;
    ENGINE_CREATE_FUNC(Refusing)
    bool init() override { return false; }
    ~Refusing() override { destroyed = true; }
};
bool Refusing::destroyed = false;
} // namespace

TEST_F(RefTest, CountsAndThePoolAtTheFrameEnd) {
    Tracked::alive = 0;
    auto* t = new Tracked(true);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->retain();
    t->autorelease();
    t->autorelease(); // twice in the pool: released twice
    EXPECT_EQ(t->getReferenceCount(), 2u);
    frames(1);
    // Gone, and what its destructor autoreleased waits for the next frame's end.
    EXPECT_EQ(Tracked::alive, 1);
    frames(1);
    EXPECT_EQ(Tracked::alive, 0);

    // A boxed payload lives for its frame unless retained.
    auto* boxed = String::create("kEnterMap");
    boxed->retain();
    frames(1);
    EXPECT_EQ(boxed->getValue(), "kEnterMap");
    EXPECT_EQ(boxed->getReferenceCount(), 1u);
    boxed->release();
    EXPECT_EQ(Bool::create(true)->getValue(), true);
    EXPECT_FLOAT_EQ(Float::create(0.5f)->getValue(), 0.5f);
}

TEST_F(RefTest, FactoryReturnsNullWhenInitFails) {
    Refusing::destroyed = false;
    EXPECT_EQ(Refusing::create(), nullptr);
    EXPECT_TRUE(Refusing::destroyed);
}

TEST_F(RefTest, UpdateThatRemovesItsOwnNode) {
    struct SelfRemoving : Node {
        bool* gone = nullptr;
        std::string* seen = nullptr;
        void update(float) override {
            removeFromParent();
            *seen = getName(); // still whole
        }
        ~SelfRemoving() override { *gone = true; }
    };
    bool gone = false;
    std::string seen;
    auto* n = new SelfRemoving();
    n->init();
    n->gone = &gone;
    n->seen = &seen;
    n->setName("self");
    scene()->addChild(n);
    n->release(); // only the scene holds it
    n->scheduleUpdate();
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(seen, "self");
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}
