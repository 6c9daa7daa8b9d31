#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <functional>
#include <vector>

class CGameActor;
class CGameObject;

// The actor operations that the packet handlers' common steps call and that the actor classes
// provide, set at start-up. An unset member means the actor classes do not offer it: no effect
// is launched, the job state stays, and no job counts as a player character's. Main thread only.
struct SActorStepHooks {
    // Launches a scripted effect with a zero offset on the actor; the effect, or null.
    std::function<CGameObject*(CGameActor& actor, int effectId)> launchEffect;
    // Compares the actor's level with its job family's levels and may switch its job state.
    std::function<void(CGameActor& actor)> updateJobState;
    std::function<bool(int job)> isPcJob;
    // Switches the actor to an action kind.
    std::function<void(CGameActor& actor, int action, int flag)> setAction;
    // Plays one act index of the actor's action file in a mode.
    std::function<void(CGameActor& actor, int actIndex, int mode, int playModeFlag)> playActIndex;
    // The own player starts its listed status effects again.
    std::function<void(CGameActor& player)> restartOwnStatusEffects;
    // The actor's conduct value (a player character shows the conduct mark while it is
    // negative), its job and sex (a player character keeps its body), and the delay that ends
    // `delayMs` after `nowMs`.
    std::function<void(CGameActor& actor, int conduct)> setConduct;
    std::function<void(CGameActor& actor, int job, int sex)> setJobAndSex;
    std::function<void(CGameActor& actor, std::uint32_t nowMs, std::uint32_t delayMs)> setDelayEnd;
    // The speed factor of the actor's motions (0 or less leaves it).
    std::function<void(CGameActor& actor, float factor)> setMotionSpeed;
};

void SetActorStepHooks(SActorStepHooks hooks);
const SActorStepHooks& ActorStepHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListActorStepHooks(const SActorStepHooks& hooks);
