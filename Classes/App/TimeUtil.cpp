#include "TimeUtil.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "CommonFunction.h"

namespace zuvo {

namespace {

// One job at a time. The worker mutex is held by a worker for its whole wait and run, so
// workers queue behind each other; the state mutex only guards the stored job, which
// startSchedule writes on one thread while the worker reads it on another.
std::mutex s_workerMutex;
std::condition_variable s_wakeUp;
std::mutex s_stateMutex;
std::function<void()> s_callback;
long long s_delayMs = 0;
std::atomic<bool> s_pending{false};

void runScheduled() {
    std::unique_lock<std::mutex> worker(s_workerMutex);
    if (!s_pending.load()) return;
    long long delay;
    {
        std::lock_guard<std::mutex> state(s_stateMutex);
        delay = s_delayMs;
    }
    // stopSchedule wakes us early; a newer startSchedule does not (it replaces the job).
    s_wakeUp.wait_for(worker, std::chrono::milliseconds(delay < 0 ? 0 : delay), [] { return !s_pending.load(); });
    if (!s_pending.exchange(false)) return;
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> state(s_stateMutex);
        callback = s_callback;  // a copy: the callback may schedule the next job
    }
    if (callback) callback();
}

} // namespace

void TimeUtil::startSchedule(long long ms, const std::function<void()>& callback) {
    {
        std::lock_guard<std::mutex> state(s_stateMutex);
        s_callback = callback;
        s_delayMs = ms;
    }
    s_pending.store(true);
    std::thread(runScheduled).detach();
}

void TimeUtil::stopSchedule() {
    s_pending.store(false);
    s_wakeUp.notify_all();
}

long long TimeUtil::getMillTime() {
    const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
    return now.time_of_day().total_microseconds() / 1000;
}

long long TimeUtil::getCurrentTime() {
    return static_cast<long long>(std::time(nullptr));
}

std::string TimeUtil::getDateString() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

int TimeUtil::getTodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

int TimeUtil::audioMilliTime(const std::string& text) {
    const std::vector<std::string> parts = CommonFunction::stringSplit(text, ":");
    if (parts.size() != 2) return 0;
    return CommonFunction::str2i(parts[0]) * 60000 + seconds2Milli(parts[1]);
}

int TimeUtil::seconds2Milli(const std::string& text) {
    const std::vector<std::string> parts = CommonFunction::stringSplit(text, ".");
    if (parts.size() != 2) return 0;
    return CommonFunction::str2i(parts[0]) * 1000 + CommonFunction::str2i(parts[1]);
}

} // namespace zuvo
