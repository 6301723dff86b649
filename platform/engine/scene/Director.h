#pragma once
// The scene controller: the scene stack, the frame loop and the engine's services.
#include <vector>
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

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
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    std::size_t getSceneCount() const { return _scenes.size(); }
    // True while the running scene is a transition.
    bool isInTransition() const;

    // Ends the engine: the purge runs at the start of the next frame.
    void end();
    bool isPurgePending() const { return _purgeDirectorInNextLoop; }
    // Performs a pending purge now instead of at the next frame; nothing when none is pending.
    void purgeImmediately();

    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !_invalid; }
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

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // One frame: pending purge, scheduler (which steps actions), main-thread queue,
    // scene switch, then the autorelease pool. dt in seconds.
    void mainLoop(float dt);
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
    unsigned long long _totalFrames = 0;
    float _deltaTime = 0;
    double _totalTime = 0;
    void (*_purgeListener)() = nullptr;
};

} // namespace engine
