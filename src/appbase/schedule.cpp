#include "appbase/schedule.h"

#include <cstdlib>

CSchedulerIDAlocator g_schedulerIdAlocator;

CSchedule::CSchedule(int id, std::int64_t lastRunSec, int intervalSec, int repeatKind)
    : m_id(id)
    , m_lastRunSec(lastRunSec)
    , m_intervalSec(intervalSec)
    , m_repeatKind(repeatKind)
{
}

void CSchedule::Run(std::int64_t nowSec)
{
    switch (m_repeatKind) {
    case REPEAT_ONCE:
        m_active = false;
        return;
    case REPEAT_RANDOM:
        // A fraction 0..1 of the range; the design's generator tops out at 32767, glibc's at
        // RAND_MAX, so divide by the real top.
        m_intervalSec
            = static_cast<int>(g_schedulerIdAlocator.RandomRangeSec() * (std::rand() / static_cast<double>(RAND_MAX))
                + g_schedulerIdAlocator.RandomBaseSec());
        break;
    default:
        break;
    }
    m_lastRunSec = nowSec;
}

bool CSchedule::IsDue(std::int64_t nowSec) const
{
    return m_intervalSec > 0 && m_lastRunSec + m_intervalSec < nowSec;
}
