#include "appbase/bgmfader.h"

#include "platform/clock.h"

#include <algorithm>

CBgmFader::~CBgmFader()
{
    Stop();
}

void CBgmFader::Start(Step step)
{
    Stop();
    m_stop = false;
    // The fade is timed from this call, not from whenever the new thread gets going.
    const std::uint32_t startMs = plat::Ms32();
    m_thread = std::thread([this, startMs, step = std::move(step)] { Run(step, startMs); });
}

void CBgmFader::Stop()
{
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CBgmFader::Run(const Step& step, std::uint32_t startMs)
{
    // Rounds are counted from the start, so a clock that jumps (a test's manual clock, a
    // stalled thread) catches up step by step instead of stretching the fade.
    std::unique_lock lock(m_lock);
    for (int round = 1; round <= kMaxRounds && !m_stop; ++round) {
        lock.unlock();
        const bool more = step();
        lock.lock();
        if (!more) {
            return;
        }
        const std::uint32_t dueMs = static_cast<std::uint32_t>(round) * kStepMs;
        while (!m_stop) {
            const std::uint32_t elapsedMs = plat::MsSince(plat::Ms32(), startMs);
            if (elapsedMs >= dueMs) {
                break;
            }
            // At most one step's time, so a clock other than the system's is read again soon.
            const std::uint32_t waitMs = std::min(dueMs - elapsedMs, kStepMs);
            m_wake.wait_for(lock, std::chrono::milliseconds(waitMs));
        }
    }
}
