#pragma once
// The touch mix-in of the game's tappable and draggable things: one single-touch listener on
// one node, a rectangle hit test, and began, ended, cancelled and moved-upwards callbacks.
#include <functional>
#include <memory>

#include "base/Types.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Ref;
class Touch;
} // namespace engine

namespace zuvo {

class RedirectEventTouch;

class NodeTouchListener {
public:
    using TouchCallback = std::function<void(engine::Ref* owner)>;
    using MovedCallback = std::function<void(engine::Ref* owner, engine::Event* event)>;

    NodeTouchListener() = default;
    virtual ~NodeTouchListener();
    NodeTouchListener(const NodeTouchListener&) = delete;
    NodeTouchListener& operator=(const NodeTouchListener&) = delete;

    // The node whose rectangle receives touches; null registers nothing.
    virtual engine::Node* getTouchableNode() = 0;
    // Passed to the callbacks.
    virtual engine::Ref* getTouchListenerOwner() { return nullptr; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);

    // Registers one listener with the touchable node's drawing order. Owners call it once.
    void setupTouchListener(bool swallowTouches = true);
    // Removes every listener of the touchable node (not of its children), then ours.
    void cancelTouchListener();
    // Edges included; rotation and scale through the node's transform.
    bool touchHits(engine::Touch* touch);

    void setTouchBeginEventCallback(TouchCallback fn) { touchBeganCallback = std::move(fn); }
    void setTouchEndEventCallback(TouchCallback fn) { touchEndedCallback = std::move(fn); }
    void setTouchMovedCallback(MovedCallback fn) { touchMovedCallback = std::move(fn); }
    // Owners that need the cancel copy their ended callback here.
    void setTouchCancelEventCallback(TouchCallback fn) { touchCancelledCallback = std::move(fn); }
    void clearTouchCallbacks();

    bool hasTouchListener() const { return touchListener != nullptr; }
    bool getIsTouching() const { return isTouching; }
    const engine::Vec2& getTouchStart() const { return touchStart; }

    // A move counts as upwards when it lies above the start by more than this (points): a
    // share of the device frame's height.
    static float moveThreshold();

    // A hand-over event the owner parks until it is dispatched.
    std::shared_ptr<RedirectEventTouch> redirectTouch;

protected:
    // Removes and forgets our listener; carriers call it before they let go of their node.
    void releaseTouchListener();

    TouchCallback touchBeganCallback;
    TouchCallback touchEndedCallback;
    TouchCallback touchCancelledCallback;
    MovedCallback touchMovedCallback;
    engine::EventListenerTouchOneByOne* touchListener = nullptr; // retained
    // Set at a claimed began, reset only at the next began.
    bool isTouching = false;
    engine::Vec2 touchStart;
};

} // namespace zuvo
