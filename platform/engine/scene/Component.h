#pragma once
// A behaviour attached to a node by name (Node::addComponent).
//
// Hooks, in this order: onAdd when attached; onEnter when the owner enters the stage (at once
// when it is attached to an owner already running); onExit when the owner leaves the stage or
// the component is removed from a running owner; onRemove when it is detached (removeComponent,
// or the owner's cleanup). update(dt) runs from the owner's per-frame update, so only while the
// owner has scheduleUpdate() on. The owner holds one reference while the component is attached.
#include <new>
#include <string>
#include "base/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
public:
    ENGINE_CREATE_FUNC(Component)
    virtual bool init() { return true; }

    const std::string& getName() const { return _name; }
    // Names are unique per owner; rename before attaching.
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }

    virtual void onAdd() {}
    virtual void onRemove() {}
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void update(float dt) { (void)dt; }

protected:
    Component() = default;

private:
    friend class Node;
    std::string _name;
    Node* _owner = nullptr; // not retained: the owner holds the component
    bool _entered = false;  // onEnter ran and onExit has not yet
};

} // namespace engine
