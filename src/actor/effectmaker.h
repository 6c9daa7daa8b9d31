#pragma once

#include "actor/abletomakeeffect.h"

#include <array>
#include <cstdint>

struct SWorldEffect;

// An effect source of the map that the effect manager does not know: it starts its scripted
// effect again and again, once per period, while the player is near. Invisible; made by the
// world loader for each such source and lives as long as the world. Main thread only.
class CEffectMaker final : public CAbleToMakeEffect {
public:
    CEffectMaker();

    // 14: value 1 points at the world file's effect source (SWorldEffect): its position, effect
    // id, emit interval and four parameters. The rest go to CAbleToMakeEffect.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;

    std::int32_t m_counter = 0;
    std::int32_t m_period = 0;
    std::int32_t m_effectId = -1;
    std::array<float, 4> m_params {};

private:
    void SetUp(const SWorldEffect& source);
};
