#pragma once
// One coin bubble: its count-down to ripeness, a circle body in the garden's box, its breathing
// and turning, and the tap that collects it or asks the mascot how long it still takes.
#include "scene/Node.h"

namespace engine {
class ParticleSystem;
namespace ui {
class Button;
class TextAtlas;
}
}

namespace zuvo {

class CoinBubble : public engine::Node {
public:
    static CoinBubble* create(long long id);

    bool init() override;

    long long getBubbleId() const { return bubbleId; }
    void countDownBegin();
    void countDownEnd();
    void updateTime() { countDownBegin(); }
    void startRandAni();
    void initPhysicsBody();
    void setPhysicsBodyEnable(bool enabled);
    void setTouchEnable(bool enabled);
    void onClicked();

    engine::ui::TextAtlas* getTimeLabel() const { return _timeTxt; }
    engine::ParticleSystem* getFlicker() const { return _flicker; }
    engine::ui::Button* getClickButton() const { return _clickBtn; }

    static constexpr float kBodyRadius = 142.5f;

protected:
    explicit CoinBubble(long long id) : bubbleId(id) {}

private:
    void tick();
    void showTime(int remaining);

    long long bubbleId;
    engine::Node* _root = nullptr;
    engine::Node* _picture = nullptr;
    engine::ui::Button* _clickBtn = nullptr;
    engine::ui::TextAtlas* _timeTxt = nullptr;
    engine::ParticleSystem* _flicker = nullptr;
    float _breatheBase = -1;  // the scale the bubble breathes around
};

// Shared by both bubbles: a body of the garden's material with a slow random drift.
void makeBubbleBody(engine::Node* bubble, float radius);
// Breathing around the bubble's scale and a slow endless turn of its picture.
void startBubbleMotion(engine::Node* bubble, engine::Node* picture, float* breatheBase);

} // namespace zuvo
