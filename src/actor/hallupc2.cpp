/*
 * Copies a player character's base state and look at construction, then takes over the source's
 * shrink by object id every frame and returns the fade's verdict. Messages go to the fade first
 * and reach CPc only when the fade declines them.
 */
#include "actor/hallupc2.h"

CHalluPC2::CHalluPC2(const CPc& source)
    : m_source(source.ObjectId())
{
    CopyActorBase(*this, source, true);
    CopyPlayerLook(*this, source);
}

std::intptr_t CHalluPC2::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (m_fade.OnMessage(*this, message, value1, value2, value3, 255, 55, 55)) {
        return 0;
    }
    return CPc::SendMsg(sender, message, value1, value2, value3, value4);
}

bool CHalluPC2::OnProcess()
{
    TakeOverShrink(*this, m_source);
    ++m_frameCount;
    return m_fade.Fade(*this);
}

void CHalluPC2::Render(const CMatrix& viewMatrix)
{
    if (IsHiddenCopy(*this)) {
        return;
    }
    if (m_visible && m_bodyVisible) {
        DrawLayers(viewMatrix, 1, 1);
    } else {
        // A copy that is not drawn still gets its screen position updated, unless it is hidden,
        // which has already returned above.
        UpdateScreenPos(viewMatrix);
    }
}
