/*
 * Checks the codes of the back keys and which listeners hear a key when one node lies above
 * another. Each listener writes its node's name, the direction and the numeric key code to the
 * fixture's log, so a press of code 6 on "map" reads map:down6.
 */
#include <gtest/gtest.h>

#include "EventTestNodes.h"
#include "support/EngineTest.h"

using namespace engine;
using Key = EventKeyboard::KeyCode;

class KeyboardEventTest : public EngineTest {
protected:
    Log log;

    EventListenerKeyboard* keys(Node* node, bool stop = false) {
        auto* l = EventListenerKeyboard::create();
        const std::string name = node->getName();
        l->onKeyPressed = [this, name, stop](Key k, Event* e) {
            log.push_back(name + ":down" + std::to_string(static_cast<int>(k)));
            // Logged first, then stopped: the stopping listener appears in the log itself, while
            // the ones after it stay silent.
            if (stop) e->stopPropagation();
        };
        l->onKeyReleased = [this, name](Key k, Event*) { log.push_back(name + ":up" + std::to_string(static_cast<int>(k))); };
        events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
};

TEST_F(KeyboardEventTest, BackKeysHaveTheProgramsCodes) {
    EXPECT_EQ(static_cast<int>(Key::KEY_BACK), 6);
    EXPECT_EQ(static_cast<int>(Key::KEY_ESCAPE), 6);
    EXPECT_EQ(static_cast<int>(Key::KEY_BACKSPACE), 7);

    keys(box(scene(), "map"));
    keyPress(Key::KEY_BACK);
    keyPress(Key::KEY_BACKSPACE);
    EXPECT_EQ(log, (Log{"map:down6", "map:up6", "map:down7", "map:up7"}));
}

TEST_F(KeyboardEventTest, TopmostPopupSwallowsTheBackKey) {
    keys(box(scene(), "map"));
    // With z 10 the popup lies above "map" and is asked first.
    Node* popup = box(scene(), "popup", {}, 10);
    keys(popup, true);
    keyDown(Key::KEY_BACK);
    EXPECT_EQ(log, (Log{"popup:down6"}));

    // Once the pop-up closes, the key reaches the screen below.
    log.clear();
    popup->removeFromParent();
    keyDown(Key::KEY_BACK);
    EXPECT_EQ(log, (Log{"map:down6"}));
}
