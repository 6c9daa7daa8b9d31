/*
 * Runs a fading copy of a player character: the constructor copies the source's state and look,
 * and m_fade then decides in each step whether the copy lives on.
 */
#include "actor/blurpc.h"

namespace {

constexpr int kBlurVariant = 2;

} // namespace

CBlurPC::CBlurPC(const CPc& source)
    : m_source(source.ObjectId())
{
    CopyActorBase(*this, source, true);
    CopyPlayerLook(*this, source);
}

std::intptr_t CBlurPC::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // The fade gets each message first; what it takes never reaches CPc.
    if (m_fade.OnMessage(*this, message, value1, value2, value3)) {
        return 0;
    }
    return CPc::SendMsg(sender, message, value1, value2, value3, value4);
}

bool CBlurPC::OnProcess()
{
    TakeOverShrink(*this, m_source);
    return m_fade.Fade(*this);
}

void CBlurPC::Render(const CMatrix& viewMatrix)
{
    RenderPlayerCopy(*this, viewMatrix, kBlurVariant);
}
