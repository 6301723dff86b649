#pragma once
// Fixture for the widget, layout-file and timeline tests: the engine fixture with the
// ui fixtures folder on the search path and log lines captured.
#include <string>
#include <vector>

#include "base/Log.h"
#include "files/FileUtils.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"
#include "ui/layout/LayoutLoader.h"

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(ZUVO_TEST_FIXTURES) + "/ui/");
        engine::setLogCapture([this](int priority, const std::string& tag, const std::string& text) {
            if (priority >= engine::LOG_WARN) logs.push_back(tag + ": " + text);
        });
    }
    void TearDown() override {
        engine::setLogCapture({});
        engine::LayoutLoader::destroyInstance();
        EngineTest::TearDown();
    }

    // Loads a fixture layout and puts it on the running scene.
    engine::Node* loadOnStage(const std::string& file) {
        engine::Node* root = engine::LayoutLoader::createNode(file);
        if (root) scene()->addChild(root);
        return root;
    }

    // Depth-first search by name, as the program's own lookups do.
    template <typename T = engine::Node>
    static T* find(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return dynamic_cast<T*>(root);
        for (engine::Node* c : root->getChildren())
            if (T* hit = find<T>(c, name)) return hit;
        return nullptr;
    }

    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logs;
};
