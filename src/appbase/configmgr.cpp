/*
 * Chooses the time source in Init and derives one frame's ticks from its frequency; GetCounter
 * reads the source chosen there, so ticks and Frequency share a unit.
 */
#include "appbase/configmgr.h"

#include "platform/clock.h"

CConfigMgr* g_ConfigMgr = nullptr;

namespace {
constexpr std::uint64_t kFallbackFrequency = 1'000'000; // the fallback counts microseconds
constexpr std::uint64_t kFramesPerSecond = 60;
} // namespace

CConfigMgr::CConfigMgr()
{
    Init();
}

bool CConfigMgr::Init()
{
    plat::Clock& clock = plat::CurrentClock();
    std::uint64_t probe = 0;
    m_usePerfCounter = clock.PerfCounter(probe) && clock.PerfFrequency() != 0;
    m_frequency = m_usePerfCounter ? clock.PerfFrequency() : kFallbackFrequency;
    // Whole ticks only: the fallback gives 1000000 / 60 = 16666.
    m_ticksPerFrame = m_frequency / kFramesPerSecond;
    m_ready = true;
    return true;
}

bool CConfigMgr::GetCounter(std::uint64_t& ticks) const
{
    if (m_usePerfCounter) {
        return plat::CurrentClock().PerfCounter(ticks);
    }
    // Widened first, so the product is computed in 64 bits.
    ticks = static_cast<std::uint64_t>(plat::Ms32()) * 1000u;
    return true;
}
