/*
 * Keeps a target node and a grid alive for grid effects and works out the rectangle a new grid
 * spans; both references are swapped by the setters and given back by the destructor.
 */
#include "visual/NodeGrid.h"

#include <new>
#include "scene/Director.h"
#include "visual/Grid.h"

namespace engine {

NodeGrid* NodeGrid::create() { return create(Rect::ZERO); }

NodeGrid* NodeGrid::create(const Rect& gridRect) {
    auto* n = new (std::nothrow) NodeGrid();
    if (n && n->init()) {
        n->_gridRect = gridRect;
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

NodeGrid::~NodeGrid() {
    safeRelease(_target);
    safeRelease(_grid);
}

void NodeGrid::setTarget(Node* target) {
    if (target == _target) return;
    // Retained before the old target is released, since the old one may hold the last reference to
    // the new one.
    safeRetain(target);
    safeRelease(_target);
    _target = target;
}

void NodeGrid::setGrid(GridBase* grid) {
    if (grid == _grid) return;
    safeRetain(grid);
    safeRelease(_grid);
    _grid = grid;
}

Rect NodeGrid::getEffectiveGridRect() const {
    // Both sides must be above 0: a 100 × 0 rectangle counts as unset.
    if (_gridRect.size.width > 0 && _gridRect.size.height > 0) return _gridRect;
    if (Director::exists()) {
        Size win = Director::getInstance()->getWinSize();
        if (win.width > 0 && win.height > 0) return Rect(Vec2::ZERO, win);
    }
    return Rect(Vec2::ZERO, _target ? _target->getContentSize() : _contentSize);
}

std::string NodeGrid::getDescription() const { return "<NodeGrid | name = " + _name + ">"; }

} // namespace engine
