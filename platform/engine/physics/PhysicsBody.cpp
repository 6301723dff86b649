#include "physics/PhysicsBody.h"

#include <cmath>
#include <new>
#include <chipmunk/chipmunk.h>

#include "physics/PhysicsWorld.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// World position of the centre of a node's content, and the node's world scale.
void centreOf(const Node* node, Vec2& centre, Vec2& scale) {
    const Size& s = node->getContentSize();
    const AffineTransform t = node->getNodeToWorldTransform();
    centre = t.apply(Vec2(s.width / 2, s.height / 2));
    scale = Vec2(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
}

bool near(const Vec2& a, const Vec2& b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; }

Vec2 toVec2(cpVect v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// The usual integration, then the body's speed limit.
void limitedVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, gravity, damping, dt);
    const auto* self = static_cast<const PhysicsBody*>(cpBodyGetUserData(body));
    const double limit = self->getVelocityLimit();
    const cpVect v = cpBodyGetVelocity(body);
    const double speed = cpvlength(v);
    if (speed > limit) cpBodySetVelocity(body, cpvmult(v, limit / speed));
}

} // namespace

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    if (!(radius > 0)) return nullptr;
    return make(true, material, {Shape{true, offset, Vec2::ZERO, radius}});
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    const float w = size.width / 2, h = size.height / 2;
    const float r = border > 0 ? border / 2 : 0;
    const Vec2 corners[4] = {offset + Vec2(-w, -h), offset + Vec2(w, -h), offset + Vec2(w, h), offset + Vec2(-w, h)};
    std::vector<Shape> edges;
    for (int i = 0; i < 4; ++i) edges.push_back(Shape{false, corners[i], corners[(i + 1) % 4], r});
    return make(false, material, std::move(edges));
}

PhysicsBody* PhysicsBody::make(bool dynamic, const PhysicsMaterial& material, std::vector<Shape> shapes) {
    auto* body = new (std::nothrow) PhysicsBody(dynamic, material, std::move(shapes));
    if (body && body->init()) {
        body->autorelease();
        return body;
    }
    delete body;
    return nullptr;
}

PhysicsBody::PhysicsBody(bool dynamic, const PhysicsMaterial& material, std::vector<Shape> shapes)
    : _dynamic(dynamic), _material(material), _shapeDescs(std::move(shapes)) {
    setName(COMPONENT_NAME);
    // Bodies do not turn: an infinite moment keeps contacts from spinning them.
    _body = dynamic ? cpBodyNew(1, INFINITY) : cpBodyNewStatic();
    cpBodySetUserData(_body, this);
    if (dynamic) cpBodySetVelocityUpdateFunc(_body, limitedVelocity);
    buildShapes(_scale);
}

PhysicsBody::~PhysicsBody() {
    detach();
    for (cpShape* s : _shapes) cpShapeFree(s);
    cpBodyFree(_body);
}

void PhysicsBody::buildShapes(const Vec2& scale) {
    cpSpace* space = _inSpace ? _world->_space : nullptr;
    for (cpShape* s : _shapes) {
        if (space) cpSpaceRemoveShape(space, s);
        cpShapeFree(s);
    }
    _shapes.clear();
    double area = 0;
    for (const Shape& d : _shapeDescs) {
        const cpVect a = cpv(d.a.x * scale.x, d.a.y * scale.y);
        cpShape* shape;
        if (d.circle) {
            const double r = d.radius * scale.x;
            shape = cpCircleShapeNew(_body, r, a);
            area += kPi * r * r;
        } else {
            shape = cpSegmentShapeNew(_body, a, cpv(d.b.x * scale.x, d.b.y * scale.y), d.radius);
        }
        cpShapeSetElasticity(shape, _material.restitution);
        cpShapeSetFriction(shape, _material.friction);
        if (space) cpSpaceAddShape(space, shape);
        _shapes.push_back(shape);
    }
    if (_dynamic) {
        const double mass = _material.density * area;
        cpBodySetMass(_body, mass > 0 && std::isfinite(mass) ? mass : 1.0);
    }
    _scale = scale;
}

