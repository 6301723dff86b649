#pragma once
// The child's fingers in the desktop runs: touches dispatched as the platform layer would.
#include "events/EventDispatcher.h"
#include "events/Event.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace desktop {

// Shown on screen: the node and every parent visible.
inline bool visibleChain(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// A point of the node's box in world space, as fractions of its size.
inline engine::Vec2 pointIn(engine::Node* node, float fx, float fy) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width * fx, s.height * fy));
}

inline engine::Vec2 centreOf(engine::Node* node) { return pointIn(node, 0.5f, 0.5f); }

inline void touch(engine::EventTouch::EventCode code, const engine::Vec2& p) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(code, 0, p);
}

inline void tapAt(const engine::Vec2& p) {
    touch(engine::EventTouch::EventCode::BEGAN, p);
    touch(engine::EventTouch::EventCode::ENDED, p);
}

} // namespace desktop
