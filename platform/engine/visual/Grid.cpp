/*
 * Builds the vertex lattice of a grid effect and gives access to it by grid position.
 * Grid3D::create runs init, which lets initGrid check the size and rectangle before any vertex is
 * made, then fills the rest and current positions with the same values. Lookups go through
 * indexOf, whose formula must match the order in which init appends the vertices.
 */
#include "visual/Grid.h"

#include <cmath>
#include <new>

namespace engine {

bool GridBase::initGrid(const Size& gridSize, const Rect& rect) {
    // Sides are cut to whole cells, so 2.7 becomes 2; the negated test below also turns away NaN.
    const float w = std::floor(gridSize.width), h = std::floor(gridSize.height);
    // Vertex counts come from the size: refuse what would be empty or absurdly large.
    if (!(w >= 1 && h >= 1 && w <= 4096 && h <= 4096)) return false;
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
        !std::isfinite(rect.size.height))
        return false;
    _gridSize = Size(w, h);
    _gridRect = rect;
    _step = Vec2(rect.size.width / w, rect.size.height / h);
    return true;
}

Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) {
    auto* g = new (std::nothrow) Grid3D();
    if (g && g->init(gridSize, rect)) {
        g->autorelease();
        return g;
    }
    delete g;
    return nullptr;
}

bool Grid3D::init(const Size& gridSize, const Rect& rect) {
    if (!initGrid(gridSize, rect)) return false;
    const int cols = static_cast<int>(_gridSize.width), rows = static_cast<int>(_gridSize.height);
    _vertices.clear();
    _vertices.reserve(static_cast<std::size_t>(cols + 1) * (rows + 1));
    for (int x = 0; x <= cols; ++x)
        for (int y = 0; y <= rows; ++y)
            _vertices.emplace_back(rect.origin.x + x * _step.x, rect.origin.y + y * _step.y, 0.f);
    _originalVertices = _vertices;
    return true;
}

long Grid3D::indexOf(const Vec2& pos) const {
    const float cols = _gridSize.width, rows = _gridSize.height;
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x <= cols && pos.y <= rows)) return -1;
    // Fractions are dropped: in a 4 x 3 grid both (2, 1) and (2.9, 1) give 2 * (3 + 1) + 1 = 9.
    const long x = static_cast<long>(pos.x), y = static_cast<long>(pos.y);
    return x * (static_cast<long>(rows) + 1) + y;
}

Vec3 Grid3D::getVertex(const Vec2& pos) const {
    long i = indexOf(pos);
    return i < 0 ? Vec3() : _vertices[static_cast<std::size_t>(i)];
}

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const {
    long i = indexOf(pos);
    return i < 0 ? Vec3() : _originalVertices[static_cast<std::size_t>(i)];
}

void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
    long i = indexOf(pos);
    if (i >= 0) _vertices[static_cast<std::size_t>(i)] = vertex;
}

// A call that moves the rest shape uses up one reuse; with none left nothing changes.
void Grid3D::reuse() {
    if (_reuseGrid <= 0) return;
    _originalVertices = _vertices;
    --_reuseGrid;
}

} // namespace engine
