/*
 * Builds and tears down the engine around each test, and drives it by hand. SetUp clears what an
 * earlier test left, points file access at a new temporary folder, then starts a director with a
 * view and an empty scene. No loop runs by itself: time passes only when a test calls a stepping
 * helper, while input goes straight to the event dispatcher. TearDown undoes the shared state,
 * since the singletons outlive the fixture.
 */
#include "support/EngineTest.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {
void purgeDirector() {
    // Asking for the instance would create one just to destroy it.
    if (!Director::exists()) return;
    Director* d = Director::getInstance();
    d->end();
    d->purgeImmediately();
}
} // namespace

void EngineTest::SetUp() {
    purgeDirector(); // a previous test or fixture may have left one
    AutoreleasePool::getInstance()->clear();
    Application::setTargetPlatformForTesting(Platform::Android);

    _writablePath = testsupport::makeTempFolder("zuvo-test-");
    ASSERT_FALSE(_writablePath.empty()) << "cannot create a temporary folder";
    // Dropped so that values loaded for an earlier test cannot be read in this one.
    UserDefault::destroyInstance();
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(_writablePath);
    files->setDefaultResourceRootPath(ZUVO_RESOURCES_DIR);
    files->setSearchPaths({});

    Director* d = Director::getInstance();
    GLView* view = GLView::create("test");
    view->setFrameSize(750, 1334);
    // Frame and design size are equal, so the scale is 1 and design coordinates match view
    // coordinates.
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(view);
    d->setAnimationInterval(1.0 / 60);
    _scene = Scene::create();
    d->runWithScene(_scene);
    d->mainLoop(0); // the scene starts running at the frame boundary
}

void EngineTest::TearDown() {
    purgeDirector();
    AutoreleasePool::getInstance()->clear();
    UserDefault::destroyInstance();
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({});
    files->purgeCachedEntries();
    // The path is empty when SetUp could not make the folder. The error code overload keeps a
    // failed delete from throwing.
    if (!_writablePath.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_writablePath, ec);
    }
    Application::setTargetPlatformForTesting(Platform::Android);
    // The scene went with the director, so the pointer must not be kept.
    _scene = nullptr;
}

Director* EngineTest::director() const { return Director::getInstance(); }

void EngineTest::step(float seconds) { Director::getInstance()->stepSeconds(seconds); }

void EngineTest::frames(int n) {
    // Checked before each frame because a frame may end the director, and getInstance() would then
    // bring up a new one.
    for (int i = 0; i < n && Director::exists(); ++i) Director::getInstance()->mainLoop(kFrame);
}

bool EngineTest::waitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A frame runs before the first check, so finished work can be delivered, and the condition is
    // tested before the deadline, so success on the last frame still counts. The short sleep gives
    // other threads time to run; virtual time moves on by 1/60 s per round whatever the real time
    // spent.
    for (;;) {
        frames(1);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

namespace {
void touch(EventTouch::EventCode code, int id, const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(code, id, p);
}
void key(EventKeyboard::KeyCode code, bool pressed) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed);
}
} // namespace

void EngineTest::touchBegan(const Vec2& p, int id) { touch(EventTouch::EventCode::BEGAN, id, p); }
void EngineTest::touchMoved(const Vec2& p, int id) { touch(EventTouch::EventCode::MOVED, id, p); }
void EngineTest::touchEnded(const Vec2& p, int id) { touch(EventTouch::EventCode::ENDED, id, p); }
void EngineTest::touchCancelled(const Vec2& p, int id) { touch(EventTouch::EventCode::CANCELLED, id, p); }

// No frame runs between the two events.
void EngineTest::tap(const Vec2& p, int id) {
    touchBegan(p, id);
    touchEnded(p, id);
}

void EngineTest::keyDown(EventKeyboard::KeyCode code) { key(code, true); }
void EngineTest::keyUp(EventKeyboard::KeyCode code) { key(code, false); }

void EngineTest::keyPress(EventKeyboard::KeyCode code) {
    keyDown(code);
    keyUp(code);
}
