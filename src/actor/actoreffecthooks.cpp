#include "actor/actoreffecthooks.h"

#include "actor/qeneffectbase.h"

#include <utility>

namespace {

SActorEffectHooks s_hooks;

} // namespace

void SetActorEffectHooks(SActorEffectHooks hooks)
{
    s_hooks = std::move(hooks);
}

const SActorEffectHooks& ActorEffectHooks()
{
    return s_hooks;
}
