/*
 * Turns the single-touch events of one node into began, moved-upwards, ended and cancelled
 * callbacks. setupTouchListener binds the engine's listener to the virtual handlers, and a began
 * that hits the node's rectangle sets isTouching, which the later handlers check first. The
 * listener's closures hold a plain pointer to this object, so it has to be removed before the
 * object or its node goes; the destructor does so as a last resort.
 */
#include "Game/Puzzle/NodeTouchListener.h"

#include "Game/Puzzle/RedirectEventTouch.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Node.h"

namespace zuvo {

namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::exists() ? engine::Director::getInstance()->getEventDispatcher() : nullptr;
}

// Keeps the object whose handler runs alive until the handler ends, so that an owner that
// lets go of itself in its own callback (a piece taken off its board) is freed afterwards.
class KeepAlive {
public:
    // The cross-cast finds the Ref side of the owner; a listener that is no Ref gives null and is
    // simply not held.
    explicit KeepAlive(NodeTouchListener* listener) : ref(dynamic_cast<engine::Ref*>(listener)) {
        engine::safeRetain(ref);
    }
    ~KeepAlive() { engine::safeRelease(ref); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    engine::Ref* ref;
};

} // namespace

NodeTouchListener::~NodeTouchListener() { releaseTouchListener(); }

void NodeTouchListener::releaseTouchListener() {
    if (!touchListener) return;
    // The dispatcher is null once the Director is gone, and then only our own reference is given
    // up.
    if (engine::EventDispatcher* d = dispatcher()) d->removeEventListener(touchListener);
    engine::safeRelease(touchListener);
}

// A frame 1334 high gives about 5 points, one of 2668 about 10. Without a view the result is 0, so
// the smallest upward move counts.
float NodeTouchListener::moveThreshold() {
    engine::GLView* view = engine::Director::exists() ? engine::Director::getInstance()->getOpenGLView() : nullptr;
    const double height = view ? view->getFrameSize().height : 0.0;
    return static_cast<float>(height * 0.0037481259370314842);
}

void NodeTouchListener::setupTouchListener(bool swallowTouches) {
    engine::Node* node = getTouchableNode();
    engine::EventDispatcher* d = dispatcher();
    // Leaves an earlier registration as it is when there is no node or dispatcher to register
    // with.
    if (!node || !d) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches);
    // Bound to the virtual handlers so that subclasses' overrides run.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        KeepAlive hold(this);
        return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        KeepAlive hold(this);
        onTouchMoved(t, e);
    };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        KeepAlive hold(this);
        onTouchEnded(t, e);
    };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        KeepAlive hold(this);
        onTouchCancelled(t, e);
    };
    // A second registration replaces the first rather than leaving it bound to nobody.
    releaseTouchListener();
    // Our own reference, given back in releaseTouchListener, keeps the pointer valid whatever the
    // dispatcher does with the listener.
    listener->retain();
    touchListener = listener;
    d->addEventListenerWithSceneGraphPriority(listener, node);
}

void NodeTouchListener::cancelTouchListener() {
    if (!touchListener) return;
    if (engine::EventDispatcher* d = dispatcher()) {
        if (engine::Node* node = getTouchableNode()) d->removeEventListenersForTarget(node, false);
    }
    releaseTouchListener();
}

void NodeTouchListener::clearTouchCallbacks() {
    touchBeganCallback = nullptr;
    touchEndedCallback = nullptr;
    touchCancelledCallback = nullptr;
    touchMovedCallback = nullptr;
}

bool NodeTouchListener::touchHits(engine::Touch* touch) {
    engine::Node* node = getTouchableNode();
    if (!node || !touch) return false;
    const engine::Vec2 p = node->convertToNodeSpace(touch->getLocation());
    const engine::Size& size = node->getContentSize();
    return p.x >= 0 && p.x <= size.width && p.y >= 0 && p.y <= size.height;
}

bool NodeTouchListener::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Cleared before the checks, so a refused touch does not leave the claim of the previous one
    // standing.
    isTouching = false;
    redirectTouch.reset();
    // A touch handed to another node is that node's alone.
    if (auto* redirect = dynamic_cast<RedirectEventTouch*>(event))
        if (redirect->getRedirectTarget() && redirect->getRedirectTarget() != getTouchableNode()) return false;
    if (!touchHits(touch)) return false;
    isTouching = true;
    touchStart = touch->getLocation();
    if (touchBeganCallback) touchBeganCallback(getTouchListenerOwner());
    return true;
}

void NodeTouchListener::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (!isTouching || !touch || !dynamic_cast<engine::EventTouch*>(event)) return;
    // Measured from the start, not from the last move: with a start at y 200 and a threshold of 5,
    // 205 is ignored and 206 calls back, as does each later move above that. Sideways and downward
    // moves do not.
    if (touch->getLocation().y - touchStart.y <= moveThreshold()) return;
    redirectTouch.reset();
    if (touchMovedCallback) touchMovedCallback(getTouchListenerOwner(), event);
}

void NodeTouchListener::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!isTouching) return;
    redirectTouch.reset();
    if (touchEndedCallback) touchEndedCallback(getTouchListenerOwner());
}

void NodeTouchListener::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (!isTouching) return;
    redirectTouch.reset();
    if (touchCancelledCallback) touchCancelledCallback(getTouchListenerOwner());
}

} // namespace zuvo
