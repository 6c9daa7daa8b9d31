#include "mode/game/gamemode.h"

#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/playernamedictionary.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/guildmemberrecord.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/window/uitags.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The compact member record: no name and no memo, but the last log-in time.
constexpr std::size_t kGuildLoginRecordBytes = 34;
constexpr std::size_t kGuildLoginRecordAt = 2;
constexpr int kGuildLoginNamelessMsg = 581;

const SGamePacketRow kGuildLoginRows[] = {
    { 0x0AA5, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberListV3(p); } },
    { 0x0AA6, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberAddV3(p); }> },
};

// A member of a compact record: no position name, memo or share yet, and no name.
SGuildMemberInfo ReadGuildLoginMember(const CPacketView& record)
{
    SGuildMemberInfo member = ReadGuildMemberHead(record);
    member.lastLogin = record.I32(30);
    return member;
}

} // namespace

std::span<const SGamePacketRow> GuildLoginPacketRows()
{
    return kGuildLoginRows;
}

// Only the own character is named here; the others keep an empty name until a name reply.
void CGameMode::OnRecvGuildMemberListV3(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildLoginRecordBytes);
    std::vector<SGuildMemberInfo> members;
    members.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        SGuildMemberInfo member = ReadGuildLoginMember(
            CPacketView(packet.Field(kListHeadBytes + n * kGuildLoginRecordBytes, kGuildLoginRecordBytes)));
        if (member.charId == g_clientState.m_charId) {
            member.name = g_clientState.GetCharName();
        }
        members.push_back(std::move(member));
    }
    ApplyGuildMemberList(members);
}

void CGameMode::OnRecvGuildMemberAddV3(const CPacketView& packet)
{
    if (!g_GuildInfo.IsPageRequested(CGuildInfo::kPageMembers)) {
        return;
    }
    SGuildMemberInfo member
        = ReadGuildLoginMember(CPacketView(packet.Field(kGuildLoginRecordAt, kGuildLoginRecordBytes)));
    member.name = GetPlayerNameByCharId(static_cast<std::uint32_t>(member.charId));
    if (member.name.empty()) {
        member.name = FormatMsg(kGuildLoginNamelessMsg, kTagNameless);
    }
    ApplyGuildMemberJoined(member);
}
