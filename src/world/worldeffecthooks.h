#pragma once

#include "nlib/hookmembers.h"

#include <array>
#include <functional>
#include <vector>

class CMatrix;

// The effect manager's operations the world and the camera call: whether an effect id has a
// registered (table-driven) effect, making one at a position without an owner, running the
// effect-tool scripts, removing every registered effect, and drawing them. Set once at
// start-up by the effect code (SetWorldEffectHooks). Unset members mean no registered effect
// exists: every effect source of a map becomes an emitter object, and nothing is drawn or
// removed.
struct SWorldEffectHooks {
    std::function<bool(int effectId)> isRegisteredEffect;
    std::function<void(int effectId, const std::array<float, 3>& position)> createEffect;
    std::function<void()> loadEffectTool;
    std::function<void()> removeAllEffects;
    std::function<void(const CMatrix& viewMatrix)> renderEffects;
};

void SetWorldEffectHooks(SWorldEffectHooks hooks);
const SWorldEffectHooks& WorldEffectHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListWorldEffectHooks(const SWorldEffectHooks& hooks);
