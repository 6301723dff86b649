#pragma once
// Text in a bitmap font (a text ".fnt" description and its pictures). The content size is
// measured from the font: each line is as wide as the sum of its characters' advances
// (a character the font lacks adds nothing) and the text is lines x line height high.
// A font that cannot be read leaves the size at zero and logs a line.
#include <map>
#include <string>
#include "ui/Widget.h"

namespace engine::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;
    float getLineHeight() const { return _lineHeight; }

    Size getVirtualRendererSize() const override { return _textSize; }
    std::string getDescription() const override;

protected:
    TextBMFont();
    void measure();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string _fntFile, _text;
    float _lineHeight = 0;
    std::map<unsigned, float> _advances;
    Size _textSize;
};

} // namespace engine::ui
