/*
 * Ends a run by elapsed milliseconds or by frame count, whichever comes first, and reports that
 * once until Start resets it.
 */
#include "app/runlimit.h"

#include "platform/clock.h"

CRunLimit::CRunLimit(std::optional<std::uint32_t> quitAfterMs, std::optional<std::uint32_t> maxFrames)
    : m_quitAfterMs(quitAfterMs)
    , m_maxFrames(maxFrames)
{
}

void CRunLimit::Start()
{
    m_startMs = plat::Ms32();
    m_frames = 0;
    m_reached = false;
}

bool CRunLimit::OnFrame()
{
    if (m_reached) {
        return false;
    }
    ++m_frames;
    // With a limit of 3 frames, the third call returns true and the fourth false.
    m_reached = (m_maxFrames && m_frames >= *m_maxFrames)
        || (m_quitAfterMs && plat::MsSince(plat::Ms32(), m_startMs) >= *m_quitAfterMs);
    return m_reached;
}