float PhysicsBody::getMass() const {
    return _dynamic ? static_cast<float>(cpBodyGetMass(_body)) : std::numeric_limits<float>::infinity();
}

Vec2 PhysicsBody::limited(const Vec2& v) const {
    const float speed = v.length();
    return speed > _velocityLimit ? v * (_velocityLimit / speed) : v;
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!_dynamic) return;
    const Vec2 v = limited(velocity);
    cpBodySetVelocity(_body, cpv(v.x, v.y));
}

Vec2 PhysicsBody::getVelocity() const { return toVec2(cpBodyGetVelocity(_body)); }

void PhysicsBody::setVelocityLimit(float limit) {
    _velocityLimit = limit > 0 ? limit : 0;
    setVelocity(getVelocity());
}

void PhysicsBody::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_world) return;
    if (enabled) attach();
    else detach();
}

Vec2 PhysicsBody::getPosition() const {
    if (!_inSpace && getOwner()) {
        Vec2 centre, scale;
        centreOf(getOwner(), centre, scale);
        return centre;
    }
    return toVec2(cpBodyGetPosition(_body));
}

PhysicsWorld* PhysicsBody::findWorld() const {
    for (Node* n = getOwner(); n; n = n->getParent())
        if (auto* scene = dynamic_cast<Scene*>(n))
            if (scene->getPhysicsWorld()) return scene->getPhysicsWorld();
    return nullptr;
}

void PhysicsBody::onEnter() {
    if (PhysicsWorld* world = findWorld()) world->addBody(this);
}

void PhysicsBody::onExit() {
    if (_world) _world->removeBody(this);
}

void PhysicsBody::attach() {
    if (_inSpace || !_world) return;
    if (Node* owner = getOwner()) {
        Vec2 centre, scale;
        centreOf(owner, centre, scale);
        if (!near(scale, _scale)) buildShapes(scale);
        cpBodySetPosition(_body, cpv(centre.x, centre.y));
        _lastCentre = centre;
    }
    cpSpace* space = _world->_space;
    cpSpaceAddBody(space, _body);
    for (cpShape* s : _shapes) cpSpaceAddShape(space, s);
    _inSpace = true;
}

void PhysicsBody::detach() {
    if (!_inSpace) return;
    cpSpace* space = _world->_space;
    for (cpShape* s : _shapes) cpSpaceRemoveShape(space, s);
    cpSpaceRemoveBody(space, _body);
    _inSpace = false;
}

void PhysicsBody::followNode() {
    Node* owner = getOwner();
    if (!owner) return;
    Vec2 centre, scale;
    centreOf(owner, centre, scale);
    if (!near(scale, _scale)) buildShapes(scale);
    if (near(centre, _lastCentre)) return;
    cpBodySetPosition(_body, cpv(centre.x, centre.y));
    if (!_dynamic) cpSpaceReindexShapesForBody(_world->_space, _body);
    _lastCentre = centre;
}

void PhysicsBody::moveNode() {
    Node* owner = getOwner();
    if (!_dynamic || !owner) return;
    // Contacts may push a body past its limit within a step; the limit holds between steps.
    setVelocity(getVelocity());
    const Vec2 target = toVec2(cpBodyGetPosition(_body));
    if (near(target, _lastCentre)) return;
    const Size& s = owner->getContentSize();
    const Vec2 inParent = owner->getParent() ? owner->getParent()->convertToNodeSpace(target) : target;
    const Vec2 now = owner->getNodeToParentTransform().apply(Vec2(s.width / 2, s.height / 2));
    owner->setPosition(owner->getPosition() + (inParent - now));
    Vec2 scale;
    centreOf(owner, _lastCentre, scale);
}

} // namespace engine
