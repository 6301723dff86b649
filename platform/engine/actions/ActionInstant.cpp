/*
 * Implements the actions that take no time: call a function, show, hide, toggle, place or remove a
 * node. ActionInstant::step ignores the elapsed time and calls update(1), and the subclasses do
 * their work in update without looking at its argument. A container such as Sequence calls update
 * itself, without step. Objects are built by make, which creates a Maker subclass, lets it fill
 * the protected fields and returns it autoreleased.
 */
#include "actions/ActionInstant.h"

#include <new>
#include "scene/Node.h"

namespace engine {

namespace {

template <typename T>
T* make(const std::function<void(T*)>& setup = {}) {
    T* p = new (std::nothrow) T();
    if (!p) return nullptr;
    // An empty setup is allowed: Show, Hide and ToggleVisibility have no fields to fill.
    if (setup) setup(p);
    p->autorelease();
    return p;
}

struct CallFuncMaker : CallFunc {
    void set(const std::function<void()>& f) { _function = f; }
};
struct CallFuncNMaker : CallFuncN {
    void set(const std::function<void(Node*)>& f) { _function = f; }
};
struct PlaceMaker : Place {
    void set(const Vec2& p) { _position = p; }
};
struct RemoveSelfMaker : RemoveSelf {
    void set(bool c) { _cleanup = c; }
};
struct ShowMaker : Show {};
struct HideMaker : Hide {};
struct ToggleMaker : ToggleVisibility {};

} // namespace

void ActionInstant::step(float) { update(1); }

CallFunc* CallFunc::create(const std::function<void()>& func) {
    return make<CallFuncMaker>([&](CallFuncMaker* p) { p->set(func); });
}
CallFunc* CallFunc::clone() const { return create(_function); }
// A callback has no opposite, so it is repeated. Returning null instead would make the reverse of
// a whole Sequence null.
CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float) {
    if (_function) _function();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    return make<CallFuncNMaker>([&](CallFuncNMaker* p) { p->set(func); });
}
CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::update(float) {
    if (_function) _function(_target);
}

Show* Show::create() { return make<ShowMaker>(); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return make<HideMaker>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return make<ToggleMaker>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the first state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    return make<PlaceMaker>([&](PlaceMaker* p) { p->set(position); });
}
Place* Place::clone() const { return create(_position); }
// The earlier position is not recorded, so the reverse places the node at the same point again.
Place* Place::reverse() const { return clone(); }
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return make<RemoveSelfMaker>([&](RemoveSelfMaker* p) { p->set(cleanup); });
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
RemoveSelf* RemoveSelf::reverse() const { return clone(); }
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

} // namespace engine
