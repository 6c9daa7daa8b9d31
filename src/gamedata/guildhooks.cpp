#include "gamedata/guildhooks.h"

namespace {

SGuildHooks s_hooks;

} // namespace

void SetGuildHooks(const SGuildHooks& hooks)
{
    s_hooks = hooks;
}

const SGuildHooks& GuildHooks()
{
    return s_hooks;
}

std::string GuildWorldName()
{
    return s_hooks.worldName ? s_hooks.worldName() : std::string();
}

int GuildOwnCharId()
{
    return s_hooks.ownCharId ? s_hooks.ownCharId() : 0;
}
