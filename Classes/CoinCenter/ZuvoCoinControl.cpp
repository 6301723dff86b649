/*
 * Sends the garden's coin requests and turns each reply into changes of the coin record, the
 * bubble store and the current garden. A reward reply carries the coins won and the server's total
 * after them: the held balance is first set to the total without the win, and the win is then left
 * to the garden to show, or added at once when there is no garden. Balance changes go through
 * modifyCoinModel, which recomputes the level. The garden is looked up at the moment of use,
 * because a reply can arrive after it has gone.
 */
#include "CoinCenter/ZuvoCoinControl.h"

#include <limits>
#include <string>

#include "App/Interface.h"
#include "App/JsonRead.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/CoinGarden.h"
#include "CoinCenter/CoinRequest.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

namespace zuvo {

using jsonread::read;

namespace {

constexpr const char* kBubbleListPath = "/coin/task/bubble/list.json";
constexpr const char* kBubbleReceivePath = "/coin/task/bubble/receive.json";
constexpr const char* kBubbleReleasePath = "/coin/task/bubble/release.json";
constexpr const char* kVipRewardPath = "/coin/task/vipReward/receive.json";

void post(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

// A coin count the server adds never wraps the balance.
unsigned addCoins(unsigned balance, long long n) {
    // Summed in long long so that neither direction wraps: a balance of 5 with n = -8 gives 0, and
    // a sum above the largest unsigned stays at that largest value.
    const long long sum = static_cast<long long>(balance) + n;
    if (sum < 0) return 0;
    if (sum > std::numeric_limits<unsigned>::max()) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(sum);
}

// Clamps where a plain cast would wrap: -3 gives 0, not a huge count.
unsigned nonNegative(long long n) {
    if (n < 0) return 0;
    return n > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max()
                                                    : static_cast<unsigned>(n);
}

} // namespace

void ZuvoCoinControl::requestBubbleData() {
    coinrequest::send("requestBubbleData", "requestBubbleData", kBubbleListPath, onBubbleData);
}

void ZuvoCoinControl::requestTakeCoinOfBubble(long long createTime) {
    coinrequest::send("requestTakeCoinOfBubble", "requestTakeCoinOfBubble",
                      std::string(kBubbleReceivePath) + "?createTime=" + std::to_string(createTime),
                      onTakeCoinOfBubble);
}

void ZuvoCoinControl::requestFreeBubble(long long createTime) {
    coinrequest::send("requestFreeBubble", "requestFreeBubble",
                      std::string(kBubbleReleasePath) + "?createTime=" + std::to_string(createTime), onFreeBubble);
}

void ZuvoCoinControl::requestGetVipBubble() {
    // The membership reward carries no start time and logs no lines.
    NetworkManager* client = NetworkManager::getInstance();
    client->showLoadingLayer(false);
    client->SendHttpRequest("requestGetVipBubbleTag", kVipRewardPath, onRequestGetVipBubbleCallback, nullptr);
}

void ZuvoCoinControl::onBubbleData(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    // A failed request returns before the post at the end, while a reply that throws during
    // reading still reaches it.
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "onBubbleData", kBubbleListPath);
    CoinBubbleData* store = CoinBubbleData::getInstance();
    try {
        // maxCoin is taken even from a reply without currentTime; the bubble list is used only
        // together with a time.
        read(data, "maxCoin", CoinBubbleData::m_unMaxCount);
        long long now = 0;
        if (read(data, "currentTime", now)) {
            // serverTime holds currentTime divided by 1000 (12500 gives 12), while
            // receiveBubbleData gets the undivided value.
            store->serverTime = now / 1000;
            if (const nlohmann::json* list = jsonread::find(data, "bubble"); list && list->is_array())
                store->receiveBubbleData(*list, now);
        }
    } catch (const nlohmann::json::exception& e) {
        (void)jsonread::describe(e);
    }
    post("requestBubbleData");
}

void ZuvoCoinControl::onTakeCoinOfBubble(const char* tag, bool ok, nlohmann::json& data, const char*,
                                         void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "onTakeCoinOfBubble", kBubbleReceivePath);
    long long createTime = 0, coin = 0, currentCoin = 0;
    float multiple = 1.0f;
    // All four fields are needed before anything is changed, so an incomplete reply leaves the
    // balance, the bubbles and the garden as they were.
    if (!read(data, "createTime", createTime) || !read(data, "coin", coin) || !read(data, "currentCoin", currentCoin) ||
        !read(data, "multiple", multiple))
        return;
    ZuvoCoinData* coins = ZuvoCoinData::getInstance();
    unsigned vip = 0;
    // Written before the record is copied below; the copy is stored whole and would otherwise put
    // the old membership count back.
    if (read(data, "currentVIPCoin", vip)) coins->setVipCoin(vip);
    ZuvoCoinModel model = coins->getCoinModel();
    model.multiple = multiple;
    // Must come before setUserCoin: this copy still has the old balance and would overwrite the
    // corrected one. With 40 held, coin 10 and currentCoin 55, the check below finds 55 != 50 and
    // sets 45, and the 10 coins still to land make 55.
    coins->modifyCoinModel(model);
    // The coins still to fly in must bring the balance to the server's total.
    if (currentCoin != coin + static_cast<long long>(model.coin)) setUserCoin(nonNegative(currentCoin - coin));

