#pragma once
// A slider: a bar picture, a progress picture over it up to the percent, and a ball at the
// percent's point. A touch on the bar (or the ball) sends SLIDEBALL_DOWN and moves the
// ball to the finger; moving sends PERCENTAGE_CHANGED whenever the whole percent changes;
// lifting sends SLIDEBALL_UP, a cancelled touch SLIDEBALL_CANCEL. setPercent sends nothing.
// The percent is an integer within 0..max percent (100 by default).
#include <functional>
#include <string>
#include "ui/Renderers.h"
#include "ui/Widget.h"

namespace engine { class Sprite; }

namespace engine::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using Callback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& ball, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                              TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _barInsets = insets; _progressInsets = insets; }
    void setCapInsetsBarRenderer(const Rect& insets) { _barInsets = insets; }
    const Rect& getCapInsetsBarRenderer() const { return _barInsets; }
    void setCapInsetProgressBarRenderer(const Rect& insets) { _progressInsets = insets; }
    const Rect& getCapInsetsProgressBarRenderer() const { return _progressInsets; }

    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }
    void addEventListener(const Callback& callback) { _callback = callback; }

    bool hitTest(const Vec2& worldPoint) const override;
    Sprite* getSlidBallRenderer() const { return _ballNormal; }
    Node* getSlidBallNode() const { return _ball; }
    Sprite* getProgressBarRenderer() const { return _progress; }
    Sprite* getBarRenderer() const { return _bar; }
    Size getVirtualRendererSize() const override { return _barPicture.size; }
    Node* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    Slider();
    void pushDownEvent() override;
    void moveEvent() override;
    void releaseUpEvent() override;
    void cancelUpEvent() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    int percentAt(const Vec2& worldPoint) const;
    void layoutParts();
    void dispatch(EventType type);
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Sprite* _bar = nullptr;
    Sprite* _progress = nullptr;
    Node* _ball = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    detail::Picture _barPicture, _progressPicture;
    detail::Picture _ballPictures[3]; // normal, pressed, disabled
    bool _scale9 = false;
    bool _prevIgnoreSize = true;
    Rect _barInsets, _progressInsets;
    int _percent = 0;
    int _maxPercent = 100;
    Callback _callback;
};

} // namespace engine::ui
