#pragma once

#include "nlib/singleton.h"

#include <cstdint>

class CConfigMgr;
extern CConfigMgr* g_ConfigMgr;

// The high-resolution frame timer: the counter's frequency and the ticks of one frame at 60
// frames per second. Where the machine has no high-resolution counter it counts microseconds
// from the millisecond clock instead. First manager of the start-up chain; main thread only.
class CConfigMgr : public NSingleton<CConfigMgr, g_ConfigMgr> {
public:
    CConfigMgr();
    virtual ~CConfigMgr() = default;

    bool IsConstructed() const { return m_ready; }

    // Reads the counter's frequency again and derives the ticks per frame. Always true.
    bool Init();

    // The counter now: the high-resolution ticks, or the millisecond clock times 1000 in the
    // fallback. False when the high-resolution counter failed to answer.
    bool GetCounter(std::uint64_t& ticks) const;

    bool UsesPerfCounter() const { return m_usePerfCounter; }
    std::uint64_t Frequency() const { return m_frequency; }
    std::uint64_t TicksPerFrame() const { return m_ticksPerFrame; }

private:
    bool m_ready = false;
    bool m_usePerfCounter = false;
    std::uint64_t m_frequency = 0;
    std::uint64_t m_ticksPerFrame = 0;
};
