#pragma once
// Base fixture of every engine and program test: a fresh director with a 750x1334 exact-fit
// view and a running empty scene, a temporary writable folder and the resource root.
// TearDown ends and purges the director so the next test starts clean.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/Types.h"
#include "events/Event.h"

namespace engine {
class Director;
class Scene;
} // namespace engine

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const;
    // The scene running when the test began (the test may have replaced it since).
    engine::Scene* scene() const { return _scene; }
    // The per-test writable folder, ending with "/".
    const std::string& writablePath() const { return _writablePath; }

    // Steps the frame loop by `seconds` of virtual time in frames of 1/60 s.
    void step(float seconds);
    // Steps `n` frames of 1/60 s.
    void frames(int n);
    // Steps frames while work on other threads runs in real time, until `done` holds or
    // `seconds` of real time have passed (so a fault cannot hang the suite). True when done.
    bool waitUntil(const std::function<bool()>& done, double seconds = 5.0);

    // Input in design coordinates (y up).
    void touchBegan(const engine::Vec2& p, int id = 0);
    void touchMoved(const engine::Vec2& p, int id = 0);
    void touchEnded(const engine::Vec2& p, int id = 0);
    void touchCancelled(const engine::Vec2& p, int id = 0);
    // Began then ended at the same point.
    void tap(const engine::Vec2& p, int id = 0);
    void keyDown(engine::EventKeyboard::KeyCode code);
    void keyUp(engine::EventKeyboard::KeyCode code);
    // Pressed then released.
    void keyPress(engine::EventKeyboard::KeyCode code);

    static constexpr float kFrame = 1.0f / 60;

private:
    engine::Scene* _scene = nullptr;
    std::string _writablePath;
};
