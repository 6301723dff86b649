/*
 * Places widget children in a row or column and keeps an optional background sprite behind them.
 * Changes to the size, the layout type or the children lead to doLayout(), which walks the
 * children once with a running cursor and sets each position. A size change also refits the
 * background first. Absolute layouts leave the children's positions alone.
 */
#include "ui/Layout.h"
#include <cmath>
#include <new>
#include "ui/Renderers.h"
#include "visual/Sprite.h"

namespace engine::ui {

Layout::Layout() = default;
Layout::~Layout() = default;

Layout* Layout::create() {
    auto* l = new (std::nothrow) Layout();
    if (l && l->init()) { l->autorelease(); return l; }
    delete l;
    return nullptr;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // Panels are placed by their bottom-left corner, as in the layout editor.
    setAnchorPoint(Vec2::ZERO);
    // A panel keeps the size it is given; the background picture does not drive it.
    _ignoreSize = false;
    return true;
}

std::string Layout::getDescription() const { return "Layout " + _name; }

void Layout::setBackGroundImage(const std::string& file, TextureResType type) {
    if (file.empty()) { removeBackGroundImage(); return; }
    if (!_backGroundImage) {
        _backGroundImage = addRenderer<Sprite>(-1);
    }
    _backGroundImageFile = file;
    _backGroundImageType = type;
    Size natural = detail::loadPicture(_backGroundImage, file, type);
    // Both flags follow the nine-slice switch, so _ignoreSize plays no part in fitting the
    // background.
    detail::fitRenderer(_backGroundImage, natural, _contentSize, _backGroundScale9, _backGroundScale9);
}

void Layout::removeBackGroundImage() {
    if (_backGroundImage) removeProtectedChild(_backGroundImage);
    _backGroundImage = nullptr;
    _backGroundImageFile.clear();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    _backGroundScale9 = enabled;
    // Going through the setter again refits the picture under the new mode.
    if (_backGroundImage) setBackGroundImage(_backGroundImageFile, _backGroundImageType);
}

Size Layout::getBackGroundImageTextureSize() const {
    if (!_backGroundImage || !_backGroundImage->getTexture()) return Size::ZERO;
    return _backGroundImage->getTextureRect().size;
}

void Layout::onSizeChanged() {
    if (_backGroundImage) {
        Size natural = getBackGroundImageTextureSize();
        detail::fitRenderer(_backGroundImage, natural, _contentSize, _backGroundScale9, _backGroundScale9);
    }
    doLayout();
}

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    doLayout();
}

// Forwards to the overload with a z order, which does the placement, so the layout runs once. A
// null child is passed on with z order 0.
void Layout::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
void Layout::addChild(Node* child, int z) { Widget::addChild(child, z); doLayout(); }
void Layout::addChild(Node* child, int z, int tag) { Widget::addChild(child, z, tag); doLayout(); }
void Layout::addChild(Node* child, int z, const std::string& name) { Widget::addChild(child, z, name); doLayout(); }

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    doLayout();
}

void Layout::doLayout() {
    // The flag stops a nested call, made while children are being moved, from starting a second
    // pass inside the first.
    if (_layoutType == Type::ABSOLUTE || _doingLayout) return;
    _doingLayout = true;
    const float W = _contentSize.width, H = _contentSize.height;
    // Y grows upwards, so a column starts at the top edge, H, and its cursor goes down; a row
    // starts at 0 and goes right.
    float cursor = _layoutType == Type::VERTICAL ? H : 0;
    for (Widget* c : getWidgetChildren()) {
        // The absolute scale keeps the extent positive for a mirrored child: width 50 at scale -1
        // still takes 50.
        Size s(c->getContentSize().width * std::fabs(c->getScaleX()), c->getContentSize().height * std::fabs(c->getScaleY()));
        Vec2 ap = c->getAnchorPoint();
        const Margin& m = c->getLayoutMargin();
        LinearGravity g = c->getLayoutGravity();
        Vec2 p;
        if (_layoutType == Type::VERTICAL) {
            // Offsets include the anchor because a position places the anchor point, not a corner.
            // With W 200, width 50, anchor 0.5 and right margin 10, x is 165 and the right edge
            // lands at 190. A gravity meant for the other direction falls through to the left.
            if (g == LinearGravity::RIGHT) p.x = W - (1 - ap.x) * s.width - m.right;
            else if (g == LinearGravity::CENTER_HORIZONTAL) p.x = (W - s.width) / 2 + ap.x * s.width;
            else p.x = ap.x * s.width + m.left;
            // With the cursor at 100, height 20, anchor 0.5 and margins of 5, y is 100 - 5 - 10 =
            // 85, and the cursor moves to 85 - 10 - 5 = 70 for the next child.
            p.y = cursor - m.top - (1 - ap.y) * s.height;
            cursor = p.y - ap.y * s.height - m.bottom;
        } else {
            // The same steps to the right: from cursor 0 with width 40, anchor 0.5 and margins of
            // 5, x is 25 and the next cursor is 50.
            p.x = cursor + m.left + ap.x * s.width;
            cursor = p.x + (1 - ap.x) * s.width + m.right;
            if (g == LinearGravity::BOTTOM) p.y = ap.y * s.height + m.bottom;
            else if (g == LinearGravity::CENTER_VERTICAL) p.y = (H - s.height) / 2 + ap.y * s.height;
            else p.y = H - (1 - ap.y) * s.height - m.top;
        }
        c->setPosition(p);
    }
    _doingLayout = false;
}

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copySpecialProperties(Widget* model) {
    auto* l = dynamic_cast<Layout*>(model);
    if (!l) return;
    _colorType = l->_colorType;
    _color = l->_color;
    _gradientStart = l->_gradientStart;
    _gradientEnd = l->_gradientEnd;
    _colorOpacity = l->_colorOpacity;
    _colorVector = l->_colorVector;
    // Set before the image is loaded below, since fitting it depends on this flag.
    _backGroundScale9 = l->_backGroundScale9;
    _backGroundCapInsets = l->_backGroundCapInsets;
    if (!l->_backGroundImageFile.empty()) setBackGroundImage(l->_backGroundImageFile, l->_backGroundImageType);
    setClippingEnabled(l->_clippingEnabled);
    _clippingType = l->_clippingType;
    // Assigned directly, so no placement runs here; the next doLayout() call uses the new type.
    _layoutType = l->_layoutType;
}

} // namespace engine::ui
