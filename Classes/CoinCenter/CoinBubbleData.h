#pragma once
// The coin bubbles of the garden, as the last bubble list reported them (five at most).
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Singleton.h"

namespace zuvo {

struct CoinBubbleModel {
    CoinBubbleModel() = default;
    CoinBubbleModel(long long createTime, unsigned coin, int remainSeconds, bool isRipe)
        : createTime(createTime), coin(coin), remainSeconds(remainSeconds), isRipe(isRipe) {}

    long long createTime = -1;  // the bubble's server id
    unsigned coin = 0;
    int remainSeconds = 0;      // whole seconds until ripe, at the list reply
    bool isRipe = false;

    // What lookups that find nothing return.
    static const CoinBubbleModel INVALID_BUBBLE;
};

// One element of the bubble list reply; a missing or mistyped key stays 0.
struct sBubble {
    long long createTime = 0;
    long long beginTime = 0;
    long long duration = 0;
    int coin = 0;
    int status = 0;
};

class CoinBubbleData : public Singleton<CoinBubbleData> {
    friend Singleton<CoinBubbleData>;
public:
    static constexpr unsigned kMaxBubbles = 5;

    virtual ~CoinBubbleData() = default;

    // Rebuilds the list from a reply's "bubble" array, sorted by remaining seconds.
    void receiveBubbleData(const nlohmann::json& list, long long currentTimeMs);
    // Replaces the bubble with the same id (moved to the end); appended only while the list
    // holds at most four, so it never exceeds five. A bubble under one second is ripe.
    void addOrModifyBubble(CoinBubbleModel& bubble);
    void removeBubble(long long createTime);
    CoinBubbleModel getBubble(long long createTime) const;
    bool haveBubble(long long createTime) const;

    const std::vector<CoinBubbleModel>& getBubbles() const { return bubbles; }

    long long serverTime = 0;  // the last list reply's "currentTime", in seconds
    std::vector<CoinBubbleModel> bubbles;
    // The largest coin count of a bubble ("maxCoin"); 0 until the first list reply.
    static unsigned m_unMaxCount;

private:
    CoinBubbleData() { bubbles.reserve(4); }
};

} // namespace zuvo
