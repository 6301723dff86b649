#pragma once
// The scene controller: the scene stack, the frame loop and the engine's services.
//
// Scene changes (run, push, pop, replace) take effect at the end of the current frame: the
// outgoing scene gets onExitTransitionDidStart and onExit (and cleanup when it leaves the
// stack), the incoming one onEnter and onEnterTransitionDidFinish. When the incoming scene is
// a TransitionScene, that scene drives the exit of the old scene and the entrance of the new.
// The director is re-created by the next getInstance() after its purge.
#include <vector>
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

class Node;
class Scene;
class GLView;
class Scheduler;
class ActionManager;
class EventDispatcher;

class Director : public Ref {
public:
    static Director* getInstance();
    // Whether the director exists, without creating it.
    static bool exists();

    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene ends the engine.
    void popScene();
    void popToRootScene();
    // Pops scenes until `level` remain (0 ends the engine).
    void popToSceneStackLevel(std::size_t level);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    std::size_t getSceneCount() const { return _scenes.size(); }
    // True while the running scene is a transition.
    bool isInTransition() const;
    // Whether the scene being left is to be cleaned up (replace and pop, not push).
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // Ends the engine: the purge runs at the start of the next frame.
    void end();
    bool isPurgePending() const { return _purgeDirectorInNextLoop; }
    // Performs a pending purge now instead of at the next frame; nothing when none is pending.
    // Called from inside a frame, the purge runs as that frame ends.
    void purgeImmediately();

    // While stopped, mainLoop does nothing but a pending purge.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !_invalid; }
    // While paused, frames run no schedules (actions, timers, the main-thread queue);
    // scene changes and the pool still happen.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }

    GLView* getOpenGLView() const { return _glView; }
    void setOpenGLView(GLView* view);
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The part of the visible rectangle clear of notches and rounded corners. The platform
    // layer sets the insets in design points; without them it is the whole visible rectangle.
    Rect getSafeAreaRect() const;
    void setSafeAreaInsets(float top, float left, float bottom, float right);

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // One frame: pending purge, scheduler (which steps actions), the running scene's physics
    // world, main-thread queue, scene switch, the pass over the running scene, then the
    // autorelease pool. dt in seconds.
    void mainLoop(float dt);
    // What the last frame's pass found: the visible nodes it walked (their world transforms
    // are then current) and those a renderer would draw (content on the visible area).
    std::size_t getVisitedNodeCount() const { return _visitedNodes; }
    std::size_t getDrawnNodeCount() const { return _drawnNodes; }
    // Steps frames of the animation interval until `seconds` of virtual time have passed.
    void stepSeconds(float seconds);
    unsigned long long getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }
    // Virtual time since start, in seconds.
    double getTotalTime() const { return _totalTime; }

    // Called when the purge has happened (the platform layer ends its loop then).
    void setPurgeListener(void (*fn)()) { _purgeListener = fn; }

private:
    Director();
    ~Director() override;
    void setNextScene();
    void purgeDirector();
    // The frame's walk over the tree in drawing order, as a renderer would make it.
    void visitScene();
    void visitNode(Node* node, const AffineTransform& parentWorld, const Rect& screen);
    void stepPhysics(float dt);

    static Director* s_instance;
    std::vector<Scene*> _scenes;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _sendCleanupToScene = false;
    bool _purgeDirectorInNextLoop = false;
    bool _invalid = false;
    bool _paused = false;
    bool _displayStats = false;
    double _animationInterval = 1.0 / 60;
    GLView* _glView = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    bool _inMainLoop = false;
    bool _purgeAtLoopEnd = false;
    unsigned long long _totalFrames = 0;
    std::size_t _visitedNodes = 0;
    std::size_t _drawnNodes = 0;
    float _deltaTime = 0;
    double _totalTime = 0;
    void (*_purgeListener)() = nullptr;
    float _safeTop = 0, _safeLeft = 0, _safeBottom = 0, _safeRight = 0;
};

} // namespace engine
