/*
 * Shows a picture as a progress bar. The setters store percent, direction and nine-slice state,
 * and layoutBar hands these, with the picture's and the widget's size, to detail::fitProgress,
 * which shapes the sprite. A change of the widget's size leads there too, through onSizeChanged.
 */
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
    _bar = addRenderer<Sprite>(-1);
    // Without its sprite the bar counts as failed, and create deletes it.
    return _bar != nullptr;
}

std::string LoadingBar::getDescription() const { return "LoadingBar " + _name; }
Node* LoadingBar::getVirtualRenderer() { return _bar; }

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    updateContentSizeWithTextureSize(_picture.load(_bar, file, type));
}

void LoadingBar::setPercent(float percent) {
    // Clamping comes before the comparison, so 150 on a full bar becomes 100 and returns without a
    // new layout.
    percent = std::min(std::max(percent, 0.f), 100.f);
    if (percent == _percent) return;
    _percent = percent;
    layoutBar();
}

void LoadingBar::setDirection(Direction dir) {
    _direction = dir;
    layoutBar();
}

void LoadingBar::setScale9Enabled(bool enabled) { detail::switchScale9(this, enabled, _scale9, _prevIgnoreSize); }

void LoadingBar::onSizeChanged() { layoutBar(); }

void LoadingBar::layoutBar() {
    // _bar is null until init has added it, so earlier calls do nothing. The percent is passed
    // with 100 as its full scale.
    if (_bar) detail::fitProgress(_bar, _picture.size, _contentSize, _percent, 100.f, _scale9, _direction == Direction::RIGHT);
}

Widget* LoadingBar::createCloneInstance() { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(Widget* model) {
    auto* b = dynamic_cast<LoadingBar*>(model);
    if (!b) return;
    // Set before the picture loads, so that layouts from here on already use the copied direction
    // and nine-slice state.
    _scale9 = b->_scale9;
    _prevIgnoreSize = b->_prevIgnoreSize;
    _capInsets = b->_capInsets;
    _direction = b->_direction;
    loadTexture(b->_picture.file, b->_picture.type);
    // A value outside 0..100 can't equal the clamped percent, so setPercent is sure to lay out,
    // even when both bars stand at 100.
    _percent = -1;
    setPercent(b->_percent);
}

} // namespace engine::ui
