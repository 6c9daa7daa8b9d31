#pragma once

#include <functional>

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
};

void SetActorStepHooks(SActorStepHooks hooks);
const SActorStepHooks& ActorStepHooks();
