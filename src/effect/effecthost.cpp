/*
 * Keeps the one game-mode pointer that effects query, without owning it.
 */
#include "effect/effecthost.h"

namespace {
IEffectHost* g_effectHost = nullptr;
}

void SetEffectHost(IEffectHost* host)
{
    g_effectHost = host;
}

IEffectHost* EffectHost()
{
    return g_effectHost;
}
