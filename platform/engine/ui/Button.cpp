/*
 * Builds a button from three stacked sprites and a label, of which one sprite is visible at a
 * time. Loading the normal picture or changing the title can resize the widget, and
 * onSizeChanged() then fits the sprites and centres the label. Press-state callbacks only switch
 * visibility through showRenderer(), so the pictures must be loaded beforehand for a state to look
 * different.
 */
#include "ui/Button.h"
#include <new>
#include "ui/Renderers.h"
#include "visual/Label.h"
#include "visual/Sprite.h"

namespace engine::ui {

Button::Button() = default;
Button::~Button() = default;

Button* Button::create() {
    auto* w = new (std::nothrow) Button();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    // The three pictures can share one z order because showRenderer() hides all but one; the title
    // sits one step higher, so it is drawn over them.
    _normal = addRenderer<Sprite>(-2);
    _pressed = addRenderer<Sprite>(-2);
    _disabled = addRenderer<Sprite>(-2);
    _title = addRenderer<Label>(-1);
    if (!_normal || !_pressed || !_disabled || !_title) return false;
    _title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    _titleFontName = _title->getSystemFontName();
    setTouchEnabled(true);
    // showRenderer() uses all three sprites unchecked, so it comes after the null test above.
    showRenderer(_normal);
    return true;
}

std::string Button::getDescription() const { return "Button " + _name; }
Node* Button::getVirtualRenderer() { return _normal; }

Size Button::getVirtualRendererSize() const {
    const Size& normal = _normalPicture.size;
    // One positive side is enough for the picture to decide the size: 40 x 0 is returned as it is,
    // and only a picture with neither side positive gives way to the title.
    if (normal.width > 0 || normal.height > 0) return normal;
    return _title ? _title->getContentSize() : Size::ZERO;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
    _normalPicture.load(_normal, file, type);
    // Only the normal picture feeds the widget's size. The pressed and disabled loaders just refit
    // to the size already set.
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

void Button::loadTexturePressed(const std::string& file, TextureResType type) {
    _pressedPicture.load(_pressed, file, type);
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    _disabledPicture.load(_disabled, file, type);
    onSizeChanged();
}

void Button::setScale9Enabled(bool enabled) { detail::switchScale9(this, enabled, _scale9, _prevIgnoreSize); }

void Button::onSizeChanged() {
    // The sprites are null until init() has made them, so a size change before that has nothing to
    // fit.
    if (!_normal) return;
    detail::fitRenderer(_normal, _normalPicture.size, _contentSize, _scale9, !_ignoreSize);
    // Pressed and disabled pictures cover the normal one's area.
    detail::fitRenderer(_pressed, _pressedPicture.size, _contentSize, _scale9, true);
    detail::fitRenderer(_disabled, _disabledPicture.size, _contentSize, _scale9, true);
    // The label's anchor is its middle, set in init(), so half the size centres it: a 100 x 40
    // button puts it at (50, 20).
    _title->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

void Button::showRenderer(Sprite* shown) {
    _normal->setVisible(shown == _normal);
    _pressed->setVisible(shown == _pressed);
    _disabled->setVisible(shown == _disabled);
}

void Button::onPressStateChangedToNormal() { if (_normal) showRenderer(_normal); }
// A state without a texture falls back to the normal sprite, so the button never goes blank for
// lack of a pressed picture.
void Button::onPressStateChangedToPressed() { if (_normal) showRenderer(_pressed->getTexture() ? _pressed : _normal); }
void Button::onPressStateChangedToDisabled() { if (_normal) showRenderer(_disabled->getTexture() ? _disabled : _normal); }

void Button::onFlipChanged() {
    for (Sprite* s : {_normal, _pressed, _disabled}) {
        s->setFlippedX(_flippedX);
        s->setFlippedY(_flippedY);
    }
}

void Button::setTitleText(const std::string& text) {
    _title->setString(text);
    const Size& normal = _normalPicture.size;
    // The text changes the size only when there is no normal picture to follow. With an 80 x 30
    // picture a longer title leaves the button at its size.
    if (_ignoreSize && normal.width <= 0 && normal.height <= 0) updateContentSizeWithTextureSize(getVirtualRendererSize());
}

const std::string& Button::getTitleText() const { return _title->getString(); }
// Color3B has no alpha, so the label's present alpha is carried over.
void Button::setTitleColor(const Color3B& color) { _title->setTextColor(Color4B(color, _title->getTextColor().a)); }
Color3B Button::getTitleColor() const { const Color4B& c = _title->getTextColor(); return Color3B(c.r, c.g, c.b); }
void Button::setTitleFontSize(float size) { _title->setFontSize(size); }
float Button::getTitleFontSize() const { return _title->getFontSize(); }

void Button::setTitleFontName(const std::string& name) {
    _titleFontName = name;
    detail::setLabelFont(_title, name);
}

Widget* Button::createCloneInstance() { return Button::create(); }

void Button::copySpecialProperties(Widget* model) {
    auto* b = dynamic_cast<Button*>(model);
    if (!b) return;
    // The flags are set directly and before the pictures load, because onSizeChanged() reads
    // _scale9 while fitting them.
    _scale9 = b->_scale9;
    _prevIgnoreSize = b->_prevIgnoreSize;
    _capInsets = b->_capInsets;
    loadTextureNormal(b->_normalPicture.file, b->_normalPicture.type);
    loadTexturePressed(b->_pressedPicture.file, b->_pressedPicture.type);
    loadTextureDisabled(b->_disabledPicture.file, b->_disabledPicture.type);
    setTitleFontName(b->_titleFontName);
    setTitleFontSize(b->getTitleFontSize());
    // Copies the four-channel colour, so the title's alpha reaches the clone too.
    _title->setTextColor(b->_title->getTextColor());
    // The text follows the font name and size because setTitleText() is the step that measures a
    // button sized by its title.
    setTitleText(b->getTitleText());
    _pressedActionEnabled = b->_pressedActionEnabled;
    _zoomScale = b->_zoomScale;
}

} // namespace engine::ui
