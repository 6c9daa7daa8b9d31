/*
 * Fills three hook tables with small functions that read the guild record, the guild manager, the
 * client state, the emblem downloader and the work queue. The functions look at their globals when
 * they are called, so a manager may appear or vanish after SetGuildDataHooks has run. Where a
 * manager pointer is null, a query gives an empty or false answer and a command does nothing.
 */
#include "app/guilddatahooks.h"

#include "contents/asyncworkmgr.h"
#include "contents/emblemdatamgr.h"
#include "contents/emblemfilewriteasyncwork.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "resource/emblemres.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<SGuildMember> OwnGuildMembers()
{
    std::vector<SGuildMember> members;
    // The result is a fresh list with three fields per member; an empty guild record gives an
    // empty list.
    for (const SGuildMemberInfo& member : g_GuildInfo.m_members) {
        members.push_back({ member.name, member.accountId, member.charId });
    }
    return members;
}

bool IsBadEmblem(std::string_view name)
{
    return g_GuildMgr && g_GuildMgr->IsBadEmblemName(name);
}

void AddBadEmblem(std::string_view name)
{
    if (g_GuildMgr) {
        g_GuildMgr->AddBadEmblemName(name);
    }
}

bool PostEmblemFileWrites(std::shared_ptr<CEmblemFileWriter> writer)
{
    // Without a work manager the && stops before the writer is moved, and false says that nothing
    // was queued.
    return g_AsyncWorkMgr
        && g_AsyncWorkMgr->Request<CEmblemFileWriteAsyncWork>(CEmblemFileWriteAsyncWork::kPoolName, std::move(writer));
}

std::shared_ptr<const std::vector<std::uint8_t>> UnwrittenEmblemFile(std::string_view name)
{
    return g_GuildMgr ? g_GuildMgr->UnwrittenEmblemFile(name) : nullptr;
}

std::optional<std::string> EmblemFileOnDisk(std::string_view name)
{
    return g_GuildMgr ? g_GuildMgr->EmblemFileOnDisk(name) : std::nullopt;
}

} // namespace

void SetGuildDataHooks(SClientStateHooks& hooks)
{
    hooks.barterMarketItemMgr = { &CBarterMarketItemMgr::CreateInstance, &CBarterMarketItemMgr::DestroyInstance };
    hooks.guildMembers = &OwnGuildMembers;
    hooks.guildExtraName = [] { return g_GuildInfo.m_masterName; };
    hooks.ownGuildId = [] { return g_GuildInfo.m_guildId; };

    // Starts from the hooks already set, so the fields not assigned below keep their values when
    // the whole set is stored again.
    SGuildHooks guildHooks = GuildHooks();
    guildHooks.ownCharId = [] { return g_clientState.m_charId; };
    guildHooks.worldName = [] { return g_clientState.m_worldName; };
    guildHooks.requestEmblemDownload = [](int guildId, int version) {
        if (g_EmblemDataMgr) {
            g_EmblemDataMgr->RequestDownload(static_cast<std::uint32_t>(guildId), static_cast<std::uint32_t>(version));
        }
    };
    guildHooks.postEmblemFileWrites = &PostEmblemFileWrites;
    SetGuildHooks(guildHooks);

    // Unlike the guild hooks above, this set starts from its defaults and not from the hooks in
    // place.
    SEmblemGuildHooks emblemHooks;
    emblemHooks.isBrokenEmblem = &IsBadEmblem;
    emblemHooks.addBrokenEmblem = &AddBadEmblem;
    emblemHooks.largestEmblemSize = [] { return static_cast<std::uint32_t>(CGuildMgr::kEmblemSizeBase); };
    emblemHooks.unwrittenEmblemFile = &UnwrittenEmblemFile;
    emblemHooks.emblemFileOnDisk = &EmblemFileOnDisk;
    CEmblemRes::SetGuildHooks(emblemHooks);
}
