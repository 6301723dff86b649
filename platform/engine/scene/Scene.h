#pragma once
// Scene, layer and colour layer.
#include "scene/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world (physics/PhysicsWorld.h), stepped by the director while
    // the scene runs.
    static Scene* createWithPhysics();
    ~Scene() override;
    bool init() override;
    // The scene's own initialisation plus a world; subclasses call it from their init().
    virtual bool initWithPhysics();
    // Null for a scene made without one.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    std::string getDescription() const override;

private:
    PhysicsWorld* _physicsWorld = nullptr;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);
    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    std::string getDescription() const override;
};

} // namespace engine
