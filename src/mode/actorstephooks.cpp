#include "mode/actorstephooks.h"

#include <utility>

namespace {

SActorStepHooks s_hooks;

} // namespace

void SetActorStepHooks(SActorStepHooks hooks)
{
    s_hooks = std::move(hooks);
}

const SActorStepHooks& ActorStepHooks()
{
    return s_hooks;
}
