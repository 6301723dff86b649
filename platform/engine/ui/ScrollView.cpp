/*
 * Scrolls an inner container by moving its position within bounds derived from the two sizes.
 * Touches arrive directly or, for child widgets, through interceptTouchEvent; both routes lead to
 * handlePress, handleMove and handleRelease, and a release after a drag hands over to the
 * scheduled automatic scroll. Drags, jumps and automatic steps meet in moveInnerTo, which sends
 * the movement and edge events; resizing and cloning set the position directly and send none. A
 * press or a jump first stops a running automatic scroll.
 */
#include "ui/ScrollView.h"
#include <algorithm>
#include <cmath>
#include <new>
#include "events/Touch.h"
#include "scene/Director.h"

namespace engine::ui {

namespace {
const char* kAutoScrollKey = "ui_scrollview_autoscroll";
double now() { return Director::getInstance()->getTotalTime(); }
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* v = new (std::nothrow) ScrollView();
    if (v && v->init()) { v->autorelease(); return v; }
    delete v;
    return nullptr;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    _inner->setAnchorPoint(Vec2::ZERO);
    addProtectedChild(_inner, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::string ScrollView::getDescription() const { return "ScrollView " + _name; }

void ScrollView::setDirection(Direction dir) { _direction = dir; }

// --- geometry ---

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Passing the current size again applies the minimum size and the bounds for the new view
    // size. The container is still null if the size changes before init has made it.
    if (_inner) setInnerContainerSize(_inner->getContentSize());
}

// Each side is raised to at least the view's, which keeps minPosition at or below zero. In a view
// 100 high, a container at y 0 growing from 100 to 300 moves to y -200, so its top edge stays at
// 100.
void ScrollView::setInnerContainerSize(const Size& size) {
    Size view = _contentSize;
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    Size old = _inner->getContentSize();
    Vec2 pos = _inner->getPosition();
    _inner->setContentSize(s);
    // Keep the top edge where it was (the first rows stay in view).
    pos.y -= s.height - old.height;
    _inner->setPosition(clampPosition(pos));
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& pos) { moveInnerTo(pos); }
const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

Vec2 ScrollView::minPosition() const {
    return {_contentSize.width - _inner->getContentSize().width, _contentSize.height - _inner->getContentSize().height};
}
Vec2 ScrollView::maxPosition() const { return {0, 0}; }

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    Vec2 lo = minPosition(), hi = maxPosition();
    return {std::min(std::max(p.x, lo.x), hi.x), std::min(std::max(p.y, lo.y), hi.y)};
}

// With a lowest y of -200, 25 percent gives -200 * 0.75 = -150; y is inverted because the top
// shows at the lowest position, while x is not. A negative component keeps the current position of
// that axis.
Vec2 ScrollView::percentToPosition(const Vec2& percent) const {
    Vec2 lo = minPosition();
    Vec2 p = _inner->getPosition();
    if (percent.x >= 0) p.x = lo.x * std::min(std::max(percent.x, 0.f), 100.f) / 100.f;
    if (percent.y >= 0) p.y = lo.y * (1.f - std::min(std::max(percent.y, 0.f), 100.f) / 100.f);
    return p;
}

// Reverses percentToPosition: y -150 with a lowest y of -200 gives 25. With nothing to scroll it
// returns 0 instead of dividing by zero; a container pulled past an edge gives a value outside 0
// to 100.
float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    if (lo >= 0) return 0;
    return (1.f - _inner->getPositionY() / lo) * 100.f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    if (lo >= 0) return 0;
    return _inner->getPositionX() / lo * 100.f;
}

Vec2 ScrollView::restrictToDirection(const Vec2& d) const {
    switch (_direction) {
    case Direction::VERTICAL: return {0, d.y};
    case Direction::HORIZONTAL: return {d.x, 0};
    case Direction::BOTH: return d;
    default: return {0, 0};
    }
}

void ScrollView::dispatchEvent(EventType type) {
    if (_eventCallback) { auto cb = _eventCallback; cb(this, type); }
}

// Edge events mark an arrival: the old position must be short of the edge and the new one at or
// past it, with eps absorbing rounding. With a lowest y of -200, going from -190 to -200 sends
// SCROLL_TO_TOP, and pulling on from -200 to -205 does not.
void ScrollView::moveInnerTo(const Vec2& p) {
    Vec2 old = _inner->getPosition();
    if (old == p) return;
    _inner->setPosition(p);
    // A listener may drop the last outside reference to the view; this one keeps it alive until
    // the edge tests are done.
    retain();
    dispatchEvent(EventType::CONTAINER_MOVED);
    dispatchEvent(EventType::SCROLLING);
    Vec2 lo = minPosition();
    const float eps = 0.001f;
    if (p.y - eps <= lo.y && old.y - eps > lo.y) dispatchEvent(EventType::SCROLL_TO_TOP);
    if (p.y + eps >= 0 && old.y + eps < 0) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    if (p.x + eps >= 0 && old.x + eps < 0) dispatchEvent(EventType::SCROLL_TO_LEFT);
    if (p.x - eps <= lo.x && old.x - eps > lo.x) dispatchEvent(EventType::SCROLL_TO_RIGHT);
    release();
}

