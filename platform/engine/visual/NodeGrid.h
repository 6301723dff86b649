#pragma once
// Carrier of a grid effect: grid actions run on this node and deform its grid, which is
// drawn over the target (retained, not a child: the target keeps its own place in the tree).
// The grid covers the grid rectangle when one is set, else the window (design size), else
// the target's content size.
#include "scene/Node.h"

namespace engine {

class GridBase;

class NodeGrid : public Node {
public:
    static NodeGrid* create();
    static NodeGrid* create(const Rect& gridRect);
    ~NodeGrid() override;

    // Retained; null drops the target.
    void setTarget(Node* target);
    Node* getTarget() const { return _target; }
    // The grid of the last grid action (retained); null before any.
    GridBase* getGrid() const { return _grid; }
    void setGrid(GridBase* grid);
    void setGridRect(const Rect& rect) { _gridRect = rect; }
    const Rect& getGridRect() const { return _gridRect; }
    // The rectangle a new grid spans, by the rule above.
    Rect getEffectiveGridRect() const;

    std::string getDescription() const override;

protected:
    NodeGrid() = default;
    Node* _target = nullptr;
    GridBase* _grid = nullptr;
    Rect _gridRect;
};

} // namespace engine
