/*
 * Checks when a node calls the hooks of its components and when it takes and drops its reference
 * to them. A Probe writes its add, remove, enter and exit calls into the fixture's log, so one
 * comparison covers both which hooks ran and in what order, even across several probes. Nodes are
 * moved on and off the scene to set the hooks off, while step() and frames() run the loop for
 * updates and for freeing autoreleased objects. A probe comes autoreleased, so it outlives a frame
 * only if a node or the test holds it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SceneTestNodes.h"
#include "scene/Component.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Writes "name:hook" for each hook; an optional step runs inside onEnter.
class Probe : public Component {
public:
    static Probe* create(const std::string& name, Log* log) {
        auto* p = new Probe();
        p->init();
        p->setName(name);
        p->_log = log;
        p->autorelease();
        return p;
    }
    void onAdd() override { add("add"); }
    void onRemove() override { add("remove"); }
    // The entry is logged before the step runs, so whatever the step causes shows up after "enter"
    // in the log.
    void onEnter() override {
        add("enter");
        if (onEnterStep) onEnterStep(this);
    }
    void onExit() override { add("exit"); }
    void update(float dt) override {
        time += dt;
        ++updates;
    }
    std::function<void(Probe*)> onEnterStep;
    float time = 0;
    int updates = 0;

private:
    void add(const std::string& hook) { _log->push_back(getName() + ":" + hook); }
    Log* _log = nullptr;
};

} // namespace

class ComponentTest : public EngineTest {
protected:
    Log log;
};

TEST_F(ComponentTest, HooksFollowTheOwnersStageAndLeaveWithItsCleanup) {
    Node* owner = Node::create();
    Probe* shell = Probe::create("shell", &log);
    shell->retain();
    // Measured, not assumed, because the pool's pending release is part of the count. No frame is
    // stepped in this test, so the pool does not change it midway.
    const unsigned held = shell->getReferenceCount();
    EXPECT_TRUE(owner->addComponent(shell));
    EXPECT_EQ(shell->getReferenceCount(), held + 1);
    EXPECT_EQ(shell->getOwner(), owner);
    EXPECT_EQ(log, (Log{"shell:add"}));

    scene()->addChild(owner);
    EXPECT_EQ(log, (Log{"shell:add", "shell:enter"}));

    owner->retain();
    owner->removeFromParentAndCleanup(false); // off stage, still attached
    scene()->addChild(owner);
    owner->removeFromParent(); // with cleanup: the component goes
    EXPECT_EQ(log, (Log{"shell:add", "shell:enter", "shell:exit", "shell:enter", "shell:exit", "shell:remove"}));
    EXPECT_EQ(shell->getOwner(), nullptr);
    EXPECT_EQ(owner->getComponent("shell"), nullptr);
    EXPECT_EQ(shell->getReferenceCount(), held); // the owner let go of its reference
    owner->release();
    shell->release();
}

TEST_F(ComponentTest, AddedToARunningOwnerItEntersAtOnce) {
    Node* owner = Node::create();
    scene()->addChild(owner);
    owner->addComponent(Probe::create("bb_container", &log));
    EXPECT_EQ(log, (Log{"bb_container:add", "bb_container:enter"}));

    // Removed from a running owner, by name or by pointer: it exits, then is removed.
    log.clear();
    Probe* npc = Probe::create("zuvo", &log);
    owner->addComponent(npc);
    EXPECT_TRUE(owner->removeComponent("bb_container"));
    EXPECT_TRUE(owner->removeComponent(npc));
    EXPECT_FALSE(owner->removeComponent(npc));
    EXPECT_FALSE(owner->removeComponent("nothing"));
    EXPECT_EQ(log, (Log{"zuvo:add", "zuvo:enter", "bb_container:exit", "bb_container:remove", "zuvo:exit",
                        "zuvo:remove"}));
    EXPECT_TRUE(owner->getComponents().empty());
}

TEST_F(ComponentTest, NamesAreUniqueAndAComponentHasOneOwner) {
    Node* a = Node::create();
    Node* b = Node::create();
    Probe* shell = Probe::create("CoinShellLayer", &log);
    EXPECT_TRUE(a->addComponent(shell));
    EXPECT_FALSE(a->addComponent(shell));
    // The name is still free on b, so this refusal comes from the owner the probe already has. The
    // next one is the reverse: a probe without an owner, but a name already taken on a.
    EXPECT_FALSE(b->addComponent(shell));
    EXPECT_FALSE(a->addComponent(Probe::create("CoinShellLayer", &log)));
    EXPECT_FALSE(a->addComponent(nullptr));
    EXPECT_TRUE(a->addComponent(Probe::create("CoinCountNode", &log)));
    EXPECT_EQ(a->getComponent("CoinShellLayer"), shell);
    EXPECT_NE(a->getComponent("CoinCountNode"), nullptr);
    EXPECT_EQ(a->getComponent(""), nullptr);
    EXPECT_EQ(b->getComponent("CoinShellLayer"), nullptr);
}

TEST_F(ComponentTest, UpdatesRunWhileTheOwnersUpdateIsScheduled) {
    Node* owner = Node::create();
    Probe* p = Probe::create("counter", &log);
    owner->addComponent(p);
    scene()->addChild(owner);
    step(0.5f);
    EXPECT_EQ(p->updates, 0);
    owner->scheduleUpdate();
    frames(30);
    EXPECT_EQ(p->updates, 30);
    EXPECT_NEAR(p->time, 0.5f, 1e-4);
    owner->unscheduleUpdate();
    frames(5);
    EXPECT_EQ(p->updates, 30);
}

TEST_F(ComponentTest, AHookMayRemoveItsOwnComponent) {
    Node* owner = Node::create();
    Probe* p = Probe::create("once", &log);
    // The component leaves the owner's list while the owner is still entering its components. The
    // expected log shows that "once" exits and is removed within its own enter, and that "other"
    // is not skipped.
    p->onEnterStep = [](Probe* self) { self->getOwner()->removeComponent(self); };
    owner->addComponent(p);
    Probe* other = Probe::create("other", &log);
    owner->addComponent(other);
    scene()->addChild(owner);
    EXPECT_EQ(log, (Log{"once:add", "other:add", "once:enter", "once:exit", "once:remove", "other:enter"}));
    EXPECT_EQ(owner->getComponent("once"), nullptr);
}

TEST_F(ComponentTest, ANodeFreedWithoutCleanupLetsGoOfItsComponents) {
    Probe* p = Probe::create("kept", &log);
    p->retain();
    {
        Node* owner = Node::create();
        owner->addComponent(p);
    }
    step(0.1f); // the pool frees the owner
    EXPECT_EQ(p->getOwner(), nullptr);
    // The one left is the test's own retain(): the pool's reference and the owner's are both gone.
    // The log below still holds just the add, as freeing the node without cleanup calls no remove
    // hook.
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_EQ(log, (Log{"kept:add"}));
    p->release();
}
