/*
 * Gives tests named 100x100 nodes and touch listeners that append each callback to a log, so the
 * order of events can be compared as a list of strings. A node needs its name before a logger is
 * attached, because the name is copied into the callbacks at that point. The log is captured by
 * reference and has to outlive the last callback.
 */
#pragma once
// Small helpers: nodes on the running scene and listeners that write what they hear to a log.
#include <string>
#include <vector>

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

using Log = std::vector<std::string>;

inline engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

// A 100x100 node at `pos` under `parent`.
inline engine::Node* box(engine::Node* parent, const std::string& name, engine::Vec2 pos = {0, 0}, int z = 0) {
    auto* n = engine::Node::create();
    n->setContentSize(engine::Size(100, 100));
    n->setPosition(pos);
    parent->addChild(n, z, name);
    return n;
}

// The touch is brought into the node's own space, so a moved, turned or scaled node is still
// tested against its plain content size.
inline bool inside(engine::Node* n, engine::Touch* t) {
    const engine::Vec2 p = n->convertToNodeSpace(t->getLocation());
    const engine::Size& s = n->getContentSize();
    return engine::Rect(0, 0, s.width, s.height).containsPoint(p);
}

// Claims touches inside its node; logs "name:began", "name:moved", ...
inline engine::EventListenerTouchOneByOne* touchLogger(engine::Node* node, Log& log, bool swallow = true) {
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    const std::string name = node->getName();
    // The entry is written before the hit test, so a listener that is asked and declines still
    // shows up in the log.
    l->onTouchBegan = [&log, name, node](engine::Touch* t, engine::Event*) {
        log.push_back(name + ":began");
        return inside(node, t);
    };
    l->onTouchMoved = [&log, name](engine::Touch*, engine::Event*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [&log, name](engine::Touch*, engine::Event*) { log.push_back(name + ":ended"); };
    l->onTouchCancelled = [&log, name](engine::Touch*, engine::Event*) { log.push_back(name + ":cancelled"); };
    events()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
}
