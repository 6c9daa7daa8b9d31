/*
 * Implements the machine's clock and the switch that lets another take its place. Counters and
 * Ms32 come from the monotonic clock, so changes to the system date do not move them, while dates
 * come from the real-time clock. CurrentClock looks up the installed pointer on each call and
 * falls back to SystemClock when it is null.
 */
#include "platform/clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace plat {
namespace {

std::uint64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// Converts from the C library's ranges, where years count from 1900 and months from 0: tm_year 124
// and tm_mon 0 become January 2024. The millisecond stays 0 for the caller to fill in.
LocalTime Local(time_t seconds)
{
    tm parts{};
    localtime_r(&seconds, &parts);
    LocalTime local;
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.dayOfWeek = parts.tm_wday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    return local;
}

} // namespace

std::int64_t Clock::FromLocal(const LocalTime& local)
{
    tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // Let the zone decide whether daylight saving applies on that date, not "now".
    parts.tm_isdst = -1;
    // mktime normalises fields past their range, so January 32 gives the moment of February 1. Its
    // failure value is also -1.
    return static_cast<std::int64_t>(mktime(&parts));
}

namespace {

class PosixClock final : public Clock {
public:
    // The cast keeps the low 32 bits, which makes the wrap: 4294967296 ms reads as 0.
    std::uint32_t Ms32() override { return static_cast<std::uint32_t>(MonotonicNs() / 1'000'000u); }

    bool PerfCounter(std::uint64_t& ticks) override
    {
        ticks = MonotonicNs();
        return true;
    }

    std::uint64_t PerfFrequency() override { return 1'000'000'000u; }

    std::int64_t UnixTime() override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return ts.tv_sec;
    }

    std::int64_t UnixTimeMs() override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
    }

    LocalTime LocalNow() override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        LocalTime local = Local(ts.tv_sec);
        local.millisecond = static_cast<int>(ts.tv_nsec / 1'000'000);
        return local;
    }

    LocalTime LocalTimeAt(std::int64_t unixSeconds) override
    {
        return Local(static_cast<time_t>(unixSeconds < 0 ? 0 : unixSeconds));
    }

    void SleepMs(std::uint32_t ms) override
    {
        // nanosleep refuses a nanosecond part of a full second or more, hence the split: 2500 ms
        // becomes 2 s and 500,000,000 ns.
        timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L};
        // An interrupted nanosleep writes the time left back into `wait`, so the next round sleeps
        // only the remainder.
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
};

std::atomic<Clock*> g_installedClock{nullptr};

} // namespace

Clock& SystemClock()
{
    // Built on the first call, so it can be used even while other static objects are being
    // constructed.
    static PosixClock clock;
    return clock;
}

Clock& CurrentClock()
{
    // Pairs with the release store in InstallClock: a thread that sees the new pointer also sees
    // the clock's state as it was when installed.
    Clock* installed = g_installedClock.load(std::memory_order_acquire);
    return installed ? *installed : SystemClock();
}

void InstallClock(Clock* clock) { g_installedClock.store(clock, std::memory_order_release); }

} // namespace plat
