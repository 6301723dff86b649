#pragma once
// A progress bar picture shown up to a percent of its width, growing from the left
// (Direction::LEFT) or from the right. The percent is kept within 0..100. Its size follows
// the picture unless content adaptation is off or nine-slice is on.
#include <string>
#include "ui/Renderers.h"
#include "ui/Widget.h"

namespace engine { class Sprite; }

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percentage = 0);
    static LoadingBar* create(const std::string& texture, TextureResType type, float percentage = 0);
    bool init() override;

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _picture.file; }
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction dir);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    // The part of the widget's width the bar covers now.
    float getBarWidth() const { return _contentSize.width * _percent / 100.f; }

    Sprite* getBarRenderer() const { return _bar; }
    Size getVirtualRendererSize() const override { return _picture.size; }
    Node* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    LoadingBar();
    void onSizeChanged() override;
    void layoutBar();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Sprite* _bar = nullptr;
    detail::Picture _picture;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
    bool _scale9 = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
};

} // namespace engine::ui
