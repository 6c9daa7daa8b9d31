/*
 * Holds the one hook record of the process: SetGuildHooks overwrites it, guild code calls through
 * GuildHooks, and the two value getters put a default in place of an unset hook. A table of named
 * members lets ListGuildHooks report which hooks are set.
 */
#include "gamedata/guildhooks.h"

#include "nlib/hookmembers.h"

namespace {

SGuildHooks s_guildHooks;

} // namespace

void SetGuildHooks(const SGuildHooks& hooks)
{
    s_guildHooks = hooks;
}

const SGuildHooks& GuildHooks()
{
    // The reference is to the live record, so a caller that keeps it sees the hooks of a later
    // SetGuildHooks.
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

namespace {

constexpr NHookMemberList kGuildHookMembers {
    HookMember("refreshGuildWnds", &SGuildHooks::refreshGuildWnds),
    HookMember("invalidateOpenGuildPage", &SGuildHooks::invalidateOpenGuildPage),
    HookMember("invalidateWindow", &SGuildHooks::invalidateWindow),
    HookMember("setActorGuildIdByCharId", &SGuildHooks::setActorGuildIdByCharId),
    HookMember("clearOwnActorGuildId", &SGuildHooks::clearOwnActorGuildId),
    HookMember("notifyEmblemWnds", &SGuildHooks::notifyEmblemWnds),
    HookMember("requestEmblemDownload", &SGuildHooks::requestEmblemDownload),
    HookMember("postEmblemFileWrites", &SGuildHooks::postEmblemFileWrites),
    HookMember("worldName", &SGuildHooks::worldName),
    HookMember("ownCharId", &SGuildHooks::ownCharId),
};
// Stops the build when a hook is added to SGuildHooks without a row in the table.
static_assert(kGuildHookMembers.Count() == AggregateMemberCount<SGuildHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListGuildHooks(const SGuildHooks& hooks)
{
    return kGuildHookMembers.States(hooks);
}
