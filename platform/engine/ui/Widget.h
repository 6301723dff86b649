#pragma once
// Base of the UI widgets: touch handling with hit test, click and touch-event listeners,
// enabled / bright / highlight states, content-size adaptation and deep cloning.
//
// Touches: a touch-enabled widget claims a touch that begins inside its content rectangle
// (in its own space) while it, and every ancestor, is visible, it is enabled and every
// clipping ancestor contains the point. It swallows claimed touches unless told otherwise.
// The touch is also offered to the ancestor widgets (interceptTouchEvent) while
// propagation is on, which is how a scroll view scrolls when the drag starts on a child.
// The touch ends with ENDED and the click when the finger lifts inside; outside, or after
// an ancestor took the drag over, it ends with CANCELED and no click.
//
// Internal renderers (a button's sprites and title, a scroll view's inner container) are
// "protected" children: they are children of the node, but clone(), layouts and
// removeAllChildren() leave them alone.
#include <functional>
#include <string>
#include <vector>
#include "scene/Node.h"

namespace engine {
class Touch;
class Event;
class EventListenerTouchOneByOne;
}

namespace engine::ui {

struct Margin {
    float left = 0, top = 0, right = 0, bottom = 0;
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    bool operator==(const Margin& o) const { return left == o.left && top == o.top && right == o.right && bottom == o.bottom; }
};

// Placement of a child across the direction of a linear layout.
enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL, PLIST };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // --- states ---
    // Disabling also turns bright off (the disabled look); enabling turns it back on.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlight);
    bool isHighlighted() const { return _highlight; }

    // --- touches ---
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }
    // Whether the world point lies in the content rectangle, in this widget's own space.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant's touch, offered to its ancestors; the default passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // An ancestor takes the current touch over: no click, the touch ends as CANCELED.
    void cancelTouchByAncestor();

    // --- size ---
    // With content adaptation ignored the content size follows the renderer (picture or
    // text); otherwise it is the size set here.
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return _customSize; }
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    virtual Node* getVirtualRenderer() { return this; }

    virtual void setFlippedX(bool flipped);
    virtual void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // Placement inside a linear layout (panel or list).
    void setLayoutMargin(const Margin& m) { _layoutMargin = m; }
    const Margin& getLayoutMargin() const { return _layoutMargin; }
    void setLayoutGravity(LinearGravity g) { _layoutGravity = g; }
    LinearGravity getLayoutGravity() const { return _layoutGravity; }

    // Deep copy: properties, listeners and widget children (plain nodes are not copied).
    Widget* clone();
    Widget* getWidgetParent() const;

    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeAllChildren() override { removeAllChildrenWithCleanup(true); }
    bool isProtectedChild(const Node* child) const;

    void onEnter() override;
    std::string getDescription() const override;

protected:
    Widget();
    // A renderer kept as a child and retained by the widget.
    void addProtectedChild(Node* child, int localZOrder);
    // A renderer made by R::create() and kept as above; null when it cannot be made.
    template <typename R>
    R* addRenderer(int localZOrder) {
        R* r = R::create();
        addProtectedChild(r, localZOrder);
        return r;
    }
    void removeProtectedChild(Node* child);
    // Clips the touches of its descendants to its own rectangle (clipping layouts).
    virtual bool clipsChildTouches() const { return false; }
    // The renderer's natural size changed (a picture loaded, text changed).
    void updateContentSizeWithTextureSize(const Size& size);
    virtual void onSizeChanged() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onFlipChanged() {}

    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();

    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model) { (void)model; }
    virtual void copyClonedWidgetChildren(Widget* model);
    void copyProperties(Widget* model);
    // Widget children of this widget that take part in layouts and clones.
    std::vector<Widget*> getWidgetChildren() const;

    bool _enabled = true;
    bool _bright = true;
    bool _highlight = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _touchCancelled = false;
    bool _ignoreSize = false;
    bool _flippedX = false, _flippedY = false;
    Size _customSize;
    Margin _layoutMargin;
    LinearGravity _layoutGravity = LinearGravity::NONE;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    std::vector<Node*> _protectedChildren;
};

} // namespace engine::ui
