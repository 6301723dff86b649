/*
 * Turns touches on a node into press, move, release and cancel events, and manages its looks, size
 * and clones. The listener made by setTouchEnabled feeds the onTouch handlers, which update
 * _highlight, tell the widget parents through interceptTouchEvent and then call the overridable
 * event methods that run the callbacks. Size comes either from getVirtualRendererSize or from
 * _customSize, as _ignoreSize decides, and each change ends in onSizeChanged. Parts a control
 * builds for itself are protected children, which bulk removal and cloning leave out.
 */
#include "ui/Widget.h"
#include <algorithm>
#include <new>
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's functions capture this, so it has to leave the dispatcher before the widget
    // is gone. The releases here pair with the retains in setTouchEnabled and addProtectedChild.
    if (_touchListener) {
        if (_touchListener->isRegistered() && _eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
    }
    for (Node* c : _protectedChildren) c->release();
}

Widget* Widget::create() {
    auto* w = new (std::nothrow) Widget();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

std::string Widget::getDescription() const { return "Widget " + _name; }

// --- states ---

void Widget::setEnabled(bool enabled) {
    // This flag is what refuses touches; brightness is just the look, and a later setBright can
    // change it alone.
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // setBrightStyle returns early on an unchanged style. Going dull leaves _brightStyle at
        // NORMAL, so without this reset the normal look would not come back.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    if (style == BrightStyle::NORMAL) onPressStateChangedToNormal();
    else if (style == BrightStyle::HIGHLIGHT) onPressStateChangedToPressed();
}

void Widget::setHighlighted(bool highlight) {
    if (highlight == _highlight) return;
    _highlight = highlight;
    // A dull widget keeps its disabled look, but _highlight above still follows the finger,
    // because onTouchEnded reads it to tell a release from a cancel.
    if (!_bright) onPressStateChangedToDisabled();
    else if (highlight) setBrightStyle(BrightStyle::HIGHLIGHT);
    else setBrightStyle(BrightStyle::NORMAL);
}

// --- touches ---

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (enabled) {
        // Built once and kept while touch is switched off and on; the retain is the widget's own
        // reference to it.
        if (!_touchListener) {
            _touchListener = EventListenerTouchOneByOne::create();
            _touchListener->retain();
            _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
            _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
            _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
            _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        }
        _touchListener->setSwallowTouches(_swallowTouches);
        if (dispatcher && !_touchListener->isRegistered()) dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else if (_touchListener) {
        if (dispatcher && _touchListener->isRegistered()) dispatcher->removeEventListener(_touchListener);
    }
}

void Widget::onEnter() {
    // Cleanup on an earlier removal drops node listeners; a re-added widget takes touches again.
    if (_touchEnabled && _touchListener && !_touchListener->isRegistered() && getEventDispatcher())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    Node::onEnter();
}

void Widget::setSwallowTouches(bool swallow) {
    // Remembered even without a listener; setTouchEnabled passes it on when it creates one.
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the node's own space lets the plain rectangle serve for a moved, scaled or
    // rotated widget too.
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        // The qualified call tests the parent's plain rectangle even where its class overrides
        // hitTest, as that rectangle is the area checked for clipping.
        if (w && w->clipsChildTouches() && !w->Widget::hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    Vec2 loc = touch->getLocation();
    if (!_enabled || !_touchEnabled || !isAncestorsVisible() || !hitTest(loc) || !isClippingParentContainsPoint(loc))
        return false;
    _touchBeganPosition = loc;
    _touchMovePosition = loc;
    _touchCancelled = false;
    // The callbacks may remove the widget and drop its last other reference, so it holds itself
    // until they are done. The other touch handlers do the same.
    retain();
    setHighlighted(true);
    if (_propagateTouchEvents) if (Widget* p = getWidgetParent()) p->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    retain();
    // Sliding off drops the highlight and sliding back restores it. Once an ancestor has cancelled
    // the touch, it must stay off.
    if (!_touchCancelled) setHighlighted(hitTest(_touchMovePosition));
    if (_propagateTouchEvents) if (Widget* p = getWidgetParent()) p->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    if (!_touchCancelled) moveEvent();
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    retain();
    if (_propagateTouchEvents) if (Widget* p = getWidgetParent()) p->interceptTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the parents were told, since one of them may call cancelTouchByAncestor, and
    // before the next line clears _highlight. The lift point itself is not tested: the state left
    // by the last move decides.
    bool inside = _highlight && !_touchCancelled;
    setHighlighted(false);
    if (inside) releaseUpEvent();
    else cancelUpEvent();
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    retain();
    setHighlighted(false);
    if (_propagateTouchEvents) if (Widget* p = getWidgetParent()) p->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    cancelUpEvent();
    release();
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Passes the event up until the parent is no widget or a widget has propagation off. An
    // override can act on the touch, for example by cancelling it for the sender.
    if (_propagateTouchEvents) if (Widget* p = getWidgetParent()) p->interceptTouchEvent(type, sender, touch);
}

void Widget::cancelTouchByAncestor() {
    if (_touchCancelled) return;
    // Moves still reach the parents but no longer moveEvent, and the lift ends in cancelUpEvent,
    // so a press taken over by a scrolling ancestor gives no click. The listener hears CANCELED at
    // the lift, not here. The next onTouchBegan clears the flag.
    _touchCancelled = true;
    setHighlighted(false);
}

void Widget::pushDownEvent() {
    if (_touchCallback) _touchCallback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    if (_touchCallback) _touchCallback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    // Copies: a listener may replace itself or the widget's listeners.
    if (_touchCallback) { auto cb = _touchCallback; cb(this, TouchEventType::ENDED); }
    // The click comes after ENDED, and a touch that ends in cancelUpEvent gives none.
    if (_clickCallback) { auto cb = _clickCallback; cb(this); }
}

void Widget::cancelUpEvent() {
    if (_touchCallback) { auto cb = _touchCallback; cb(this, TouchEventType::CANCELED); }
}

// --- size ---

void Widget::setContentSize(const Size& size) {
    // Kept even while the natural size is in force. With a 40 x 20 picture, asking for 100 x 50
    // leaves 40 x 20 for now, and ignoreContentAdaptWithSize(false) later brings 100 x 50.
    _customSize = size;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // Leaving adaptation with no size of its own keeps the size it has now.
    if (!ignore && _ignoreSize && _customSize == Size::ZERO) _customSize = _contentSize;
    _ignoreSize = ignore;
    Node::setContentSize(ignore ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

void Widget::updateContentSizeWithTextureSize(const Size& size) {
    // Subclasses call this when their content changes. With a size of its own the widget ignores
    // the one offered, but onSizeChanged still runs so the parts are laid out again.
    Node::setContentSize(_ignoreSize ? size : _customSize);
    onSizeChanged();
}

void Widget::setFlippedX(bool flipped) { _flippedX = flipped; onFlipChanged(); }
void Widget::setFlippedY(bool flipped) { _flippedY = flipped; onFlipChanged(); }

// --- children ---

void Widget::addProtectedChild(Node* child, int localZOrder) {
    if (!child) return;
    // A reference besides the parent's keeps the pointer in _protectedChildren valid even if the
    // child is detached by another route, which is why removeProtectedChild checks the parent
    // first.
    child->retain();
    _protectedChildren.push_back(child);
    // The overload that ends the chain: the others dispatch to overrides (a scroll view's
    // would put its own inner container inside itself).
    Node::addChild(child, localZOrder, child->getName());
}

void Widget::removeProtectedChild(Node* child) {
    auto it = std::find(_protectedChildren.begin(), _protectedChildren.end(), child);
    if (it == _protectedChildren.end()) return;
    _protectedChildren.erase(it);
    if (child->getParent() == this) Node::removeChild(child, true);
    // Comes last, as it may free the child.
    child->release();
}

bool Widget::isProtectedChild(const Node* child) const {
    return std::find(_protectedChildren.begin(), _protectedChildren.end(), child) != _protectedChildren.end();
}

void Widget::removeAllChildrenWithCleanup(bool cleanup) {
    // Collected first, because removeChild changes the list being walked.
    std::vector<Node*> victims;
    for (Node* c : getChildren())
        if (!isProtectedChild(c)) victims.push_back(c);
    for (Node* c : victims) removeChild(c, cleanup);
}

std::vector<Widget*> Widget::getWidgetChildren() const {
    std::vector<Widget*> out;
    for (Node* c : getChildren())
        if (!isProtectedChild(c))
            if (auto* w = dynamic_cast<Widget*>(c)) out.push_back(w);
    return out;
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

// --- clone ---

Widget* Widget::createCloneInstance() { return Widget::create(); }

Widget* Widget::clone() {
    Widget* w = createCloneInstance();
    if (!w) return nullptr;
    // The new instance has already built its own protected parts; this fills in their content, and
    // the next step adds copies of the ordinary children.
    w->copyProperties(this);
    w->copyClonedWidgetChildren(this);
    return w;
}

void Widget::copyClonedWidgetChildren(Widget* model) {
    // Children that are not widgets are not copied. Each clone call copies its own children in
    // turn, so the whole widget tree below follows.
    for (Widget* c : model->getWidgetChildren())
        if (Widget* copy = c->clone()) addChild(copy, c->getLocalZOrder());
}

void Widget::copyProperties(Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setActionTag(model->getActionTag());
    setUserData(model->getUserData());
    setUserObject(model->getUserObject());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setAnchorPoint(model->getAnchorPoint());
    setPosition(model->getPosition());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setLocalZOrder(model->getLocalZOrder());
    setGlobalZOrder(model->getGlobalZOrder());
    setVisible(model->isVisible());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    _layoutMargin = model->_layoutMargin;
    _layoutGravity = model->_layoutGravity;
    // Comes before the size fields, because subclass setters resize the widget as they go; the
    // lines below then settle the model's size on the finished content.
    copySpecialProperties(model);
    _customSize = model->_customSize;
    _ignoreSize = model->_ignoreSize;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
    setFlippedX(model->_flippedX);
    setFlippedY(model->_flippedY);
    setTouchEnabled(model->_touchEnabled);
    setSwallowTouches(model->_swallowTouches);
    _propagateTouchEvents = model->_propagateTouchEvents;
    // Clones call the same listeners as the model, each passing itself as the sender.
    _touchCallback = model->_touchCallback;
    _clickCallback = model->_clickCallback;
    setEnabled(model->_enabled);
    // Has to follow setEnabled, which sets brightness to match: a model that is enabled but dull
    // would otherwise give a bright clone.
    setBright(model->_bright);
}

} // namespace engine::ui
