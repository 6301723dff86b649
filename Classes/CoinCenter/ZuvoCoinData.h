#pragma once
// The child's coins as the coin centre's main page reports them.
#include <string>

#include <nlohmann/json.hpp>

#include "App/Singleton.h"

namespace zuvo {

struct ZuvoCoinModel {
    unsigned coin = 0;
    unsigned coinLevel = 0;  // always recomputed from coin when stored
    bool hasNewActivity = false;
    std::string activityCentre;
    std::string exchangeCentre;
    std::string helpUrl;
    float multiple = 1.0f;   // multiplier of the last reward collected
    unsigned vipCoin = 0;    // coins waiting in the membership bubble
};

class ZuvoCoinData : public Singleton<ZuvoCoinData> {
    friend Singleton<ZuvoCoinData>;
public:
    virtual ~ZuvoCoinData() = default;

    // Keys found in the main-page reply overwrite the held record; if reading throws, nothing
    // is stored.
    void receiveMainPageData(const nlohmann::json& data);
    // Stores a whole record, its level computed from its coins.
    void modifyCoinModel(ZuvoCoinModel& model);
    const ZuvoCoinModel& getCoinModel() const { return _model; }
    // The membership bubble's coins are the one field written in place.
    void setVipCoin(unsigned coins) { _model.vipCoin = coins; }

    // 0 for 0; 1 for 1-5; 2 for 6-30; 3 for 31-99; 4 for 100-260; 5 above.
    static unsigned getLvByCoinCount(unsigned coins);

private:
    ZuvoCoinData() = default;
    ZuvoCoinModel _model;
};

} // namespace zuvo
