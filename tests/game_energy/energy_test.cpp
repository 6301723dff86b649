// Play energy over the stepped clock and a test clock: taps, sleep, refills, time away.
#include <string>
#include <vector>

#include "Game/Antiaddiction.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/UserDefault.h"
#include "jni/HostCalls.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "support/EngineTest.h"

using zuvo::Antiaddiction;

namespace {

// Drives Antiaddiction against a recorded host, a stored user and a clock the test moves by hand.
// Each test sets up HP, LastTime and the sleep flag under the current user's keys, then taps,
// dispatches an event or lets time pass, and reads back what was stored and announced. HP tops out
// at 100, and a refill comes 900 seconds after LastTime. The host answer, the clock and the status
// listener all read or write the fixture's own fields, so teardown has to detach them.
class EnergyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        // The lambda reads user at call time, so a test switches accounts just by assigning the
        // field.
        host.on(zuvo::javaclass::kMedalActivity, "getUserIdString",
                [this](const engine::HostCall&) { return engine::JavaValue(user); });
        Antiaddiction::setClockForTesting([this] { return clock; });
        director()->getEventDispatcher()->addCustomEventListener("kSleepStatusChange", [this](engine::EventCustom* e) {
            statuses.push_back(*static_cast<bool*>(e->getUserData()));
        });
    }
    void TearDown() override {
        // The instance goes while the engine, the host and the test clock are still in place.
        Antiaddiction::purgeInstance();
        Antiaddiction::setClockForTesting(nullptr);
        EngineTest::TearDown();
        // host is a member of this fixture, so the pointer is dropped before the object dies, but
        // only after the engine's own teardown.
        engine::JniHelper::setHost(nullptr);
    }
    int stored(const char* name, int fallback) {
        // Keys are the name with the user id appended, such as "HPu1" or "LastTimeu2".
        return engine::UserDefault::getInstance()->getIntegerForKey((name + user).c_str(), fallback);
    }
    void store(const char* name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey((name + user).c_str(), value);
    }
    void storeAsleep(bool asleep) {
        engine::UserDefault::getInstance()->setBoolForKey(("LastSleepStatus" + user).c_str(), asleep);
    }
    // Moves the test clock and the engine together.
    void pass(int seconds) {
        // The clock jumps the whole way before the first step, so code that runs during the steps
        // already reads the end time.
        clock += seconds;
        for (int i = 0; i < seconds; ++i) step(1.0f);
    }
    bool timerRuns() { return director()->getScheduler()->isScheduled("ScheduleHP", Antiaddiction::getInstance()); }

    engine::RecordingHost host;
    std::string user = "u1";
    // Fits a 32-bit int, which matters because LastTime is stored as one.
    long long clock = 1'800'000'000;
    std::vector<bool> statuses;
};

} // namespace

TEST_F(EnergyTest, ANewUserStartsFullAndTheFirstTapStartsTheRefill) {
    EXPECT_EQ(Antiaddiction::getInstance()->CalculateHP(), 100);
    EXPECT_EQ(Antiaddiction::getInstance()->ClickWidget(), 99);
    EXPECT_EQ(stored("LastTime", 0), clock);
    EXPECT_TRUE(timerRuns());
    pass(300);
    EXPECT_EQ(Antiaddiction::getInstance()->getTimeRestore(), 600);
    // A second tap, 300 s into the period, must not restart it: the refill is still due 900 s
    // after the first.
    Antiaddiction::getInstance()->ClickWidget();
    pass(600);  // the refill comes 900 s after the first tap
    EXPECT_EQ(stored("HP", 0), 100);
    EXPECT_FALSE(timerRuns());
}

TEST_F(EnergyTest, TheLastPointPutsTheMascotToSleep) {
    store("HP", 1);
    store("LastTime", static_cast<int>(clock));
    Antiaddiction* energy = Antiaddiction::getInstance();
    EXPECT_EQ(energy->ClickWidget(), 0);
    EXPECT_TRUE(energy->IsSleeped());
    EXPECT_EQ(statuses, std::vector<bool>{true});
    EXPECT_EQ(energy->ClickWidget(), 0);  // again at 0: asleep again
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(statuses, (std::vector<bool>{true, true}));
    EXPECT_EQ(host.callsOf("trackHabit").size(), 2u);
}