// --- jumps and automatic scrolls ---

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }
void ScrollView::jumpToPercentVertical(float p) { stopAutoScroll(); moveInnerTo(percentToPosition({-1, p})); }
void ScrollView::jumpToPercentHorizontal(float p) { stopAutoScroll(); moveInnerTo(percentToPosition({p, -1})); }
void ScrollView::jumpToPercentBothDirection(const Vec2& p) { stopAutoScroll(); moveInnerTo(percentToPosition(p)); }
void ScrollView::scrollToTop(float t, bool a) { scrollToPercentVertical(0, t, a); }
void ScrollView::scrollToBottom(float t, bool a) { scrollToPercentVertical(100, t, a); }
void ScrollView::scrollToLeft(float t, bool a) { scrollToPercentHorizontal(0, t, a); }
void ScrollView::scrollToRight(float t, bool a) { scrollToPercentHorizontal(100, t, a); }
void ScrollView::scrollToPercentVertical(float p, float t, bool a) { startAutoScroll(percentToPosition({-1, p}), t, a); }
void ScrollView::scrollToPercentHorizontal(float p, float t, bool a) { startAutoScroll(percentToPosition({p, -1}), t, a); }
void ScrollView::scrollToPercentBothDirection(const Vec2& p, float t, bool a) { startAutoScroll(percentToPosition(p), t, a); }

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
    _autoStart = _inner->getPosition();
    _autoTarget = target;
    // A duration of zero or less moves nothing yet; the first step then lands on the target at
    // once.
    _autoDuration = std::max(seconds, 0.f);
    _autoElapsed = 0;
    _autoAttenuated = attenuated;
    _autoScrolling = true;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    if (!_autoScrolling) { unschedule(kAutoScrollKey); return; }
    _autoElapsed += dt;
    float t = _autoDuration <= 0 ? 1.f : std::min(_autoElapsed / _autoDuration, 1.f);
    // Halfway through the time the attenuated scroll has covered 1 - 0.5^3 = 0.875 of the way.
    float k = _autoAttenuated ? 1.f - std::pow(1.f - t, 3.f) : t;
    retain();
    moveInnerTo(_autoStart + (_autoTarget - _autoStart) * k);
    // The flag is tested again because a listener may have stopped the scroll during the move;
    // AUTOSCROLL_ENDED is then not sent. It is cleared before the event so that a listener can
    // start the next scroll from there.
    if (t >= 1.f && _autoScrolling) {
        _autoScrolling = false;
        unschedule(kAutoScrollKey);
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
    }
    release();
}

