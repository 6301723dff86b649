#pragma once
// The membership bubble: the coins waiting for a member, their heap picture, the coins that
// fly in after an ordinary reward, and the tap that collects them or offers membership.
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {
class EventListenerCustom;
namespace ui {
class Button;
class TextAtlas;
}
}

namespace zuvo {

class CoinVipBubble : public engine::Node {
public:
    static CoinVipBubble* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void updateCoinsLabel(unsigned coins);
    void updateVipBubbleCoinsHeap();
    void updateVipBubbleStatus() {}
    void startRandAni();
    void initPhysicsBody();
    void setPhysicsBodyEnable(bool enabled);
    void setTouchEnable(bool enabled);
    void playVipCoinsFlyAni(const engine::Vec2& world, unsigned short count);
    void clearVipBubble();
    void onClicked();

    unsigned getShownCoins() const;
    engine::Node* getCoinsPanel() const { return _panel; }
    engine::ui::Button* getClickButton() const { return _clickBtn; }

    static constexpr float kBodyRadius = 150.0f;

protected:
    CoinVipBubble() = default;

private:
    void coinArrived(bool last);

    engine::Node* _root = nullptr;
    engine::ui::TextAtlas* _label = nullptr;
    engine::Node* _icon = nullptr;
    engine::Node* _panel = nullptr;
    engine::ui::Button* _clickBtn = nullptr;
    bool heapNeedsLevelUp = false;
    engine::Vec2 _flightTarget;
    float _breatheBase = -1;
    engine::EventListenerCustom* _rewardListener = nullptr;
};

} // namespace zuvo
