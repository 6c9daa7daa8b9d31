/*
 * Brings the client's party state in line with the server. Two list packets with different record
 * layouts are parsed into the same SPartyMemberEntry form, and ApplyPartyMemberList rebuilds the
 * party from it. A third packet describes one member and goes through ApplyPartyMemberInfo, which
 * leaves the rest of the list in place. Both paths store the filtered party name, set the leader
 * flag when the player's own role is 0, and refresh the member windows after the members are
 * added.
 */
#include "mode/game/gamemode.h"

#include "appmode/modemsg.h"
#include "gamedata/mannerwords.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "mode/packets/partymemberentry.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The party name starts at 4 and fills 24 bytes, so the records begin at 28.
constexpr std::size_t kPartyMembersHeadBytes = 28;
// The last field is 16 bits wide at offset 52, which makes 54. The step between records depends on
// this matching the layout read below.
constexpr std::size_t kPartyMembersRecordBytes = 54;
// The older whole-party layout: the same head, records without the character id.
constexpr std::size_t kOlderPartyMembersRecordBytes = 50;
constexpr std::uint32_t kPartyMemberOfflineColor = 0xA38A86;
constexpr std::uint32_t kPartyMemberOnlineColor = 0x493A37;
constexpr std::uint32_t kPartyMemberOwnLeaderColor = 0x6F3007;
// Map names are compared without their extension (".gat" against ".rsw").
constexpr std::size_t kPartyMemberMapExtensionBytes = 3;

const SGamePacketRow kPartyMemberRows[] = {
    { 0x0A44, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPartyMembers(packet); } },
    { 0x0AE5, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPartyMembersEx(packet); } },
    { 0x0AE4, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPartyMemberInfoEx(packet); }> },
};

// A text handed to the steps: up to its first zero and at most the field's width.
std::string PartyMemberText(std::string_view text, std::size_t widthBytes)
{
    // Without a zero, find returns the largest size value, so the minimum falls back to the width,
    // and substr stops at the end of a shorter text. A field holding "Ann", a zero and leftover
    // bytes gives "Ann".
    text = text.substr(0, std::min(text.find('\0'), widthBytes));
    return std::string(text);
}

void StorePartyMemberPartyName(std::string_view partyName)
{
    // The filter changes its argument in place, so it works on a copy and leaves the packet's text
    // alone.
    std::string name = PartyMemberText(partyName, CPacketView::kNameBytes);
    if (HasMannerWord(name)) {
        FilterMannerWords(name);
    }
    g_clientState.m_partyName = std::move(name);
}

// A map name without its extension; names too short to have one stay whole.
std::string_view PartyMemberMapStem(std::string_view mapName)
{
    // Three bytes are cut and the dot stays: "field.gat" and "field.rsw" both become "field.". A
    // name of four characters or fewer is returned whole, which also keeps the subtraction from
    // going below zero.
    return mapName.size() > 4 ? mapName.substr(0, mapName.size() - kPartyMemberMapExtensionBytes) : mapName;
}

} // namespace

std::span<const SGamePacketRow> PartyMemberPacketRows()
{
    return kPartyMemberRows;
}

bool CGameMode::IsCurrentWorldMap(std::string_view mapName) const
{
    // Both sides are shortened the same way, and the comparison is case-sensitive.
    return PartyMemberMapStem(mapName) == PartyMemberMapStem(m_worldName);
}

void CGameMode::OnRecvPartyMembersEx(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kPartyMembersHeadBytes, kPartyMembersRecordBytes);
    std::vector<SPartyMemberEntry> entries;
    entries.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        // A view over one record lets the offsets below count from the record's start, and the
        // same offsets then fit every record.
        const CPacketView record(
            packet.Field(kPartyMembersHeadBytes + n * kPartyMembersRecordBytes, kPartyMembersRecordBytes));
        // The braces fill the entry by position, so this order must follow the field order of
        // SPartyMemberEntry.
        entries.push_back({ record.U32(0), record.U32(4), record.Name(8), record.MapName(32), record.U8(48),
            record.U8(49), record.U16(50), record.U16(52) });
    }
    ApplyPartyMemberList(packet.Name(4), entries);
}

