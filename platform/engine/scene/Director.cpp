#include "scene/Director.h"

#include <cmath>

#include "actions/ActionManager.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsWorld.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/TransitionScene.h"

namespace engine {

Director* Director::s_instance = nullptr;

Director* Director::getInstance() {
    if (!s_instance) s_instance = new Director();
    return s_instance;
}

bool Director::exists() { return s_instance != nullptr; }

Director::Director() {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    // Nodes that outlive the director keep the services alive; they must not step a freed manager.
    _scheduler->unscheduleUpdate(_actionManager);
    safeRelease(_glView);
    safeRelease(_eventDispatcher);
    safeRelease(_actionManager);
    safeRelease(_scheduler);
}

// --- scene stack ---

void Director::runWithScene(Scene* scene) {
    if (!scene || _runningScene || !_scenes.empty()) return;
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    _sendCleanupToScene = false;
    scene->retain();
    _scenes.push_back(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_scenes.empty()) return;
    Scene* top = _scenes.back();
    _scenes.pop_back();
    // A popped scene that never ran is not the running one: it just leaves.
    if (top != _runningScene) top->cleanup();
    top->release();
    if (_scenes.empty()) {
        _nextScene = nullptr;
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _scenes.back();
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(std::size_t level) {
    if (level == 0) {
        end();
        return;
    }
    if (level >= _scenes.size()) return;
    while (_scenes.size() > level) {
        Scene* s = _scenes.back();
        _scenes.pop_back();
        // The running scene leaves at the frame's end; the ones below it already had onExit.
        if (s != _runningScene) s->cleanup();
        s->release();
    }
    _nextScene = _scenes.back();
    _sendCleanupToScene = true;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (_scenes.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    if (_nextScene && _nextScene != _runningScene) {
        // A scene set for this frame that never ran is dropped.
        if (_nextScene->isRunning()) _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }
    _sendCleanupToScene = true;
    scene->retain();
    Scene* old = _scenes.back();
    _scenes.back() = scene;
    old->release();
    _nextScene = scene;
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(_runningScene) != nullptr; }

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    // A scene pushed and popped within one frame leaves the running one where it was.
    if (next == _runningScene) return;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    next->retain();
    // A transition takes over the outgoing scene: it exits it when it ends.
    if (_runningScene && !nextIsTransition) {
        if (_runningScene->isRunning()) {
            _runningScene->onExitTransitionDidStart();
            _runningScene->onExit();
        }
        if (_sendCleanupToScene) _runningScene->cleanup();
    }
    safeRelease(_runningScene);
    _runningScene = next;
    ++Node::s_treeVersion;
    ++Node::s_geometryVersion;
    // The scene a transition brought in has entered already and was finished by it.
    if (!_runningScene->isRunning()) {
        _runningScene->onEnter();
        if (_runningScene->isRunning()) _runningScene->onEnterTransitionDidFinish();
    }
}

// --- end and purge ---

void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::purgeImmediately() {
    if (!_purgeDirectorInNextLoop) return;
    _purgeDirectorInNextLoop = false;
    if (_inMainLoop) {
        _purgeAtLoopEnd = true;
        return;
    }
    purgeDirector();
}

void Director::purgeDirector() {
    retain(); // stays alive until the last line, whatever the hooks below release
    Scene* running = _runningScene;
    _runningScene = nullptr;
    ++Node::s_treeVersion;
    ++Node::s_geometryVersion;
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    _nextScene = nullptr;
    std::vector<Scene*> scenes;
    scenes.swap(_scenes);
    // The running scene is on the stack too: it was cleaned up once above.
    for (Scene* s : scenes)
        if (s != running) s->cleanup();
    for (Scene* s : scenes) s->release();
    safeRelease(running);
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInMainThread();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    if (_glView) {
        _glView->end();
        safeRelease(_glView);
    }
    AutoreleasePool::getInstance()->clear();
    void (*listener)() = _purgeListener;
    if (s_instance == this) s_instance = nullptr;
    release(); // the director's own reference
    release(); // ours: deletes
    if (listener) listener();
}

// --- animation ---

void Director::stopAnimation() { _invalid = true; }
void Director::startAnimation() { _invalid = false; }
void Director::pause() { _paused = true; }
void Director::resume() { _paused = false; }

// --- view ---

void Director::setOpenGLView(GLView* view) {
    if (view == _glView) return;
    safeRetain(view);
    safeRelease(_glView);
    _glView = view;
    _eventDispatcher->setEnabled(true);
}

Size Director::getWinSize() const { return _glView ? _glView->getDesignResolutionSize() : Size::ZERO; }
Size Director::getVisibleSize() const { return _glView ? _glView->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return _glView ? _glView->getVisibleOrigin() : Vec2::ZERO; }

Rect Director::getSafeAreaRect() const {
    const Vec2 origin = getVisibleOrigin();
    const Size visible = getVisibleSize();
    const float w = visible.width - _safeLeft - _safeRight;
    const float h = visible.height - _safeTop - _safeBottom;
    return Rect(origin.x + _safeLeft, origin.y + _safeBottom, w > 0 ? w : 0, h > 0 ? h : 0);
}

void Director::setSafeAreaInsets(float top, float left, float bottom, float right) {
    auto clean = [](float v) { return v > 0 ? v : 0.0f; };
    _safeTop = clean(top);
    _safeLeft = clean(left);
    _safeBottom = clean(bottom);
    _safeRight = clean(right);
}

// --- frame loop ---

void Director::mainLoop(float dt) {
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    if (_invalid) return;
    if (!(dt >= 0)) dt = 0;
    _deltaTime = dt;
    _totalTime += dt;
    ++_totalFrames;
    _inMainLoop = true;
    if (!_paused) {
        _scheduler->update(dt);
        stepPhysics(dt);
        _scheduler->runFunctionsInMainThread();
    }
    if (_nextScene) setNextScene();
    visitScene();
    AutoreleasePool::getInstance()->clear();
    _inMainLoop = false;
    if (_purgeAtLoopEnd) {
        _purgeAtLoopEnd = false;
        purgeDirector();
    }
}

void Director::visitScene() {
    _visitedNodes = _drawnNodes = 0;
    if (!_runningScene) return;
    const Rect screen(getVisibleOrigin(), getVisibleSize());
    // A transition shows the scenes it runs on; they are not its children.
    if (auto* transition = dynamic_cast<TransitionScene*>(_runningScene)) {
        for (Scene* s : {transition->getOutScene(), transition->getInScene()})
            if (s) visitNode(s, AffineTransform::IDENTITY, screen);
    }
    visitNode(_runningScene, AffineTransform::IDENTITY, screen);
}

void Director::visitNode(Node* node, const AffineTransform& parentWorld, const Rect& screen) {
    // Hidden subtrees are not drawn; their transforms wait until someone asks.
    if (!node->_visible) return;
    if (node->_worldVersion != Node::s_geometryVersion) {
        node->_worldTransform = parentWorld.concat(node->getNodeToParentTransform());
        node->_worldVersion = Node::s_geometryVersion;
    }
    ++_visitedNodes;
    const Size& size = node->_contentSize;
    if (size.width > 0 && size.height > 0) {
        const Rect box = node->_worldTransform.applyToRect(Rect(0, 0, size.width, size.height));
        if (screen.size.width <= 0 || box.intersectsRect(screen)) ++_drawnNodes;
    }
    node->sortAllChildren();
    for (Node* child : node->_children) visitNode(child, node->_worldTransform, screen);
}

void Director::stepPhysics(float dt) {
    auto step = [dt](Scene* scene) {
        if (!scene || !scene->isRunning() || !scene->getPhysicsWorld()) return;
        scene->retain();
        scene->getPhysicsWorld()->update(dt);
        scene->release();
    };
    // While a transition runs, both of its scenes are on stage.
    if (auto* transition = dynamic_cast<TransitionScene*>(_runningScene)) {
        step(transition->getInScene());
        step(transition->getOutScene());
    } else {
        step(_runningScene);
    }
}

void Director::stepSeconds(float seconds) {
    if (!(seconds > 0) || _animationInterval <= 0) return;
    const auto frames = static_cast<long long>(std::ceil(seconds / _animationInterval - 1e-6));
    const float dt = static_cast<float>(_animationInterval);
    Director* self = this;
    for (long long i = 0; i < frames; ++i) {
        mainLoop(dt);
        if (s_instance != self) break; // purged by this frame
    }
}

} // namespace engine
