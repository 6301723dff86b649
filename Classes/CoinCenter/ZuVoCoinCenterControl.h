#pragma once
// One visit to the coin centre: time spent, whether it was pushed over another module's scene,
// and the medal whose exchange opens first.
#include <nlohmann/json.hpp>

namespace zuvo {

class ZuVoCoinCenterControl {
public:
    static ZuVoCoinCenterControl* getInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    static void purgeInstance();
    virtual ~ZuVoCoinCenterControl() = default;

    void setCurExchangeMedalId(unsigned id) { curExchangeMedalId = id; }
    // GET "/coin/task/index.json"; the reply fills ZuvoCoinData and posts "requestMainPageDataMsg".
    void requestMainPageData();
    static void onMainPageData(const char* tag, bool ok, nlohmann::json& data, const char* error,
                               void* userData);

    // Ends the visit's data side: tells the host, then purges the exchange, task, bubble and
    // coin data and this record. Purges only what exists.
    static void exitZuVoCoinCenter();

    int visitSeconds = 0;
    bool pushedOverScene = false;
    unsigned curExchangeMedalId = 0;

private:
    ZuVoCoinCenterControl() = default;
    static ZuVoCoinCenterControl* s_instance;
};

} // namespace zuvo
