#include "ui/Slider.h"
#include <algorithm>
#include <cmath>
#include <new>
#include "ui/Renderers.h"
#include "visual/Sprite.h"

namespace engine::ui {

Slider::Slider() = default;

Slider* Slider::create() {
    auto* w = new (std::nothrow) Slider();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType type) {
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarTexture(bar, type);
    s->loadSlidBallTextures(ball, "", "", type);
    return s;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    _bar = Sprite::create();
    _progress = Sprite::create();
    _ball = Node::create();
    _ballNormal = Sprite::create();
    _ballPressed = Sprite::create();
    _ballDisabled = Sprite::create();
    if (!_bar || !_progress || !_ball || !_ballNormal || !_ballPressed || !_ballDisabled) return false;
    _progress->setAnchorPoint(Vec2(0, 0.5f));
    _ball->addChild(_ballNormal);
    _ball->addChild(_ballPressed);
    _ball->addChild(_ballDisabled);
    addProtectedChild(_bar, -3);
    addProtectedChild(_progress, -2);
    addProtectedChild(_ball, -1);
    setTouchEnabled(true);
    onPressStateChangedToNormal();
    return true;
}

std::string Slider::getDescription() const { return "Slider " + _name; }
Node* Slider::getVirtualRenderer() { return _bar; }

void Slider::loadBarTexture(const std::string& file, TextureResType type) {
    _barFile = file;
    _barType = type;
    _barSize = detail::loadPicture(_bar, file, type);
    updateContentSizeWithTextureSize(_barSize);
}

void Slider::loadProgressBarTexture(const std::string& file, TextureResType type) {
    _progressFile = file;
    _progressType = type;
    _progressSize = detail::loadPicture(_progress, file, type);
    _progress->setAnchorPoint(Vec2(0, 0.5f));
    layoutParts();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& file, TextureResType type) {
    _ballFiles[0] = file;
    _ballTypes[0] = type;
    _ballSize = detail::loadPicture(_ballNormal, file, type);
}

void Slider::loadSlidBallTexturePressed(const std::string& file, TextureResType type) {
    _ballFiles[1] = file;
    _ballTypes[1] = type;
    detail::loadPicture(_ballPressed, file, type);
}

void Slider::loadSlidBallTextureDisabled(const std::string& file, TextureResType type) {
    _ballFiles[2] = file;
    _ballTypes[2] = type;
    detail::loadPicture(_ballDisabled, file, type);
}

void Slider::setScale9Enabled(bool enabled) {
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

void Slider::setMaxPercent(int maxPercent) {
    _maxPercent = std::max(maxPercent, 1);
    setPercent(_percent);
}

void Slider::setPercent(int percent) {
    _percent = std::min(std::max(percent, 0), _maxPercent);
    layoutParts();
}

void Slider::onSizeChanged() {
    if (!_bar) return;
    detail::fitRenderer(_bar, _barSize, _contentSize, _scale9, !_ignoreSize);
    layoutParts();
}

void Slider::layoutParts() {
    if (!_bar) return;
    float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    float x = _contentSize.width * fraction;
    _ball->setPosition(x, _contentSize.height / 2);
    _progress->setPosition(0, _contentSize.height / 2);
    _progress->setScale(1.0f);
    if (_progressSize.width > 0 && _progressSize.height > 0) {
        // The progress picture covers the bar up to the ball.
        _progress->setContentSize(Size(_progressSize.width, _progressSize.height));
        _progress->setScaleX(_contentSize.width * fraction / _progressSize.width);
        _progress->setScaleY(_contentSize.height / _progressSize.height);
    }
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The ball may stand out of the bar.
    Vec2 p = _ball->convertToNodeSpace(worldPoint);
    return Rect(-_ballSize.width / 2, -_ballSize.height / 2, _ballSize.width, _ballSize.height).containsPoint(p);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    if (_contentSize.width <= 0) return _percent;
    float x = convertToNodeSpace(worldPoint).x;
    float f = std::min(std::max(x / _contentSize.width, 0.f), 1.f);
    return static_cast<int>(std::lround(f * _maxPercent));
}

void Slider::dispatch(EventType type) {
    if (_callback) { auto cb = _callback; cb(this, type); }
}

void Slider::pushDownEvent() {
    retain();
    Widget::pushDownEvent();
    dispatch(EventType::ON_SLIDEBALL_DOWN);
    int p = percentAt(_touchBeganPosition);
    if (p != _percent) { setPercent(p); dispatch(EventType::ON_PERCENTAGE_CHANGED); }
    release();
}

void Slider::moveEvent() {
    retain();
    Widget::moveEvent();
    int p = percentAt(_touchMovePosition);
    if (p != _percent) { setPercent(p); dispatch(EventType::ON_PERCENTAGE_CHANGED); }
    release();
}

void Slider::releaseUpEvent() {
    retain();
    Widget::releaseUpEvent();
    dispatch(EventType::ON_SLIDEBALL_UP);
    release();
}

void Slider::cancelUpEvent() {
    retain();
    Widget::cancelUpEvent();
    dispatch(EventType::ON_SLIDEBALL_CANCEL);
    release();
}

void Slider::onPressStateChangedToNormal() {
    if (!_ballNormal) return;
    _ballNormal->setVisible(true);
    _ballPressed->setVisible(false);
    _ballDisabled->setVisible(false);
}

void Slider::onPressStateChangedToPressed() {
    if (!_ballNormal) return;
    bool has = _ballPressed->getTexture() != nullptr;
    _ballNormal->setVisible(!has);
    _ballPressed->setVisible(has);
    _ballDisabled->setVisible(false);
}

void Slider::onPressStateChangedToDisabled() {
    if (!_ballNormal) return;
    bool has = _ballDisabled->getTexture() != nullptr;
    _ballNormal->setVisible(!has);
    _ballPressed->setVisible(false);
    _ballDisabled->setVisible(has);
}

Widget* Slider::createCloneInstance() { return Slider::create(); }

void Slider::copySpecialProperties(Widget* model) {
    auto* s = dynamic_cast<Slider*>(model);
    if (!s) return;
    _scale9 = s->_scale9;
    _prevIgnoreSize = s->_prevIgnoreSize;
    _barInsets = s->_barInsets;
    _progressInsets = s->_progressInsets;
    loadBarTexture(s->_barFile, s->_barType);
    loadProgressBarTexture(s->_progressFile, s->_progressType);
    loadSlidBallTextureNormal(s->_ballFiles[0], s->_ballTypes[0]);
    loadSlidBallTexturePressed(s->_ballFiles[1], s->_ballTypes[1]);
    loadSlidBallTextureDisabled(s->_ballFiles[2], s->_ballTypes[2]);
    _maxPercent = s->_maxPercent;
    setPercent(s->_percent);
    _callback = s->_callback;
}

} // namespace engine::ui
