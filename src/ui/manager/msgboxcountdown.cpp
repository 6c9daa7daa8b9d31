/*
 * Runs a message box's countdown: Start fixes the end time, and Step, called once a frame, refills
 * the text only when the rounded-up seconds change. Expired is returned once; after that Step
 * answers Idle until the next Start.
 */
#include "ui/manager/msgboxcountdown.h"

#include "gamedata/formatmsg.h"
#include "platform/clock.h"

#include <algorithm>

namespace {

std::uint32_t CeilSeconds(std::uint32_t ms)
{
    // 1500 ms gives 2 and 1000 ms gives 1; adding 999 before dividing could overflow near the
    // 32-bit limit.
    return ms / 1000u + (ms % 1000u != 0 ? 1u : 0u);
}

} // namespace

void CMsgBoxCountdown::Start(std::string_view format, std::uint32_t lengthMs)
{
    m_format = format;
    m_shown = format;
    m_startMs = plat::Ms32();
    m_endMs = m_startMs + lengthMs;
    m_secondsLeft = int(CeilSeconds(lengthMs));
    m_totalSeconds = m_secondsLeft;
    m_running = lengthMs != 0;
    if (m_running) {
        Fill();
    }
}

CMsgBoxCountdown::EStep CMsgBoxCountdown::Step()
{
    if (!m_running) {
        return EStep::Idle;
    }
    // The signed difference holds across the clock's wrap for lengths below 2^31 ms. At the exact
    // end time the countdown still runs and shows 0.
    if (std::int32_t(plat::Ms32() - m_endMs) > 0) {
        m_running = false;
        return EStep::Expired;
    }
    const int seconds = int(CeilSeconds(RemainingMs()));
    if (seconds == m_secondsLeft) {
        return EStep::Running;
    }
    m_secondsLeft = seconds;
    Fill();
    return EStep::Changed;
}

int CMsgBoxCountdown::ElapsedPercent() const
{
    const std::uint64_t totalMs = std::uint64_t(m_totalSeconds) * 1000u;
    if (totalMs == 0) {
        return 0;
    }
    // The cap keeps the unsigned subtraction below from wrapping.
    const std::uint64_t remaining = std::min<std::uint64_t>(RemainingMs(), totalMs);
    return int((totalMs - remaining) * 100u / totalMs);
}

std::uint32_t CMsgBoxCountdown::RemainingMs() const
{
    const std::uint32_t left = m_endMs - plat::Ms32();
    return std::int32_t(left) > 0 ? left : 0u;
}

void CMsgBoxCountdown::Fill()
{
    const SMsgArg seconds[] = { SMsgArg(m_secondsLeft) };
    m_shown = FormatMsgText(m_format, seconds);
}
