/*
 * Holds editable text and shows it, its placeholder or a row of stars through one label. Changes
 * to text or looks go through refreshLabel, which also resizes the widget. Typing is accepted only
 * between attachWithIME and detachWithIME, and a completed tap attaches the field. Edits by
 * insertText and deleteBackward are reported to the callback, while setString changes the text
 * silently.
 */
#include "ui/TextField.h"
#include <new>
#include "ui/Renderers.h"

namespace engine::ui {

namespace {
// Byte offsets where each UTF-8 character starts.
std::vector<std::size_t> charStarts(const std::string& s) {
    std::vector<std::size_t> out;
    // Continuation bytes have the form 10xxxxxx and are passed over. "aéb" takes four bytes and
    // gives the starts 0, 1 and 3.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    return out;
}
}

TextField::TextField() = default;

TextField* TextField::create() {
    auto* w = new (std::nothrow) TextField();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    TextField* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setPlaceHolder(placeholder);
    return t;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    _label = addRenderer<Label>(-1);
    if (!_label) return false;
    _label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _fontName = _label->getSystemFontName();
    // Needed for releaseUpEvent to be reached, since a tap is what attaches the field.
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

std::string TextField::getDescription() const { return "TextField " + _name; }

int TextField::getStringLength() const { return static_cast<int>(charStarts(_text).size()); }

void TextField::setString(const std::string& text) {
    _text = text;
    // A negative maximum means no limit even when the limit is switched on.
    if (_maxLengthEnabled && _maxLength >= 0) {
        auto starts = charStarts(_text);
        // Cuts at the start of the first character too many, never inside one: with a maximum of
        // 2, "aéb" is cut at byte 3 and leaves "aé".
        if (static_cast<int>(starts.size()) > _maxLength) _text.resize(starts[_maxLength]);
    }
    refreshLabel();
}

void TextField::setPlaceHolder(const std::string& text) { _placeholder = text; refreshLabel(); }

void TextField::setFontName(const std::string& name) {
    _fontName = name;
    detail::setLabelFont(_label, name);
    refreshLabel();
}

void TextField::setFontSize(float size) { _label->setFontSize(size); refreshLabel(); }

void TextField::refreshLabel() {
    if (!_label) return;
    if (_text.empty()) {
        _label->setString(_placeholder);
        _label->setTextColor(_placeholderColor);
    } else {
        // One star per character, not per byte, so "aé" shows two. _text itself keeps the real
        // content.
        _label->setString(_password ? std::string(charStarts(_text).size(), '*') : _text);
        _label->setTextColor(_textColor);
    }
    updateContentSizeWithTextureSize(_label->getContentSize());
}

void TextField::onSizeChanged() {
    if (_label) _label->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

void TextField::dispatch(EventType type) {
    // Calls a copy, because the listener may replace _callback while it is running.
    if (_callback) { auto cb = _callback; cb(this, type); }
}

void TextField::attachWithIME() {
    if (_attached) return;
    // Set before the event, so a listener already sees the field attached and a nested call
    // returns at once.
    _attached = true;
    dispatch(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!_attached) return;
    _attached = false;
    dispatch(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
    if (!_attached || text.empty()) return;
    std::string before = _text;
    setString(_text + text);
    // When the field is full, setString cuts the addition away again and the text is unchanged, so
    // no event is sent.
    if (_text != before) dispatch(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (!_attached || _text.empty()) return;
    auto starts = charStarts(_text);
    // Drops the whole last character: "aé" shrinks to 1 byte, leaving "a".
    _text.resize(starts.back());
    refreshLabel();
    dispatch(EventType::DELETE_BACKWARD);
}

void TextField::releaseUpEvent() {
    // The touch and click listeners run first and may drop the last other reference to the field;
    // this one keeps it alive for attachWithIME.
    retain();
    Widget::releaseUpEvent();
    attachWithIME();
    release();
}

Widget* TextField::createCloneInstance() { return TextField::create(); }

void TextField::copySpecialProperties(Widget* model) {
    auto* t = dynamic_cast<TextField*>(model);
    if (!t) return;
    _textColor = t->_textColor;
    _placeholderColor = t->_placeholderColor;
    // The limit goes over before the text, so setString applies it. Whether the model is attached
    // is not copied: a clone starts detached.
    _maxLengthEnabled = t->_maxLengthEnabled;
    _maxLength = t->_maxLength;
    _password = t->_password;
    _placeholder = t->_placeholder;
    setFontName(t->_fontName);
    setFontSize(t->getFontSize());
    setString(t->_text);
    _callback = t->_callback;
}

} // namespace engine::ui
