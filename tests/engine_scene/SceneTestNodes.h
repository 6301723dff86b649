/*
 * Wraps a scene node class so that its lifecycle hooks append "name:hook" to a caller's log before
 * passing on to the base, which puts a parent's entry ahead of the ones its children make. The log
 * and the destroyed flag are borrowed pointers, either may be null, and what they point to must
 * outlive the node.
 */
#pragma once
// Nodes that record their lifecycle hooks and their destruction.
#include <string>
#include <vector>

#include "scene/Node.h"
#include "scene/Scene.h"

using Log = std::vector<std::string>;

template <typename Base>
class Recording : public Base {
public:
    static Recording* create(const std::string& name, Log* log, bool* destroyed = nullptr) {
        auto* p = new Recording();
        p->init();
        p->setName(name);
        p->_log = log;
        p->_destroyed = destroyed;
        // Leaves the creation reference to the pool: unless something retains the node, it dies at
        // the frame end.
        p->autorelease();
        return p;
    }
    ~Recording() override {
        if (_destroyed) *_destroyed = true;
    }
    void onEnter() override {
        add("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        add("entered");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        add("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        add("exit");
        Base::onExit();
    }
    void cleanup() override {
        add("cleanup");
        Base::cleanup();
    }

private:
    void add(const char* what) {
        if (_log) _log->push_back(this->getName() + ":" + what);
    }
    Log* _log = nullptr;
    bool* _destroyed = nullptr;
};

using RecNode = Recording<engine::Node>;
using RecScene = Recording<engine::Scene>;
