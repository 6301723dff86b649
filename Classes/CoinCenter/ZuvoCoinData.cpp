/*
 * Keeps the one coin record, merging main-page replies into it and recomputing its level on each
 * whole-record store.
 */
#include "CoinCenter/ZuvoCoinData.h"

#include <new>

#include "App/JsonRead.h"

namespace zuvo {

unsigned ZuvoCoinData::getLvByCoinCount(unsigned coins) {
    if (coins == 0) return 0;
    if (coins <= 5) return 1;
    if (coins <= 30) return 2;
    if (coins <= 99) return 3;
    if (coins <= 260) return 4;
    return 5;
}

// The level is written into the caller's record too, so any coinLevel it brought is replaced.
void ZuvoCoinData::modifyCoinModel(ZuvoCoinModel& model) {
    model.coinLevel = getLvByCoinCount(model.coin);
    _model = model;
}

void ZuvoCoinData::receiveMainPageData(const nlohmann::json& data) {
    using jsonread::read;
    // Reading fills a copy, so a throw halfway leaves the held record whole and an absent key
    // keeps its old value.
    ZuvoCoinModel model = _model;
    try {
        read(data, "coin", model.coin);
        if (const nlohmann::json* activity = jsonread::find(data, "activityInfo")) {
            read(*activity, "activityCentre", model.activityCentre);
            int isNew = 0;
            // Only the number 1 means new activity.
            if (read(*activity, "hasNewActivity", isNew)) model.hasNewActivity = isNew == 1;
        }
        read(data, "exchangeCentre", model.exchangeCentre);
        read(data, "helpUrl", model.helpUrl);
        read(data, "vipCoin", model.vipCoin);
    } catch (const nlohmann::json::exception& e) {
        (void)jsonread::describe(e);
        return;
    }
    modifyCoinModel(model);
}

} // namespace zuvo
