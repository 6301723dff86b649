#pragma once
// Grid actions: interval actions that run on a NodeGrid and move the vertices of its grid.
// Starting one gives the node a fresh grid of the action's size (or keeps the current one
// when it was marked for reuse) and makes it active; the grid stays active, in the shape the
// action left, until StopGrid. Program code derives its own effects from Grid3DAction by
// overriding update(t) (and clone()), reading rest positions with getOriginalVertex and
// writing with setVertex. On a target that is not a NodeGrid a grid action does nothing.
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "visual/Grid.h"

namespace engine {

class NodeGrid;

class GridAction : public ActionInterval {
public:
    using ActionInterval::initWithDuration;
    virtual bool initWithDuration(float duration, const Size& gridSize);
    const Size& getGridSize() const { return _gridSize; }
    // A new grid of this action's kind over the rectangle.
    virtual GridBase* createGrid(const Rect& rect) const = 0;
    // The grid the action is moving (null when not started on a NodeGrid).
    GridBase* getGrid() const;
    void startWithTarget(Node* target) override;
    void stop() override;
    GridAction* clone() const override = 0;
    // The same effect played backwards in time.
    ActionInterval* reverse() const override;

protected:
    Size _gridSize;
    NodeGrid* _gridNodeTarget = nullptr; // the target, held by the action manager
};

class Grid3DAction : public GridAction {
public:
    GridBase* createGrid(const Rect& rect) const override;
    Vec3 getVertex(const Vec2& position) const;
    Vec3 getOriginalVertex(const Vec2& position) const;
    void setVertex(const Vec2& position, const Vec3& vertex);
    // The rectangle the grid spans (zero before the action started).
    Rect getGridRect() const;
    Grid3DAction* clone() const override = 0;

protected:
    Grid3D* grid3D() const;
};

// A page turning over its left edge: the bottom-right corner leads, the page lifts (z > 0)
// and lands mirrored on the left of the edge at the end.
class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);
    PageTurn3D* clone() const override;
    void update(float t) override;
};

// Deactivates the grid of the target NodeGrid: the target draws as usual again.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();
    StopGrid* clone() const override;
    StopGrid* reverse() const override;
    void update(float t) override;
};

// Marks the target's grid for reuse by the next `times` grid actions.
class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int times);
    ReuseGrid* clone() const override;
    ReuseGrid* reverse() const override;
    void update(float t) override;

protected:
    int _times = 1;
};

} // namespace engine
