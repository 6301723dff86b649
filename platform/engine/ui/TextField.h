#pragma once
// An editable text field. There is no keyboard here: the platform (or a test) attaches the
// field and feeds it text with insertText / deleteBackward. A tap on the field attaches it.
// The label shows the placeholder while the text is empty. With a maximum length, inserted
// text is cut to fit (counted in UTF-8 characters).
#include <functional>
#include <string>
#include "ui/Widget.h"
#include "visual/Label.h"

namespace engine::ui {

class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using Callback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _label->getFontSize(); }
    void setTextColor(const Color4B& color) { _textColor = color; refreshLabel(); }
    const Color4B& getTextColor() const { return _textColor; }
    void setPlaceHolderColor(const Color4B& color) { _placeholderColor = color; refreshLabel(); }
    const Color4B& getPlaceHolderColor() const { return _placeholderColor; }
    void setMaxLengthEnabled(bool enabled) { _maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setPasswordEnabled(bool enabled) { _password = enabled; refreshLabel(); }
    bool isPasswordEnabled() const { return _password; }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return _attached; }
    // Keyboard input while attached (ignored otherwise).
    void insertText(const std::string& text);
    void deleteBackward();
    void addEventListener(const Callback& callback) { _callback = callback; }

    Size getVirtualRendererSize() const override { return _label->getContentSize(); }
    Node* getVirtualRenderer() override { return _label; }
    Label* getLabelRenderer() const { return _label; }
    std::string getDescription() const override;

protected:
    TextField();
    void releaseUpEvent() override;
    void onSizeChanged() override;
    void refreshLabel();
    void dispatch(EventType type);
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _label = nullptr;
    std::string _text, _placeholder, _fontName;
    Color4B _textColor = Color4B::WHITE;
    Color4B _placeholderColor = Color4B(127, 127, 127, 255);
    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _password = false;
    bool _attached = false;
    Callback _callback;
};

} // namespace engine::ui
