#pragma once
// Listeners. Node-bound ones (scene-graph priority) are ordered topmost-drawn first and
// are paused while their node is not running; fixed-priority ones are ordered by number.
#include <functional>
#include <string>
#include <vector>
#include "base/Ref.h"
#include "events/Event.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };
    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }
    bool isRegistered() const { return _registered; }
    void setRegistered(bool r) {
        _registered = r;
        if (r) ++_registrations;
    }
    // A dispatch calls a listener only under the registration it began with: one removed and
    // added again by a callback waits for the next dispatch.
    unsigned getRegistrations() const { return _registrations; }
    Node* getAssociatedNode() const { return _node; }
    void setAssociatedNode(Node* node) { _node = node; }
    int getFixedPriority() const { return _fixedPriority; }
    void setFixedPriority(int p) { _fixedPriority = p; }
    virtual EventListener* clone() = 0;

protected:
    explicit EventListener(Type type) : _type(type) {}
    Type _type;
    bool _enabled = true;
    bool _paused = true;
    bool _registered = false;
    unsigned _registrations = 0;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    const std::string& getEventName() const { return _eventName; }
    std::function<void(EventCustom*)> onEvent;
    EventListenerCustom* clone() override;

private:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    std::string _eventName;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    // Returning true claims the touch: its moved, ended and cancelled go only here.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A swallowing listener that claims a touch hides it from the listeners after it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    // For a node-bound listener whose onTouchBegan does nothing for a touch outside its node's
    // content box: the dispatcher then skips it for touches off that box on screen. A listener
    // that claims touches outside its box keeps the default and is asked for every touch.
    void setClaimsOnlyInsideNode(bool inside) { _onlyInside = inside; }
    bool claimsOnlyInsideNode() const { return _onlyInside; }
    std::vector<Touch*>& claimedTouches() { return _claimed; }
    EventListenerTouchOneByOne* clone() override;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool _swallow = false;
    bool _onlyInside = false;
    std::vector<Touch*> _claimed;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
    EventListenerTouchAllAtOnce* clone() override;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
    EventListenerKeyboard* clone() override;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

} // namespace engine
