/*
 * Builds the full-window nodes of the scene graph: a scene, a plain layer and a coloured layer.
 * Each factory allocates, runs an init method, and either hands the object to autorelease or
 * deletes it and returns null. The init methods call their base class first and set the size last,
 * so a subclass can replace the window size it inherits. A scene can also own a physics world,
 * made once its node part is ready.
 */
#include "scene/Scene.h"

#include "physics/PhysicsWorld.h"
#include "scene/Director.h"

namespace engine {

namespace {
// Scenes and layers fill the window and keep their corner at their position.
void initFullScreen(Node* node) {
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The size is taken once, at init; nothing here updates it later.
    node->setContentSize(Director::getInstance()->getWinSize());
}
} // namespace

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// The scene is the sole owner of its world. Without one the pointer is null and the delete does
// nothing.
Scene::~Scene() { delete _physicsWorld; }

bool Scene::init() {
    if (!Node::init()) return false;
    initFullScreen(this);
    return true;
}

bool Scene::initWithPhysics() {
    // Not the virtual init(): subclasses call this from their own.
    if (!Scene::init()) return false;
    // A second call keeps the existing world. If the allocation fails the method returns false and
    // createWithPhysics() deletes the scene.
    if (!_physicsWorld) _physicsWorld = new (std::nothrow) PhysicsWorld(this);
    return _physicsWorld != nullptr;
}

std::string Scene::getDescription() const { return "Scene"; }

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    initFullScreen(this);
    return true;
}

std::string Layer::getDescription() const { return "Layer"; }

LayerColor* LayerColor::create() {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Alpha 0 leaves the layer fully transparent until a colour and opacity are set.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a virtual init() would land in LayerColor::init() and recurse
    // without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init(), which has just set the window size.
    setContentSize(Size(width, height));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

// Keeps the other dimension: changeWidth(50) turns a 200 x 100 layer into 50 x 100.
void LayerColor::changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

std::string LayerColor::getDescription() const { return "LayerColor"; }

} // namespace engine
