/*
 * Keeps a tree of reference-counted nodes and carries transforms, opacity, colour and lifecycle
 * events through it. A parent holds one reference on each child, while the child points back
 * without one. A child added to a running parent is entered at once, and removal exits it and, on
 * request, cleans it up. Schedules, actions and listeners live in services the node retains,
 * registered under the node as target and paused while it is off stage. Lifecycle hooks may change
 * the tree or the components in mid-walk, so those walks run over retained snapshots and recheck
 * membership before each call.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsBody.h"
#include "scene/Component.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace engine {

unsigned long long Node::s_treeVersion = 0;
// Shared by every node: one change outdates the cached world transforms everywhere, with no need
// to walk the descendants and mark them.
unsigned long long Node::s_geometryVersion = 1;

namespace {
// Shared by all nodes so that "order of arrival" is global, as the touch order needs.
unsigned long long s_globalOrderOfArrival = 0;
constexpr float kPi = 3.14159265358979323846f;
} // namespace

// The pool takes over the first reference, so a caller who wants to keep the node must retain it
// or add it to a parent. A node whose init() fails never reaches the pool and is deleted directly.
Node* Node::create() {
    auto* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() {
    // Creates the director if there is none. The services are retained for the node's whole life,
    // because the destructor still calls them and the director may have let them go by then.
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
    safeRetain(_scheduler);
    safeRetain(_actionManager);
    safeRetain(_eventDispatcher);
}

Node::~Node() {
    if (!_children.empty()) geometryChanged(); // a child kept elsewhere loses its parent's transform
    for (Node* child : _children) {
        // A child retained elsewhere outlives this node, so its back pointer has to go before the
        // list's reference does.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // Freed without cleanup: the components are let go without their hooks.
    for (Component* c : _components) {
        c->_owner = nullptr;
        c->_entered = false;
        c->release();
    }
    _components.clear();
    // Only an alias of an entry in _components, whose single reference was released above;
    // releasing it here would be one too many.
    _physicsBody = nullptr;
    safeRelease(_userObject);
    // A node freed without cleanup must not leave callbacks or listeners behind.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    safeRelease(_eventDispatcher);
    safeRelease(_actionManager);
    safeRelease(_scheduler);
}

bool Node::init() { return true; }

// Calls fn on the children in drawing order while fn may add or remove some. The copy keeps the
// iteration valid and the references keep each child alive. A child that an earlier call removed
// fails the parent check and is skipped, and one added meanwhile is not in the copy, so addChild()
// has to enter it itself.
template <typename Fn> void Node::forEachChild(Fn fn) {
    if (_children.empty()) return;
    sortAllChildren();
    std::vector<Node*> children(_children);
    for (Node* c : children) c->retain();
    for (Node* c : children)
        if (c->_parent == this) fn(c);
    for (Node* c : children) c->release();
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    if (!child) return;
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // A child that already has a parent is refused below and keeps its tag.
    if (!child->_parent) child->_tag = tag;
    addChild(child, localZOrder, child->_name);
}

// The other overloads end here. The child is fully linked, with list entry, name and parent,
// before any hook runs, so onEnter() can already use its parent.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child == this) return;
    if (child->_parent) {
        logPrint(LOG_ERROR, "engine", "addChild: %s already has a parent", child->getDescription().c_str());
        return;
    }
    insertChild(child, localZOrder);
    child->_name = name;
    child->_parent = this;
    // A normalized position is a fraction of the parent's content size, so it can be turned into
    // points only now.
    if (child->_usesNormalizedPosition) child->setNormalizedPosition(child->_normalizedPosition);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    // A parent that is off stage enters the child later, in its own onEnter(). If it runs but its
    // transition is unfinished, only onEnter() is called here and the second event comes with the
    // parent's onEnterTransitionDidFinish().
    if (_running) {
        child->retain();
        child->onEnter();
        // The hook may have moved or removed the child.
        if (_transitionFinished && child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::insertChild(Node* child, int z) {
    treeChanged();
    // Sorting waits until the order is next needed, so adding many children in a row costs one
    // sort.
    _reorderChildDirty = true;
    child->retain();
    child->_localZOrder = z;
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    _children.push_back(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    // A node that is not a child of this one is ignored.
    if (it == _children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children added by the hooks below stay: they arrived after the removal began.
    std::vector<Node*> children;
    // With the list emptied first, a hook that calls removeChild() finds nothing, so no child is
    // released twice. Each child keeps its parent pointer until its hooks are done.
    children.swap(_children);
    if (!children.empty()) treeChanged();
    for (Node* child : children) {
        child->_beingRemoved = true;
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->_beingRemoved = false;
        if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
        if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
        child->_parent = nullptr;
        child->release();
    }
}

// Exit and cleanup run while the child is still in the list and still has its parent, so the hooks
// can reach both. Only then is it unlinked.
void Node::detachChild(Node* child, std::size_t index, bool doCleanup) {
    (void)index; // the hooks may shift the list; look the child up again afterwards
    // A hook that removes the child again while it is being removed changes nothing.
    if (child->_beingRemoved) return;
    child->_beingRemoved = true;
    // A reference of this function's own, besides the list's: the child must outlive its hooks and
    // the release that goes with the erase.
    child->retain();
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->_beingRemoved = false;
    // A hook such as removeAllChildren() may have emptied the list meanwhile; then the list's
    // reference is already gone and must not be released again here.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end() && child->_parent == this) {
        treeChanged();
        _children.erase(it);
        // 255, like white for the colour, is the neutral parent value: off this parent the child
        // shows its own opacity.
        if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
        if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// With duplicate tags the first match wins. The list is searched as it stands, without sorting, so
// which one that is can change once a pending sort has run.
Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return _children;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    // A reordered child goes behind the others of its new z, as if it had just arrived.
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    _reorderChildDirty = true;
    treeChanged();
}

// Does the sort that insertChild() and reorderChild() only ask for. std::sort does not keep equal
// elements in order, so the arrival number, new for each insertion or reorder, settles ties:
// children with z 0, -1, 0 and arrivals 5, 6, 7 come out as 6, 5, 7.
void Node::sortAllChildren() const {
    if (!_reorderChildDirty) return;
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// Null unless the topmost ancestor is a Scene, as for a node not yet added to one. A scene without
// a parent returns itself.
Scene* Node::getScene() const {
    const Node* top = this;
    while (top->_parent) top = top->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::setUserObject(Ref* object) {
    // Retain comes before release so that setting the same object again cannot free it in between.
    safeRetain(object);
    safeRelease(_userObject);
    _userObject = object;
}

// --- z order ---

void Node::setLocalZOrder(int z) {
    // An unchanged z keeps the node's place among its equals. Calling reorderChild() directly with
    // the same z moves it behind them.
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) _parent->reorderChild(this, z);
}

void Node::setGlobalZOrder(float z) {
    if (_globalZOrder == z) return;
    _globalZOrder = z;
    ++s_treeVersion; // touch order
}

// --- transform ---

void Node::setPosition(const Vec2& p) {
    _position = p;
    // Leaves normalized mode, so a later addChild() does not replace this position.
    _usesNormalizedPosition = false;
    geometryChanged();
}

void Node::setNormalizedPosition(const Vec2& p) {
    _normalizedPosition = p;
    _usesNormalizedPosition = true;
    // Without a parent the fraction is only stored, and addChild() calls this again. In a 200x400
    // parent, (0.5, 0.25) becomes (100, 100).
    if (_parent) {
        const Size& s = _parent->getContentSize();
        _position = Vec2(p.x * s.width, p.y * s.height);
        geometryChanged();
    }
}

void Node::setAnchorPoint(const Vec2& p) {
    _anchorPoint = p;
    geometryChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    geometryChanged();
}

void Node::setContentSize(const Size& s) {
    _contentSize = s;
    geometryChanged();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    geometryChanged();
}

void Node::setScaleX(float s) { setScale(s, _scaleY); }
void Node::setScaleY(float s) { setScale(_scaleX, s); }

void Node::setRotation(float degrees) {
    _rotation = degrees;
    geometryChanged();
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then rotate clockwise about the anchor, then move the anchor to the position.
    // Most nodes are not rotated: skip the trigonometry, hit tests walk this for every parent.
    float cs = 1, sn = 0;
    if (_rotation != 0) {
        const float radians = _rotation * kPi / 180.0f;
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    AffineTransform t;
    // The columns (a, b) and (c, d) are the images of the node's x and y axes. At 90 degrees and
    // scale 1, x goes to (0, -1), which is clockwise with y up.
    t.a = cs * _scaleX;
    t.b = -sn * _scaleX;
    t.c = sn * _scaleY;
    t.d = cs * _scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    // Layers and scenes keep their bottom-left corner at the position; the anchor stays the pivot.
    if (_ignoreAnchorPointForPosition) origin += anchor;
    // Chosen so that the anchor lands exactly on origin. With scale 2, no rotation, the anchor at
    // (50, 50) points and position (100, 100), tx is 100 - 2 * 50 = 0, and the point (50, 50) maps
    // to (100, 100).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

// Recurses to the root once per geometry version. Each ancestor caches its own result on the way,
// so siblings reuse the parent's. A new setter that alters the local transform must call
// geometryChanged(), or this keeps returning the old matrix.
AffineTransform Node::getNodeToWorldTransform() const {
    // Good until any node's geometry changes; hit tests and the frame's pass share it.
    if (_worldVersion != s_geometryVersion) {
        const AffineTransform local = getNodeToParentTransform();
        _worldTransform = _parent ? _parent->getNodeToWorldTransform().concat(local) : local;
        _worldVersion = s_geometryVersion;
    }
    return _worldTransform;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Subtracted after the conversion, in unscaled node units: with the anchor at (50, 50) points,
    // node point (60, 50) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// In the parent's coordinates, and from this node's content size alone: children that reach beyond
// it do not count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- appearance ---

void Node::setVisible(bool visible) { _visible = visible; }

// The node's own value is kept apart from the displayed one, so it survives changes of parent and
// of the parent's opacity.
void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateCascadeColor();
}

void Node::updateCascadeOpacity() {
    // Relies on the parent's displayed value being current, which holds because each change is
    // pushed down at once. A parent that does not cascade counts as fully opaque.
    const uint8_t parentOpacity =
        (_parent && _parent->_cascadeOpacityEnabled) ? _parent->_displayedOpacity : static_cast<uint8_t>(255);
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateCascadeColor() {
    const Color3B parentColor = (_parent && _parent->_cascadeColorEnabled) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer arithmetic, rounded down: 128 under a parent showing 128 displays 64, and a child of
    // 200 below that displays 50. The product is computed as int, so it does not overflow the
    // byte, and a parent value of 255 leaves the node's own unchanged.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    // The same product for each channel, with white as the neutral parent colour.
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parent.r / 255),
                              static_cast<uint8_t>(_realColor.g * parent.g / 255),
                              static_cast<uint8_t>(_realColor.b * parent.b / 255));
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    // Set before the update, because updateDisplayedOpacity() hands the value to the children only
    // when the flag is on.
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        _displayedOpacity = _realOpacity;
        // The children stop depending on this node, so each returns to its own opacity and passes
        // that on where it cascades itself.
        for (Node* child : _children) child->updateDisplayedOpacity(255);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        _displayedColor = _realColor;
        for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    }
}

// --- lifecycle ---

void Node::onEnter() {
    // Running before the children enter, so a child added meanwhile enters exactly once.
    _running = true;
    _transitionFinished = false;
    // Releases what was scheduled, run or listened for before the node was on stage, all of which
    // was held paused.
    resume();
    // A child's hook may add a sibling, which addChild() enters at once because _running is set.
    // The check on _running keeps a child that is already on stage from entering twice.
    forEachChild([](Node* c) {
        if (!c->_running) c->onEnter();
    });
    // Components enter after the children and, in onExit(), leave before them.
    enterComponents();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so that a child added by a hook during it gets this event from
    // addChild(). The check below spares children that have already had it.
    _transitionFinished = true;
    forEachChild([](Node* c) {
        if (c->_running && !c->_transitionFinished) c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    // Announces the exit and changes no flags: the nodes count as running until onExit().
    forEachChild([](Node* c) {
        if (c->_running) c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    // Components leave while the node still counts as running. The flag then drops before the
    // children exit, so a child added by one of their hooks is not entered into a node that is
    // leaving.
    exitComponents();
    pause();
    _running = false;
    _transitionFinished = false;
    forEachChild([](Node* c) {
        if (c->_running) c->onExit();
    });
}

// Final for this subtree's schedules, actions, listeners and components. A node removed without
// cleanup has them only paused, and they resume when it enters again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    removeAllComponents();
    forEachChild([](Node* c) { c->cleanup(); });
}

// --- components ---

bool Node::addComponent(Component* component) {
    if (!component || component->_owner) return false;
    auto* body = dynamic_cast<PhysicsBody*>(component);
    // Names are unique, except that a new body takes the old body's place.
    Component* same = getComponent(component->getName());
    // Refusal leaves the component unretained and the current body in place. An empty name matches
    // nothing in getComponent(), so unnamed components do not clash.
    if (same && !(body && same == _physicsBody)) return false;
    if (body && _physicsBody) removeComponent(_physicsBody);
    component->retain();
    _components.push_back(component);
    component->_owner = this;
    if (body) _physicsBody = body;
    component->retain(); // the hooks may remove it again
    component->onAdd();
    // The onAdd() hook may have removed the component, or the node may have entered it meanwhile;
    // _entered makes sure onEnter() is not called twice for one stay.
    if (_running && component->_owner == this && !component->_entered) {
        component->_entered = true;
        component->onEnter();
    }
    component->release();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Component* c : _components)
        if (c->getName() == name) return c;
    return nullptr;
}

bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

bool Node::removeComponent(Component* component) {
    if (!component || component->_owner != this) return false;
    auto it = std::find(_components.begin(), _components.end(), component);
    if (it == _components.end()) return false;
    // Out of the list first, so a hook that removes it again changes nothing.
    _components.erase(it);
    if (component == static_cast<Component*>(_physicsBody)) _physicsBody = nullptr;
    // Only a component that has entered gets onExit(). The owner stays set through both hooks, so
    // they can still reach the node, and addComponent() refuses the component until they are done.
    if (component->_entered) {
        component->_entered = false;
        component->onExit();
    }
    component->onRemove();
    component->_owner = nullptr;
    component->release();
    return true;
}

// Reads the list afresh each round, so components added by the removal hooks go too.
void Node::removeAllComponents() {
    while (!_components.empty()) removeComponent(_components.back());
}

// The component counterpart of forEachChild(): the snapshot is retained, and a component that an
// earlier call removed is passed over.
template <typename Fn> void Node::forEachComponent(Fn fn) {
    if (_components.empty()) return;
    std::vector<Component*> list(_components);
    for (Component* c : list) c->retain();
    for (Component* c : list)
        if (c->_owner == this) fn(c);
    for (Component* c : list) c->release();
}

void Node::enterComponents() {
    forEachComponent([this](Component* c) {
        // _running is tested for each component, since the hook of an earlier one may have taken
        // the node off stage.
        if (_running && !c->_entered) {
            c->_entered = true;
            c->onEnter();
        }
    });
}

void Node::exitComponents() {
    forEachComponent([](Component* c) {
        if (!c->_entered) return;
        // Cleared before the hook, so a component that removes itself in onExit() does not receive
        // it a second time.
        c->_entered = false;
        c->onExit();
    });
}

// Null removes the current body. A new body replaces the old one through addComponent(); if it
// already belongs to a node it is refused and the old one stays.
void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == _physicsBody) return;
    if (body) addComponent(body);
    else removeComponent(_physicsBody);
}

// --- schedules ---

std::function<void(float)> Node::retainingCallback(const std::function<void(float)>& callback) {
    // Captures the node without a reference, so a schedule does not keep it alive; the destructor
    // unschedules instead. The reference is held just for the call, in which the callback may
    // remove the node from its parent.
    return [this, callback](float dt) {
        retain();
        callback(dt);
        release();
    };
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Passing !_running registers the update as paused when the node is off stage; the resume() in
    // onEnter() starts it. Timers and actions are added the same way.
    _scheduler->scheduleUpdate(this, priority, !_running, retainingCallback([this](float dt) { update(dt); }));
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

// Components get their tick through this method, so an override has to call it if they are to keep
// updating.
void Node::update(float dt) {
    forEachComponent([dt](Component* c) { c->update(dt); });
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Invoking an empty std::function throws, so it is dropped here instead of failing in a later
    // frame.
    if (!callback) return;
    _scheduler->schedule(retainingCallback(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat count of 0 asks for a single run once the delay has passed.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

// Covers this node's own schedules, actions and listeners, not those of its children. On leaving
// the stage each child pauses itself in its own onExit().
void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is off stage the action waits, paused, until onEnter().
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { _actionManager->removeAction(action); }
void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) { return _actionManager->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

Scheduler* Node::getScheduler() const { return _scheduler; }
ActionManager* Node::getActionManager() const { return _actionManager; }
EventDispatcher* Node::getEventDispatcher() const { return _eventDispatcher; }

// Children with negative z come before the node, the rest after it: z -1, 0 and 2 give the first
// child, the node, then the other two. Returning false skips the later children only, as the
// negative ones have been visited by then, and siblings of this node go on. This walks the live
// list, so fn must not add, remove or reorder children.
void Node::visit(const std::function<bool(Node*)>& fn) {
    sortAllChildren();
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(fn);
    if (!fn(this)) return;
    for (; i < _children.size(); ++i) _children[i]->visit(fn);
}

std::string Node::getDescription() const { return "Node"; }

} // namespace engine
