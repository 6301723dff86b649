#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <chipmunk/chipmunk.h>

#include "physics/PhysicsBody.h"

namespace engine {

namespace {

// Debian's Chipmunk is built with its debug checks on: the first space of a process prints a
// two-line banner to standard output, which hosts read as their own output. That one space is
// made with standard output sent to /dev/null.
cpSpace* newSpace() {
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const bool redirected = saved >= 0 && devNull >= 0 && dup2(devNull, STDOUT_FILENO) >= 0;
        cpSpaceFree(cpSpaceNew());
        std::fflush(stdout);
        if (redirected) dup2(saved, STDOUT_FILENO);
        if (devNull >= 0) close(devNull);
        if (saved >= 0) close(saved);
    });
    return cpSpaceNew();
}

} // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _space(newSpace()) {
    cpSpaceSetGravity(_space, cpv(0, -98));
}

PhysicsWorld::~PhysicsWorld() {
    while (!_bodies.empty()) removeBody(_bodies.back());
    cpSpaceFree(_space);
}

void PhysicsWorld::setGravity(const Vec2& gravity) { cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y)); }

Vec2 PhysicsWorld::getGravity() const {
    const cpVect g = cpSpaceGetGravity(_space);
    return {static_cast<float>(g.x), static_cast<float>(g.y)};
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->_world == this) return;
    if (body->_world) body->_world->removeBody(body);
    body->retain();
    _bodies.push_back(body);
    body->_world = this;
    if (body->_enabled) body->attach();
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    auto it = std::find(_bodies.begin(), _bodies.end(), body);
    if (it == _bodies.end()) return;
    _bodies.erase(it);
    body->detach();
    body->_world = nullptr;
    body->release();
}

void PhysicsWorld::update(float dt) {
    if (!(dt > 0)) return;
    _pending += dt;
    int steps = 0;
    // A little slack so that frames of 1/60 s in float make one step each.
    while (_pending >= kFixedStep - 1e-7) {
        if (steps == kMaxStepsPerFrame) {
            _pending = 0;
            break;
        }
        step();
        _pending -= kFixedStep;
        ++steps;
    }
    if (_pending < 0) _pending = 0;
}

void PhysicsWorld::step() {
    std::vector<PhysicsBody*> bodies(_bodies);
    for (PhysicsBody* b : bodies) b->retain();
    for (PhysicsBody* b : bodies)
        if (b->_inSpace) b->followNode();
    cpSpaceStep(_space, kFixedStep);
    for (PhysicsBody* b : bodies)
        if (b->_inSpace && b->_world == this) b->moveNode();
    for (PhysicsBody* b : bodies) b->release();
}

} // namespace engine
