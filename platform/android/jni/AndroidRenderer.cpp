/*
 * Turns the host's surface, frame, touch and key calls into calls on the Director, its event
 * dispatcher and the Application. The GL view is the gate: surfaceCreated makes it, and without
 * one touches, keys, pause and resume are dropped, while drawFrame asks only for a Director. Touch
 * positions pass through toDesign on their way to the dispatcher. g_skipNextResume ties
 * surfaceCreated, pause and resume together, so that the resume belonging to start-up is swallowed
 * once.
 */
#include "jni/AndroidRenderer.h"

#include <algorithm>

#include "events/EventDispatcher.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace engine {

namespace {

// The resume that follows launch is part of start-up, not a return from the background. A
// pause clears it: the host may send its first resume before the surface exists, and the
// resume after a real pause must then still reach the application.
bool g_skipNextResume = false;

// Android key codes the engine handles.
constexpr int kAndroidKeyBack = 4;
constexpr int kAndroidKeyMenu = 82;

// Null both when there is no director and when it has no view yet; callers treat the two alike.
GLView* currentView() {
    return Director::exists() ? Director::getInstance()->getOpenGLView() : nullptr;
}

Vec2 toDesign(float x, float y) {
    GLView* view = currentView();
    return view ? view->convertFramePointToDesign(Vec2(x, y)) : Vec2(x, y);
}

std::vector<std::pair<int, Vec2>> touchList(const std::vector<int>& ids, const std::vector<float>& xs,
                                            const std::vector<float>& ys) {
    std::vector<std::pair<int, Vec2>> out;
    // The shortest list decides, so 3 ids with 2 xs and 2 ys give 2 touches and no read past an
    // end.
    std::size_t n = std::min(ids.size(), std::min(xs.size(), ys.size()));
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(ids[i], toDesign(xs[i], ys[i]));
    return out;
}

} // namespace

void AndroidRenderer::surfaceCreated(int width, int height, void (*startHook)()) {
    if (currentView()) return;  // a new GL context for a running engine: nothing to rebuild here
    // The hook has to run before getInstance() below, as it makes the application object that is
    // fetched there.
    if (startHook) startHook();
    Application* app = Application::getInstance();
    if (app) app->initGLContextAttrs();
    GLView* view = GLView::create("zuvo");
    if (!view) return;
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    Director::getInstance()->setOpenGLView(view);
    // Set before the launch call, with the view already in the director, so that launch code finds
    // a view and the start-up resume is recognised.
    g_skipNextResume = true;
    if (app) app->applicationDidFinishLaunching();
}

void AndroidRenderer::drawFrame() {
    if (!Director::exists()) return;
    // Passes the fixed interval, not the time measured since the last frame.
    Director::getInstance()->mainLoop(kFrameInterval);
}

void AndroidRenderer::surfaceChanged(int width, int height) {
    if (GLView* view = currentView()) view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void AndroidRenderer::pause() {
    if (!currentView()) return;
    g_skipNextResume = false;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void AndroidRenderer::resume() {
    if (!currentView()) return;
    if (g_skipNextResume) {
        g_skipNextResume = false;
        return;
    }
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void AndroidRenderer::touchesBegin(int id, float x, float y) {
    if (!currentView()) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, id, toDesign(x, y));
}

void AndroidRenderer::touchesMove(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys) {
    if (!currentView()) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouches(EventTouch::EventCode::MOVED, touchList(ids, xs, ys));
}

void AndroidRenderer::touchesEnd(int id, float x, float y) {
    if (!currentView()) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, id, toDesign(x, y));
}

void AndroidRenderer::touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys) {
    if (!currentView()) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouches(EventTouch::EventCode::CANCELLED, touchList(ids, xs, ys));
}

// False for a key other than back and menu, and also for those two while no GL view exists; true
// means the key was dispatched.
bool AndroidRenderer::keyEvent(int androidKeyCode, bool pressed) {
    EventKeyboard::KeyCode code;
    if (androidKeyCode == kAndroidKeyBack) code = EventKeyboard::KeyCode::KEY_BACK;
    else if (androidKeyCode == kAndroidKeyMenu) code = EventKeyboard::KeyCode::KEY_MENU;
    else return false;
    if (!currentView()) return false;
    Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed);
    return true;
}

} // namespace engine
