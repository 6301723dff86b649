/*
 * Answers the coin centre's requests from JSON samples loaded once at construction, with claims
 * and purchases changing only the copies in memory. addRoutes wraps each handler so that it runs
 * under _mutex and its result leaves in the common envelope; the private methods therefore take no
 * lock themselves. Bubbles, tasks, chests and medals are marked when taken, so a repeated request
 * pays or charges nothing. A refused request still gets code 200, with an empty object as its
 * data. The balance lives in the caller's atomic, not in this object.
 */
#include "CoinBackend.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

#include "Trace.h"

namespace desktop {

namespace {

std::string envelope(const nlohmann::json& data) { return nlohmann::json{{"code", 200}, {"data", data}}.dump(); }

// A missing file or malformed text gives a discarded value, since parsing is told not to throw. It
// becomes an empty object here, so that later value() lookups fall back to their defaults.
nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

// An absent parameter reads as an empty string, on which stoll throws, so absent, non-numeric and
// out-of-range input all end as -1. Callers must treat that as no match.
long long longParam(const httplib::Request& req, const char* name) {
    try {
        return std::stoll(req.get_param_value(name));
    } catch (...) {
        return -1;
    }
}

// "[1,2]" or its percent-decoded form: the category ids asked for.
std::set<unsigned> idList(const std::string& text) {
    std::set<unsigned> ids;
    unsigned value = 0;
    // Tells a number 0 from no number at all, so brackets and commas in a row insert nothing.
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<unsigned>(c - '0');
            digits = true;
        } else {
            if (digits) ids.insert(value);
            value = 0;
            digits = false;
        }
    }
    // A list without a closing bracket, such as "1,2", ends on a digit, and its last id is still
    // pending here.
    if (digits) ids.insert(value);
    return ids;
}

} // namespace

// Keeps a reference to the purse, which must outlive this object; load() then overwrites whatever
// balance it held.
CoinBackend::CoinBackend(std::string samples, std::atomic<unsigned>& purse) : _samples(std::move(samples)), _coin(purse) {
    _startMs = nowMs();
    load();
}

long long CoinBackend::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// False when the index is missing, unreadable or empty. The other three files don't affect the
// result.
bool CoinBackend::load() {
    const std::string dir = _samples + "/server/coin/";
    _index = readJson(dir + "index.json");
    _bubbles = readJson(dir + "bubbles.json");
    _tasks = readJson(dir + "tasks.json");
    _medals = readJson(dir + "medals.json");
    _coin = _index.value("coin", 0u);
    return _index.is_object() && !_index.empty();
}

nlohmann::json CoinBackend::mainPage() const {
    // Works on a copy, so _index keeps the starting coin value while the page shows the current
    // balance.
    nlohmann::json page = _index;
    page.erase("comment");
    page["coin"] = _coin.load();
    return page;
}

nlohmann::json CoinBackend::bubbleList() const {
    nlohmann::json list = nlohmann::json::array();
    const nlohmann::json& all = _bubbles.value("bubbles", nlohmann::json::array());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The creation time doubles as the bubble's id: start time plus position in the file. With
        // a start of 5000, the third bubble is 5002. Collected bubbles are skipped without
        // renumbering the rest, so the file's order must not change during a run.
        const long long createTime = _startMs + static_cast<long long>(i);
        if (_taken.count(createTime)) continue;
        const long long ripeAfter = all[i].value("ripeAfterSeconds", 0LL) * 1000;
        list.push_back({{"createTime", createTime},
                        {"beginTime", _startMs},
                        {"duration", ripeAfter},
                        {"coin", all[i].value("coin", 1)},
                        {"status", ripeAfter == 0 ? 1 : 0}});
    }
    return {{"maxCoin", _index.value("maxCoin", 30u)}, {"currentTime", nowMs()}, {"bubble", list}};
}

// Turns the id back into a position by subtracting the start time: 5002 with a start of 5000 is
// entry 2. The range test must come before the indexing, as the id comes straight from the
// request; the -1 of a bad parameter fails it too.
nlohmann::json CoinBackend::takeBubble(long long createTime) {
    const nlohmann::json& all = _bubbles.value("bubbles", nlohmann::json::array());
    const long long i = createTime - _startMs;
    if (i < 0 || i >= static_cast<long long>(all.size()) || _taken.count(createTime)) return nlohmann::json::object();
    // Ripeness goes by the clock at the time of the request: a wait of 30 seconds pays from
    // _startMs + 30000 onwards, that millisecond included.
    const long long ripeAt = _startMs + all[static_cast<std::size_t>(i)].value("ripeAfterSeconds", 0LL) * 1000;
    if (nowMs() < ripeAt) return nlohmann::json::object();  // not ripe: the reply holds nothing
    _taken.insert(createTime);
    const unsigned coin = all[static_cast<std::size_t>(i)].value("coin", 1u);
    _coin += coin;
    Trace::line("server", "bubble %lld collected: %u coins, balance %u", createTime, coin, _coin.load());
    return {{"createTime", createTime}, {"coin", coin}, {"currentCoin", _coin.load()}, {"multiple", 1.0}};
}

// Only confirms that the bubble exists and is uncollected; neither the balance nor _taken changes.
nlohmann::json CoinBackend::releaseBubble(long long createTime) {
    const long long i = createTime - _startMs;
    const long long count = static_cast<long long>(_bubbles.value("bubbles", nlohmann::json::array()).size());
    if (i < 0 || i >= count || _taken.count(createTime)) return nlohmann::json::object();
    return {{"createTime", createTime}};
}

