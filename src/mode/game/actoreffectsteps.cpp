/*
 * Tests, launches and ends an actor's scripted effects by id: queries and stops go to the actor as
 * messages, launches go through the step hooks.
 */
#include "mode/game/actoreffectsteps.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "mode/game/actorstephooks.h"

bool IsEffectRunning(CGameActor& actor, int effectId)
{
    // The actor gets the address of this local and answers through it: -1 afterwards means the
    // effect runs, the unchanged id means it does not.
    std::int32_t queried = effectId;
    actor.SendMsg(nullptr, AMSG_EFFECT_QUERY, reinterpret_cast<std::intptr_t>(&queried), 0, 0, 0);
    return queried == -1;
}

CGameObject* LaunchActorEffect(CGameActor& actor, int effectId)
{
    const SActorStepHooks& hooks = ActorStepHooks();
    return hooks.launchEffect ? hooks.launchEffect(actor, effectId) : nullptr;
}

void EnsureActorEffect(CGameActor& actor, int effectId)
{
    if (!IsEffectRunning(actor, effectId)) {
        LaunchActorEffect(actor, effectId);
    }
}

void EndOneActorEffect(CGameActor& actor, int effectId)
{
    actor.SendMsg(nullptr, AMSG_EFFECT_STOP, effectId, 0, 0, 0);
}

void EndAllActorEffects(CGameActor& actor, int effectId)
{
    EndRunningActorEffects(actor, effectId, [] { });
}

std::size_t ListedEffectCount(const CGameActor& actor)
{
    return actor.m_effects.size();
}
