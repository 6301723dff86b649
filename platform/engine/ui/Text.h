#pragma once
// A text widget over a label. Its size follows the text while content adaptation is ignored
// (the default); otherwise the text is laid out in the widget's size. A text area size
// fixes the label's dimensions (wrapping) whatever the adaptation.
#include <string>
#include "ui/Widget.h"
#include "visual/Label.h"

namespace engine::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _label->getString(); }
    int getStringLength() const { return _label->getStringLength(); }
    // A font file when it names one that exists, else a system font name.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _label->getFontSize(); }
    void setTextColor(const Color4B& color) { _label->setTextColor(color); }
    const Color4B& getTextColor() const { return _label->getTextColor(); }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }
    void setTextHorizontalAlignment(TextHAlignment a) { _label->setHorizontalAlignment(a); }
    TextHAlignment getTextHorizontalAlignment() const { return _label->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment a) { _label->setVerticalAlignment(a); }
    TextVAlignment getTextVerticalAlignment() const { return _label->getVerticalAlignment(); }
    void enableOutline(const Color4B& color, int size = 1) { _label->enableOutline(color, size); }
    void disableEffect() { _label->disableEffect(); }
    bool isOutlineEnabled() const { return _label->isOutlineEnabled(); }

    Size getVirtualRendererSize() const override { return _label->getContentSize(); }
    Node* getVirtualRenderer() override { return _label; }
    Label* getLabelRenderer() const { return _label; }
    std::string getDescription() const override;

protected:
    Text();
    void onSizeChanged() override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void textChanged();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _label = nullptr;
    std::string _fontName;
    Size _areaSize;
};

} // namespace engine::ui
