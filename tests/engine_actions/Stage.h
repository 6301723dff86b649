/*
 * Gives each test a director with a scene already running. SetUp runs one frame with a zero time
 * argument before the test body, step() then moves time on, and TearDown ends and purges the
 * director so that no scene carries over.
 */
#pragma once
// A fresh director with a running scene for each test, stepped by hand.
#include <gtest/gtest.h>
#include "base/Ref.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace actiontest {

// A node that reports its own destruction.
class Probe : public engine::Node {
public:
    static Probe* create(bool* freed) {
        auto* p = new Probe(freed);
        p->init();
        p->autorelease();
        return p;
    }
    // The flag must outlive the node, which may go as late as the purge in TearDown. Null means no
    // report.
    ~Probe() override {
        if (_freed) *_freed = true;
    }

private:
    explicit Probe(bool* freed) : _freed(freed) {}
    bool* _freed;
};

class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0);
    }
    void TearDown() override {
        director->end();
        director->purgeImmediately();
    }
    void step(float seconds) { director->stepSeconds(seconds); }
    engine::Node* addNode() {
        engine::Node* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

} // namespace actiontest
