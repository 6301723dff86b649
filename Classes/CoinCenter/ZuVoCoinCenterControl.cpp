/*
 * Requests the coin centre's main page data, stores the reply and announces it, and clears the
 * visit's data at the end. The reply handler is static and reaches the data through singletons, so
 * it needs no live control object.
 */
#include "CoinCenter/ZuVoCoinCenterControl.h"

#include <new>

#include "App/Interface.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/CoinRequest.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/TaskControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

namespace zuvo {

namespace {
constexpr const char* kMainPagePath = "/coin/task/index.json";
constexpr const char* kMainPageTag = "requestMainPageDataMsg";
} // namespace

void ZuVoCoinCenterControl::requestMainPageData() {
    coinrequest::send("requestMainPageData", kMainPageTag, kMainPagePath, onMainPageData);
}

void ZuVoCoinCenterControl::onMainPageData(const char* tag, bool ok, nlohmann::json& data, const char*,
                                           void* userData) {
    // A failed reply posts no event, so the page keeps what it already shows.
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "onMainPageData", kMainPagePath);
    // Stored before the event goes out, because its listener in the coin centre layer reads
    // ZuvoCoinData straight away.
    ZuvoCoinData::getInstance()->receiveMainPageData(data);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kMainPageTag);
}

void ZuVoCoinCenterControl::exitZuVoCoinCenter() {
    // The host is told before the purge, while the visit's records still exist.
    Interface::getInstance()->updateUserDetail();
    purgeData();
}

void ZuVoCoinCenterControl::purgeData() {
    ExchangeMedalControl::purgeInstance();
    TaskControl::purgeInstance();
    CoinBubbleData::purgeInstance();
    ZuvoCoinData::purgeInstance();
    coinrequest::releaseAll();
    purgeInstance();
}

} // namespace zuvo
