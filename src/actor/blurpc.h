#pragma once

#include "actor/actorcopy.h"
#include "actor/pc.h"

#include <cstdint>

// An after-image of a player character: a copy of its look that fades a step every frame and
// ends when its alpha is used up. Keeps its source by object id: the source may leave first.
// Made by scripted effect routines; owned by the world's object list; main thread only.
class CBlurPC final : public CPc {
public:
    explicit CBlurPC(const CPc& source);

    // 0 to 3 are the copy's own (SCopyFade); the rest go to CPc.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    void Render(const CMatrix& viewMatrix) override;

    SCopyFade m_fade;
    std::uint64_t m_source = 0;
};
