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

ZuVoCoinCenterControl* ZuVoCoinCenterControl::s_instance = nullptr;

ZuVoCoinCenterControl* ZuVoCoinCenterControl::getInstance() {
    if (!s_instance) s_instance = new (std::nothrow) ZuVoCoinCenterControl();
    return s_instance;
}

void ZuVoCoinCenterControl::purgeInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void ZuVoCoinCenterControl::requestMainPageData() {
    coinrequest::send("requestMainPageData", kMainPageTag, kMainPagePath, onMainPageData);
}

void ZuVoCoinCenterControl::onMainPageData(const char* tag, bool ok, nlohmann::json& data, const char*,
                                           void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "onMainPageData", kMainPagePath);
    ZuvoCoinData::getInstance()->receiveMainPageData(data);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kMainPageTag);
}

void ZuVoCoinCenterControl::exitZuVoCoinCenter() {
    Interface::getInstance()->updateUserDetail();
    ExchangeMedalControl::purgeInstance();
    TaskControl::purgeInstance();
    CoinBubbleData::destroyInstance();
    ZuvoCoinData::destroyInstance();
    coinrequest::releaseAll();
    purgeInstance();
}

} // namespace zuvo
