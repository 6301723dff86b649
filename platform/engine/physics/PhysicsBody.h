#pragma once
// A rigid body: the component "PhysicsBody" of one node (Node::setPhysicsBody).
//
// The body sits at the centre of its node's content, in world coordinates; shapes are placed
// from there by their offset and follow the node's world scale. It is in a world while its
// node is on the stage of a scene that has one (it joins when the node enters, or at once
// when set on a node already running, and leaves when the node exits), and it takes part in
// the simulation while also enabled. Edge boxes are static; circles are dynamic. A dynamic
// body whose shapes give no mass (density 0) weighs 1, so it still moves and collides.
// Restitution and friction of two touching shapes multiply: 1 and 1 bounce without loss.
#include <limits>
#include <vector>
#include "base/Types.h"
#include "scene/Component.h"

struct cpBody;
struct cpShape;

namespace engine {

class PhysicsWorld;

struct PhysicsMaterial {
    float density = 1;
    float restitution = 0.5f;
    float friction = 0.5f;
    PhysicsMaterial() = default;
    PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}
};

class PhysicsBody : public Component {
public:
    static constexpr const char* COMPONENT_NAME = "PhysicsBody";
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                     const Vec2& offset = Vec2::ZERO);
    // Four edges round a box of `size`; `border` is the edges' thickness.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                      float border = 1, const Vec2& offset = Vec2::ZERO);
    ~PhysicsBody() override;

    bool isDynamic() const { return _dynamic; }
    const PhysicsMaterial& getMaterial() const { return _material; }
    float getMass() const;
    // Points per second. Static bodies do not move: setting theirs does nothing.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // Largest speed the body keeps (held after every step and when set); none by default.
    void setVelocityLimit(float limit);
    float getVelocityLimit() const { return _velocityLimit; }
    // A disabled body stays on its node but takes no part in the simulation.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // World coordinates of the body's centre.
    Vec2 getPosition() const;
    // The world the body is in, or null.
    PhysicsWorld* getWorld() const { return _world; }

    void onEnter() override;
    void onExit() override;

private:
    friend class PhysicsWorld;
    struct Shape {
        bool circle;
        Vec2 a, b; // circle: centre offset in a; edge: end points
        float radius;
    };
    PhysicsBody(bool dynamic, const PhysicsMaterial& material, std::vector<Shape> shapes);
    static PhysicsBody* make(bool dynamic, const PhysicsMaterial& material, std::vector<Shape> shapes);
    PhysicsWorld* findWorld() const;
    void attach(); // into the world's space
    void detach();
    // Moves the body to its node when the node moved, and reshapes it when the scale changed.
    void followNode();
    // Moves a dynamic node to its body after a step.
    void moveNode();
    void buildShapes(const Vec2& scale);
    Vec2 limited(const Vec2& v) const;

    bool _dynamic;
    PhysicsMaterial _material;
    std::vector<Shape> _shapeDescs;
    cpBody* _body = nullptr;
    std::vector<cpShape*> _shapes;
    PhysicsWorld* _world = nullptr;
    bool _inSpace = false;
    bool _enabled = true;
    float _velocityLimit = std::numeric_limits<float>::infinity();
    Vec2 _scale{1, 1};      // the node's world scale the shapes were built for
    Vec2 _lastCentre;       // the node's centre when the two were last in step
};

} // namespace engine
