/*
 * Holds the bubble records, keyed by creation time. receiveBubbleData replaces them all with the
 * server's list, turned into seconds left and sorted soonest first. Lookups return copies, so a
 * changed record has to go back through addOrModifyBubble.
 */
#include "CoinCenter/CoinBubbleData.h"

#include <algorithm>
#include <new>

#include "CoinCenter/CoinCenterReaders.h"

namespace zuvo {

const CoinBubbleModel CoinBubbleModel::INVALID_BUBBLE(-1, 0, 0, false);
unsigned CoinBubbleData::m_unMaxCount = 0;

void CoinBubbleData::receiveBubbleData(const nlohmann::json& list, long long currentTimeMs) {
    // Cleared before the check, so a list that is no array leaves no bubbles.
    bubbles.clear();
    if (!list.is_array()) return;
    for (const auto& element : list) {
        sBubble raw;
        readBubble(element, raw);
        // Truncated toward zero, then narrowed: the server's times are close to now.
        const long long remain = (raw.beginTime + raw.duration - currentTimeMs) / 1000;
        // Begin 1000000 plus duration 90000 at time 1030500 leaves 59500 ms, which is 59 s.
        const int seconds = static_cast<int>(std::clamp<long long>(remain, INT32_MIN, INT32_MAX));
        CoinBubbleModel bubble(raw.createTime, static_cast<unsigned>(std::max(raw.coin, 0)), seconds, raw.status == 1);
        addOrModifyBubble(bubble);
    }
    std::sort(bubbles.begin(), bubbles.end(),
              [](const CoinBubbleModel& a, const CoinBubbleModel& b) { return a.remainSeconds < b.remainSeconds; });
}

// Replaces by removing and appending, so a known bubble still fits into a full list, while a new
// one is dropped. isRipe is also set in the caller's record.
void CoinBubbleData::addOrModifyBubble(CoinBubbleModel& bubble) {
    removeBubble(bubble.createTime);
    if (bubble.remainSeconds < 1) bubble.isRipe = true;
    if (bubbles.size() < kMaxBubbles) bubbles.push_back(bubble);
}

void CoinBubbleData::removeBubble(long long createTime) {
    auto it = std::find_if(bubbles.begin(), bubbles.end(),
                           [createTime](const CoinBubbleModel& b) { return b.createTime == createTime; });
    if (it != bubbles.end()) bubbles.erase(it);
}

CoinBubbleModel CoinBubbleData::getBubble(long long createTime) const {
    for (const auto& b : bubbles)
        if (b.createTime == createTime) return b;
    // Callers can tell a miss by its createTime of -1.
    return CoinBubbleModel::INVALID_BUBBLE;
}

bool CoinBubbleData::haveBubble(long long createTime) const {
    return std::any_of(bubbles.begin(), bubbles.end(),
                       [createTime](const CoinBubbleModel& b) { return b.createTime == createTime; });
}

} // namespace zuvo
