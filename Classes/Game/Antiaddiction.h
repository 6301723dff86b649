#pragma once
// The mascot's play energy: 0..100 points per user in the settings. Each tap on a widget or the
// mascot costs a point; energy refills completely every 15 minutes, also across restarts, and
// at once when a widget is completed. From 0 or 1 points the mascot falls asleep until it has
// 20 again.
#include <functional>

namespace engine {
class EventListenerCustom;
}

namespace zuvo {

class Antiaddiction {
public:
    static constexpr int kMaxHP = 100;
    static constexpr int kRestoreSeconds = 900;
    static constexpr int kAwakeHP = 20;

    static Antiaddiction* getInstance();
    static bool hasInstance() { return pInstance != nullptr; }
    static void purgeInstance();
    virtual ~Antiaddiction();

    // The clock in epoch seconds; tests set their own (empty: the system clock).
    static void setClockForTesting(std::function<long long()> clock);

    // Energy after the time away; restarts the refill timer for the rest of a period.
    int CalculateHP();
    int IncreaseHP(int amount);
    // Starts the 15-minute refill timer, first after `delay` seconds, unless it runs.
    void UpdateHP(float delay);
    bool IsSleeped();
    int ClickWidget() { return ExpendHP(1); }
    // Takes one point, whatever the amount.
    int ExpendHP(int amount);
    int ReciveReadBook(int count) { return IncreaseHP(count * 5); }
    int Upgrade(int count) { return IncreaseHP(count * 100); }
    // Posts "kSleepStatusChange" with a pointer to the bool, valid during the dispatch.
    void SendStatusChanged(bool asleep);
    void UpdateTime();
    // Seconds until the next refill, never below 0; 0 before the first tap.
    int getTimeRestore();

private:
    Antiaddiction() = default;
    void init();
    static Antiaddiction* pInstance;
    engine::EventListenerCustom* _completedListener = nullptr;
    engine::EventListenerCustom* _foregroundListener = nullptr;
};

} // namespace zuvo
