#include "gamedata/guildhooks.h"

namespace {

SGuildHooks s_guildHooks;

} // namespace

void SetGuildHooks(const SGuildHooks& hooks)
{
    s_guildHooks = hooks;
}

const SGuildHooks& GuildHooks()
{
    return s_guildHooks;
}

std::string GuildWorldName()
{
    return s_guildHooks.worldName ? s_guildHooks.worldName() : std::string();
}

int GuildOwnCharId()
{
    return s_guildHooks.ownCharId ? s_guildHooks.ownCharId() : 0;
}
