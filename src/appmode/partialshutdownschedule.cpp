/*
 * Counts down to an end time with chat lines, changing its own interval as it goes. SetTimes must
 * come before the first Run, because it stores the end that Run measures against. Run and
 * ChooseNextNotice share the notice index, which only moves forward.
 */
#include "appmode/partialshutdownschedule.h"

#include "appmode/modemgr.h"
#include "appmode/schedulehooks.h"
#include "gamedata/formatmsg.h"

namespace {

constexpr int kMsgShutDownAt = 2348; // year, month, day, hour, minute, second
constexpr int kMsgTimeLeft = 2349; // hours, minutes
constexpr std::int64_t kHourSec = 3600;
constexpr std::int64_t kFirstRunBeforeEndSec = 3000;

} // namespace

CPartialShutDownSchedule::CPartialShutDownSchedule(std::int64_t nowSec, int intervalSec, int repeatKind)
    : CSchedule(g_schedulerIdAlocator.NextId(), nowSec, intervalSec, repeatKind)
{
}

void CPartialShutDownSchedule::SetTimes(std::int32_t endSec, std::int64_t nowSec)
{
    m_start.Set(static_cast<std::int32_t>(nowSec));
    m_end.Set(endSec);
    if (endSec <= m_start.Get()) {
        return;
    }
    m_remainingSec = static_cast<std::int64_t>(endSec) - m_start.Get();
    if (m_remainingSec < kHourSec) {
        ChooseNextNotice();
    } else if (m_remainingSec < 2 * kHourSec) {
        // With 7000 seconds left the interval becomes 4000, which puts the first run 3000 seconds
        // before the end. With two hours or more left the constructed interval stays.
        SetInterval(static_cast<int>(m_remainingSec - kFirstRunBeforeEndSec));
    }
}

void CPartialShutDownSchedule::Run(std::int64_t nowSec)
{
    CSchedule::Run(nowSec);
    m_remainingSec = m_end.Get() - nowSec;
    if (m_remainingSec >= kHourSec) {
        // 7325 seconds left gives 2 hours and 125 / 60 = 2 minutes.
        AddScheduleChatLine(
            FormatMsg(kMsgTimeLeft, m_remainingSec / kHourSec, (m_remainingSec % kHourSec) / 60), kNoticeColour);
        return;
    }
    if (m_noticeIndex >= static_cast<int>(kNoticeSec.size())) {
        SetActive(false);
        return;
    }
    // Outside the game mode neither index nor interval changes, so the same notice is tried again
    // at the next run.
    if (g_modeMgr.GetMode(CModeMgr::kGameMode)) {
        AddScheduleChatLine(FormatMsg(kMsgShutDownAt, m_end.GetYear(), m_end.GetMonth(), m_end.GetDay(),
                                m_end.GetHour(), m_end.GetMinute(), m_end.GetSecond()),
            kNoticeColour);
        ++m_noticeIndex;
        ChooseNextNotice();
    }
}

void CPartialShutDownSchedule::ChooseNextNotice()
{
    const int count = static_cast<int>(kNoticeSec.size());
    // Keeps the new interval at 1 or more. With 850 seconds left, 1800 and 900 are skipped and 600
    // gives an interval of 250.
    while (m_noticeIndex < count && m_remainingSec - kNoticeSec[m_noticeIndex] < 1) {
        ++m_noticeIndex;
    }
    if (m_noticeIndex < count) {
        SetInterval(static_cast<int>(m_remainingSec - kNoticeSec[m_noticeIndex]));
    }
}
