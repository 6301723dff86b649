#pragma once
// The coin centre's part of the sample back-end, from samples/server/coin/: the main page, the
// garden's bubbles (their times computed at request time from the back-end's start), the day's
// tasks and week's chests, and the exchange lists, with a little state kept for one run (the
// balance, bubbles collected, claims and exchanges).
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace httplib { class Server; }

namespace desktop {

class CoinBackend {
public:
    // `purse`: the child's balance, shared with the game's back-end; it starts at the main page's.
    CoinBackend(std::string samples, std::atomic<unsigned>& purse);
    void addRoutes(httplib::Server& server);
    // One exchangeable medal as a detail reply; null when the id is not listed.
    nlohmann::json medalDetail(unsigned medalId) const;

private:
    bool load();
    long long nowMs() const;
    nlohmann::json mainPage() const;
    nlohmann::json bubbleList() const;
    nlohmann::json takeBubble(long long createTime);
    nlohmann::json releaseBubble(long long createTime);
    nlohmann::json claimTask(const std::string& taskKey);
    nlohmann::json claimChest(unsigned level);
    nlohmann::json medalList(const std::set<unsigned>& categories) const;
    nlohmann::json exchange(unsigned medalId);
    nlohmann::json giftLevels() const;

    std::string _samples;
    mutable std::mutex _mutex;
    nlohmann::json _index, _bubbles, _tasks, _medals;
    long long _startMs = 0;
    std::atomic<unsigned>& _coin;
    unsigned _exchanged = 0;
    std::set<long long> _taken;
};

} // namespace desktop
