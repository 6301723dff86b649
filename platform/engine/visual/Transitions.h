#pragma once
// Kinds of scene transition. Each animates the outgoing and incoming scenes (or helper
// nodes of its own) over its duration and then finishes; the lifecycle and the switched-off
// event dispatcher are the TransitionScene's. Slides and move-ins travel the window size.
#include "base/Types.h"
#include "scene/TransitionScene.h"

namespace engine {

class LayerColor;
class NodeGrid;

// Forward: the outgoing scene turns away like a page over its left edge, uncovering the
// incoming one. Backwards: the incoming scene turns in over the outgoing one (the same turn
// played backwards in time).
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    virtual bool initWithDuration(float duration, Scene* scene, bool backwards);
    bool isBackwards() const { return _backwards; }
    // Cells of the page grid: 16 x 12 on a landscape window, 12 x 16 otherwise.
    Size getGridSize() const;
    // The grid node carrying the turning page (a child of the transition; null before it starts).
    NodeGrid* getGridNode() const { return _gridNode; }
    std::string getDescription() const override;

protected:
    using TransitionScene::initWithDuration;
    void startTransition() override;
    bool _backwards = false;
    NodeGrid* _gridNode = nullptr;
};

// Fades a colour over the outgoing scene in the first half, then away from the incoming one.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    // The colour layer (a child of the transition; null before it starts).
    LayerColor* getColorLayer() const { return _layer; }
    std::string getDescription() const override;

protected:
    using TransitionScene::initWithDuration;
    void startTransition() override;
    Color3B _color = Color3B::BLACK;
    LayerColor* _layer = nullptr;
};

// The outgoing scene fades out (its children with it) over the incoming one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    std::string getDescription() const override;

protected:
    void startTransition() override;
    void restoreScenes() override;
    bool _outCascade = false;
};

// The incoming scene comes in from one side and pushes the outgoing one out at the other.
class TransitionSlideInL : public TransitionScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);
    std::string getDescription() const override;

protected:
    void startTransition() override;
    // Where the incoming scene starts, in window sizes (-1, 0 from the left).
    virtual Vec2 side() const { return Vec2(-1, 0); }
};

class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);

protected:
    Vec2 side() const override { return Vec2(1, 0); }
};

class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);

protected:
    Vec2 side() const override { return Vec2(0, 1); }
};

class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float duration, Scene* scene);

protected:
    Vec2 side() const override { return Vec2(0, -1); }
};

// The incoming scene moves in from one side over the outgoing one, which stays.
class TransitionMoveInL : public TransitionScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
    std::string getDescription() const override;

protected:
    void startTransition() override;
    virtual Vec2 side() const { return Vec2(-1, 0); }
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);

protected:
    Vec2 side() const override { return Vec2(1, 0); }
};

class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);

protected:
    Vec2 side() const override { return Vec2(0, 1); }
};

class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);

protected:
    Vec2 side() const override { return Vec2(0, -1); }
};

} // namespace engine