void ScrollView::stopAutoScroll() {
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::stopOverallScroll() {
    _pressed = false;
    _dragging = false;
    stopAutoScroll();
}

// --- children go to the inner container ---

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
void ScrollView::addChild(Node* child, int z) { _inner->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { _inner->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { _inner->addChild(child, z, name); }
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == _inner) _inner->removeChild(child, cleanup);
    else Layout::removeChild(child, cleanup);
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }
Node* ScrollView::getChildByName(const std::string& name) const { return _inner->getChildByName(name); }
Node* ScrollView::getChildByTag(int tag) const { return _inner->getChildByTag(tag); }
const std::vector<Node*>& ScrollView::getChildren() const { return _inner->getChildren(); }
std::size_t ScrollView::getChildrenCount() const { return _inner->getChildrenCount(); }

// --- touches ---

void ScrollView::handlePress(Touch* touch) {
    stopAutoScroll();
    _pressed = true;
    _dragging = false;
    _touchStart = touch->getLocation();
    _lastMoveTime = now();
    _velocity = Vec2::ZERO;
}

void ScrollView::handleMove(Touch* touch) {
    if (!_pressed) return;
    // Both points are converted so that the step is in the view's own coordinates, which differ
    // from the touch's when the view is scaled or rotated.
    Vec2 delta = restrictToDirection(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    if (!_dragging) {
        _dragging = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    double t = now();
    // The floor of 1/60 s keeps the speed finite when several moves arrive at the same clock time.
    float dt = static_cast<float>(std::max(t - _lastMoveTime, 1.0 / 60));
    _lastMoveTime = t;
    _velocity = delta / dt;
    Vec2 target = _inner->getPosition() + delta;
    if (_bounceEnabled) {
        // Past an edge the container follows at half speed.
        Vec2 inside = clampPosition(_inner->getPosition());
        Vec2 over = _inner->getPosition() - inside;
        // A step that would cross the edge is halved as a whole: from x -4 a step of 10 would
        // reach 6, so 5 is added and it ends at 1. Once outside, steps back towards the inside are
        // halved too.
        if (over.x != 0 || clampPosition(target).x != target.x) target.x = _inner->getPositionX() + delta.x * 0.5f;
        if (over.y != 0 || clampPosition(target).y != target.y) target.y = _inner->getPositionY() + delta.y * 0.5f;
    } else {
        target = clampPosition(target);
    }
    moveInnerTo(target);
}

void ScrollView::handleRelease(Touch*) {
    if (!_pressed) return;
    _pressed = false;
    // A press that never became a drag ends here, with no event and no automatic scroll.
    if (!_dragging) return;
    _dragging = false;
    retain();
    dispatchEvent(EventType::SCROLLING_ENDED);
    startReleaseScroll();
    release();
}

void ScrollView::startReleaseScroll() {
    Vec2 pos = _inner->getPosition();
    Vec2 inside = clampPosition(pos);
    if (inside != pos) {
        // The top shows at the lowest y, so a y below the bounds means the container was pulled
        // past its top edge; on the x axis the left edge belongs to the highest position instead.
        if (pos.y < inside.y) dispatchEvent(EventType::BOUNCE_TOP);
        else if (pos.y > inside.y) dispatchEvent(EventType::BOUNCE_BOTTOM);
        if (pos.x > inside.x) dispatchEvent(EventType::BOUNCE_LEFT);
        else if (pos.x < inside.x) dispatchEvent(EventType::BOUNCE_RIGHT);
        startAutoScroll(inside, kBounceBackSeconds, true);
        return;
    }
    Vec2 v = (_inertiaEnabled && now() - _lastMoveTime <= 0.1) ? _velocity : Vec2::ZERO;
    // A speed of 500 points per second aims 100 points further on, cut off at the bounds. With no
    // speed the target is the current position and the duration 0, so the first step moves nothing
    // and just ends the scroll.
    startAutoScroll(clampPosition(pos + v * kInertiaSeconds), v == Vec2::ZERO ? 0.f : kGlideSeconds, true);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool claimed = Layout::onTouchBegan(touch, event);
    if (claimed) handlePress(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancelled drag ends like a released one, with the same glide or spring back.
    handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    retain();
    switch (type) {
    case TouchEventType::BEGAN:
        handlePress(touch);
        break;
    case TouchEventType::MOVED: {
        if (!_dragging) {
            // Only the part along the scroll direction counts, so a vertical view leaves a purely
            // sideways move to the child however long it is.
            Vec2 moved = restrictToDirection(touch->getLocation() - touch->getStartLocation());
            if (_direction == Direction::NONE || moved.length() <= kChildDragThreshold) break;
            sender->cancelTouchByAncestor();
        }
        // handleMove works from the previous touch point, so the container follows this last step
        // and does not jump by the distance already covered.
        handleMove(touch);
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleRelease(touch);
        break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
    release();
}

// --- clone ---

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

void ScrollView::copySpecialProperties(Widget* model) {
    Layout::copySpecialProperties(model);
    auto* v = dynamic_cast<ScrollView*>(model);
    if (!v) return;
    _direction = v->_direction;
    _bounceEnabled = v->_bounceEnabled;
    _inertiaEnabled = v->_inertiaEnabled;
    _scrollBarEnabled = v->_scrollBarEnabled;
    _eventCallback = v->_eventCallback;
    // The view size has to come first, because setInnerContainerSize measures the container
    // against it.
    Node::setContentSize(v->getContentSize());
    setInnerContainerSize(v->getInnerContainerSize());
    // Set after the size, since resizing shifts the position. Going around moveInnerTo keeps the
    // listener copied above from being called.
    _inner->setPosition(v->getInnerContainerPosition());
}

void ScrollView::copyClonedWidgetChildren(Widget* model) {
    auto* v = dynamic_cast<ScrollView*>(model);
    if (!v) return Layout::copyClonedWidgetChildren(model);
    // Children that are not widgets have no clone and are left out. addChild puts the copies into
    // this view's inner container.
    for (Node* c : v->getChildren())
        if (auto* w = dynamic_cast<Widget*>(c))
            if (Widget* copy = w->clone()) addChild(copy, w->getLocalZOrder());
}

} // namespace engine::ui
