#pragma once

#include <atomic>
#include <cstdint>

namespace plat {

// The music volume as a straight line from one volume to another over a span of the program
// clock. One 64-bit atomic holds the whole state, so the audio thread reads it without a lock
// while the sound manager's thread changes it.
class MusicFade {
public:
    // The longest fade; longer ones are cut to it (about 4 minutes 22 seconds).
    static constexpr std::uint32_t kMaxDurationMs = (1u << 18) - 1;

    // Sets the volume at once, ending any fade.
    void Set(int volume);
    // Starts a fade from the volume of this moment.
    void Start(int target, std::uint32_t durationMs);
    // The volume at this moment of the clock, 0-127.
    int Now() const;

private:
    static int At(std::uint64_t state, std::uint32_t nowMs);

    // start ms (32 bits) | duration ms (18) | from volume (7) | to volume (7)
    std::atomic<std::uint64_t> m_state { 0 };
};

// Clamps a caller's volume to 0-127.
int ClampVolume(int volume);

} // namespace plat
