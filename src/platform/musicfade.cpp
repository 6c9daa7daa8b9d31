/*
 * Works out a linear volume fade on demand from one packed word and the clock, so nothing has to
 * tick while a fade runs. Start samples the running fade first, so a new one continues from the
 * current volume without a jump.
 */
#include "platform/musicfade.h"

#include "platform/clock.h"

#include <algorithm>

namespace plat {
namespace {

// Fields are not masked here: a duration of 2^18 or more, or a volume outside 0-127, would spill
// into its neighbour, so callers clamp first.
std::uint64_t Pack(std::uint32_t startMs, std::uint32_t durationMs, int from, int to)
{
    return static_cast<std::uint64_t>(startMs) << 32 | static_cast<std::uint64_t>(durationMs) << 14
        | static_cast<std::uint64_t>(from) << 7 | static_cast<std::uint64_t>(to);
}

} // namespace

int ClampVolume(int volume)
{
    return std::clamp(volume, 0, 127);
}

int MusicFade::At(std::uint64_t state, std::uint32_t nowMs)
{
    const auto startMs = static_cast<std::uint32_t>(state >> 32);
    const auto durationMs = static_cast<std::uint32_t>(state >> 14) & kMaxDurationMs;
    const int from = static_cast<int>(state >> 7) & 0x7F;
    const int to = static_cast<int>(state) & 0x7F;
    const std::uint32_t elapsed = MsSince(nowMs, startMs);
    if (durationMs == 0 || elapsed >= durationMs) {
        return to;
    }
    // The signed 64-bit product keeps a downward fade negative although elapsed is unsigned. From
    // 100 to 20 over 1000 ms, at 250 ms: -80 * 250 / 1000 = -20, giving 80.
    return from + static_cast<int>(static_cast<std::int64_t>(to - from) * elapsed / durationMs);
}

void MusicFade::Set(int volume)
{
    const int clamped = ClampVolume(volume);
    m_state.store(Pack(0, 0, clamped, clamped));
}

void MusicFade::Start(int target, std::uint32_t durationMs)
{
    const std::uint32_t nowMs = Ms32();
    const int from = At(m_state.load(), nowMs);
    m_state.store(Pack(nowMs, std::min(durationMs, kMaxDurationMs), from, ClampVolume(target)));
}

int MusicFade::Now() const
{
    return At(m_state.load(), Ms32());
}

} // namespace plat
