/*
 * Drives the event dispatcher with custom events and reads back the order in which listeners ran.
 * The fixture's helpers register listeners that append a name to one shared log, which tests clear
 * when they want a fresh list. The calling order under test is negative fixed priorities, then
 * listeners bound to nodes from the topmost drawn down, then positive fixed ones. Later tests add,
 * remove or refuse listeners and nest dispatches, partly while a dispatch is running.
 */
#include <gtest/gtest.h>

#include "EventTestNodes.h"
#include "base/Value.h"
#include "support/EngineTest.h"

using namespace engine;

class CustomEventTest : public EngineTest {
protected:
    Log log;

    EventListenerCustom* fixed(const std::string& name, int priority, const std::string& event = "ping") {
        auto* l = EventListenerCustom::create(event, [this, name](EventCustom*) { log.push_back(name); });
        events()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    EventListenerCustom* bound(Node* node, const std::string& event = "ping") {
        const std::string name = node->getName();
        auto* l = EventListenerCustom::create(event, [this, name](EventCustom*) { log.push_back(name); });
        events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
};

// Nodes are first drawn back, backChild, front, and their listeners are called in the reverse
// order.
TEST_F(CustomEventTest, OrderIsNegativeFixedThenTopmostNodeThenPositiveFixed) {
    fixed("+5", 5);
    fixed("-1", -1);
    fixed("+1", 1);
    fixed("-7", -7);
    Node* back = box(scene(), "back");
    Node* front = box(scene(), "front", {}, 2);
    Node* child = box(back, "backChild"); // drawn after its parent, before "front"
    bound(back);
    bound(front);
    bound(child);
    fixed("+1b", 1); // same priority: order of registration

    events()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"-7", "-1", "front", "backChild", "back", "+1", "+1b", "+5"}));

    // Global z outranks the drawing order.
    log.clear();
    // With front at -5 the drawing order becomes front, back, backChild; the global z then lifts
    // back to the top. backChild does not share it, or it would come before back.
    back->setGlobalZOrder(10);
    front->setLocalZOrder(-5);
    events()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"-7", "-1", "back", "backChild", "front", "+1", "+1b", "+5"}));

    // A listener on a node that was there all along takes its node's place at once.
    log.clear();
    Node* late = box(back, "late", {}, -1); // drawn before "back" itself
    frames(1);
    // The listener is not bound yet, so late is missing from the first of the two passes in the
    // log.
    events()->dispatchCustomEvent("ping");
    bound(late);
    events()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"-7", "-1", "back", "backChild", "front", "+1", "+1b", "+5",
                        "-7", "-1", "back", "backChild", "late", "front", "+1", "+1b", "+5"}));

    // Other names hear nothing.
    log.clear();
    events()->dispatchCustomEvent("pong");
    EXPECT_TRUE(log.empty());
}

TEST_F(CustomEventTest, PayloadAndStopPropagation) {
    int seen = 0;
    events()->addCustomEventListener("score", [&](EventCustom* e) {
        seen = static_cast<Integer*>(e->getUserData())->getValue();
        e->stopPropagation();
    });
    // Would overwrite seen with -1 if the first listener's stop did not hold.
    events()->addCustomEventListener("score", [&](EventCustom*) { seen = -1; });
    events()->dispatchCustomEvent("score", Integer::create(42));
    EXPECT_EQ(seen, 42);

    // stopPropagation lasts for one dispatch only.
    auto* ev = new EventCustom("score");
    ev->setUserData(Integer::create(7));
    events()->dispatchEvent(ev);
    EXPECT_EQ(seen, 7);
    ev->release();
}

