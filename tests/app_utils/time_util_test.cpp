/*
 * Checks the clock readings, the parsing of audio times and the one-shot scheduler of TimeUtil.
 * Clock results are compared with a separate reading of the system time, with allowance for the
 * moment between the two. The scheduler runs callbacks on another thread, so its tests count calls
 * in a Counter, wait for the expected count and then sleep past the due time to catch a call too
 * many. The callbacks capture locals by reference, so a job must have run or been cancelled before
 * its test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <regex>
#include <thread>

#include "App/TimeUtil.h"

using namespace zuvo;

namespace {

using namespace std::chrono_literals;

// Counts calls and lets a test wait for a count with a generous bound.
struct Counter {
    std::mutex mutex;
    std::condition_variable changed;
    int value = 0;
    // Notifying under the lock keeps a waiter from returning, and destroying its Counter, while
    // notify_all is still running.
    void bump() {
        std::lock_guard<std::mutex> lock(mutex);
        ++value;
        changed.notify_all();
    }
    // The predicate covers a count reached before the wait began as well as spurious wakeups. The
    // result is false only if the bound passes first, so the long default costs time just on
    // failure.
    bool waitFor(int target, std::chrono::milliseconds bound = 10s) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, bound, [&] { return value >= target; });
    }
    int get() {
        std::lock_guard<std::mutex> lock(mutex);
        return value;
    }
};

TEST(TimeUtilClock, DateStringHasNoLeadingZeros) {
    std::string date;
    std::tm local{};
    // Retry once if the day changed between the two readings.
    for (int attempt = 0; attempt < 2; ++attempt) {
        date = TimeUtil::getDateString();
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &local);
        if (date == TimeUtil::getDateString()) break;
    }
    // The pattern accepts 2024-3-5 and rejects 2024-03-05.
    EXPECT_TRUE(std::regex_match(date, std::regex("[1-9][0-9]{3}-[1-9][0-9]?-[1-9][0-9]?"))) << date;
    EXPECT_EQ(date, std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
                        std::to_string(local.tm_mday));
    EXPECT_EQ(TimeUtil::getTodayDate(), local.tm_mday);
}

TEST(TimeUtilClock, MillisecondsSinceLocalMidnight) {
    const long long ms = TimeUtil::getMillTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long long expected = (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 1000;
    ASSERT_GE(ms, 0);
    ASSERT_LT(ms, 86400000LL);
    // The same clock reading, not a duration: a wide margin covers a slow machine.
    const long long diff = std::llabs(ms - expected);
    // Readings on either side of midnight are close in time but far apart in value: 86399000 and
    // 1000 differ by 86398000, which the second condition accepts.
    EXPECT_TRUE(diff < 5000 || diff > 86400000LL - 5000) << ms << " vs " << expected;
    EXPECT_NEAR(static_cast<double>(TimeUtil::getCurrentTime()), static_cast<double>(now), 5.0);
}

TEST(TimeUtilClock, AudioTimesOnlyInTheirShape) {
    // Digits after the dot are taken as a count of milliseconds, not as a fraction: "1:02.5" is
    // 60000 + 2000 + 5 = 62005. The audio form needs both the colon and the dot, so "12.5" gives 0
    // there but 12005 as seconds.
    struct { const char* text; int audio; int seconds; } cases[] = {
        // seconds2Milli reads only the leading number before the ".": "1:02" counts as 1.
        {"1:02.5", 62005, 1005},
        {"0:03.250", 3250, 250},
        {"12.5", 0, 12005},
        {"3.250", 0, 3250},
        {"", 0, 0},
        {"0", 0, 0},
        {"1:2:3", 0, 0},
        {"7", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtil::audioMilliTime(c.text), c.audio) << c.text;
        EXPECT_EQ(TimeUtil::seconds2Milli(c.text), c.seconds) << c.text;
    }
}

TEST(TimeUtilSchedule, FiresOnceOnTheWorkerThread) {
    Counter counter;
    std::atomic<bool> offThread{false};
    const auto testThread = std::this_thread::get_id();
    TimeUtil::startSchedule(20, [&] {
        // Stored before the bump, so the value is in place once waitFor has seen the count.
        offThread = std::this_thread::get_id() != testThread;
        counter.bump();
    });
    ASSERT_TRUE(counter.waitFor(1));
    EXPECT_TRUE(offThread.load());
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(counter.get(), 1);
}

TEST(TimeUtilSchedule, StoppedCallbackNeverRuns) {
    Counter stopped, later;
    TimeUtil::startSchedule(300, [&] { stopped.bump(); });
    TimeUtil::stopSchedule();
    // A later job still runs, and the stopped one does not come back.
    TimeUtil::startSchedule(10, [&] { later.bump(); });
    ASSERT_TRUE(later.waitFor(1));
    // Sleeps well past the 300 ms at which the stopped job would have been due.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(stopped.get(), 0);
    EXPECT_EQ(later.get(), 1);
}

TEST(TimeUtilSchedule, AStopOnItsOwnCancelsTheWaitingJob) {
    // No later job follows: only the stop can keep this one from running.
    Counter stopped;
    TimeUtil::startSchedule(50, [&] { stopped.bump(); });
    TimeUtil::stopSchedule();
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(stopped.get(), 0);
}

// Only one job can wait at a time: the second call drops the first without a stopSchedule between
// them.
TEST(TimeUtilSchedule, ANewerJobReplacesTheWaitingOne) {
    Counter first, second;
    TimeUtil::startSchedule(100, [&] { first.bump(); });
    TimeUtil::startSchedule(100, [&] { second.bump(); });
    ASSERT_TRUE(second.waitFor(1));
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 1);
}

TEST(TimeUtilSchedule, CallbackCanScheduleTheNextStep) {
    Counter steps;
    // Declared before it is assigned so that the lambda can capture it by reference and pass
    // itself on.
    std::function<void()> step;
    step = [&] {
        steps.bump();
        // Runs on the worker thread, inside the callback, so startSchedule must accept a new job
        // there. Counts 1 and 2 schedule another step and 3 ends the chain.
        if (steps.get() < 3) TimeUtil::startSchedule(5, step);
    };
    TimeUtil::startSchedule(5, step);
    ASSERT_TRUE(steps.waitFor(3));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(steps.get(), 3);
}

} // namespace
