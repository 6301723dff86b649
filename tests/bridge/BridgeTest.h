#pragma once
// Fixture of the bridge tests: a C++ host in place of the Java VM, a fresh GameManager, and
// stand-ins for the module scenes that the tests name (every other module scene fails).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Main/GameManager.h"
#include "jni/HostCalls.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"

class BridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zuvo::GameManager::purgeInstance();
        zuvo::isDirectorRunning = false;
        engine::JniHelper::setHost(&host);
        zuvo::GameManager::setSceneFactoryForTesting([this](const std::string& name) -> engine::Scene* {
            created.push_back(name);
            return modules.count(name) ? engine::Scene::create() : nullptr;
        });
    }

    void TearDown() override {
        zuvo::GameManager::setSceneFactoryForTesting({});
        zuvo::GameManager::purgeInstance();
        zuvo::isDirectorRunning = false;
        engine::JniHelper::setHost(nullptr);
        EngineTest::TearDown();
    }

    // Ends and purges the director the fixture made: the state before the first surface.
    void noEngineYet() {
        engine::Director* d = engine::Director::getInstance();
        d->end();
        d->purgeImmediately();
    }

    zuvo::GameManager* manager() { return zuvo::GameManager::getInstance(); }
    std::string runningName() {
        engine::Scene* s = director()->getRunningScene();
        return s ? s->getName() : std::string();
    }

    engine::RecordingHost host;
    // Module scenes that can be created, by class name.
    std::set<std::string> modules;
    // Every module scene asked for, in order.
    std::vector<std::string> created;
};
