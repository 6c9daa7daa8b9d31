#pragma once

#include <cstdint>

namespace plat {

// Broken-down local time with milliseconds; month 1-12, dayOfWeek 0 = Sunday.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfWeek = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Clock is the one source of time. Nothing else reads the system time, so tests install a
// manual clock and step frames exactly. Implementations are called from any thread.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds as an unsigned 32-bit count that wraps about every 49.7 days. Compare two
    // readings only by unsigned difference: `now - then < limit`.
    virtual std::uint32_t Ms32() = 0;
    // A high-resolution tick count; false when there is no such counter.
    virtual bool PerfCounter(std::uint64_t& ticks) = 0;
    // Ticks per second of PerfCounter.
    virtual std::uint64_t PerfFrequency() = 0;
    // Seconds since 1970-01-01 UTC.
    virtual std::int64_t UnixTime() = 0;
    // Milliseconds since 1970-01-01 UTC; a clock without them gives whole seconds.
    virtual std::int64_t UnixTimeMs() { return UnixTime() * 1000; }
    virtual LocalTime LocalNow() = 0;
    // The local calendar time of a moment given in seconds since 1970-01-01 UTC (millisecond
    // 0); a negative moment counts as 0.
    virtual LocalTime LocalTimeAt(std::int64_t unixSeconds) = 0;
    // The moment of a local calendar time (year, month 1-12, day, hour, minute, second; the
    // other fields are ignored), with the zone's own daylight-saving rule for that date; values
    // past their range roll over (day 32 is the next month's first). -1 when it cannot be
    // represented. The machine's zone unless a clock says otherwise.
    virtual std::int64_t FromLocal(const LocalTime& local);
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// The clock of the machine: CLOCK_MONOTONIC for the counters, CLOCK_REALTIME for dates.
Clock& SystemClock();

// The clock in use: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs a clock for the whole process; nullptr goes back to the system clock.
// The caller keeps ownership and must outlive every use.
void InstallClock(Clock* clock);

inline std::uint32_t Ms32() { return CurrentClock().Ms32(); }
inline std::int64_t UnixTime() { return CurrentClock().UnixTime(); }
inline std::int64_t UnixTimeMs() { return CurrentClock().UnixTimeMs(); }
inline LocalTime LocalNow() { return CurrentClock().LocalNow(); }
inline LocalTime LocalTimeAt(std::int64_t unixSeconds) { return CurrentClock().LocalTimeAt(unixSeconds); }
inline std::int64_t FromLocal(const LocalTime& local) { return CurrentClock().FromLocal(local); }
inline void SleepMs(std::uint32_t ms) { CurrentClock().SleepMs(ms); }

// Milliseconds from `then` to `now`, correct across the 32-bit wrap as long as the two
// readings are less than 2^32 ms apart.
constexpr std::uint32_t MsSince(std::uint32_t now, std::uint32_t then) { return now - then; }

} // namespace plat
