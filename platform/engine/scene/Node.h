#pragma once
// The scene-graph node: hierarchy, transform, lifecycle hooks, schedules and actions.
//
// Lifecycle, in this order: a node added to a running parent gets onEnter(); once the
// parent's entrance transition has finished it also gets onEnterTransitionDidFinish().
// Leaving: onExitTransitionDidStart(), then onExit(); removal "with cleanup" then calls
// cleanup(), which stops its actions and schedules and drops its listeners.
// While a node is not running its schedules, actions and node-bound listeners are paused.
// Components (scene/Component.h) enter after the node's children and exit before them.
#include <functional>
#include <string>
#include <vector>
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

class Action;
class Component;
class PhysicsBody;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static Node* create();
    ~Node() override;
    virtual bool init();

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T> T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    // Children in drawing order: ascending local z, then order of arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void setParent(Node* parent) {
        if (_parent == parent) return;
        _parent = parent;
        geometryChanged(); // world transforms hang from the parent
    }
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren() const;
    // The scene this node is in (walks up the parents), or null.
    Scene* getScene() const;

    // --- identity ---
    const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object); // retained
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    // Binds the node to the key frames of a layout-file timeline (0: unbound).
    int getActionTag() const { return _actionTag; }
    void setActionTag(int tag) { _actionTag = tag; }

    // --- z order ---
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }

    // --- transform ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    // Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);
    virtual void setAnchorPoint(const Vec2& p);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height}; }
    // Layers and scenes ignore their anchor for positioning (their origin sits at the position).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The "AR" variants measure from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Rectangle of the content in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ---
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- lifecycle hooks ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Whether the entrance transition of this node's subtree has finished.
    bool isTransitionFinished() const { return _transitionFinished; }

    // --- schedules (targets this node; paused while not running) ---
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Runs the components' updates; overrides call it to keep them.
    virtual void update(float dt);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses or resumes this node's schedules, actions and listeners.
    virtual void pause();
    virtual void resume();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    std::size_t getNumberOfRunningActions() const;

    // --- components (scene/Component.h) ---
    // False for null, a component that has an owner, or a name this node already has.
    // A physics body added this way replaces the node's body, as setPhysicsBody does.
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    bool removeComponent(Component* component);
    void removeAllComponents();
    const std::vector<Component*>& getComponents() const { return _components; }

    // --- physics (physics/PhysicsBody.h) ---
    // One body per node, kept as its component "PhysicsBody": a new body replaces the old,
    // null removes it. It joins the world of the node's scene while the node is on stage.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // --- engine services ---
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Visits the subtree in drawing order (children with z < 0, this, the rest).
    // The callback returns false to skip a node's children; children with z < 0 come before
    // the node's own call, so only its z >= 0 children can be skipped. The callback must not
    // change the tree.
    void visit(const std::function<bool(Node*)>& fn);

    // Short description for traces: type and name.
    virtual std::string getDescription() const;

protected:
    Node();
    void childrenAltered() { _reorderChildDirty = true; }
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool doCleanup);

    std::string _name;
    int _tag = INVALID_TAG;
    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _reorderChildDirty = false;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    unsigned long long _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;

    bool _visible = true;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor, _displayedColor;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    bool _running = false;
    bool _transitionFinished = false;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;
    int _actionTag = 0;

    // Retained for the lifetime of the node so services outlive their targets.
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

private:
    friend class EventDispatcher;
    friend class Director;
    // Changes whenever any parent gains, loses or reorders a child, a global z changes, or
    // the running scene changes: the dispatcher keeps its drawing order until then.
    static unsigned long long s_treeVersion;
    // Changes whenever any node moves, turns, scales, resizes or changes parent: world
    // transforms computed since are still good.
    static unsigned long long s_geometryVersion;
    void geometryChanged() { ++s_geometryVersion; }
    void treeChanged() {
        ++s_treeVersion;
        ++s_geometryVersion;
    }
    // The node-to-world transform as of `_worldVersion` (0: never computed).
    mutable AffineTransform _worldTransform;
    mutable unsigned long long _worldVersion = 0;
    // Kept by the dispatcher: its listeners bound to this node, and the node's place in the
    // drawing order as of the last ordering (-1: not on the running scene).
    unsigned int _eventListenerCount = 0;
    long _eventDrawRank = -1;
    // Calls fn for each current child, on a retained copy: fn may add or remove children.
    template <typename Fn> void forEachChild(Fn fn);
    void updateCascadeOpacity();
    void updateCascadeColor();
    // Keeps the node alive across a callback that may remove it.
    std::function<void(float)> retainingCallback(const std::function<void(float)>& callback);
    bool _beingRemoved = false;
    bool _usesNormalizedPosition = false;
    std::vector<Component*> _components; // retained, in order of arrival
    PhysicsBody* _physicsBody = nullptr; // also among the components
    // Calls fn for each attached component on a retained copy: fn may add or remove some.
    template <typename Fn> void forEachComponent(Fn fn);
    void enterComponents();
    void exitComponents();
    Vec2 _normalizedPosition;
};

} // namespace engine
