#pragma once
// A text label. The headless engine draws no glyphs, so the content size is estimated
// from the text by this rule (layouts and tests rely on it):
// - characters are counted as UTF-8 code points; a CJK or full-width character
//   (U+1100..U+11FF, U+2E80..U+A4CF, U+AC00..U+D7AF, U+F900..U+FAFF, U+FE30..U+FE4F,
//   U+FF00..U+FF60, U+FFE0..U+FFE6, U+20000 and up) is one font size wide, any other
//   character half a font size;
// - lines come from "\n" and, when the dimensions have a width above 0, from wrapping:
//   a character that would pass the width starts a new line (a line holds at least one);
// - one line is font size × LINE_HEIGHT_FACTOR high;
// - width: the dimensions' width when above 0, else the widest line; height: the
//   dimensions' height when above 0 (RESIZE_HEIGHT: the lines' height), else the lines' height.
// SHRINK lowers the rendering font size in whole steps of 1 down to 1 until the wrapped
// text fits the dimensions. Outline and bold do not change the size.
#include <string>
#include <vector>
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static constexpr float LINE_HEIGHT_FACTOR = 1.2f;
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };
    enum class LabelType { TTF, STRING_TEXTURE };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file does not exist.
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;
    LabelType getLabelType() const { return _labelType; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const; // code points

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _systemFont; }
    // Switches to the TTF font file; false (nothing changes) when the file does not exist.
    bool setTTFFontFile(const std::string& fontFilePath);
    const std::string& getTTFFontFile() const { return _fontFile; }
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return _fontSize; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // The font size after SHRINK (the font size otherwise).
    float getRenderingFontSize() const { return _renderFontSize; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    void setHorizontalAlignment(TextHAlignment a) { _hAlignment = a; }
    void setVerticalAlignment(TextVAlignment a) { _vAlignment = a; }
    void setAlignment(TextHAlignment h) { _hAlignment = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) { _hAlignment = h; _vAlignment = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // 0 for a side means "as the text needs".
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }

    void enableOutline(const Color4B& color, int outlineSize = -1);
    void enableBold();
    // Drops outline and bold.
    void disableEffect();
    bool isOutlineEnabled() const { return _outlineSize > 0; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    bool isBold() const { return _bold; }

    // Lines after breaks and wrapping, and their count.
    const std::vector<std::string>& getLines() const { return _lines; }
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    float getLineHeight() const { return _renderFontSize * LINE_HEIGHT_FACTOR; }

    // The rule above, for a text at a font size wrapped to maxWidth (0: no wrap).
    static std::vector<std::string> wrapText(const std::string& text, float fontSize, float maxWidth);
    static float measureLine(const std::string& line, float fontSize);
    static bool isWideCodePoint(unsigned int cp);
    // Next UTF-8 code point from s[i], moving i past it; a broken byte counts as one character.
    static unsigned int nextCodePoint(const std::string& s, std::size_t& i);

    // A label's size always follows its text; setting it directly is ignored.
    void setContentSize(const Size& size) override;
    std::string getDescription() const override;

protected:
    Label();
    void updateContent();

    LabelType _labelType = LabelType::STRING_TEXTURE;
    std::string _text;
    std::string _systemFont = "Arial";
    std::string _fontFile;
    float _fontSize = 12;
    float _renderFontSize = 12;
    Color4B _textColor = Color4B::WHITE;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Size _dimensions;
    Overflow _overflow = Overflow::NONE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
    bool _bold = false;
    std::vector<std::string> _lines;
};

} // namespace engine
