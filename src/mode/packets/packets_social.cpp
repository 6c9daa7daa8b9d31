/*
 * Turns party, friend and guild packets into client state, chat lines and window refreshes. A
 * table pairs packet ids with small lambdas that cut fields out at fixed byte offsets and hand
 * them to the handlers. Party data lives in g_clientState: the party list packet fills it, and the
 * leave, leader, pickup and equip handlers look members up there, so a member not listed gets no
 * line. Friend and guild lists follow the same pattern of clearing first, then adding record by
 * record. Party name, guild name and chat text pass through the word filter; member, friend and
 * guild master names are kept as received.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/iteminfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/serverlistlimits.h"
#include "gamedata/skillinfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// The party name starts at byte 4, which leaves it 24 bytes before the first member record.
constexpr std::size_t kSocialPartyHeadBytes = 28;
// One member: account id at 0, name at 4, map name at 28, role at 44, offline flag at 45.
constexpr std::size_t kSocialMemberBytes = 46;
constexpr std::size_t kSocialFriendBytes = 8;
constexpr std::size_t kSocialSkillHeadBytes = 6;
// Bytes 10 to 35 of a skill record are not read here; the upgradable flag is the last byte, at 36.
constexpr std::size_t kSocialSkillBytes = 37;
constexpr int kSocialLeftPartyMsg2 = 1872;
constexpr int kSocialLeftPartyMsg3 = 1873;
constexpr int kSocialOwnLeftMsg = 84;
constexpr int kSocialNewLeaderMsg = 1552;
constexpr int kSocialPickupMsg = 1276;
constexpr int kSocialOwnWornMsg = 1300;
constexpr int kSocialMemberWornMsg = 1301;
constexpr int kSocialWornPartAMsg = 1302;
constexpr int kSocialWornPartBMsg = 1303;
// Red sits in the lowest byte and blue in the third, so 0x00FFFF is red plus green, which gives
// yellow.
constexpr std::uint32_t kSocialRed = 0x0000FF;
constexpr std::uint32_t kSocialYellow = 0x00FFFF;
constexpr std::uint32_t kSocialCyan = 0xFFFF00;
constexpr std::uint32_t kSocialOwnChatColor = 0x00C8FF;
constexpr std::uint32_t kSocialPartyChatColor = 0xC8C8FF;
constexpr int kSocialLeaderKind = 11;
constexpr int kSocialPickupKind = 8;
constexpr int kSocialWornKind = 12;
constexpr int kSocialPartyChatKind = 3;
constexpr int kSocialPartySettingWnd = 53;
constexpr int kSocialDungeonLeaderMsg = 60;
constexpr int kSocialGuildSkillWnd = 63;
constexpr int kSocialShortcutWnd = 36;
// The text starts at byte 8, so 9 is the shortest packet that still carries one byte of it.
constexpr std::size_t kSocialPartyChatMin = 9;
constexpr std::size_t kSocialPartyChatMax = 369;
// Both ends belong to the range, which makes 20 ids.
constexpr int kSocialFirstGuildSkill = 10000;
constexpr int kSocialLastGuildSkill = 10019;
constexpr std::size_t kSocialTerritoryBytesV3 = 20;

// Offsets count from the start of the packet and the first field sits at 2. Handlers that walk
// records or read many fields get the whole view; the others get the values already cut out.
const SGamePacketRow kSocialRows[] = {
    { 0x00FB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyList(p); } },
    { 0x0105,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyMemberLeave(p.U32(2), p.Name(6), p.U8(30)); } },
    { 0x07FC, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyLeaderChange(p.U32(2), p.U32(6)); } },
    { 0x02B8, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyItemPickup(p); } },
    { 0x02BB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvEquipLocationNotice(p.U16(2), p.U32(4)); } },
    { 0x0109, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyChat(p); } },
    { 0x0201, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvFriendList(p); } },
    { 0x0206,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvFriendState(p.U32(2), p.U32(6), p.U8(10), p.Name(11));
        } },
    { 0x01B6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildInfoV3(p); } },
    { 0x0162, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildSkillList(p); } },
    { 0x01B4,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildEmblemChange(p.U32(2), p.U32(6), p.I16(10)); } },
};

// Takes the text by value and filters that copy in place, so the caller's string stays as it was.
std::string SocialFiltered(std::string text)
{
    if (HasMannerWord(text)) {
        FilterMannerWords(text);
    }
    return text;
}

} // namespace

// The span points into a static array, so it stays valid for the whole run.
std::span<const SGamePacketRow> SocialPacketRows()
{
    return kSocialRows;
}

// Replaces the whole party instead of merging. A packet with nothing past the head leaves the
// member list cleared and sets only the name.
void CGameMode::OnRecvPartyList(const CPacketView& packet)
{
    g_clientState.ClearPartyList();
    g_clientState.m_partyName = SocialFiltered(packet.Name(4));
    if (packet.Size() <= kSocialPartyHeadBytes) {
        return;
    }
    // Counts the records after the head: a packet of 120 bytes holds (120 - 28) / 46 = 2 members.
    const std::size_t count = packet.RecordCount(kSocialPartyHeadBytes, kSocialMemberBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // A view over one record lets the offsets below start at 0. The second member, n = 1,
        // begins at 28 + 46 = 74.
        const CPacketView record(packet.Field(kSocialPartyHeadBytes + n * kSocialMemberBytes, kSocialMemberBytes));
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = static_cast<int>(record.U32(0));
        member.m_name = record.Name(4);
        member.m_mapName = record.MapName(28);
        member.m_role = record.U8(44);
        member.m_isOffline = record.U8(45);
        // Role 0 is the leader, the same value OnRecvPartyLeaderChange gives to a new one.
        if (member.m_aid == g_clientState.m_accountId && member.m_role == 0) {
            g_clientState.m_isPartyLeader = 1;
        }
        g_clientState.AddPartyMember(member);
    }
    g_clientState.RefreshMessengerAndMembers();
}

// Reasons 2 and 3 only show a red line and leave the party untouched. Reasons 0 and 1 take the
// named member out. With any reason but 2 and 3, the own name drops the whole party.
void CGameMode::OnRecvPartyMemberLeave(std::uint32_t accountId, const std::string& name, std::uint8_t reason)
{
    if (reason == 2 || reason == 3) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLineOfKind(
            GetMsgString(reason == 2 ? kSocialLeftPartyMsg2 : kSocialLeftPartyMsg3), kSocialRed, 0);
        return;
    }
    if (reason <= 1) {
        // The marker has to go first: its account id is looked up by name in the party list, and
        // the next call takes that name out.
        SendMsg(GMSG_ERASE_PARTY_MARKER, g_clientState.GetPartyMemberAidByName(name));
        g_clientState.RemovePartyMemberByName(name);
    }
    // The own character is known by name here, not by account id. The list, the markers and the
    // windows tied to the party go together, so nothing keeps showing a party that has ended.
    if (name == g_clientState.GetCharName()) {
        g_clientState.ClearPartyList();
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLineOfKind(GetMsgString(kSocialOwnLeftMsg), kSocialCyan, 0);
        m_host.DeleteWindow(kSocialPartySettingWnd);
        SendMsg(GMSG_CLEAR_PARTY_MARKERS);
        if (m_host.HasWindow(kMemorialDungeonWnd)) {
            m_host.DeleteWindow(kMemorialDungeonWnd);
        }
        g_clientState.ClearWindowPosList();
    }
    g_clientState.RefreshMessengerAndMembers();
    // The mark sits on the actor itself, not in the party list, so it is cleared separately.
    SetActorMarked(accountId, 0);
}

// Moves the leader role within the list. The new leader must already be listed; otherwise the
// handler returns before either role changes.
void CGameMode::OnRecvPartyLeaderChange(std::uint32_t oldLeader, std::uint32_t newLeader)
{
    const SMemberInfo leader = g_clientState.GetPartyMemberByAid(static_cast<int>(newLeader));
    // An account id of 0 stands for "not found" in the member lookups here.
    if (leader.m_aid == 0) {
        return;
    }
    g_clientState.SetPartyMemberRole(static_cast<int>(oldLeader), 1);
    g_clientState.SetPartyMemberRole(static_cast<int>(newLeader), 0);
    // Written for every change, so the flag also goes back to 0 when the own player hands the lead
    // to someone else.
    g_clientState.m_isPartyLeader = newLeader == static_cast<std::uint32_t>(g_clientState.m_accountId) ? 1 : 0;
    m_host.AddChatLineOfKind(FormatMsg(kSocialNewLeaderMsg, leader.m_name), kSocialYellow, kSocialLeaderKind);
    g_clientState.RefreshMessengerAndMembers();
    if (m_host.HasWindow(kMemorialDungeonWnd)) {
        m_host.SendWindowMsg(kMemorialDungeonWnd, kSocialDungeonLeaderMsg);
    }
}

// Tells the player what another party member picked up. The item is built only to get its full
// name and is never stored; own pickups and unknown accounts give no line.
void CGameMode::OnRecvPartyItemPickup(const CPacketView& packet)
{
    const std::uint32_t accountId = packet.U32(2);
    if (accountId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        return;
    }
    const SMemberInfo member = g_clientState.GetPartyMemberByAid(static_cast<int>(accountId));
    if (member.m_aid == 0) {
        return;
    }
    SItemInfo item;
    const std::int32_t itemId = packet.I32(6);
    item.m_itemType = packet.U8(31);
    item.m_location = packet.U16(29);
    // No inventory index is read from the packet, so the item id fills that field too.
    item.m_index = itemId;
    item.m_wearLocation = 0;
    item.SetItemId(itemId);
    // Four cards of 4 bytes each, at 13, 17, 21 and 25; they end at 29, where the location begins.
    for (int n = 0; n < 4; ++n) {
        item.SetCard(packet.I32(13 + 4 * static_cast<std::size_t>(n)), n);
    }
    item.m_isIdentified = packet.U8(10);
    item.m_isDamaged = packet.U8(11);
    item.m_refineLevel = packet.U8(12);
    m_host.AddChatLineOfKind(
        FormatMsg(kSocialPickupMsg, member.m_name, item.GetFullName()), kSocialCyan, kSocialPickupKind);
}

// For the own player the line names the worn item. For a party member only locations 2, 32 and 16
// have a text, and other locations stay silent.
void CGameMode::OnRecvEquipLocationNotice(std::uint16_t location, std::uint32_t accountId)
{
    if (location == 0) {
        return;
    }
    std::string text;
    if (accountId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        std::array<int, 3> slots {};
        CClientState::GetEquipSlotIds(location, slots);
        // Up to three slots can come back for a location; the first one is enough to find the
        // item.
        const SItemInfo item = g_clientState.GetEquipItem(slots[0]);
        // Index 0 means the slot is empty, so the text stays empty and no line is shown.
        if (item.m_index != 0) {
            text = FormatMsg(kSocialOwnWornMsg, item.GetFullName());
        }
    } else {
        const SMemberInfo member = g_clientState.GetPartyMemberByAid(static_cast<int>(accountId));
        if (member.m_aid != 0) {
            if (location == 2 || location == 32) {
                text = FormatMsg(kSocialMemberWornMsg, member.m_name, GetMsgString(kSocialWornPartAMsg));
            } else if (location == 16) {
                text = FormatMsg(kSocialMemberWornMsg, member.m_name, GetMsgString(kSocialWornPartBMsg));
            }
        }
    }
    // Each branch that finds nothing to say leaves the text empty, which makes this the single
    // test for showing a line.
    if (!text.empty()) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLineOfKind(text, kSocialRed, kSocialWornKind);
    }
}

// Shows a party line in chat, above the speaker if in view, and in the chat log. Packets outside 9
// to 369 bytes are dropped whole.
void CGameMode::OnRecvPartyChat(const CPacketView& packet)
{
    if (packet.Size() < kSocialPartyChatMin || packet.Size() > kSocialPartyChatMax) {
        return;
    }
    // Filtered once, before any use, so chat line, balloon and log all get the same text.
    const std::string text = SocialFiltered(packet.TrailingText(8, true));
    const std::uint32_t speaker = packet.U32(4);
    if (speaker == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        m_host.AddChatLineOfKind(text, kSocialOwnChatColor, kSocialPartyChatKind);
        if (CGameActor* player = OwnPlayer()) {
            // The balloon message carries a pointer into the local text, which is good only until
            // this handler returns.
            player->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
        }
    } else {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLineOfKind(text, kSocialPartyChatColor, kSocialPartyChatKind);
        // A speaker out of view gets no balloon, but the chat line and the log entry are still
        // written.
        if (CGameActor* actor = ViewedActor(speaker)) {
            actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
        }
    }
    WriteChatLogIfSaving(text);
}

// A name the dictionary does not know yet shows its "nameless" text until the name arrives.
void CGameMode::OnRecvFriendList(const CPacketView& packet)
{
    // Cleared before the length test, so a packet without records empties the list.
    g_clientState.ClearFriendList();
    if (packet.Size() <= kListHeadBytes) {
        return;
    }
    // Each name not yet known is asked of the server: records past the bound are not read.
    const std::size_t count = std::min(packet.RecordCount(kListHeadBytes, kSocialFriendBytes), kMaxFriends);
    for (std::size_t n = 0; n < count; ++n) {
        // Each record is 8 bytes, account id then character id. There is no name in it, so the
        // name is looked up by character id.
        const std::size_t at = kListHeadBytes + n * kSocialFriendBytes;
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = packet.I32(at);
        member.m_gid = packet.I32(at + 4);
        member.m_name = GetPlayerNameByCharId(packet.U32(at + 4));
        g_clientState.AddFriend(member);
    }
    g_clientState.RefreshMessengerGroupWnd();
}

// The name change goes by character id alone, the online state by account and character id
// together. The messenger is redrawn only when setting the state returns something other than 0.
void CGameMode::OnRecvFriendState(
    std::uint32_t accountId, std::uint32_t charId, std::uint8_t state, const std::string& name)
{
    g_clientState.RenameOrRemoveFriend(static_cast<int>(charId), name);
    if (g_clientState.SetFriendOnline(static_cast<int>(accountId), static_cast<int>(charId), state) != 0) {
        g_clientState.RefreshMessengerGroupWnd();
    }
}

// Fills the shared guild record. The caller gives the width of the territory text at byte 94, the
// last field read here, so packets that differ in that width can share this code.
void CGameMode::ApplyGuildInfo(const CPacketView& packet, bool memberCountToBoth, std::size_t territoryBytes)
{
    CGuildInfo& guild = g_GuildInfo;
    guild.m_guildName = SocialFiltered(packet.Name(46));
    guild.m_masterName = packet.Name(70);
    guild.m_managedTerritory = packet.Text(94, territoryBytes);
    // Mastership is a plain name comparison, so it needs the master name set just above, and needs
    // it unfiltered.
    guild.m_isMaster = guild.m_masterName == g_clientState.GetCharName() ? 1 : 0;
    guild.m_memberCount = packet.I32(10);
    // One count in the packet then stands for both the member and the online figure.
    if (memberCountToBoth) {
        guild.m_onlineMemberCount = guild.m_memberCount;
    }
    ApplyGuildFigures(packet);
}

void CGameMode::OnRecvGuildInfoV3(const CPacketView& packet)
{
    // With 20 bytes the territory text covers bytes 94 to 113.
    ApplyGuildInfo(packet, true, kSocialTerritoryBytesV3);
}

void CGameMode::OnRecvGuildSkillList(const CPacketView& packet)
{
    // Reset before any record is read, so an empty list ends the pending state as well.
    skillUpPending = 0;
    g_clientState.m_guildSkillList.clear();
    const std::size_t count = packet.RecordCount(kSocialSkillHeadBytes, kSocialSkillBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // The third record, n = 2, begins at 6 + 2 * 37 = 80.
        const CPacketView record(packet.Field(kSocialSkillHeadBytes + n * kSocialSkillBytes, kSocialSkillBytes));
        const int skillId = record.U16(0);
        // Ids outside 10000 to 10019 are skipped one by one; the records after them are still
        // read.
        if (skillId < kSocialFirstGuildSkill || skillId > kSocialLastGuildSkill) {
            continue;
        }
        SSkillInfo skill;
        skill.m_valid = 1;
        skill.m_skillId = skillId;
        skill.m_type = record.I32(2);
        skill.m_level = record.I16(6);
        skill.m_spCost = record.I16(8);
        skill.m_upgradable = record.U8(36);
        skill.m_range = 0;
        skill.m_idName = GetSkillIdName(skillId);
        g_clientState.UpdateGuildSkillInfo(skill);
    }
    // The points come from the head of the packet and are set even when no skill was listed.
    g_clientState.m_play.guildSkillPoints = packet.I16(4);
    g_clientState.RefreshItemWnd();
    // Told last, when skills and points are both in place, and only if the window is open.
    for (const int window : { kSocialGuildSkillWnd, kSocialShortcutWnd }) {
        if (m_host.HasWindow(window)) {
            m_host.SendWindowMsg(window, kListRefreshMsg);
        }
    }
}

// Only an actor in view is updated; this handler keeps nothing for one that is not.
void CGameMode::OnRecvGuildEmblemChange(std::uint32_t actorId, std::uint32_t guildId, std::int16_t emblemVersion)
{
    if (CGameActor* actor = ViewedActor(actorId)) {
        actor->SetGuildIdAndEmblem(static_cast<int>(guildId), emblemVersion);
    }
}

void CGameMode::SetActorMarked(std::uint32_t accountId, std::uint8_t value)
{
    if (CGameActor* actor = ViewedActor(accountId)) {
        actor->m_marked = value;
    }
}
