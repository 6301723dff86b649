#pragma once
// Clock readings and one delayed callback on a worker thread.
#include <functional>
#include <string>

namespace zuvo {

class TimeUtil {
public:
    // Runs callback once after ms on a detached thread unless stopSchedule comes first.
    // A newer call while one is waiting replaces the callback and delay.
    static void startSchedule(long long ms, const std::function<void()>& callback);
    static void stopSchedule();

    // Milliseconds since local midnight.
    static long long getMillTime();
    // Seconds since 1970.
    static long long getCurrentTime();
    // Local date as year-month-day without leading zeros, e.g. "2024-3-7".
    static std::string getDateString();
    static int getTodayDate();
    // "m:s.f" to milliseconds; any other shape gives 0.
    static int audioMilliTime(const std::string& text);
    // "s.f" to s * 1000 + f; any other shape gives 0.
    static int seconds2Milli(const std::string& text);
};

} // namespace zuvo
