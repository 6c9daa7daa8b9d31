#pragma once

#include "actor/actorcopy.h"
#include "actor/pc.h"

#include <cstdint>

// A hallucination copy of a player character: full strength for 105 frames, effect 793 at
// frame 110, then a fade step every fourth frame. Keeps its source by object id. Made by
// scripted effect routines and by the ground skill unit of kind 209; owned by the world's
// object list; main thread only.
class CHalluPC final : public CPc {
public:
    explicit CHalluPC(const CPc& source);

    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    void Render(const CMatrix& viewMatrix) override;

    SCopyFade m_fade;
    std::int32_t m_frameCount = 0;
    std::uint64_t m_source = 0;
};

// The fading schedule of the hallucination copies: the frame count goes up; false when the
// alpha is used up; effect 793 at frame 110; a fade step every fourth frame after 105.
bool StepHallucination(CAbleToMakeEffect& copy, SCopyFade& fade, std::int32_t& frameCount);
