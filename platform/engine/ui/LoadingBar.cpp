#include "ui/LoadingBar.h"
#include <algorithm>
#include <new>
#include "ui/Renderers.h"
#include "visual/Sprite.h"

namespace engine::ui {

LoadingBar::LoadingBar() = default;

LoadingBar* LoadingBar::create() {
    auto* w = new (std::nothrow) LoadingBar();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& texture, float percentage) {
    return create(texture, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& texture, TextureResType type, float percentage) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(texture, type);
    b->setPercent(percentage);
    return b;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    _bar = Sprite::create();
    if (!_bar) return false;
    addProtectedChild(_bar, -1);
    return true;
}

std::string LoadingBar::getDescription() const { return "LoadingBar " + _name; }
Node* LoadingBar::getVirtualRenderer() { return _bar; }

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    _file = file;
    _type = type;
    _textureSize = detail::loadPicture(_bar, file, type);
    updateContentSizeWithTextureSize(_textureSize);
}

void LoadingBar::setPercent(float percent) {
    percent = std::min(std::max(percent, 0.f), 100.f);
    if (percent == _percent) return;
    _percent = percent;
    layoutBar();
}

void LoadingBar::setDirection(Direction dir) {
    _direction = dir;
    layoutBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == _scale9) return;
    _scale9 = enabled;
    if (enabled) {
        bool before = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        _prevIgnoreSize = before;
    } else {
        ignoreContentAdaptWithSize(_prevIgnoreSize);
    }
}

void LoadingBar::onSizeChanged() { layoutBar(); }

void LoadingBar::layoutBar() {
    if (!_bar) return;
    // The shown part is anchored at the edge the bar grows from.
    float w = getBarWidth();
    _bar->setAnchorPoint(_direction == Direction::LEFT ? Vec2(0, 0.5f) : Vec2(1, 0.5f));
    _bar->setPosition(_direction == Direction::LEFT ? 0 : _contentSize.width, _contentSize.height / 2);
    if (_textureSize.width <= 0 || _textureSize.height <= 0) return;
    _bar->setScale(1.0f);
    if (_scale9) {
        _bar->setContentSize(Size(w, _contentSize.height));
    } else {
        float sx = _contentSize.width / _textureSize.width, sy = _contentSize.height / _textureSize.height;
        // Headless: the shown part is modelled by the renderer's width, not by cropping.
        _bar->setContentSize(Size(_textureSize.width * _percent / 100.f, _textureSize.height));
        _bar->setScaleX(sx);
        _bar->setScaleY(sy);
    }
}

Widget* LoadingBar::createCloneInstance() { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(Widget* model) {
    auto* b = dynamic_cast<LoadingBar*>(model);
    if (!b) return;
    _scale9 = b->_scale9;
    _prevIgnoreSize = b->_prevIgnoreSize;
    _capInsets = b->_capInsets;
    _direction = b->_direction;
    loadTexture(b->_file, b->_type);
    _percent = -1;
    setPercent(b->_percent);
}

} // namespace engine::ui
