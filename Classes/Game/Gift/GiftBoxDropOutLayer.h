#pragma once
// The boxes earned since the room last showed them fall from the top of the screen and fly
// into their buttons. The layer fills the window and swallows touches while they fall, then
// removes itself.
#include "base/Types.h"
#include "ui/Layout.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace zuvo {

class GiftBoxDropOutLayer : public engine::ui::Layout {
public:
    // At most this many boxes of a kind fall; the rest are added to the count at once.
    static constexpr int kMaxShownBoxes = 5;

    static GiftBoxDropOutLayer* create(const engine::Vec2& boxTarget, const engine::Vec2& vipBoxTarget);
    using engine::ui::Layout::init;
    virtual bool init(const engine::Vec2& boxTarget, const engine::Vec2& vipBoxTarget);

    int getShownBoxes(bool vip) const { return vip ? vipKind.shown : ordinary.shown; }

private:
    struct Kind {
        bool vip;
        int earned;  // stored count when the drop began
        int shown;   // boxes that fall
        int arrived;
    };
    // Starts the boxes of one kind; none fall when its spinning layout is missing.
    void addBoxes(Kind& kind, int firstSlot);
    void fall(engine::Node* spinning, engine::Sprite* box, bool vip);
    void land(engine::Node* spinning, engine::Sprite* box, const engine::Vec2& at, bool vip);
    void arrive(engine::Sprite* box, bool vip);
    Kind& kindOf(bool vip) { return vip ? vipKind : ordinary; }
    // Posts what the falling boxes will not bring in; ends the drop when nothing falls.
    void settleUnshown();
    void finish();

    engine::Vec2 boxTarget;
    engine::Vec2 vipBoxTarget;
    Kind ordinary{false, 0, 0, 0};
    Kind vipKind{true, 0, 0, 0};
    bool finished = false;
};

} // namespace zuvo
