/*
 * Maps a design-space rectangle onto a frame of a given pixel size. Setting the frame size or the
 * design resolution stores the input and recomputes the scales, the effective design size and the
 * viewport together, and the visible-area and point conversions read those results. The context
 * attributes are one value shared by all views.
 */
#include "scene/GLView.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {
GLContextAttrs s_contextAttrs;
} // namespace

GLView* GLView::create(const std::string& title) {
    auto* view = new (std::nothrow) GLView();
    if (!view) return nullptr;
    view->_title = title;
    view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& title, const Rect& rect) {
    GLView* view = create(title);
    if (view) view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { s_contextAttrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return s_contextAttrs; }

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0 || policy == ResolutionPolicy::UNKNOWN) return;
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Starts again from the requested size: the fixed policies overwrite one side of _designSize,
    // and a second frame change would otherwise build on the altered value.
    _designSize = _requestedDesignSize;
    if (_frameSize.width <= 0 || _frameSize.height <= 0) {
        _scaleX = _scaleY = 1;
        _viewport = Rect(0, 0, _designSize.width, _designSize.height);
        return;
    }
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        // A requested 640x480 in a 1920x960 frame gives scale 2 and a width of 960. Rounding up
        // keeps the design from falling short of the frame.
        _designSize.width = std::ceil(_frameSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designSize.height = std::ceil(_frameSize.height / _scaleY);
        break;
    default:
        break;
    }
    const float w = _designSize.width * _scaleX;
    const float h = _designSize.height * _scaleY;
    // Centred, so the origin goes negative under NO_BORDER: a 400x400 design in an 800x600 frame
    // scales by 2 to 800x800, at y -100.
    _viewport = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertFramePointToDesign(const Vec2& p) const {
    if (_scaleX <= 0 || _scaleY <= 0) return Vec2::ZERO;
    // In that example frame y 0 becomes 400 - 100 / 2 = 350, the top of the visible area (origin y
    // 50, height 300).
    return Vec2((p.x - _viewport.origin.x) / _scaleX, _designSize.height - (p.y - _viewport.origin.y) / _scaleY);
}

} // namespace engine
