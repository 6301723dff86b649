#pragma once
// The walled box of the coin garden: a static edge box on its owner, the coin bubbles inside
// it (five at most, in creation order) and the one membership bubble "vipbb".
#include <vector>

#include "base/Types.h"
#include "scene/Component.h"

namespace zuvo {

class CoinBubble;

class CoinBubbleContainer : public engine::Component {
public:
    static constexpr const char* COMPONENT_NAME = "CoinBubbleContainer";
    static CoinBubbleContainer* create();
    ~CoinBubbleContainer() override;

    void onAdd() override;
    void onRemove() override;

    void initPhysics();
    // Uniform in [100, width - 100) x [100, height - 100) of the owner.
    engine::Vec2 randBubblePos() const;
    // minBbScl + f (maxBbScl - minBbScl), f = min(coins / max, 1), or 1 when max is 0.
    static float bubbleScale(unsigned coins, unsigned maxCoins);

    void initBubbles();
    bool haveBubble(long long id) const;
    CoinBubble* createBubble(long long id);
    // The mascot's bubble: from its mouth to a random place, then it floats.
    CoinBubble* createBubbleWithPos(long long id, const engine::Vec2& world);
    CoinBubble* getBubble(long long id) const;
    void removeBubble(long long id);
    void removeAllBubbles();
    void updateBubbles();
    void takeCoinOfBubble(long long id, unsigned coins);
    void updateVipBubble();
    void flyCoinsToVipBubble(const engine::Vec2& world, unsigned short count);

    const std::vector<CoinBubble*>& getBubbles() const { return _bubbles; }

    // Global to the garden, set by the constructor from the form factor.
    static float minBbScl;
    static float maxBbScl;
    static float bbSclFromZuvo;
    // How long a burst may wait for its "trigger_next" before its mask goes anyway.
    static constexpr float kBurstFailSafe = 3.0f;

protected:
    CoinBubbleContainer();

private:
    void addBubble(CoinBubble* bubble);
    void wobble(CoinBubble* bubble, const engine::Vec2& from, const engine::Vec2& to);

    std::vector<CoinBubble*> _bubbles;  // retained
};

} // namespace zuvo
