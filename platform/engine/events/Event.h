#pragma once
// Events: custom (by name), touch, keyboard.
#include <string>
#include <vector>
#include "base/Ref.h"

namespace engine {

class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM, OTHER };
    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    void resetStopped() { _stopped = false; }
    // The node of the listener currently handling the event (null for fixed priority).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), _name(name) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

private:
    std::string _name;
    void* _userData = nullptr;
};

// A touch event holds a reference to each of its touches: an event that the program keeps for
// a later frame (a touch handed from one node to another) stays valid after its finger lifted.
// Dispatched, a touch event reaches one-by-one listeners at BEGAN, and afterwards only those
// that claimed its touches at their BEGAN, whether the event is the engine's or the program's
// own: a program event with the BEGAN code lets a listener claim a touch in progress, so that
// the real moves and end of that finger reach it from then on; when that finger has already
// lifted, the claimant hears a cancel at once.
// The dispatcher sets the current target to each listener's node as it calls it (null for
// fixed-priority listeners) and clears it afterwards, over whatever the event carried.
// Raw listeners are called whether or not their node is visible; widgets refuse touches while
// they or an ancestor are hidden (their own hit test).
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventTouch(const EventTouch& other);
    EventTouch& operator=(const EventTouch& other);
    ~EventTouch() override;
    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode c) { _code = c; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches);

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches; // retained
};

class EventKeyboard : public Event {
public:
    // Key codes as the program uses them: 6 back (Android) / escape, 7 backspace.
    enum class KeyCode : int { KEY_NONE = 0, KEY_BACK = 6, KEY_ESCAPE = 6, KEY_BACKSPACE = 7, KEY_ENTER = 35, KEY_SPACE = 59, KEY_MENU = 15 };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _keyCode(code), _isPressed(pressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

} // namespace engine
