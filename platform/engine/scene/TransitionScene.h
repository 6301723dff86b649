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
// Kinds (page turn, fade, slide, move-in) are in visual/Transitions.h.
#include "scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // Tag of the actions a kind runs on the two scenes; they are stopped when it ends.
    static constexpr int ACTION_TAG = 0x7ea5;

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
    // Puts both scenes back as a scene is shown on its own (visible, at the origin, scale 1,
    // no rotation), with the kind's actions stopped; runs when the transition finishes or is left.
    virtual void restoreScenes();
    // Runs `action` on a scene under ACTION_TAG.
    void runOnScene(Scene* scene, Action* action);
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    bool _finished = false;
    bool _sendCleanupToOutScene = false;
};

} // namespace engine
