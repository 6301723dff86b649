#pragma once
// The coin counter: digits that roll up like a mechanical counter. Every digit is a clone of
// the owner's hidden template "lab_stencil", drawn only inside the stencil's window.
#include <string>

#include "scene/Component.h"

namespace engine {
class ClippingNode;
namespace ui {
class Layout;
class TextAtlas;
}
}

namespace zuvo {

class CoinCountNode : public engine::Component {
public:
    static constexpr const char* COMPONENT_NAME = "CoinCountNode";
    // Digit pitch and the rolling step per digit value, in the container's space.
    static constexpr float kPitch = 27.0f;
    static constexpr float kDigitY = 38.0f;
    static constexpr float kHeight = 76.0f;
    static constexpr float kRollStep = 58.0f;
    static constexpr float kStepSeconds = 0.3f;

    static CoinCountNode* create();

    void onAdd() override;
    void onRemove() override;

    // Shows n at once, ending every roll.
    void setCoinCount(int n);
    // Rolls up to n; a number never rolls down, it is shown at once instead.
    void changeCoinCount(int n);
    // Sizes the container to the digits; more than six are scaled to the width of six.
    void disposeContainer();

    const std::string& getText() const { return _text; }
    engine::ui::Layout* getContainer() const { return _container; }
    engine::ClippingNode* getClipping() const { return _clipping; }

protected:
    CoinCountNode() { setName(COMPONENT_NAME); }

private:
    engine::ui::TextAtlas* digit(char c, float x, float y);

    std::string _text;
    engine::ui::TextAtlas* _template = nullptr;  // held by the owner
    engine::ClippingNode* _clipping = nullptr;
    engine::ui::Layout* _container = nullptr;
};

} // namespace zuvo
