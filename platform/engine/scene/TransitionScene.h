#pragma once
// A scene that moves from the running scene to a new one over a duration.
// Kinds of transition derive from it and animate the two scenes in startTransition().
//
// Run it with Director::replaceScene or pushScene. The outgoing scene is the one running
// when the transition was created. When the transition enters: touches in progress are
// cancelled and the event dispatcher is switched off, the outgoing scene gets
// onExitTransitionDidStart and the incoming one onEnter. After `duration` (or when a kind
// calls finish()) the director replaces the transition by the incoming scene at the frame's
// end: the dispatcher is switched on again, the outgoing scene gets onExit (and cleanup when
// the transition replaced it rather than being pushed over it), and the incoming scene gets
// onEnterTransitionDidFinish without entering a second time.
// A transition left before it finished exits and cleans up its incoming scene too.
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
    bool _sendCleanupToOutScene = false;
};

} // namespace engine