    CoinBubbleData* bubbles = CoinBubbleData::getInstance();
    if (CoinGarden* garden = CoinGarden::current()) {
        garden->takeCoinOfBubble(createTime, nonNegative(coin));
    } else {
        // With no garden to fly them, the coins land at once: the balance is never left short.
        gainCoin(static_cast<int>(std::min<long long>(nonNegative(coin), std::numeric_limits<int>::max())));
    }
    // The bubble leaves the store only after the garden has been handed its createTime; the list
    // asked for next then replaces local guesses with the server's state.
    bubbles->removeBubble(createTime);
    requestBubbleData();
}

void ZuvoCoinControl::onFreeBubble(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "onFreeBubble", kBubbleReleasePath);
    long long createTime = 0;
    CoinBubbleData* bubbles = CoinBubbleData::getInstance();
    // A release of a bubble we do not hold would store the invalid bubble as ripe.
    if (!read(data, "createTime", createTime) || !bubbles->haveBubble(createTime)) {
        if (CoinGarden* garden = CoinGarden::current()) garden->freeBubbleRefused();
        return;
    }
    // The ripe flag is set on a copy and stored before the garden is told, so a garden that looks
    // the bubble up finds it ripe already.
    CoinBubbleModel bubble = bubbles->getBubble(createTime);
    bubble.isRipe = true;
    bubbles->addOrModifyBubble(bubble);
    if (CoinGarden* garden = CoinGarden::current()) garden->freeBubble();
}

void ZuvoCoinControl::onRequestGetVipBubbleCallback(const char* tag, bool ok, nlohmann::json& data, const char*,
                                                    void* userData) {
    if (!ok) return;
    long long coin = 0, currentCoin = 0;
    if (!read(data, "coin", coin) || !read(data, "currentCoin", currentCoin)) return;
    ZuvoCoinData* coins = ZuvoCoinData::getInstance();
    // Same rule as for an ordinary bubble: with coin 20 and currentCoin 100 the balance must stand
    // at 80 before the 20 are added.
    if (static_cast<long long>(coins->getCoinModel().coin) != currentCoin - coin)
        setUserCoin(nonNegative(currentCoin - coin));
    // Capped at the largest int because gainVipCoin takes an int; a larger count would turn
    // negative in the cast.
    const int flying = static_cast<int>(std::min<long long>(nonNegative(coin), std::numeric_limits<int>::max()));
    if (CoinGarden* garden = CoinGarden::current()) {
        // The count is captured by value, since the callback may run long after this handler has
        // returned.
        garden->showVipCoinFly(static_cast<unsigned>(flying), [flying](bool) { gainVipCoin(flying); });
    } else {
        gainVipCoin(flying);
    }
    // Emptied without waiting for the overlay. gainVipCoin reads the record afresh when it runs,
    // so the zero survives the later store.
    coins->setVipCoin(0);
    post(tag, userData);
}

void ZuvoCoinControl::gainCoin(int n) {
    ZuvoCoinData* coins = ZuvoCoinData::getInstance();
    ZuvoCoinModel model = coins->getCoinModel();
    // Changed on a copy and stored before the shell is touched, so a refresh that reads the record
    // sees the new balance and level.
    model.coin = addCoins(model.coin, n);
    coins->modifyCoinModel(model);
    if (CoinGarden* garden = CoinGarden::current()) {
        // Zero and negative amounts, such as -20 for an exchange, have no coins to drop and only
        // refresh the shell.
        if (n >= 1)
            garden->shellGainCoin(n);
        else
            garden->shellUpdateUI();
    }
    Interface::getInstance()->commitCoinMedalData();
}

void ZuvoCoinControl::gainVipCoin(int n) {
    ZuvoCoinData* coins = ZuvoCoinData::getInstance();
    ZuvoCoinModel model = coins->getCoinModel();
    model.coin = addCoins(model.coin, n);
    coins->modifyCoinModel(model);
    if (n >= 1)
        if (CoinGarden* garden = CoinGarden::current()) garden->shellGainCoin(n);
    Interface::getInstance()->commitCoinMedalData();
}

void ZuvoCoinControl::setUserCoin(unsigned n) {
    ZuvoCoinData* coins = ZuvoCoinData::getInstance();
    ZuvoCoinModel model = coins->getCoinModel();
    model.coin = n;
    coins->modifyCoinModel(model);
    if (CoinGarden* garden = CoinGarden::current()) garden->shellUpdateUI();
}

bool ZuvoCoinControl::checkIsNeedLevelUpVipCoinsHeap(unsigned a, unsigned b) {
    // Asked first because getInstance would create the tables object, with no rows loaded, just to
    // answer this question.
    if (!ZuvoCoinStaticData::hasInstance()) return false;
    ZuvoCoinStaticData* tables = ZuvoCoinStaticData::getInstance();
    return tables->getCoinHeapLevelInfo(a)->level != tables->getCoinHeapLevelInfo(b)->level;
}

} // namespace zuvo
