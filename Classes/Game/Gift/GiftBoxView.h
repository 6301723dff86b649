#pragma once
// The room's ordinary gift-box button: how many boxes the child holds, a wiggle while there
// are any, and one box opened per tap.
#include <functional>

#include "Game/Gift/GiftBoxButton.h"

namespace zuvo {

class GiftBoxView : public GiftBoxButton {
public:
    using OpenCallback = std::function<void(GiftBoxView*, const PuzzleGiftBoxModel&)>;

    static GiftBoxView* create(const OpenCallback& openCallback);
    bool init() override;

protected:
    const GiftBoxKind& kind() const override;
    unsigned heldCount() const override;
    void sendOpenRequest() override;
    bool hasOpenCallback() const override { return static_cast<bool>(openCallback); }
    void handOver(const PuzzleGiftBoxModel& model) override { openCallback(this, model); }

private:
    void onTap();
    void onCountArrived(int delta);

    OpenCallback openCallback;
};

} // namespace zuvo
