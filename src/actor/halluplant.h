#pragma once

#include "actor/actorcopy.h"
#include "actor/npc.h"

#include <cstdint>

// A summoned plant monster (job 1079) that lives 60 frames and cannot be picked; its creator
// places it. Made by scripted effect routines; owned by the world's object list; main thread
// only.
class CHalluPlant final : public CNpc {
public:
    static constexpr std::int32_t kLifeFrames = 60;

    CHalluPlant();

    // 0 tints it (alpha 180), 1 sets the alpha, 3 holds the motion; the rest go to CNpc.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    void Render(const CMatrix& viewMatrix) override;

    SCopyFade m_fade;
    std::int32_t m_frameCount = 0;
};
