/*
 * Works out the size of a row of fixed-size character cells from the text and the cell size, and
 * hands it to the widget whenever either changes.
 */
#include "ui/TextAtlas.h"
#include <new>

namespace engine::ui {

TextAtlas::TextAtlas() = default;

TextAtlas* TextAtlas::create() {
    auto* w = new (std::nothrow) TextAtlas();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

std::string TextAtlas::getDescription() const { return "TextAtlas " + _name; }

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    _charMapFile = charMapFile;
    // Negative cell sizes become 0, so the measured size can't go below zero.
    _itemWidth = itemWidth > 0 ? itemWidth : 0;
    _itemHeight = itemHeight > 0 ? itemHeight : 0;
    // Just the first byte counts; an empty string falls back to '0', the usual first cell of a
    // digit picture.
    _startChar = startCharMap.empty() ? '0' : startCharMap[0];
    _text = text;
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

void TextAtlas::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

Size TextAtlas::getVirtualRendererSize() const {
    // Empty text has no height either, rather than one row of it.
    if (_text.empty()) return Size::ZERO;
    // Counts bytes, one cell for each: "125" in cells of 14 x 20 gives 42 x 20.
    return Size(static_cast<float>(_itemWidth) * static_cast<float>(_text.size()), static_cast<float>(_itemHeight));
}

Widget* TextAtlas::createCloneInstance() { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(Widget* model) {
    auto* t = dynamic_cast<TextAtlas*>(model);
    // The start character goes over as a string of length one, so setProperty takes it as it is
    // instead of its fallback.
    if (t) setProperty(t->_text, t->_charMapFile, t->_itemWidth, t->_itemHeight, std::string(1, t->_startChar));
}

} // namespace engine::ui
