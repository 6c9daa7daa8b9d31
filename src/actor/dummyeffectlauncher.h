#pragma once

#include "actor/abletomakeeffect.h"

#include <array>
#include <cstdint>

class CWorld;

// An invisible object that starts one effect at a point and lives for a number of frames so
// the scripted effect keeps an owner. When the effect manager makes a registry effect of that
// id instead, the launcher has nothing to keep and ends at its next step. Owned by the
// world's object list; main thread only.
class CDummyEffectLauncher final : public CAbleToMakeEffect {
public:
    // 14: value 1 the position (three floats), value 2 the effect id, value 3 the lifetime in
    // frames (0: 300), value 4 an integer that a lifetime of exactly 333 passes to the effect
    // as a float. The rest go to CAbleToMakeEffect.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Alive while the frames since the start are at most the lifetime.
    bool OnProcess() override;

    std::int32_t m_lifetime = 0;

private:
    void Start(const float* position, int effectId, std::intptr_t lifetime, std::int64_t value);
};

// Makes a launcher in the world for an effect at a position with a lifetime and a value; its
// object id, 0 when none was made.
std::uint64_t LaunchDummyEffect(
    CWorld& world, const std::array<float, 3>& position, int effectId, int lifetime, std::int64_t value);
