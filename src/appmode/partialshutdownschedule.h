#pragma once

#include "appbase/schedule.h"
#include "resource/timestamp.h"

#include <array>
#include <cstdint>

// The countdown before a partial shut-down of play time. The login mode makes it when the
// server announces the end (interval 3600, repeat), sets the times and adds it. While an hour
// or more is left it tells the hours and minutes left once an hour; in the last hour, and only
// while the game mode runs, it shows the end time 30, 15, 10, 5, 3 and 1 minute before the end
// (each a second late, since a task is due only after its interval passed), and the run after
// the sixth notice ends it. Owned by the scheduler; main thread only.
class CPartialShutDownSchedule : public CSchedule {
public:
    // Seconds before the end at which the notices come.
    static constexpr std::array<int, 6> kNoticeSec = { 1800, 900, 600, 300, 180, 60 };
    static constexpr std::uint32_t kNoticeColour = 0x00FFFF;

    CPartialShutDownSchedule(std::int64_t nowSec, int intervalSec, int repeatKind);

    // Stores the end and now, and chooses the first run: the next notice in the last hour,
    // 50 minutes before the end in the hour before it, else the constructed interval. An end
    // that is not after now changes nothing more.
    void SetTimes(std::int32_t endSec, std::int64_t nowSec);
    void Run(std::int64_t nowSec) override;

    int GetNoticeIndex() const { return m_noticeIndex; }

private:
    // From the notice index, skips the notices that are due within a second; the first one
    // left sets the interval. Past the last one nothing changes.
    void ChooseNextNotice();

    CTimeStamp m_start;
    CTimeStamp m_end;
    std::int64_t m_remainingSec = 0;
    int m_noticeIndex = 0;
};