void CGameMode::OnRecvPartyMembers(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kPartyMembersHeadBytes, kOlderPartyMembersRecordBytes);
    std::vector<SPartyMemberEntry> entries;
    entries.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        const CPacketView record(packet.Field(
            kPartyMembersHeadBytes + n * kOlderPartyMembersRecordBytes, kOlderPartyMembersRecordBytes));
        // This layout has no character id, so 0 takes its place and each later offset is four less
        // than in the newer layout: the name is at 4 instead of 8, the job at 46 instead of 50.
        entries.push_back({ record.U32(0), 0, record.Name(4), record.MapName(28), record.U8(44), record.U8(45),
            record.U16(46), record.U16(48) });
    }
    ApplyPartyMemberList(packet.Name(4), entries);
}

void CGameMode::OnRecvPartyMemberInfoEx(const CPacketView& packet)
{
    // The arguments follow the callee's order, not the packet's. In the packet the party name at
    // 23, the member's name at 47 and the map at 71 follow one another, with 24 bytes for each
    // name and 16 for the map, so the two settings land at 87 and 88.
    ApplyPartyMemberInfo(packet.Name(47), packet.U32(2), packet.MapName(71), packet.I32(10), packet.U8(22),
        packet.U16(14), packet.U16(16), packet.Name(23), packet.U8(87), packet.U8(88), packet.U32(6));
}

// Replaces the whole list, so the old one is cleared before anything is added. An empty span still
// stores the party name and refreshes the windows.
void CGameMode::ApplyPartyMemberList(std::string_view partyName, std::span<const SPartyMemberEntry> entries)
{
    g_clientState.ClearPartyList();
    StorePartyMemberPartyName(partyName);
    for (const SPartyMemberEntry& entry : entries) {
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = static_cast<int>(entry.accountId);
        member.m_gid = static_cast<int>(entry.charId);
        member.m_name = PartyMemberText(entry.name, CPacketView::kNameBytes);
        member.m_mapName = PartyMemberText(entry.mapName, CPacketView::kMapNameBytes);
        member.m_role = entry.role;
        member.m_isOffline = entry.state;
        member.m_job = entry.job;
        member.m_level = entry.level;
        member.m_nameColor = entry.state != 0 ? kPartyMemberOfflineColor : kPartyMemberOnlineColor;
        // Role 0 is the leader. The player's own leader colour is set after the online and offline
        // choice and so overrides it; another member who leads keeps the ordinary colour.
        if (member.m_aid == g_clientState.m_accountId && entry.role == 0) {
            member.m_nameColor = kPartyMemberOwnLeaderColor;
            g_clientState.m_isPartyLeader = 1;
        }
        g_clientState.AddPartyMember(member);
    }
    // Run once after the loop, so the windows are built from the complete list and not for each
    // member.
    g_clientState.ReadMiniPartyInfo();
    m_host.MakeMiniPartyWnds();
    g_clientState.RefreshMessengerAndMembers();
}

// Adds one member without clearing the list. The caller passes 0 as charId when its layout carries
// none.
void CGameMode::ApplyPartyMemberInfo(std::string_view name, std::uint32_t accountId, std::string_view mapName,
    std::int32_t role, std::int32_t state, std::int32_t job, std::int32_t level, std::string_view partyName,
    std::int32_t setting2, std::int32_t setting3, std::uint32_t charId)
{
    SMemberInfo member;
    member.m_valid = 1;
    member.m_aid = static_cast<int>(accountId);
    member.m_gid = static_cast<int>(charId);
    member.m_name = PartyMemberText(name, CPacketView::kNameBytes);
    member.m_mapName = PartyMemberText(mapName, CPacketView::kMapNameBytes);
    member.m_role = role;
    member.m_isOffline = state & 0xFF;
    member.m_job = job;
    member.m_level = level;
    StorePartyMemberPartyName(partyName);
    // The player's own entry can set the leader flag but never erases a marker. Any other member
    // who is offline or on a different map loses theirs, because a position there means nothing on
    // the current map.
    if (member.m_aid == g_clientState.m_accountId) {
        if (role == 0) {
            g_clientState.m_isPartyLeader = 1;
        }
    } else if (member.m_isOffline == 1 || !IsCurrentWorldMap(member.m_mapName)) {
        SendMsg(GMSG_ERASE_PARTY_MARKER, static_cast<std::intptr_t>(accountId));
    }
    // Any nonzero setting is stored as 1, so a 5 becomes 1. Element 0 is left alone, as this
    // packet path carries no value for it.
    g_clientState.m_partySettings[1] = setting2 != 0 ? 1 : 0;
    g_clientState.m_partySettings[2] = setting3 != 0 ? 1 : 0;
    g_clientState.AddPartyMember(member);
    g_clientState.RefreshMessengerAndMembers();
    SetActorMarked(accountId, 1);
}
