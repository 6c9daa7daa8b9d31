#include "actor/hallunpc.h"

#include "actor/hallupc.h"
#include "state/clientstate.h"

CHalluNPC::CHalluNPC(const CGameActor& source)
{
    CopyActorBase(*this, source, false);
    SetJob(source.GetDisplayJob());
    SetGuildId(source.GetGuildId());
    // Written after the copy, so the id is 0 whatever the copy brought over.
    m_gid = 0;
    m_noPickBox = 1;
}

std::intptr_t CHalluNPC::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (m_fade.OnMessage(*this, message, value1, value2, value3)) {
        return 0;
    }
    return CNpc::SendMsg(sender, message, value1, value2, value3, value4);
}

bool CHalluNPC::OnProcess()
{
    return StepHallucination(*this, m_fade, m_frameCount);
}

void CHalluNPC::Render(const CMatrix& viewMatrix)
{
    if (IsHiddenCopy(*this)) {
        return;
    }
    if (!m_visible) {
        // An invisible copy still refreshes its screen position, unlike a hidden one above.
        UpdateScreenPos(viewMatrix);
        return;
    }
    const int job = GetDisplayJob();
    if (job >= 6017 && job <= 6046) {
        // The shadow is dropped as soon as the top byte of the tint falls below 0xFF.
        if ((m_tint >> 24) == 0xFF) {
            DrawShadow(viewMatrix, m_scale);
        }
        if (m_bodyVisible) {
            RenderMercenary(viewMatrix, job);
        } else {
            UpdateScreenPos(viewMatrix);
        }
        return;
    }
    if (m_actionKind != 3 && m_actionKind != 6) {
        DrawShadow(viewMatrix, m_scale);
    }
    if (m_bodyVisible) {
        DrawBody(viewMatrix, CClientState::IsMonsterJob(job));
    } else {
        UpdateScreenPos(viewMatrix);
    }
}
