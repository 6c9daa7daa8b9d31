/*
 * Holds one shared hook set; setting it replaces every member at once.
 */
#include "mode/gamemodehooks.h"

#include <utility>

namespace {

SGameModeHooks s_hooks;

} // namespace

void SetGameModeHooks(SGameModeHooks hooks)
{
    s_hooks = std::move(hooks);
}

const SGameModeHooks& GameModeHooks()
{
    return s_hooks;
}
