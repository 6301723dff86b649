/*
 * Reads character advances and the line height from a text font description and measures strings
 * with them. setFntFile fills _advances and _lineHeight, setString stores the text, and both
 * finish in measure, so font and text can be set in either order. The result is kept in _textSize,
 * which is also what the widget asks for as its natural size.
 */
#include "ui/TextBMFont.h"
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <new>
#include <sstream>
#include "base/Log.h"
#include "files/FileUtils.h"
#include "visual/Label.h"

namespace engine::ui {

namespace {

// Value of key=... in a line of the font description, or "" when absent.
std::string fieldOf(const std::string& line, const std::string& key) {
    // The leading space stops a key from matching the tail of a longer one: "advance" does not
    // find "xadvance=18". The value ends at the first blank, so a quoted value with spaces is cut
    // there.
    std::string pattern = " " + key + "=";
    std::size_t at = line.find(pattern);
    if (at == std::string::npos) return "";
    at += pattern.size();
    std::size_t end = line.find_first_of(" \t\r\n", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

float numberOf(const std::string& line, const std::string& key) {
    std::string v = fieldOf(line, key);
    if (v.empty()) return 0;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // If strtof consumed nothing, the value was not a number and counts as 0, the same as an
    // absent key.
    return end == v.c_str() ? 0 : f;
}

// Code points of UTF-8 text, decoded as a label decodes them.
std::vector<unsigned> codePoints(const std::string& s) {
    std::vector<unsigned> out;
    // The decoder moves i forward itself, so the loop has no step of its own.
    for (std::size_t i = 0; i < s.size();) out.push_back(Label::nextCodePoint(s, i));
    return out;
}

} // namespace

TextBMFont::TextBMFont() = default;

TextBMFont* TextBMFont::create() {
    auto* w = new (std::nothrow) TextBMFont();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

std::string TextBMFont::getDescription() const { return "TextBMFont " + _name; }

void TextBMFont::setFntFile(const std::string& fntFile) {
    _fntFile = fntFile;
    // The old font is dropped before reading, so a failed load can't leave the text measured with
    // the previous one.
    _advances.clear();
    _lineHeight = 0;
    std::string content = fntFile.empty() ? "" : FileUtils::getInstance()->getStringFromFile(fntFile);
    if (content.empty()) {
        if (!fntFile.empty()) logPrint(LOG_WARN, "TextBMFont", "cannot read bitmap font %s", fntFile.c_str());
    } else {
        std::istringstream in(content);
        std::string line;
        while (std::getline(in, line)) {
            // Gives the first word the leading space that the tests below and fieldOf look for.
            line = " " + line;
            if (line.rfind(" common ", 0) == 0) _lineHeight = numberOf(line, "lineHeight");
            else if (line.rfind(" char ", 0) == 0) {
                // The space after "char" in the test keeps out the "chars count=..." line. A line
                // "char id=65 xadvance=18" stores 18 under 65; a negative id has no code point and
                // is skipped.
                float id = numberOf(line, "id");
                if (id >= 0) _advances[static_cast<unsigned>(id)] = numberOf(line, "xadvance");
            }
        }
    }
    measure();
}

void TextBMFont::setString(const std::string& text) {
    _text = text;
    measure();
}

int TextBMFont::getStringLength() const { return static_cast<int>(codePoints(_text).size()); }

void TextBMFont::measure() {
    float widest = 0, width = 0;
    int lines = _text.empty() ? 0 : 1;
    for (unsigned cp : codePoints(_text)) {
        // A newline closes the current line and opens another, so a trailing one still adds a
        // line's height.
        if (cp == '\n') { widest = std::max(widest, width); width = 0; ++lines; continue; }
        auto it = _advances.find(cp);
        if (it != _advances.end()) width += it->second;
    }
    // The last line has no newline to close it, so it is compared here. With advances A=18 and
    // B=20 and a line height of 32, "AB\nA" gives widths 38 and 18, hence 38 x 64.
    widest = std::max(widest, width);
    _textSize = Size(widest, lines * _lineHeight);
    updateContentSizeWithTextureSize(_textSize);
}

Widget* TextBMFont::createCloneInstance() { return TextBMFont::create(); }

void TextBMFont::copySpecialProperties(Widget* model) {
    auto* t = dynamic_cast<TextBMFont*>(model);
    if (!t) return;
    _fntFile = t->_fntFile;
    _lineHeight = t->_lineHeight;
    // Copying the parsed table saves reading the file again; setString then measures with it.
    _advances = t->_advances;
    setString(t->_text);
}

} // namespace engine::ui
