#pragma once
// Grids of the 3D grid effects: (gridSize.width + 1) x (gridSize.height + 1) vertices spread
// evenly over a rectangle, each with its rest position and its current one. Vertex (x, y)
// is column x from the left, row y from the bottom. The headless engine draws nothing, so
// the vertices are the whole of the effect: tests and program code read them back.
#include <vector>
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
};

class GridBase : public Ref {
public:
    const Size& getGridSize() const { return _gridSize; }
    const Rect& getGridRect() const { return _gridRect; }
    // Distance between neighbouring vertices.
    Vec2 getStep() const { return _step; }
    // An active grid draws its target deformed; a stopped one lets it draw as usual.
    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    // How many following grid actions keep this grid (and its deformation) instead of a fresh one.
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int times) { _reuseGrid = times; }
    // Makes the current shape the new rest shape, for the next action that reuses the grid.
    virtual void reuse() = 0;

protected:
    bool initGrid(const Size& gridSize, const Rect& rect);
    Size _gridSize;
    Rect _gridRect;
    Vec2 _step;
    bool _active = false;
    int _reuseGrid = 0;
};

class Grid3D : public GridBase {
public:
    // Null for a grid with a side below 1 or a non-finite rectangle.
    static Grid3D* create(const Size& gridSize, const Rect& rect);
    // (0, 0, 0) and no change outside the grid.
    Vec3 getVertex(const Vec2& pos) const;
    Vec3 getOriginalVertex(const Vec2& pos) const;
    void setVertex(const Vec2& pos, const Vec3& vertex);
    // Column-major: vertex (x, y) at x * (rows + 1) + y.
    const std::vector<Vec3>& getVertices() const { return _vertices; }
    const std::vector<Vec3>& getOriginalVertices() const { return _originalVertices; }
    // Whether every vertex is at rest.
    bool isAtRest() const { return _vertices == _originalVertices; }
    void reuse() override;

private:
    Grid3D() = default;
    bool init(const Size& gridSize, const Rect& rect);
    // -1 outside the grid.
    long indexOf(const Vec2& pos) const;
    std::vector<Vec3> _vertices, _originalVertices;
};

} // namespace engine
