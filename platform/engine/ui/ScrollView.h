#pragma once
// A clipping view over a larger inner container that the finger or the program scrolls.
//
// Geometry: the inner container's bottom-left corner sits at its position inside the view;
// it is at least as large as the view. Vertical percent 0 is the top, 100 the bottom;
// horizontal percent 0 is the left edge, 100 the right edge.
// Children added to the view go into the inner container.
//
// Dragging: a touch on the view itself scrolls from its first move. A touch that begins on
// a child widget stays the child's until it has moved more than kChildDragThreshold points
// from where it began; then the child's touch is cancelled (no click) and the view scrolls.
// Without bounce the container stays within its bounds; with bounce it follows the finger
// past an edge at half speed and springs back (BOUNCE_* event) when released. With inertia
// on, a release lets the container glide on by the finger's last speed times
// kInertiaSeconds, over kGlideSeconds (attenuated, within bounds); a finger that rested
// more than 0.1 s before lifting has no speed. Every release after a drag runs an automatic
// scroll (possibly of no distance) that ends with AUTOSCROLL_ENDED on a later frame.
//
// Automatic scrolls (scrollTo..., inertia, bounce back) run on the engine clock; an
// attenuated one eases out (cubic), otherwise it moves at constant speed.
#include <functional>
#include "ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN, // a drag began
        SCROLLING_ENDED, // the finger let go after a drag
        AUTOSCROLL_ENDED
    };
    using Callback = std::function<void(Ref*, EventType)>;
    static constexpr float kChildDragThreshold = 10.0f;
    static constexpr float kInertiaSeconds = 0.2f;
    static constexpr float kGlideSeconds = 0.5f;
    static constexpr float kBounceBackSeconds = 0.3f;

    static ScrollView* create();
    ~ScrollView() override;
    bool init() override;

    virtual void setDirection(Direction dir);
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _inner; }
    // At least the view's size on each side; the top (vertical) or left edge stays in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    bool isAutoScrolling() const { return _autoScrolling; }
    bool isDragging() const { return _dragging; }
    void stopAutoScroll();
    // Ends a drag in progress and any automatic scroll; the container stays where it is.
    void stopOverallScroll();

    void addEventListener(const Callback& callback) { _eventCallback = callback; }

    // Children go to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Looked up in the inner container (through this class; Node's own see the container).
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    std::string getDescription() const override;

protected:
    ScrollView();
    void onSizeChanged() override;
    void doLayout() override {}
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    // Bounds of the container position.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampPosition(const Vec2& p) const;
    Vec2 percentToPosition(const Vec2& percent) const; // percent per axis, -1 keeps the axis
    Vec2 restrictToDirection(const Vec2& delta) const;
    void moveInnerTo(const Vec2& p);
    void dispatchEvent(EventType type);
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    void stepAutoScroll(float dt);
    virtual void onAutoScrollEnded() {}

    void handlePress(Touch* touch);
    void handleMove(Touch* touch);
    virtual void handleRelease(Touch* touch);
    // After a release: glide, spring back or end.
    void startReleaseScroll();

    Layout* _inner = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;
    bool _scrollBarEnabled = true;
    Callback _eventCallback;

    bool _pressed = false;
    bool _dragging = false;
    Vec2 _touchStart;
    double _lastMoveTime = 0;
    Vec2 _velocity;

    bool _autoScrolling = false;
    bool _autoAttenuated = false;
    float _autoDuration = 0, _autoElapsed = 0;
    Vec2 _autoStart, _autoTarget;
};

} // namespace engine::ui
