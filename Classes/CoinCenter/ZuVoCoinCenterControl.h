#pragma once
// One visit to the coin centre: time spent, whether it was pushed over another module's scene,
// and the medal whose exchange opens first.
#include <nlohmann/json.hpp>

#include "App/Singleton.h"

namespace zuvo {

class ZuVoCoinCenterControl : public Singleton<ZuVoCoinCenterControl> {
    friend Singleton<ZuVoCoinCenterControl>;
public:
    virtual ~ZuVoCoinCenterControl() = default;

    void setCurExchangeMedalId(unsigned id) { curExchangeMedalId = id; }
    // GET "/coin/task/index.json"; the reply fills ZuvoCoinData and posts "requestMainPageDataMsg".
    void requestMainPageData();
    static void onMainPageData(const char* tag, bool ok, nlohmann::json& data, const char* error,
                               void* userData);

    // Ends the visit's data side: tells the host, then purges the exchange, task, bubble and
    // coin data and this record. Purges only what exists.
    static void exitZuVoCoinCenter();
    // The purges of the exit without telling the host (the frame's teardown of every module).
    static void purgeData();

    int visitSeconds = 0;
    bool pushedOverScene = false;
    unsigned curExchangeMedalId = 0;

private:
    ZuVoCoinCenterControl() = default;
};

} // namespace zuvo
