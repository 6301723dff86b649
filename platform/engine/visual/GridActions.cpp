/*
 * Runs vertex effects on the grid of a NodeGrid and switches that grid on, off or over to the next
 * effect. startWithTarget either keeps the node's current grid or installs a fresh one; update
 * then computes positions from the rest shape and writes them through the grid. StopGrid and
 * ReuseGrid only change flags on the grid the node has when they run, so ReuseGrid has to run
 * after one grid action has started and before the next one starts.
 */
#include "visual/GridActions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>
#include "visual/NodeGrid.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Floors the same way as GridBase::initGrid, so the action's size equals that of the grid made
// from it and the size test in startWithTarget can succeed.
Size wholeCells(const Size& s) { return Size(std::floor(s.width), std::floor(s.height)); }
} // namespace

// ---------------------------------------------------------------- GridAction

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    _gridSize = wholeCells(gridSize);
    if (!(_gridSize.width >= 1 && _gridSize.height >= 1)) return false;
    return ActionInterval::initWithDuration(duration);
}

// Asks the node on each call instead of keeping a pointer, so a grid replaced on the node is seen
// at once.
GridBase* GridAction::getGrid() const { return _gridNodeTarget ? _gridNodeTarget->getGrid() : nullptr; }

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    if (!_gridNodeTarget) return;
    GridBase* current = _gridNodeTarget->getGrid();
    GridBase* fresh = createGrid(_gridNodeTarget->getEffectiveGridRect());
    // The current grid is kept only if it is active, has reuses left and matches in type and size.
    // The fresh grid is made first because it supplies the type and size to compare with.
    if (current && current->isActive() && current->getReuseGrid() > 0 && fresh &&
        typeid(*current) == typeid(*fresh) && current->getGridSize() == fresh->getGridSize()) {
        current->reuse();
        return;
    }
    if (current) current->setActive(false);
    // Without a grid the target is dropped, so getGrid returns null and later vertex calls have no
    // effect.
    if (!fresh) {
        _gridNodeTarget = nullptr;
        return;
    }
    _gridNodeTarget->setGrid(fresh);
    fresh->setActive(true);
}

void GridAction::stop() {
    // The node may be freed once the manager lets go of it.
    _gridNodeTarget = nullptr;
    ActionInterval::stop();
}

ActionInterval* GridAction::reverse() const {
    GridAction* c = clone();
    return c ? ReverseTime::create(c) : nullptr;
}

// ---------------------------------------------------------------- Grid3DAction

GridBase* Grid3DAction::createGrid(const Rect& rect) const { return Grid3D::create(_gridSize, rect); }

Grid3D* Grid3DAction::grid3D() const { return dynamic_cast<Grid3D*>(getGrid()); }

Vec3 Grid3DAction::getVertex(const Vec2& position) const {
    Grid3D* g = grid3D();
    return g ? g->getVertex(position) : Vec3();
}

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const {
    Grid3D* g = grid3D();
    return g ? g->getOriginalVertex(position) : Vec3();
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex) {
    if (Grid3D* g = grid3D()) g->setVertex(position, vertex);
}

Rect Grid3DAction::getGridRect() const {
    Grid3D* g = grid3D();
    return g ? g->getGridRect() : Rect::ZERO;
}

// ---------------------------------------------------------------- PageTurn3D

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    auto* a = new (std::nothrow) PageTurn3D();
    if (a && a->initWithDuration(duration, gridSize)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

PageTurn3D* PageTurn3D::clone() const { return create(_duration, _gridSize); }

void PageTurn3D::update(float t) {
    Grid3D* g = grid3D();
    if (!g) return;
    const Rect r = g->getGridRect();
    const float w = r.size.width, h = r.size.height;
    const int cols = static_cast<int>(_gridSize.width), rows = static_cast<int>(_gridSize.height);
    for (int x = 0; x <= cols; ++x) {
        for (int y = 0; y <= rows; ++y) {
            const Vec2 pos(static_cast<float>(x), static_cast<float>(y));
            // Starting from the rest position makes the result depend on t alone, so steps do not
            // add up and ReverseTime can run t backwards.
            Vec3 p = g->getOriginalVertex(pos);
            // A rectangle may have a zero side, which would otherwise divide by zero here.
            const float u = w != 0 ? (p.x - r.origin.x) / w : 0;
            const float v = h != 0 ? (p.y - r.origin.y) / h : 0;
            // Each vertex turns about the left edge; the far edge and the bottom start first,
            // and every vertex has turned half a circle by t = 1.
            const float lead = std::clamp(1.5f * t - 0.25f * (1 - u) - 0.25f * v, 0.f, 1.f);
            // At t = 0.5 the bottom-right corner (u = 1, v = 0) has lead 0.75, or 135 degrees;
            // with an arm of 100 it stands about 70.7 left of the edge and 70.7 up. The top-left
            // vertex has lead 0.25 by then.
            const float angle = kPi * lead;
            const float arm = p.x - r.origin.x;
            p.x = r.origin.x + arm * std::cos(angle);
            // Added to the rest height, which need not be zero after a reuse.
            p.z += arm * std::sin(angle);
            g->setVertex(pos, p);
        }
    }
}

// ---------------------------------------------------------------- StopGrid / ReuseGrid

namespace {
// There is no init step here, so a caller sets any parameters on the returned object, after
// checking it for null.
template <typename T>
T* makeInstant() {
    struct Made : T {};
    auto* p = new (std::nothrow) Made();
    if (p) p->autorelease();
    return p;
}
} // namespace

StopGrid* StopGrid::create() { return makeInstant<StopGrid>(); }
StopGrid* StopGrid::clone() const { return create(); }
StopGrid* StopGrid::reverse() const { return create(); }

// The grid stays on the node with its shape, but being inactive it can no longer be taken over by
// a later grid action.
void StopGrid::update(float) {
    auto* node = dynamic_cast<NodeGrid*>(_target);
    if (node && node->getGrid()) node->getGrid()->setActive(false);
}

ReuseGrid* ReuseGrid::create(int times) {
    ReuseGrid* p = makeInstant<ReuseGrid>();
    if (p) p->_times = std::max(0, times);
    return p;
}
ReuseGrid* ReuseGrid::clone() const { return create(_times); }
ReuseGrid* ReuseGrid::reverse() const { return create(_times); }

void ReuseGrid::update(float) {
    auto* node = dynamic_cast<NodeGrid*>(_target);
    // Counts add up: a grid with 1 reuse left that gets 2 more has 3.
    if (node && node->getGrid()) node->getGrid()->setReuseGrid(node->getGrid()->getReuseGrid() + _times);
}

} // namespace engine
