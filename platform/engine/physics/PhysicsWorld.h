#pragma once
// The rigid-body world of a scene (Scene::createWithPhysics), over Chipmunk.
//
// The director advances the running scene's world after the frame's schedules and actions,
// in fixed steps of kFixedStep (a frame longer than kMaxStepsPerFrame steps drops the rest).
// Around each step the bodies and their nodes are kept in step: a node moved by the program
// (position, actions, a parent moving) moves its body; a dynamic body moved by the
// simulation moves its node. Bodies never turn: shapes keep the node's rotation out of it.
#include <vector>
#include "base/Types.h"

struct cpSpace;

namespace engine {

class PhysicsBody;
class Scene;

class PhysicsWorld {
public:
    static constexpr double kFixedStep = 1.0 / 60;
    static constexpr int kMaxStepsPerFrame = 8;

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Points per second squared; (0, -98) until set.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    Scene* getScene() const { return _scene; }
    // Bodies whose nodes are on this world's stage, in order of joining (enabled or not).
    const std::vector<PhysicsBody*>& getAllBodies() const { return _bodies; }

    // Advances simulated time by dt seconds in fixed steps.
    void update(float dt);

private:
    friend class PhysicsBody;
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    void step();
    Scene* _scene;
    cpSpace* _space;
    std::vector<PhysicsBody*> _bodies; // retained
    double _pending = 0;
};

} // namespace engine
