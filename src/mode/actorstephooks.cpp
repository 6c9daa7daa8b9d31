/*
 * Holds the one hook record; setting it replaces every member, including those left unset.
 */
#include "mode/actorstephooks.h"

#include <utility>

namespace {

SActorStepHooks s_actorStepHooks;

} // namespace

void SetActorStepHooks(SActorStepHooks hooks)
{
    s_actorStepHooks = std::move(hooks);
}

const SActorStepHooks& ActorStepHooks()
{
    return s_actorStepHooks;
}
