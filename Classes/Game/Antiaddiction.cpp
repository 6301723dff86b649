/*
 * Keeps the play energy in the settings, where taps run it down and time fills it up. ExpendHP()
 * takes points and puts the mascot to sleep, IncreaseHP() adds them and wakes it, and
 * CalculateHP() works out from the stored time whether a refill has come due. One scheduler timer
 * does the refill while the game runs.
 */
#include "Game/Antiaddiction.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "App/Interface.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace zuvo {

namespace {

constexpr const char* kSchedule = "ScheduleHP";
std::function<long long()> s_clock;

long long now() { return s_clock ? s_clock() : static_cast<long long>(std::time(nullptr)); }

// The user id is read on each call, so after a change of user the same names lead to that user's
// values: id 42 turns "HP" into "HP42".
std::string key(const char* name) { return name + Interface::getInstance()->getUserId(); }

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

int storedHP() { return settings()->getIntegerForKey(key("HP").c_str(), Antiaddiction::kMaxHP); }
void storeHP(int hp) { settings()->setIntegerForKey(key("HP").c_str(), hp); }
long long storedLastTime() { return settings()->getIntegerForKey(key("LastTime").c_str(), 0); }
bool storedAsleep() { return settings()->getBoolForKey(key("LastSleepStatus").c_str(), false); }
void storeAsleep(bool asleep) { settings()->setBoolForKey(key("LastSleepStatus").c_str(), asleep); }

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

Antiaddiction* Antiaddiction::pInstance = nullptr;

void Antiaddiction::setClockForTesting(std::function<long long()> clock) { s_clock = std::move(clock); }

Antiaddiction* Antiaddiction::getInstance() {
    if (!pInstance) {
        pInstance = new Antiaddiction();
        // pInstance is set before init() runs, because init() can post a status event, and a
        // listener that calls getInstance() must then find this object.
        pInstance->init();
    }
    return pInstance;
}

void Antiaddiction::purgeInstance() {
    delete pInstance;
    pInstance = nullptr;
}

Antiaddiction::~Antiaddiction() {
    if (!engine::Director::exists()) return;
    // The timer and both listeners call back into this object, so they must be gone before it is.
    scheduler()->unschedule(kSchedule, this);
    for (engine::EventListenerCustom* l : {_completedListener, _foregroundListener}) {
        if (!l) continue;
        dispatcher()->removeEventListener(l);
        l->release();
    }
}

void Antiaddiction::init() {
    _completedListener = engine::EventListenerCustom::create("kGameNotifyWidgetPuzzledCompleted",
                                                             [this](engine::EventCustom*) { IncreaseHP(kMaxHP); });
    _foregroundListener = engine::EventListenerCustom::create("kEnterForegroundEvent", [this](engine::EventCustom*) {
        if (CalculateHP() != 0)
            SendStatusChanged(false);
        else
            dispatcher()->dispatchCustomEvent("kUpdateZuvoTime");
    });
    for (engine::EventListenerCustom* l : {_completedListener, _foregroundListener}) {
        // Kept so that teardown can remove them even after the dispatcher let go.
        l->retain();
        dispatcher()->addEventListenerWithFixedPriority(l, 1);
    }
    CalculateHP();
}

int Antiaddiction::CalculateHP() {
    const long long current = now();
    const long long last = storedLastTime();
    const int hp = storedHP();
    storeHP(hp);
    const long long elapsed = current - last;
    const long long periods = elapsed / kRestoreSeconds;
    // Moves the stored time on by whole periods only, which keeps the part already waited: last
    // 1000 and now 2900 give 2 periods and a new time of 2800.
    settings()->setIntegerForKey(key("LastTime").c_str(), static_cast<int>(last + periods * kRestoreSeconds));
    settings()->flush();
    if (last == 0 || hp == kMaxHP) {
        storeHP(kMaxHP);
        settings()->flush();
        return kMaxHP;
    }
    // A clock set back gives no periods (and no negative refill).
    const int result = IncreaseHP(static_cast<int>(std::clamp<long long>(periods, 0, 1) * kMaxHP));
    if (result == kMaxHP) return result;
    // UpdateHP() leaves a running timer alone, so without this the old delay would stay. After 500
    // seconds away the new delay is 0 - 500 + 900 = 400.
    scheduler()->unschedule(kSchedule, this);
    UpdateHP(static_cast<float>(std::max<long long>(periods * kRestoreSeconds - elapsed + kRestoreSeconds, 0)));
    return result;
}

int Antiaddiction::IncreaseHP(int amount) {
    const int hp = storedHP();
    // A negative amount counts as 0, and the 64-bit sum cannot overflow before it is capped.
    const long long sum = amount < 0 ? hp : static_cast<long long>(hp) + amount;
    const int fresh = static_cast<int>(std::min<long long>(sum, kMaxHP));
    storeHP(fresh);
    settings()->flush();
    if (fresh >= kAwakeHP) {
        // The points are stored before the event goes out, so a listener asking IsSleeped()
        // already gets false.
        if (storedAsleep()) SendStatusChanged(false);
        storeAsleep(false);
    }
    if (sum >= kMaxHP) scheduler()->unschedule(kSchedule, this);
    return fresh;
}

void Antiaddiction::UpdateHP(float delay) {
    if (scheduler()->isScheduled(kSchedule, this)) return;
    scheduler()->schedule(
        [this](float) {
            // This reaches the cap and so unschedules the timer, which therefore fires once
            // despite REPEAT_FOREVER.
            IncreaseHP(kMaxHP);
            UpdateTime();
        },
        this, static_cast<float>(kRestoreSeconds), engine::Scheduler::REPEAT_FOREVER, delay, false, kSchedule);
}

// Both parts count: 10 points on the way down from 100 is awake, 10 points regained after falling
// asleep is not.
bool Antiaddiction::IsSleeped() { return storedHP() < kAwakeHP && storedAsleep(); }

int Antiaddiction::ExpendHP(int) {
    const int hp = storedHP();
    // The period begins with the first point spent from full energy; later taps leave the time and
    // the timer as they are.
    if (hp == kMaxHP) {
        UpdateTime();
        UpdateHP(static_cast<float>(kRestoreSeconds));
    }
    const int fresh = hp < 2 ? 0 : hp - 1;
    storeHP(fresh);
    // hp is the value before this tap, so 1 and 0 both end at 0 and asleep.
    storeAsleep(hp < 2);
    settings()->flush();
    if (hp < 2) {
        SendStatusChanged(true);
        Interface::getInstance()->track("lv_sleep");
    }
    return fresh;
}

void Antiaddiction::SendStatusChanged(bool asleep) {
    bool status = asleep;
    dispatcher()->dispatchCustomEvent("kSleepStatusChange", &status);
}

void Antiaddiction::UpdateTime() {
    settings()->setIntegerForKey(key("LastTime").c_str(), static_cast<int>(now()));
    settings()->flush();
}

int Antiaddiction::getTimeRestore() {
    const long long last = storedLastTime();
    if (last == 0) return 0;
    return static_cast<int>(std::max<long long>(last - now() + kRestoreSeconds, 0));
}

} // namespace zuvo
