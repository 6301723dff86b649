#pragma once
// The coin-centre data fixture: the engine, a C++ host that answers the bridge, a real server
// on loopback, and a stand-in garden that records what the data asks of it.
#include <functional>
#include <string>
#include <vector>

#include "CoinCenter/CoinGarden.h"
#include "CoinCenter/CoinRequest.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "network/NetworkTestUtil.h"
#include "support/TestHttpServer.h"

namespace cointest {

class RecordingGarden : public zuvo::CoinGarden {
public:
    RecordingGarden() { setCurrent(this); }
    ~RecordingGarden() override { setCurrent(nullptr); }
    void shellGainCoin(int coins) override { calls.push_back("gain " + std::to_string(coins)); }
    void shellUpdateUI() override { calls.push_back("update"); }
    void takeCoinOfBubble(long long createTime, unsigned coins) override {
        calls.push_back("take " + std::to_string(createTime) + " " + std::to_string(coins));
    }
    void freeBubble() override { calls.push_back("free"); }
    void showVipCoinFly(unsigned coins, std::function<void(bool)> done) override {
        calls.push_back("vipfly " + std::to_string(coins));
        landed = std::move(done);
    }
    std::vector<std::string> calls;
    std::function<void(bool)> landed;
};

class CoinTest : public nettest8::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        values.server = server.url("");
        const char* medal = zuvo::javaclass::kMedalActivity;
        host.on(medal, "getMedalCachePath", [this](const engine::HostCall&) { return engine::JavaValue(cacheDir()); });
        host.on(medal, "getDownloadMedalImageSuffixStr",
                [](const engine::HostCall&) { return engine::JavaValue(std::string("@200w")); });
        host.on(medal, "getIsOpenVelmora", [this](const engine::HostCall&) { return engine::JavaValue(velmora); });
        engine::FileUtils::getInstance()->addSearchPath("zuvoCoinCenter");
    }
    void teardownSingletons() override {
        zuvo::ZuVoCoinCenterControl::exitZuVoCoinCenter();
        zuvo::ZuvoCoinStaticData::purgeInstance();
        zuvo::NetworkManager::purgeInstance();
    }
    std::string cacheDir() const { return writablePath() + "medal"; }

    // Runs frames until the server has answered and the reply's event (or error) came. The
    // listener goes with the wait, so a later event of that name finds nothing left behind.
    bool await(const std::string& event) {
        int count = 0;
        engine::EventDispatcher* events = director()->getEventDispatcher();
        engine::EventListenerCustom* listener =
            events->addCustomEventListener(event, [&count](engine::EventCustom*) { ++count; });
        const bool came = waitUntil([&] { return count > 0; });
        events->removeEventListener(listener);
        return came;
    }

    zuvo_test::TestHttpServer server;
    bool velmora = false;
};

} // namespace cointest
