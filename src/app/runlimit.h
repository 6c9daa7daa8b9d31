#pragma once

#include <cstdint>
#include <optional>

// An optional end of the run after a time or a number of frames, for unattended runs. Counted
// per round of the main window's message pump, which the modes run once a frame.
class CRunLimit {
public:
    CRunLimit() = default;
    CRunLimit(std::optional<std::uint32_t> quitAfterMs, std::optional<std::uint32_t> maxFrames);

    // Starts the time limit now.
    void Start();
    // Counts a frame; true exactly once, on the frame that reaches a limit.
    bool OnFrame();

private:
    std::optional<std::uint32_t> m_quitAfterMs;
    std::optional<std::uint32_t> m_maxFrames;
    std::uint32_t m_startMs = 0;
    std::uint32_t m_frames = 0;
    bool m_reached = false;
};
