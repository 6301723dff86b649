/*
 * Keeps two scenes alive while a timed change runs between them. initWithDuration() picks and
 * retains both, onEnter() blocks input and calls startTransition(), and finish() is reached from
 * the timer or from a direct call. The _finished flag ties the rest together: onExit() and
 * cleanup() read it to decide whether the incoming scene stays running or is shut down as well.
 */
#include "scene/TransitionScene.h"

#include "actions/Action.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new (std::nothrow) TransitionScene();
    if (t && t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    // Each failing return in initWithDuration() comes before the first retain, so a rejected
    // object holds no scene references.
    delete t;
    return nullptr;
}

TransitionScene::~TransitionScene() {
    safeRelease(_inScene);
    safeRelease(_outScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    Scene* out = Director::getInstance()->getRunningScene();
    if (out == scene) return false;
    // An empty scene stands in when nothing is running, because the later methods use _outScene
    // without a null check.
    if (!out) out = Scene::create();
    if (!out) return false;
    _duration = duration > 0 ? duration : 0;
    _inScene = scene;
    _inScene->retain();
    _outScene = out;
    _outScene->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Stored now because cleanup() needs the answer later.
    _sendCleanupToOutScene = Director::getInstance()->isSendCleanupToScene();
    _eventDispatcher->cancelAllTouches();
    _eventDispatcher->setEnabled(false);
    if (_outScene->isRunning()) _outScene->onExitTransitionDidStart();
    if (!_inScene->isRunning()) _inScene->onEnter();
    startTransition();
}

void TransitionScene::startTransition() {
    scheduleOnce([this](float) { finish(); }, _duration, "TransitionScene.finish");
}

void TransitionScene::finish() {
    if (_finished) return;
    _finished = true;
    // An early finish() must cancel the pending timer, which is found by the same key
    // startTransition() used.
    unschedule("TransitionScene.finish");
    restoreScenes();
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::restoreScenes() {
    for (Scene* s : {_inScene, _outScene}) {
        s->stopAllActionsByTag(ACTION_TAG);
        s->setVisible(true);
        s->setPosition(Vec2::ZERO);
        s->setScale(1);
        s->setRotation(0);
    }
}

void TransitionScene::runOnScene(Scene* scene, Action* action) {
    if (!scene || !action) return;
    action->setTag(ACTION_TAG);
    scene->runAction(action);
}

void TransitionScene::onExit() {
    if (!_finished) restoreScenes();
    Scene::onExit();
    _eventDispatcher->setEnabled(true);
    if (_outScene->isRunning()) _outScene->onExit();
    if (!_inScene->isRunning()) return;
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
    } else {
        // Left before the end: the incoming scene will not run.
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_sendCleanupToOutScene) _outScene->cleanup();
    // After a normal finish the incoming scene is live, so it must not be cleaned up here.
    if (!_finished) _inScene->cleanup();
}

std::string TransitionScene::getDescription() const { return "TransitionScene"; }

} // namespace engine
