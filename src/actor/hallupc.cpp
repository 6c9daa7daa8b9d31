/*
 * Runs the fading schedule of hallucination copies and applies it to a player's copy. Each step of
 * the copy first calls TakeOverShrink with the source's id, then StepHallucination, whose false
 * result ends it.
 */
#include "actor/hallupc.h"

namespace {

constexpr std::int32_t kEffectFrame = 110;
constexpr int kEndEffect = 793;
constexpr std::int32_t kFullStrengthFrames = 105;
constexpr std::int32_t kFadeEvery = 4;

} // namespace

bool StepHallucination(CAbleToMakeEffect& copy, SCopyFade& fade, std::int32_t& frameCount)
{
    ++frameCount;
    // Tested before any subtraction, so the unsigned tint cannot wrap below zero.
    if (copy.m_tint < fade.fadeStep) {
        return false;
    }
    if (frameCount == kEffectFrame) {
        copy.LaunchEffect(kEndEffect);
    }
    // The first reduction falls on frame 108, the first multiple of 4 above 105, and the next on
    // 112.
    if (frameCount > kFullStrengthFrames && frameCount % kFadeEvery == 0) {
        copy.m_tint -= fade.fadeStep;
    }
    return true;
}

CHalluPC::CHalluPC(const CPc& source)
    : m_source(source.ObjectId())
{
    CopyActorBase(*this, source, true);
    CopyPlayerLook(*this, source);
}

std::intptr_t CHalluPC::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (m_fade.OnMessage(*this, message, value1, value2, value3)) {
        return 0;
    }
    return CPc::SendMsg(sender, message, value1, value2, value3, value4);
}

bool CHalluPC::OnProcess()
{
    TakeOverShrink(*this, m_source);
    return StepHallucination(*this, m_fade, m_frameCount);
}

void CHalluPC::Render(const CMatrix& viewMatrix)
{
    RenderPlayerCopy(*this, viewMatrix, 0);
}
