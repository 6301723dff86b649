/*
 * Shows an integer percent between 0 and a maximum as a ball and a progress picture on a bar, and
 * lets touches change it. Resizes, progress picture loads and setPercent lead to layoutParts,
 * which places both parts from the same percent and content size. Touches run the other way,
 * through percentAt into setPercent. The listener hears of touches only: setPercent itself sends
 * no event, even when the value changes.
 */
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
    // The empty names leave the pressed and disabled sprites without a texture, so the normal ball
    // is shown in those states.
    s->loadSlidBallTextures(ball, "", "", type);
    return s;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    _bar = addRenderer<Sprite>(-3);
    _progress = addRenderer<Sprite>(-2);
    // The three ball sprites hang under this one node, so layoutParts moves them together and the
    // press states only switch their visibility.
    _ball = addRenderer<Node>(-1);
    _ballNormal = Sprite::create();
    _ballPressed = Sprite::create();
    _ballDisabled = Sprite::create();
    if (!_bar || !_progress || !_ball || !_ballNormal || !_ballPressed || !_ballDisabled) return false;
    _progress->setAnchorPoint(Vec2(0, 0.5f));
    _ball->addChild(_ballNormal);
    _ball->addChild(_ballPressed);
    _ball->addChild(_ballDisabled);
    setTouchEnabled(true);
    onPressStateChangedToNormal();
    return true;
}

std::string Slider::getDescription() const { return "Slider " + _name; }
Node* Slider::getVirtualRenderer() { return _bar; }

void Slider::loadBarTexture(const std::string& file, TextureResType type) {
    updateContentSizeWithTextureSize(_barPicture.load(_bar, file, type));
}

void Slider::loadProgressBarTexture(const std::string& file, TextureResType type) {
    _progressPicture.load(_progress, file, type);
    layoutParts();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& file, TextureResType type) {
    _ballPictures[0].load(_ballNormal, file, type);
}

void Slider::loadSlidBallTexturePressed(const std::string& file, TextureResType type) {
    _ballPictures[1].load(_ballPressed, file, type);
}

void Slider::loadSlidBallTextureDisabled(const std::string& file, TextureResType type) {
    _ballPictures[2].load(_ballDisabled, file, type);
}

void Slider::setScale9Enabled(bool enabled) {
    detail::switchScale9(this, enabled, _scale9, _prevIgnoreSize);
    layoutParts();
}

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because layoutParts divides by it. Setting the percent again cuts it to the new
    // limit: 80 becomes 50 when the maximum drops to 50.
    _maxPercent = std::max(maxPercent, 1);
    setPercent(_percent);
}

void Slider::setPercent(int percent) {
    _percent = std::min(std::max(percent, 0), _maxPercent);
    layoutParts();
}

void Slider::onSizeChanged() {
    // A size change that comes before init has made the bar has nothing to lay out yet.
    if (!_bar) return;
    detail::fitRenderer(_bar, _barPicture.size, _contentSize, _scale9, !_ignoreSize);
    layoutParts();
}

// On a bar 200 wide, 25 of 100 puts the ball at x 50, and the progress picture ends at the same
// point.
void Slider::layoutParts() {
    if (!_bar) return;
    float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    float x = _contentSize.width * fraction;
    _ball->setPosition(x, _contentSize.height / 2);
    // The progress picture covers the bar up to the ball.
    detail::fitProgress(_progress, _progressPicture.size, _contentSize, static_cast<float>(_percent),
                        static_cast<float>(_maxPercent), _scale9);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The ball may stand out of the bar.
    Vec2 p = _ball->convertToNodeSpace(worldPoint);
    const Size& ball = _ballPictures[0].size;
    // The box is centred on the ball node and takes the normal picture's size, whichever ball
    // sprite is showing.
    return Rect(-ball.width / 2, -ball.height / 2, ball.width, ball.height).containsPoint(p);
}

// On a bar 200 wide with a maximum of 10, a touch at x 50 gives 0.25 * 10 = 2.5, rounded to 3.
// Touches beyond either end count as that end; a bar without width keeps the current percent, as
// there is nothing to divide by.
int Slider::percentAt(const Vec2& worldPoint) const {
    if (_contentSize.width <= 0) return _percent;
    float x = convertToNodeSpace(worldPoint).x;
    float f = std::min(std::max(x / _contentSize.width, 0.f), 1.f);
    return static_cast<int>(std::lround(f * _maxPercent));
}

void Slider::dispatch(EventType type) {
    // Calling a copy keeps the running function alive if the listener replaces the stored
    // callback.
    if (_callback) { auto cb = _callback; cb(this, type); }
}

// A press moves the value to the touched point at once, without waiting for a drag. The percent is
// compared after the down event, since the listener may have changed it there, and the extra
// reference keeps the slider alive if the listener lets go of it.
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
    // Moves that round to the same percent send nothing, so the listener gets one event per change
    // of value.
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
    // Without a disabled picture the normal ball stays visible, otherwise the slider would lose
    // its ball in this state.
    bool has = _ballDisabled->getTexture() != nullptr;
    _ballNormal->setVisible(!has);
    _ballPressed->setVisible(false);
    _ballDisabled->setVisible(has);
}

Widget* Slider::createCloneInstance() { return Slider::create(); }

void Slider::copySpecialProperties(Widget* model) {
    auto* s = dynamic_cast<Slider*>(model);
    if (!s) return;
    // Copied as plain fields, because going through switchScale9 could change the content
    // adaptation and overwrite the remembered setting.
    _scale9 = s->_scale9;
    _prevIgnoreSize = s->_prevIgnoreSize;
    _barInsets = s->_barInsets;
    _progressInsets = s->_progressInsets;
    loadBarTexture(s->_barPicture.file, s->_barPicture.type);
    loadProgressBarTexture(s->_progressPicture.file, s->_progressPicture.type);
    loadSlidBallTextureNormal(s->_ballPictures[0].file, s->_ballPictures[0].type);
    loadSlidBallTexturePressed(s->_ballPictures[1].file, s->_ballPictures[1].type);
    loadSlidBallTextureDisabled(s->_ballPictures[2].file, s->_ballPictures[2].type);
    // The maximum has to be in place first, since setPercent clamps to it: 150 of 200 would be cut
    // under a smaller maximum.
    _maxPercent = s->_maxPercent;
    setPercent(s->_percent);
    _callback = s->_callback;
}

} // namespace engine::ui
