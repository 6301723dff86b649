/*
 * Implements intrusive counting, where an object starts with one reference and deletes itself at
 * zero, plus a pool that releases its objects later.
 */
#include "base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a freed object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a freed object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    // Takes no reference of its own, and an object added twice is released twice.
    _objects.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

void AutoreleasePool::clear() {
    // A destructor run by this clear may autorelease new objects: they belong to the next frame.
    if (_clearing) return;
    _clearing = true;
    std::vector<Ref*> objects;
    // Destructors run by release may push into _objects, which would invalidate a loop over it.
    objects.swap(_objects);
    for (Ref* object : objects) object->release();
    _clearing = false;
}

} // namespace engine