TEST_F(EnergyTest, ACompletedWidgetWakesTheMascot) {
    // The mascot is asleep with 15 points left, so sleep comes from its own stored flag and is not
    // worked out from HP.
    store("HP", 15);
    store("LastTime", static_cast<int>(clock));
    storeAsleep(true);
    Antiaddiction* energy = Antiaddiction::getInstance();
    EXPECT_TRUE(energy->IsSleeped());
    director()->getEventDispatcher()->dispatchCustomEvent("kGameNotifyWidgetPuzzledCompleted");
    EXPECT_EQ(stored("HP", 0), 100);
    EXPECT_FALSE(energy->IsSleeped());
    EXPECT_EQ(statuses, std::vector<bool>{false});
}

TEST_F(EnergyTest, TimeAwayRefillsByWholePeriods) {
    struct Case {
        int away;
        int hp;
        // Seconds LastTime should advance. Only whole periods count: 1200 s away moves it 900, and
        // the other 300 s go towards the next period.
        int lastTimeMoved;
    };
    // 20 minutes: one whole period, full again; 10 minutes: none yet; a clock set back: unchanged.
    const Case cases[] = {{1200, 100, 900}, {600, 3, 0}, {-500, 3, 0}};
    for (const auto& c : cases) {
        const long long start = clock;
        store("HP", 3);
        store("LastTime", static_cast<int>(start));
        clock = start + c.away;
        // Dropping the instance makes the next getInstance() start from the stored values, as
        // after a restart.
        Antiaddiction::purgeInstance();
        EXPECT_EQ(Antiaddiction::getInstance()->CalculateHP(), c.hp) << c.away;
        EXPECT_EQ(stored("LastTime", 0), start + c.lastTimeMoved) << c.away;
        EXPECT_GE(Antiaddiction::getInstance()->getTimeRestore(), 0);
        clock = start;
    }
}

TEST_F(EnergyTest, TheRestOfAPeriodRefillsWhileTheGameRuns) {
    store("HP", 3);
    store("LastTime", static_cast<int>(clock));
    // 600 of the 900 s are gone before the instance exists, so 300 s of play must bring the
    // refill: not at 299, but at 300.
    clock += 600;
    EXPECT_EQ(Antiaddiction::getInstance()->CalculateHP(), 3);
    pass(299);
    EXPECT_EQ(stored("HP", 0), 3);
    pass(1);
    EXPECT_EQ(stored("HP", 0), 100);
    EXPECT_EQ(stored("LastTime", 0), clock);
}

TEST_F(EnergyTest, ReturningToTheForegroundRecountsAndTellsTheMascot) {
    store("HP", 0);
    store("LastTime", static_cast<int>(clock));
    storeAsleep(true);
    Antiaddiction::getInstance();
    int clockRefreshes = 0;
    director()->getEventDispatcher()->addCustomEventListener("kUpdateZuvoTime",
                                                             [&](engine::EventCustom*) { ++clockRefreshes; });
    director()->getEventDispatcher()->dispatchCustomEvent("kEnterForegroundEvent");
    EXPECT_EQ(clockRefreshes, 1);  // still 0: the mascot's clock refreshes
    // 1000 s is more than one period, so this return refills, where the first one had nothing to
    // add.
    clock += 1000;
    director()->getEventDispatcher()->dispatchCustomEvent("kEnterForegroundEvent");
    EXPECT_EQ(stored("HP", 0), 100);
    EXPECT_FALSE(statuses.empty());
    EXPECT_FALSE(statuses.back());
}

TEST_F(EnergyTest, EachUserHasTheirOwnEnergy) {
    store("HP", 40);
    store("LastTime", static_cast<int>(clock));
    EXPECT_EQ(Antiaddiction::getInstance()->ClickWidget(), 39);
    // The same instance carries on: u2 has nothing stored and starts from 100, while u1's 39 must
    // survive.
    user = "u2";
    EXPECT_EQ(Antiaddiction::getInstance()->ClickWidget(), 99);
    user = "u1";
    EXPECT_EQ(stored("HP", 0), 39);
}
