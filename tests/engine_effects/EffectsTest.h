#pragma once
// Fixture of the particle and skeleton tests: the engine fixture with the effects fixtures
// on the search path and warnings captured.
#include <string>
#include <vector>

#include "base/Log.h"
#include "files/FileUtils.h"
#include "support/EngineTest.h"
#include "ui/layout/LayoutLoader.h"

class EffectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(ZUVO_TEST_FIXTURES) + "/effects/");
        engine::setLogCapture([this](int priority, const std::string&, const std::string& text) {
            if (priority >= engine::LOG_WARN) logs.push_back(text);
        });
    }
    void TearDown() override {
        engine::setLogCapture({});
        engine::LayoutLoader::destroyInstance();
        EngineTest::TearDown();
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logs;
};
