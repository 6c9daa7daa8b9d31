/*
 * Queues and logs ids without a recipe, using one set for the run and one for the map.
 */
#include "effect/scripted/invalideffectreport.h"

#include <cstdio>

CInvalidEffectReport g_invalidEffectReport;

void CInvalidEffectReport::Report(int effectId)
{
    const std::string text = "Invalid Effect Id " + std::to_string(effectId);
    // Boxed ids outlast a map change, so a later map logs them again without a box.
    if (m_boxed.insert(effectId).second) {
        m_logged.insert(effectId);
        m_pending.push_back(text);
    } else if (!m_logged.insert(effectId).second) {
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void CInvalidEffectReport::Drain(const std::function<void(std::string_view)>& show)
{
    std::vector<std::string> pending;
    // Emptied before showing, so a report made from inside the callback joins the next drain
    // instead of changing the list being walked.
    pending.swap(m_pending);
    for (const std::string& text : pending) {
        show(text);
    }
}

void CInvalidEffectReport::Clear()
{
    m_boxed.clear();
    m_logged.clear();
    m_pending.clear();
}
