#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The countdown of a message box: from its start it counts whole seconds down to its end
// time, and the box's text is its format with the seconds left filled in (a format without a
// number place stays as it is). Times are clock readings compared by unsigned difference, so a
// countdown that spans the 32-bit wrap of the clock runs like any other. Main thread only.
class CMsgBoxCountdown {
public:
    enum class EStep {
        Idle, // no countdown runs
        Running, // the seconds left did not change
        Changed, // the seconds left, and with them the shown text, changed
        Expired, // the end time has passed: the countdown has stopped
    };

    // Starts now for `lengthMs` (0: no countdown; the shown text is the format itself).
    void Start(std::string_view format, std::uint32_t lengthMs);
    // The step of one frame.
    EStep Step();
    // The format used from the next change of the seconds on.
    void SetFormat(std::string_view format) { m_format = format; }

    bool IsRunning() const { return m_running; }
    const std::string& ShownText() const { return m_shown; }
    int SecondsLeft() const { return m_secondsLeft; }
    int TotalSeconds() const { return m_totalSeconds; }
    // The whole percent of the total seconds that has passed (100 once the end has passed, 0
    // for a countdown of no seconds).
    int ElapsedPercent() const;

private:
    // (end - now) / 1000 rounded up, or 0 once the end has passed.
    std::uint32_t RemainingMs() const;
    void Fill();

    bool m_running = false;
    std::uint32_t m_startMs = 0;
    std::uint32_t m_endMs = 0;
    int m_secondsLeft = 0;
    int m_totalSeconds = 0;
    std::string m_format;
    std::string m_shown;
};
