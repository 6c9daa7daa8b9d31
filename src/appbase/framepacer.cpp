/*
 * Turns elapsed milliseconds into a number of fixed logic steps, counted from one clock mark that
 * the three functions share.
 */
#include "appbase/framepacer.h"

#include "platform/clock.h"

int g_fixedFrameStepping = 1;

namespace {
std::uint32_t s_clockMarkMs = 0;
std::uint32_t s_stepIntervalMs = 1000 / 60;
} // namespace

bool SetFrameRate(std::uint32_t stepsPerSecond)
{
    if (stepsPerSecond == 0) {
        return false;
    }
    s_clockMarkMs = plat::Ms32();
    s_stepIntervalMs = 1000 / stepsPerSecond;
    // A rate above 1000 divides to 0, and GetFrameSteps divides by this interval.
    if (s_stepIntervalMs == 0) {
        s_stepIntervalMs = 1;
    }
    return true;
}

std::uint32_t ResetFrameClock()
{
    s_clockMarkMs = plat::Ms32();
    return s_clockMarkMs;
}

int GetFrameSteps()
{
    const std::uint32_t steps = plat::MsSince(plat::Ms32(), s_clockMarkMs) / s_stepIntervalMs;
    // With 16 ms steps and 100 ms passed, steps is 6: the mark moves 96 ms, 4 ms carry over, and
    // the answer is cut to 5.
    s_clockMarkMs += steps * s_stepIntervalMs;
    if (!g_fixedFrameStepping) {
        return 1;
    }
    return steps > std::uint32_t(kMaxFrameSteps) ? kMaxFrameSteps : static_cast<int>(steps);
}

bool IsFrameDue()
{
    return true;
}
