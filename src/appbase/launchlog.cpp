/*
 * Holds the two launch logs and adds lines stamped with the current frame.
 */
#include "appbase/launchlog.h"

#include <utility>

CLaunchLog g_effectLaunchLog;
CLaunchLog g_waveLog;

void CLaunchLog::Add(std::string text)
{
    // A full log keeps its oldest lines; Clear makes room again.
    if (m_enabled && m_lines.size() < kMaxLines) {
        m_lines.push_back({ m_frame, std::move(text) });
    }
}
