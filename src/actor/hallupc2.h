#pragma once

#include "actor/actorcopy.h"
#include "actor/pc.h"

#include <cstdint>

// A reddish after-image of a player character that fades a step every frame. Keeps its source
// by object id. Made by scripted effect routines; owned by the world's object list; main
// thread only.
class CHalluPC2 final : public CPc {
public:
    explicit CHalluPC2(const CPc& source);

    // 0 tints it red (alpha 180) and halves the step; 1 to 3 as the other copies.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    void Render(const CMatrix& viewMatrix) override;

    SCopyFade m_fade;
    std::int32_t m_frameCount = 0;
    std::uint64_t m_source = 0;
};
