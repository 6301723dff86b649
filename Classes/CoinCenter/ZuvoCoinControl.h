#pragma once
// The coin garden's requests and the balance updates that follow a coin flight.
#include <nlohmann/json.hpp>

namespace zuvo {

class ZuvoCoinControl {
public:
    // GET "/coin/task/bubble/list.json"; posts "requestBubbleData", also after a bad reply.
    static void requestBubbleData();
    // GET "/coin/task/bubble/receive.json?createTime=..."; the coins fly, then the list reloads.
    static void requestTakeCoinOfBubble(long long createTime);
    // GET "/coin/task/bubble/release.json?createTime=..."; the bubble ripens and is let go.
    static void requestFreeBubble(long long createTime);
    // GET "/coin/task/vipReward/receive.json"; posts "requestGetVipBubbleTag".
    static void requestGetVipBubble();

    static void onBubbleData(const char* tag, bool ok, nlohmann::json& data, const char* error, void* userData);
    static void onTakeCoinOfBubble(const char* tag, bool ok, nlohmann::json& data, const char* error,
                                   void* userData);
    static void onFreeBubble(const char* tag, bool ok, nlohmann::json& data, const char* error, void* userData);
    static void onRequestGetVipBubbleCallback(const char* tag, bool ok, nlohmann::json& data, const char* error,
                                              void* userData);

    // Adds n coins to the balance (negative for an exchange); the garden's shell shows them
    // falling (n of 1 or more) or refreshes, and the host hears that coins changed.
    static void gainCoin(int n);
    // As gainCoin for the membership bubble's coins; the shell is touched only for n >= 1.
    static void gainVipCoin(int n);
    // Sets the balance without telling the host.
    static void setUserCoin(unsigned n);
    // Whether the coin-heap rows holding a and b differ in level (a count in no row is level 0).
    static bool checkIsNeedLevelUpVipCoinsHeap(unsigned a, unsigned b);
};

} // namespace zuvo
