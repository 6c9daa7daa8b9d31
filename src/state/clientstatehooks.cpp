#include "state/clientstatehooks.h"

namespace {

SClientStateHooks s_hooks;

} // namespace

void SetClientStateHooks(const SClientStateHooks& hooks)
{
    s_hooks = hooks;
}

const SClientStateHooks& ClientStateHooks()
{
    return s_hooks;
}
