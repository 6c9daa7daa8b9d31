/*
 * Makes the emblem and word windows that belong to an actor, tells emblem windows that a guild's
 * emblem has arrived, and packs an emblem file into a byte block. The window host takes ownership
 * of a new window, and the actor keeps only its serial, whose nonzero value stops a second window
 * of that kind. NotifyEmblemWindows works from the serials in m_emblemWindows and looks each
 * window up again before using it, since a window may have gone in the meantime.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "gamedata/guildmgr.h"
#include "mode/game/gamemodehost.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "ui/controls/uiemblemwnd.h"
#include "ui/controls/uiworddisplaywnd.h"
#include "ui/manager/windowmessages.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

constexpr int kEmblemArrivedMsg = 60;

// The order of the tests matters: a privileged actor is hidden even from a privileged viewer,
// while a privileged viewer gets windows for all other actors, whatever their option bits.
bool IsHiddenFromHeadWindows(const CGameActor& actor)
{
    if (IsPrivilegedAid(static_cast<std::uint32_t>(actor.m_gid))) {
        return true;
    }
    if (IsPrivilegedAid(static_cast<std::uint32_t>(g_clientState.m_accountId))) {
        return false;
    }
    const auto option = static_cast<std::uint32_t>(actor.m_option);
    return IsOptionBit1(option) || IsOptionBit2(option) || IsOptionBit6(option);
}

} // namespace

std::uint32_t CGameMode::MakeEmblemWnd(CGameActor* actor, int guildId)
{
    // A character without a guild has no emblem to show.
    if (!actor || guildId == 0 || actor->m_emblemWnd != 0 || IsHiddenFromHeadWindows(*actor)) {
        return 0;
    }
    auto window = std::make_unique<UIEmblemWnd>();
    window->SendMsg(nullptr, kSetActorMsg, actor->m_gid, guildId, 0, 0);
    const std::uint32_t serial = m_host.AddMadeWindow(std::move(window), true);
    // On serial 0 the actor's field stays 0, so a later call can try again.
    if (serial != 0) {
        actor->m_emblemWnd = serial;
        AddEmblemWnd(serial);
    }
    return serial;
}

std::uint32_t CGameMode::MakeWordDisplayWnd(CGameActor& actor)
{
    if (actor.m_wordWnd != 0 || IsHiddenFromHeadWindows(actor)) {
        return 0;
    }
    auto window = std::make_unique<UIWordDisplayWnd>();
    window->SendMsg(nullptr, kSetActorMsg, actor.m_gid, 0, 0, 0);
    const std::uint32_t serial = m_host.AddMadeWindow(std::move(window), false);
    if (serial != 0) {
        actor.m_wordWnd = serial;
    }
    return serial;
}

void CGameMode::NotifyEmblemWindows(int guildId)
{
    std::erase_if(m_emblemWindows, [this](std::uint32_t serial) { return !m_host.FindWindowBySerial(serial); });
    // A copy: a window may change the list while it takes the message.
    const std::vector<std::uint32_t> serials = m_emblemWindows;
    for (const std::uint32_t serial : serials) {
        if (UIWindow* window = m_host.FindWindowBySerial(serial)) {
            window->SendMsg(nullptr, kEmblemArrivedMsg, guildId, 0, 0, 0);
        }
    }
}

bool CGameMode::PackGuildEmblemFile(std::vector<std::uint8_t>& out, std::vector<std::string>& packedNames, int guildId)
{
    if (guildId < 1 || !g_GuildMgr) {
        return false;
    }
    const std::string name = g_GuildMgr->GetEmblemFileName(guildId);
    if (name.empty() || std::find(packedNames.begin(), packedNames.end(), name) != packedNames.end()) {
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> file = g_GuildMgr->ReadEmblemFile(name);
    if (!file || file->size() > CGuildMgr::kEmblemBufferBytes) {
        return false;
    }
    const auto nameBytes = static_cast<std::uint32_t>(name.size());
    std::vector<std::uint8_t> block;
    block.reserve(std::size_t { 4 } + name.size() + file->size());
    // The name's length goes first as four bytes, lowest byte first: a 10-byte name gives 10, 0,
    // 0, 0.
    for (int shift = 0; shift < 32; shift += 8) {
        block.push_back(static_cast<std::uint8_t>(nameBytes >> shift));
    }
    block.insert(block.end(), name.begin(), name.end());
    block.insert(block.end(), file->begin(), file->end());
    // Both outputs change only here, after the last check, so a failed call leaves them as they
    // were.
    out = std::move(block);
    packedNames.push_back(name);
    return true;
}
