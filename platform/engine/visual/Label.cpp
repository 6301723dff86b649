/*
 * Lays out text by estimate, without reading font metrics: a wide character takes the full font
 * size and others take half. Setters that affect layout call updateContent, which rebuilds the
 * lines, the size they are rendered at and the node's content size together. Wrapping, measuring
 * and counting all step through the UTF-8 text with nextCodePoint, so they agree on what one
 * character is.
 */
#include "visual/Label.h"

#include <algorithm>
#include <new>
#include "files/FileUtils.h"

namespace engine {

// Needs i < s.size() and moves i past the character read. The lead byte gives the number of
// continuation bytes, each adding six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
unsigned int Label::nextCodePoint(const std::string& s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    unsigned int cp = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : extra == 1 ? (b & 0x1Fu) : b;
    std::size_t start = i++;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // On a broken or cut sequence only the lead byte is consumed and returned as is, so
            // the scan goes on and the loops over the text still end.
            i = start + 1;
            return b;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
        ++i;
    }
    return cp;
}

// Covers blocks such as Hangul, CJK and fullwidth forms. The fullwidth range stops at FF60, so the
// halfwidth katakana after it count as narrow.
bool Label::isWideCodePoint(unsigned int cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

// At size 20, a narrow, a wide and a narrow character measure 10 + 20 + 10 = 40.
float Label::measureLine(const std::string& line, float fontSize) {
    float width = 0;
    for (std::size_t i = 0; i < line.size();) width += isWideCodePoint(nextCodePoint(line, i)) ? fontSize : fontSize / 2;
    return width;
}

// Breaks between characters, not words. At size 20 and width 50, "abcdef" gives "abcde" and "f".
// Empty text gives no lines, while a trailing newline gives an empty last line.
std::vector<std::string> Label::wrapText(const std::string& text, float fontSize, float maxWidth) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::string line;
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        unsigned int cp = nextCodePoint(text, i);
        if (cp == '\n') {
            lines.push_back(line);
            line.clear();
            width = 0;
            continue;
        }
        float w = isWideCodePoint(cp) ? fontSize : fontSize / 2;
        // A line takes at least one character even if that alone is too wide; otherwise a narrow
        // box would yield empty lines. A width of 0 or less turns wrapping off.
        if (maxWidth > 0 && !line.empty() && width + w > maxWidth) {
            lines.push_back(line);
            line.clear();
            width = 0;
        }
        line.append(text, start, i - start);
        width += w;
    }
    lines.push_back(line);
    return lines;
}

Label::Label() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Label* Label::create() {
    auto* l = new (std::nothrow) Label();
    if (l && l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* l = create();
    if (!l) return nullptr;
    // Fields are set directly so that the layout is done just once, by setString at the end.
    l->_labelType = LabelType::STRING_TEXTURE;
    l->_systemFont = font;
    l->_fontSize = fontSize;
    l->_dimensions = dimensions;
    l->_hAlignment = hAlignment;
    l->_vAlignment = vAlignment;
    l->setString(text);
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* l = createWithSystemFont(text, "", fontSize, dimensions, hAlignment, vAlignment);
    // The label is already autoreleased, so returning null here does not leak it.
    if (!l || !l->setTTFFontFile(fontFilePath)) return nullptr;
    return l;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    _text = text;
    updateContent();
}

// Counts characters, newlines included, not bytes.
int Label::getStringLength() const {
    int n = 0;
    for (std::size_t i = 0; i < _text.size(); ++n) nextCodePoint(_text, i);
    return n;
}

// No new layout is needed, since widths depend on the characters and the font size, not on the
// font.
void Label::setSystemFontName(const std::string& font) {
    _systemFont = font;
    _fontFile.clear();
    _labelType = LabelType::STRING_TEXTURE;
}

bool Label::setTTFFontFile(const std::string& fontFilePath) {
    // On failure the former font and label type stay in force.
    if (fontFilePath.empty() || !FileUtils::getInstance()->isFileExist(fontFilePath)) return false;
    _fontFile = fontFilePath;
    _labelType = LabelType::TTF;
    return true;
}

void Label::setFontSize(float size) {
    _fontSize = size;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateContent();
}

void Label::setOverflow(Overflow overflow) {
    _overflow = overflow;
    updateContent();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outlineColor = color;
    // -1 asks for the default width.
    _outlineSize = outlineSize < 0 ? 1 : outlineSize;
}

void Label::enableBold() { _bold = true; }

void Label::disableEffect() {
    _outlineSize = 0;
    _bold = false;
}

// The size is a result of the text and dimensions, so outside requests are ignored; updateContent
// calls Node::setContentSize to get past this override.
void Label::setContentSize(const Size&) {}

void Label::updateContent() {
    const float maxWidth = _dimensions.width;
    // Each layout starts again from the requested size, so a shrunk label grows back when its text
    // gets shorter.
    _renderFontSize = _fontSize;
    _lines = wrapText(_text, _renderFontSize, maxWidth);
    if (_overflow == Overflow::SHRINK && _dimensions.width > 0 && _dimensions.height > 0) {
        auto fits = [&](float size, const std::vector<std::string>& lines) {
            if (lines.size() * size * LINE_HEIGHT_FACTOR > _dimensions.height) return false;
            for (const auto& l : lines)
                if (measureLine(l, size) > _dimensions.width) return false;
            return true;
        };
        // Tries one unit less at a time and wraps anew, since smaller text may need fewer lines.
        // From 12.5 it goes down to 1.5 and then 1, where it stops even if the text does not fit.
        while (_renderFontSize > 1 && !fits(_renderFontSize, _lines)) {
            _renderFontSize = std::max(1.f, _renderFontSize - 1);
            _lines = wrapText(_text, _renderFontSize, maxWidth);
        }
    }
    float widest = 0;
    for (const auto& l : _lines) widest = std::max(widest, measureLine(l, _renderFontSize));
    const float textHeight = _lines.size() * _renderFontSize * LINE_HEIGHT_FACTOR;
    Size size;
    // Each axis is decided alone: dimensions of 200 x 0 keep the width at 200 and take the height
    // from the lines. RESIZE_HEIGHT takes the text height even when a height was given.
    size.width = _dimensions.width > 0 ? _dimensions.width : widest;
    size.height = (_dimensions.height > 0 && _overflow != Overflow::RESIZE_HEIGHT) ? _dimensions.height : textHeight;
    Node::setContentSize(size);
}

std::string Label::getDescription() const { return "<Label | \"" + _text + "\">"; }

} // namespace engine
