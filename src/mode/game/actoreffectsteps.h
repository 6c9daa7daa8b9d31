#pragma once

#include <cstdint>

class CGameActor;
class CGameObject;

// The effect steps the packet handlers take on an actor's scripted effects, through the actor's
// messages and the launch operation of the actor step hooks. Main thread only.

// Whether an effect of that id is in the actor's effect list.
bool IsEffectRunning(CGameActor& actor, int effectId);
// Launches the effect with a zero offset; the effect, or null when none was made.
CGameObject* LaunchActorEffect(CGameActor& actor, int effectId);
// Launches the effect only when none of that id runs.
void EnsureActorEffect(CGameActor& actor, int effectId);
// Asks the actor to end the first running effect of that id (no sender).
void EndOneActorEffect(CGameActor& actor, int effectId);
// While an effect of the id runs: ends one and then runs `afterEach` (a launch or a further
// end). The turns are bounded by the number of effects the actor listed at the start, so an
// effect the actor does not end cannot hold the loop.
template <class AfterEach> void EndRunningActorEffects(CGameActor& actor, int effectId, AfterEach afterEach);
void EndAllActorEffects(CGameActor& actor, int effectId);

std::size_t ListedEffectCount(const CGameActor& actor);

template <class AfterEach> void EndRunningActorEffects(CGameActor& actor, int effectId, AfterEach afterEach)
{
    for (std::size_t turns = ListedEffectCount(actor); turns > 0 && IsEffectRunning(actor, effectId); --turns) {
        EndOneActorEffect(actor, effectId);
        afterEach();
    }
}
