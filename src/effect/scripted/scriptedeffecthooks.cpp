/*
 * Gives the actor code function hooks through which it makes and adjusts scripted effects while
 * knowing only their base class. The running-effect hooks cast down to CQenEffect and do nothing,
 * or answer 0, for another kind of effect.
 */
#include "effect/scripted/scriptedeffecthooks.h"

#include "actor/actoreffecthooks.h"
#include "effect/scripted/rollingcutterqeneffect.h"
#include "effect/scripted/scripteddurations.h"

namespace {

constexpr int kRollingCutterEffect = 837;

} // namespace

void SetScriptedEffectHooks(SActorEffectHooks& hooks)
{
    hooks.createScripted = [](int effectId) -> std::unique_ptr<CQenEffectBase> {
        // The id only picks the class and is not stored; the new effect learns its id and owner
        // when InitEffect is called on it.
        if (effectId == kRollingCutterEffect) {
            return std::make_unique<CRollingCutterQenEffect>();
        }
        return std::make_unique<CQenEffect>();
    };
    hooks.scriptedDuration = &GetScriptedEffectDuration;
    hooks.effectDuration = [](CQenEffectBase& effect) {
        const auto* scripted = dynamic_cast<const CQenEffect*>(&effect);
        // GetDuration is virtual, so a rolling cutter answers with its own m_rollDuration.
        return scripted ? scripted->GetDuration() : 0;
    };
    hooks.setEffectDuration = [](CQenEffectBase& effect, int frames) {
        if (auto* scripted = dynamic_cast<CQenEffect*>(&effect)) {
            scripted->SetDuration(frames);
        }
    };
    hooks.setEffectColor = [](CQenEffectBase& effect, int red, int green, int blue) {
        if (auto* scripted = dynamic_cast<CQenEffect*>(&effect)) {
            // Only the first three entries are written; the fourth keeps its value.
            scripted->m_colorOverride[0] = red;
            scripted->m_colorOverride[1] = green;
            scripted->m_colorOverride[2] = blue;
        }
    };
}

void ClearScriptedEffectHooks(SActorEffectHooks& hooks)
{
    hooks.createScripted = nullptr;
    hooks.scriptedDuration = nullptr;
    hooks.effectDuration = nullptr;
    hooks.setEffectDuration = nullptr;
    hooks.setEffectColor = nullptr;
}