nlohmann::json CoinBackend::claimTask(const std::string& taskKey) {
    for (auto& task : _tasks["daily"]) {
        // Status 2 is the one state that can be claimed. Moving it to 3 below makes a second claim
        // fall through to the empty reply.
        if (!task.is_object() || task.value("taskKey", "") != taskKey || task.value("status", 0) != 2) continue;
        task["status"] = 3;
        const unsigned score = task.value("score", 0u);
        _coin += score;
        Trace::line("server", "task %s claimed: %u coins, balance %u", taskKey.c_str(), score, _coin.load());
        return {{"coin", score}, {"multiple", 1}, {"currentCoin", _coin.load()}};
    }
    return nlohmann::json::object();
}

nlohmann::json CoinBackend::claimChest(unsigned level) {
    for (auto& chest : _tasks["progress"]["levelInfo"]) {
        if (!chest.is_object() || chest.value("level", 0u) != level || chest.value("status", 0) != 2) continue;
        chest["status"] = 3;
        // The payout comes from the level, not from the sample file: level 3 pays 30 coins.
        const unsigned coins = 10 * level;
        _coin += coins;
        return {{"coin", coins}, {"multiple", 1}, {"level", level}};
    }
    return nlohmann::json::object();
}

nlohmann::json CoinBackend::medalList(const std::set<unsigned>& categories) const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& category : _medals.value("medals", nlohmann::json::array()))
        if (category.is_object() && categories.count(category.value("categoryId", 0u))) out.push_back(category);
    return out;
}

// Public, so it takes the lock itself. Calling it from a handler wrapped by reply would lock the
// same non-recursive mutex twice.
nlohmann::json CoinBackend::medalDetail(unsigned medalId) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& category : _medals.value("medals", nlohmann::json::array()))
        for (const auto& medal : category.value("medalExtendVOList", nlohmann::json::array()))
            if (medal.is_object() && medal.value("medalId", 0u) == medalId) {
                // The category id is added to a copy, leaving the stored medal as it was loaded.
                nlohmann::json detail = medal;
                detail["categoryId"] = category.value("categoryId", 1u);
                return detail;
            }
    return nullptr;
}

nlohmann::json CoinBackend::exchange(unsigned medalId) {
    for (auto& category : _medals["medals"])
        for (auto& medal : category["medalExtendVOList"]) {
            if (!medal.is_object() || medal.value("medalId", 0u) != medalId || medal.value("isGain", 0) == 1) continue;
            const unsigned price = medal.value("zuvoCoin", 0u);
            // Too small a balance returns before anything is changed, so the medal stays
            // available; a price equal to the balance is accepted and leaves 0.
            if (price > _coin) return nlohmann::json::object();
            _coin -= price;
            medal["isGain"] = 1;
            ++_exchanged;
            Trace::line("server", "medal %u exchanged for %u coins, balance %u", medalId, price, _coin.load());
            return {{"medalId", medalId}, {"currentCoin", _coin.load()}};
        }
    return nlohmann::json::object();
}

nlohmann::json CoinBackend::giftLevels() const {
    // userNumber counts the exchanges made in this run, starting from 0.
    return {{"userNumber", _exchanged}, {"ipMedalLevelInfoVOList", _medals.value("levels", nlohmann::json::array())}};
}

void CoinBackend::addRoutes(httplib::Server& s) {
    // The returned handler copies make, because the parameter is gone by the time a request
    // arrives. It also holds this, so the object must outlive the server's use of its routes.
    auto reply = [this](std::function<nlohmann::json(const httplib::Request&)> make) {
        return [this, make](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json data;
            {
                // Held just while the data is built; the envelope is serialised from the local
                // copy after release.
                std::lock_guard<std::mutex> lock(_mutex);
                data = make(req);
            }
            res.set_content(envelope(data), "application/json");
        };
    };
    s.Get("/coin/task/index.json", reply([this](const httplib::Request&) { return mainPage(); }));
    s.Get("/coin/task/bubble/list.json", reply([this](const httplib::Request&) { return bubbleList(); }));
    s.Get("/coin/task/bubble/receive.json",
          reply([this](const httplib::Request& req) { return takeBubble(longParam(req, "createTime")); }));
    s.Get("/coin/task/bubble/release.json",
          reply([this](const httplib::Request& req) { return releaseBubble(longParam(req, "createTime")); }));
    s.Get("/coin/task/vipReward/receive.json",
          reply([this](const httplib::Request&) { return nlohmann::json{{"coin", 0}, {"currentCoin", _coin.load()}}; }));
    s.Get("/coin/task/daily/info.json", reply([this](const httplib::Request&) {
              nlohmann::json tab = _tasks;
              tab.erase("comment");
              return tab;
          }));
    s.Get("/coin/task/daily/receive.json",
          reply([this](const httplib::Request& req) { return claimTask(req.get_param_value("taskKey")); }));
    s.Get("/coin/task/daily/progress/receive.json", reply([this](const httplib::Request& req) {
              // Clamped before the cast, as -1 would otherwise turn into a huge unsigned level.
              return claimChest(static_cast<unsigned>(std::max(0LL, longParam(req, "level"))));
          }));
    s.Get("/ipmedal/getIPCategoryList.json",
          reply([this](const httplib::Request&) { return _medals.value("categories", nlohmann::json::array()); }));
    s.Get("/ipmedal/getIPMedalListByCategoryIdList.json",
          reply([this](const httplib::Request& req) { return medalList(idList(req.get_param_value("categoryIds"))); }));
    s.Get("/ipmedal/exchangeMedal.json", reply([this](const httplib::Request& req) {
              return exchange(static_cast<unsigned>(std::max(0LL, longParam(req, "medalId"))));
          }));
    s.Get("/ipmedal/getIPMedalLevelList.json", reply([this](const httplib::Request&) { return giftLevels(); }));
}

} // namespace desktop
