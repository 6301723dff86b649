#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

using namespace engine;

namespace {
void purgeDirector() {
    if (!Director::exists()) return;
    Director* d = Director::getInstance();
    d->end();
    d->purgeImmediately();
}

std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuvo-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return std::string(buf.data()) + "/";
}
} // namespace

void EngineTest::SetUp() {
    purgeDirector(); // a previous test or fixture may have left one
    AutoreleasePool::getInstance()->clear();
    Application::setTargetPlatformForTesting(Platform::Android);

    _writablePath = makeTempFolder();
    ASSERT_FALSE(_writablePath.empty()) << "cannot create a temporary folder";
    UserDefault::destroyInstance();
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(_writablePath);
    files->setDefaultResourceRootPath(ZUVO_RESOURCES_DIR);
    files->setSearchPaths({});

    Director* d = Director::getInstance();
    GLView* view = GLView::create("test");
    view->setFrameSize(750, 1334);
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
    if (!_writablePath.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_writablePath, ec);
    }
    Application::setTargetPlatformForTesting(Platform::Android);
    _scene = nullptr;
}

Director* EngineTest::director() const { return Director::getInstance(); }

void EngineTest::step(float seconds) { Director::getInstance()->stepSeconds(seconds); }

void EngineTest::frames(int n) {
    for (int i = 0; i < n && Director::exists(); ++i) Director::getInstance()->mainLoop(kFrame);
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
