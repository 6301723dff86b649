/*
 * Wraps a label in a widget and keeps the two sizes in step. Each setter here changes the label
 * and ends in textChanged, which offers the label's new size to the widget; the widget takes it or
 * keeps its own, and onSizeChanged then centres the label. All of it works through _label, so init
 * must succeed before any setter is called.
 */
#include "ui/Text.h"
#include <new>
#include "ui/Renderers.h"

namespace engine::ui {

Text::Text() = default;

Text* Text::create() {
    auto* w = new (std::nothrow) Text();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    _label = addRenderer<Label>(-1);
    if (!_label) return false;
    _label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Starts from the label's own font, so getFontName is right before setFontName is ever called.
    _fontName = _label->getSystemFontName();
    return true;
}

std::string Text::getDescription() const { return "Text " + _name; }

void Text::setString(const std::string& text) {
    if (text == _label->getString()) return;
    _label->setString(text);
    textChanged();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    detail::setLabelFont(_label, name);
    textChanged();
}

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    textChanged();
}

void Text::setTextAreaSize(const Size& size) {
    _areaSize = size;
    _label->setDimensions(size.width, size.height);
    textChanged();
}

void Text::textChanged() { updateContentSizeWithTextureSize(_label->getContentSize()); }

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // Laid out in the widget's size when adapting; back to the area size (or free) otherwise.
    if (ignore) _label->setDimensions(_areaSize.width, _areaSize.height);
    // Must follow the reset above: when ignoring, the base reads the label's size as the new
    // content size, so old dimensions would otherwise be measured.
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::onSizeChanged() {
    if (!_label) return;
    // A zero area size means none was set; any other value keeps its hold on the label's
    // dimensions.
    if (!_ignoreSize && _areaSize == Size::ZERO && _label->getDimensions() != _contentSize)
        _label->setDimensions(_contentSize.width, _contentSize.height);
    _label->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

Widget* Text::createCloneInstance() { return Text::create(); }

void Text::copySpecialProperties(Widget* model) {
    auto* t = dynamic_cast<Text*>(model);
    if (!t) return;
    setFontName(t->_fontName);
    setFontSize(t->getFontSize());
    setTextColor(t->getTextColor());
    setTextAreaSize(t->_areaSize);
    setTextHorizontalAlignment(t->getTextHorizontalAlignment());
    setTextVerticalAlignment(t->getTextVerticalAlignment());
    // A fresh clone has no outline, so there is nothing to switch off when the model has none.
    if (t->isOutlineEnabled()) enableOutline(t->_label->getOutlineColor(), t->_label->getOutlineSize());
    setString(t->getString());
}

} // namespace engine::ui
