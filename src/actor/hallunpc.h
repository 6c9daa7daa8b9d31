#pragma once

#include "actor/actorcopy.h"
#include "actor/npc.h"

#include <cstdint>

// A hallucination copy of a non-player actor or monster, fading as CHalluPC does; it cannot
// be picked. Made by scripted effect routines; owned by the world's object list; main thread
// only.
class CHalluNPC final : public CNpc {
public:
    explicit CHalluNPC(const CGameActor& source);

    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    void Render(const CMatrix& viewMatrix) override;

    SCopyFade m_fade;
    std::int32_t m_frameCount = 0;
};