// The priorities fix the sequence: first (-1) runs before the node's listener, which comes before
// added (1), later (2) and self (3).
TEST_F(CustomEventTest, ChangesDuringADispatch) {
    EventListenerCustom* later = nullptr;
    EventListenerCustom* added = nullptr;
    Node* doomed = box(scene(), "doomed");
    bool doomedHeard = false;
    auto* onDoomed = EventListenerCustom::create("ping", [&](EventCustom* e) {
        doomedHeard = true;
        EXPECT_EQ(e->getCurrentTarget(), doomed);
        // The node leaves and is freed while its own listener runs.
        doomed->removeFromParent();
        // The dispatcher must keep the node alive until its listener returns, or this reads freed
        // memory.
        EXPECT_EQ(doomed->getName(), "doomed");
    });
    events()->addEventListenerWithSceneGraphPriority(onDoomed, doomed);
    auto* first = EventListenerCustom::create("ping", [&](EventCustom*) {
        log.push_back("first");
        events()->removeEventListener(later); // not heard in this dispatch
        added = fixed("added", 1);            // waits for the next one
    });
    events()->addEventListenerWithFixedPriority(first, -1);
    later = fixed("later", 2);
    auto* self = EventListenerCustom::create("ping", nullptr);
    // Assigned after creation because the lambda needs the pointer to its own listener.
    self->onEvent = [&, self](EventCustom*) {
        log.push_back("self");
        events()->removeEventListener(self); // itself, once
    };
    events()->addEventListenerWithFixedPriority(self, 3);

    events()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"first", "self"}));
    EXPECT_TRUE(doomedHeard);
    EXPECT_EQ(scene()->getChildByName("doomed"), nullptr);
    ASSERT_NE(added, nullptr);

    log.clear();
    doomedHeard = false;
    // Otherwise first would run again and remove later a second time through an old pointer.
    events()->removeEventListener(first);
    events()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"added"}));
    EXPECT_FALSE(doomedHeard);
}

// A level logs its depth, goes one deeper until outer2, and then sends inner; tail is called when
// that level's listener has returned. So the pair inner, tail comes out three times, from the
// innermost level outwards.
TEST_F(CustomEventTest, NestedDispatches) {
    int depth = 0;
    events()->addCustomEventListener("outer", [&](EventCustom*) {
        log.push_back("outer" + std::to_string(depth));
        ++depth;
        if (depth < 3) events()->dispatchCustomEvent("outer"); // the same name again
        events()->dispatchCustomEvent("inner");
        --depth;
    });
    fixed("inner", 1, "inner");
    fixed("tail", 2, "outer");
    events()->dispatchCustomEvent("outer");
    EXPECT_EQ(log, (Log{"outer0", "outer1", "outer2", "inner", "tail", "inner", "tail", "inner", "tail"}));
}

// The inner listener takes away a listener the outer dispatch has yet to reach; it must be neither
// called nor freed under the running dispatch. tail is captured by reference because it is set
// further down.
TEST_F(CustomEventTest, NestedDispatchRemovingAListenerOfTheOuterOne) {
    EventListenerCustom* tail = nullptr;
    events()->addCustomEventListener("outer", [&](EventCustom*) {
        log.push_back("outer");
        events()->dispatchCustomEvent("inner");
    });
    events()->addCustomEventListener("inner", [&](EventCustom*) {
        log.push_back("inner");
        events()->removeEventListener(tail); // freed once the outer dispatch lets go of it
    });
    tail = fixed("tail", 5, "outer");
    events()->dispatchCustomEvent("outer");
    EXPECT_EQ(log, (Log{"outer", "inner"}));
}

TEST_F(CustomEventTest, EnabledFlagAndRemovalByTarget) {
    Node* parent = box(scene(), "parent");
    Node* child = box(parent, "child");
    bound(parent);
    bound(child);
    fixed("fixed", 1);

    events()->setEnabled(false);
    // Dropped, not queued: the log after enabling holds a single pass.
    events()->dispatchCustomEvent("ping");
    EXPECT_TRUE(log.empty());
    events()->setEnabled(true);

    events()->removeEventListenersForTarget(parent); // not its child's
    events()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"child", "fixed"}));

    log.clear();
    // Bound again, so that the recursive removal has both parent and child to clear.
    bound(parent);
    events()->removeEventListenersForTarget(parent, true);
    events()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"fixed"}));
    EXPECT_EQ(events()->getListenerCount(), 1u);

    // Fixed priority 0 is the scene graph's: refused.
    auto* zero = EventListenerCustom::create("ping", [&](EventCustom*) { log.push_back("zero"); });
    events()->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());
}
