#pragma once

#include "platform/clock.h"

#include <atomic>
#include <cstdint>
#include <ctime>

// A clock that moves only when a test says so. SleepMs advances it instead of waiting.
// Installing it through ScopedClock makes every plat::Ms32() caller see it.
class ManualClock final : public plat::Clock {
public:
    explicit ManualClock(std::uint32_t startMs = 0) : m_ms(startMs) {}

    void SetMs(std::uint32_t ms) { m_ms = ms; }
    void AdvanceMs(std::uint32_t ms) { m_ms += ms; }
    void SetUnixTime(std::int64_t seconds, int millisecond = 0)
    {
        m_unix = seconds;
        m_unixMsPart = millisecond;
    }
    void SetLocalTime(const plat::LocalTime& local) { m_local = local; }
    // The zone LocalTimeAt answers in, as seconds east of UTC (0 at first).
    void SetUtcOffsetSec(std::int64_t seconds) { m_utcOffsetSec = seconds; }
    // Pretends the machine has no high-resolution counter.
    void SetPerfCounterAvailable(bool available) { m_hasCounter = available; }

    std::uint32_t Ms32() override { return m_ms; }
    bool PerfCounter(std::uint64_t& ticks) override
    {
        ticks = static_cast<std::uint64_t>(m_ms.load()) * 1000u;
        return m_hasCounter;
    }
    std::uint64_t PerfFrequency() override { return 1'000'000u; }
    std::int64_t UnixTime() override { return m_unix; }
    std::int64_t UnixTimeMs() override { return m_unix * 1000 + m_unixMsPart; }
    plat::LocalTime LocalNow() override { return m_local; }
    plat::LocalTime LocalTimeAt(std::int64_t unixSeconds) override
    {
        const time_t shifted = static_cast<time_t>((unixSeconds < 0 ? 0 : unixSeconds) + m_utcOffsetSec.load());
        tm parts {};
        gmtime_r(&shifted, &parts);
        return { parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday, parts.tm_hour, parts.tm_min,
            parts.tm_sec, 0 };
    }
    // In the zone of SetUtcOffsetSec.
    std::int64_t FromLocal(const plat::LocalTime& local) override
    {
        tm parts {};
        parts.tm_year = local.year - 1900;
        parts.tm_mon = local.month - 1;
        parts.tm_mday = local.day;
        parts.tm_hour = local.hour;
        parts.tm_min = local.minute;
        parts.tm_sec = local.second;
        return static_cast<std::int64_t>(timegm(&parts)) - m_utcOffsetSec.load();
    }
    void SleepMs(std::uint32_t ms) override { m_ms += ms; }

private:
    std::atomic<std::uint32_t> m_ms;
    std::atomic<std::int64_t> m_unix{1'700'000'000};
    std::atomic<int> m_unixMsPart{0};
    std::atomic<bool> m_hasCounter{true};
    std::atomic<std::int64_t> m_utcOffsetSec{0};
    plat::LocalTime m_local{2024, 1, 2, 2, 3, 4, 5, 6};
};

// Installs a clock for one test's scope and restores the system clock after.
class ScopedClock {
public:
    explicit ScopedClock(plat::Clock& clock) { plat::InstallClock(&clock); }
    ~ScopedClock() { plat::InstallClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
