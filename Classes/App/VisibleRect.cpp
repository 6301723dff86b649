/*
 * Gives the corners, edge midpoints and centre of the area the GL view shows. Each accessor first
 * calls lazyInit, which refreshes the one shared rectangle, and then computes its point from that.
 * The y axis points up, so top adds the height and bottom is the origin's y.
 */
#include "VisibleRect.h"

#include "scene/Director.h"
#include "scene/GLView.h"

namespace zuvo {

engine::Rect VisibleRect::s_visibleRect;

void VisibleRect::lazyInit() {
    // Re-read every time: the frame size may change between calls.
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view the rectangle is reset, so no accessor returns points of an earlier view.
    if (!view) {
        s_visibleRect = engine::Rect();
        return;
    }
    s_visibleRect = engine::Rect(view->getVisibleOrigin(), view->getVisibleSize());
}

engine::Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

engine::Vec2 VisibleRect::left() {
    lazyInit();
    return {s_visibleRect.origin.x, s_visibleRect.origin.y + s_visibleRect.size.height / 2};
}

engine::Vec2 VisibleRect::right() {
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width, s_visibleRect.origin.y + s_visibleRect.size.height / 2};
}

engine::Vec2 VisibleRect::top() {
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width / 2, s_visibleRect.origin.y + s_visibleRect.size.height};
}

engine::Vec2 VisibleRect::bottom() {
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width / 2, s_visibleRect.origin.y};
}

// With origin (0, 60) and size 960 by 520 this gives (480, 320); leaving out the origin would
// shift the point down by 60.
engine::Vec2 VisibleRect::center() {
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width / 2,
            s_visibleRect.origin.y + s_visibleRect.size.height / 2};
}

engine::Vec2 VisibleRect::leftTop() {
    lazyInit();
    return {s_visibleRect.origin.x, s_visibleRect.origin.y + s_visibleRect.size.height};
}

engine::Vec2 VisibleRect::rightTop() {
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width, s_visibleRect.origin.y + s_visibleRect.size.height};
}

engine::Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return s_visibleRect.origin;
}

engine::Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return {s_visibleRect.origin.x + s_visibleRect.size.width, s_visibleRect.origin.y};
}

} // namespace zuvo
