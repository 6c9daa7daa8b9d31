#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A log channel that tests read back, one line per thing launched: the effects that the effect
// code starts (registry effects by class, scripted effects by id, primitives by kind) and the
// waves asked of the sound manager. Off by default, so a normal run keeps nothing; a test
// switches it on. Each line carries the frame the owner last set. Main thread only.
class CLaunchLog {
public:
    struct SLine {
        std::uint32_t frame = 0;
        std::string text;
    };
    // Past this many lines further ones are dropped, so a channel left on cannot grow without end.
    static constexpr std::size_t kMaxLines = 100000;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetFrame(std::uint32_t frame) { m_frame = frame; }
    // Nothing while the channel is off.
    void Add(std::string text);
    const std::vector<SLine>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    bool m_enabled = false;
    std::uint32_t m_frame = 0;
    std::vector<SLine> m_lines;
};

// What the effect code launches.
extern CLaunchLog g_effectLaunchLog;
// The waves asked of the sound manager, by name.
extern CLaunchLog g_waveLog;
