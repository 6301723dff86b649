#pragma once
// The panel widget: background colour and picture, clipping, and absolute, vertical or
// horizontal placement of its widget children.
//
// Linear layouts place each widget child by its content size times its scale, plus its
// margin, along the direction (vertical: from the top edge down; horizontal: from the left
// edge), and across it by the child's gravity. Placement runs at once when the layout type,
// the size or the children change, and again on forceDoLayout().
#include <string>
#include "ui/Widget.h"

namespace engine { class Sprite; }

namespace engine::ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class ClippingType { STENCIL, SCISSOR };

    static Layout* create();
    ~Layout() override;
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _color = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) { _gradientStart = start; _gradientEnd = end; }
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _gradientStart; }
    const Color3B& getBackGroundEndColor() const { return _gradientEnd; }
    void setBackGroundColorOpacity(uint8_t opacity) { _colorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    void setBackGroundColorVector(const Vec2& v) { _colorVector = v; }
    const Vec2& getBackGroundColorVector() const { return _colorVector; }

    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return _backGroundImageFile; }
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9; }
    void setBackGroundImageCapInsets(const Rect& insets) { _backGroundCapInsets = insets; }
    const Rect& getBackGroundImageCapInsets() const { return _backGroundCapInsets; }
    Size getBackGroundImageTextureSize() const;
    Sprite* getBackGroundImageRenderer() const { return _backGroundImage; }

    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }

    virtual void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }
    void requestDoLayout() { doLayout(); }
    virtual void forceDoLayout() { doLayout(); }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    std::string getDescription() const override;

protected:
    Layout();
    bool clipsChildTouches() const override { return _clippingEnabled; }
    void onSizeChanged() override;
    virtual void doLayout();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _gradientStart = Color3B::WHITE, _gradientEnd = Color3B::WHITE;
    uint8_t _colorOpacity = 255;
    Vec2 _colorVector = Vec2(0, -1);
    std::string _backGroundImageFile;
    TextureResType _backGroundImageType = TextureResType::LOCAL;
    Sprite* _backGroundImage = nullptr;
    bool _backGroundScale9 = false;
    Rect _backGroundCapInsets;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::STENCIL;
    Type _layoutType = Type::ABSOLUTE;
    bool _doingLayout = false;
};

} // namespace engine::ui
