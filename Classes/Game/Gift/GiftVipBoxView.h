#pragma once
// The room's membership gift-box button (the room's own "vip_gift_box", any widget): the count of
// membership boxes, one opened per tap for members, the membership offer for the others.
#include <functional>

#include "Game/Gift/GiftBoxButton.h"

namespace zuvo {

class GiftVipBoxView : public GiftBoxButton {
public:
    using OpenCallback = std::function<void(GiftVipBoxView*, const PuzzleGiftBoxModel&)>;

    static GiftVipBoxView* create(engine::ui::Widget* button, const OpenCallback& openCallback);
    using engine::Node::init;
    virtual bool init(engine::ui::Widget* button);

    engine::Node* getLightNode() const { return lightNode; }

protected:
    const GiftBoxKind& kind() const override;
    unsigned heldCount() const override;
    void sendOpenRequest() override;
    bool refuseOpening() override;
    engine::Vec2 flightStart() const override;
    bool hasOpenCallback() const override { return static_cast<bool>(openCallback); }
    void handOver(const PuzzleGiftBoxModel& model) override { openCallback(this, model); }

private:
    void onTap();
    void onCountArrived(int delta);
    void tipToClick();
    void animateIcon();

    OpenCallback openCallback;
    engine::Node* lightNode = nullptr;  // a descendant of the button
};

} // namespace zuvo
