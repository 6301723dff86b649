#pragma once
// A scene that moves from the running scene to a new one over a duration.
// The director keeps the event dispatcher switched off while a transition runs.
// Kinds of transition derive from it and animate the two scenes.
#include "scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;
    virtual bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    // Ends the transition: the director then runs the incoming scene on its own.
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    std::string getDescription() const override;

protected:
    // Sets up the actions of the two scenes; kinds override it. The base just waits.
    virtual void startTransition();
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    bool _finished = false;
};

} // namespace engine
