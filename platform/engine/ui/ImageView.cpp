/*
 * Shows one picture through a single sprite. loadTexture() fills the sprite and passes the
 * picture's size to the widget, and onSizeChanged() fits the sprite to the resulting content size.
 */
#include "ui/ImageView.h"
#include <new>
#include "ui/Renderers.h"
#include "visual/Sprite.h"

namespace engine::ui {

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create() {
    auto* w = new (std::nothrow) ImageView();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    auto* w = new (std::nothrow) ImageView();
    if (w && w->init(file, type)) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    _renderer = addRenderer<Sprite>(-1);
    return _renderer != nullptr;
}

bool ImageView::init(const std::string& file, TextureResType type) {
    // The sprite has to exist before loadTexture() can fill it, so the plain init() runs first.
    if (!init()) return false;
    loadTexture(file, type);
    return true;
}

std::string ImageView::getDescription() const { return "ImageView " + _name; }
Node* ImageView::getVirtualRenderer() { return _renderer; }

void ImageView::loadTexture(const std::string& file, TextureResType type) {
    // load() returns the picture's size, which goes straight into the widget's size update.
    updateContentSizeWithTextureSize(_picture.load(_renderer, file, type));
}

void ImageView::setScale9Enabled(bool enabled) { detail::switchScale9(this, enabled, _scale9, _prevIgnoreSize); }

void ImageView::onSizeChanged() {
    // A size change during Widget::init() would come before the sprite exists, hence the test.
    if (_renderer) detail::fitRenderer(_renderer, _picture.size, _contentSize, _scale9, !_ignoreSize);
}

void ImageView::onFlipChanged() {
    _renderer->setFlippedX(_flippedX);
    _renderer->setFlippedY(_flippedY);
}

Widget* ImageView::createCloneInstance() { return ImageView::create(); }

void ImageView::copySpecialProperties(Widget* model) {
    auto* v = dynamic_cast<ImageView*>(model);
    if (!v) return;
    // Copied before the picture loads, because fitting it reads _scale9.
    _scale9 = v->_scale9;
    _prevIgnoreSize = v->_prevIgnoreSize;
    _capInsets = v->_capInsets;
    loadTexture(v->_picture.file, v->_picture.type);
}

} // namespace engine::ui
