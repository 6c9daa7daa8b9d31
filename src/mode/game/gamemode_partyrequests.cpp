/*
 * Turns party messages from the interface into packets, with the checks that can be made before
 * sending. SendPartyRequest dispatches on the message; the longer cases have their own methods. A
 * party's name is kept in the client state between the naming step and the create request, which
 * takes it from there and not from its arguments. Notices go to the chat or a box through the
 * host.
 */
#include "mode/game/gamemode.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/handlerids.h"
#include "state/clientstate.h"
#include "state/memberinfo.h"
#include "ui/manager/uiwindowmgr.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t kPartyNoticeColor = 0x6E96FF;
constexpr std::uint32_t kPartyRefusalColor = 0x0000FF;
constexpr std::uint32_t kPartyInviteColor = 0xFFFF00;
constexpr int kPartyForbiddenMsg = 1387;
constexpr int kPartyNameHashMsg = 2839;
constexpr int kPartyInvitedMsg = 2059;
constexpr int kPartyLeaveInDungeonMsg = 3027;
constexpr int kPartyNoLeaderHereMsg = 3273;
constexpr int kPartyLeaveAloneMsg = 3257;
constexpr int kPartyMakeWnd = 53;
constexpr int kPartyNameWnd = 207;
constexpr int kPartyInvitationToWnd = 208;
// The name fields below are 24 bytes wide, for example offsets 2 to 25 of the create packet, so 23
// bytes of text leave the last one free.
constexpr std::size_t kPartyNameBytes = 23;

bool PartyHasMembers() { return g_clientState.GetPartyMemberCount() > 0; }

} // namespace

// True means the message was one of these, even when the request was refused and nothing was sent;
// false leaves it for the caller to handle.
bool CGameMode::SendPartyRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    switch (message) {
    case GMSG_BEGIN_PARTY_CREATE:
        BeginPartyCreate(TextArg(value1));
        return true;
    case GMSG_SET_PARTY_NAME:
        SetPartyName(TextArg(value1));
        return true;
    case GMSG_REQ_PARTY_CREATE:
        SendFixedPacket(0x01E8, 28, [&](CPacketWriter& p) {
            p.Text(2, g_clientState.m_partyName, kPartyNameBytes);
            p.U8(26, static_cast<std::uint8_t>(value2));
            p.U8(27, static_cast<std::uint8_t>(value3));
        });
        return true;
    case GMSG_REQ_PARTY_INVITE: {
        const std::string_view name = TextArg(value1);
        if (RefuseLongName(name)) {
            return true;
        }
        SendFixedPacket(0x02C4, 26, [&](CPacketWriter& p) { p.Text(2, name, kPartyNameBytes); });
        if (PartyHasMembers()) {
            m_host.AddChatLine(std::string(name) + GetMsgString(kPartyInvitedMsg), kPartyInviteColor);
        }
        return true;
    }
    case GMSG_REQ_PARTY_INVITE_REPLY:
        // The reply is sent in both cases. A nonzero value3 opens the messenger window, while zero
        // drops the stored party name; value1 goes out unchanged as a 32-bit number and value2 is
        // reduced to 0 or 1.
        if (value3 != 0) {
            m_host.MakeWindow(kMessengerWnd);
        } else {
            g_clientState.m_partyName.clear();
        }
        SendFixedPacket(0x02C7, 7, [&](CPacketWriter& p) {
            p.U32(2, static_cast<std::uint32_t>(value1));
            p.U8(6, value2 != 0 ? 1 : 0);
        });
        return true;
    case GMSG_REQ_PARTY_LEAVE:
        RequestPartyLeave();
        return true;
    case GMSG_REQ_PARTY_EXPEL: {
        const std::string_view name = TextArg(value1);
        // The id is looked up by name in the own party list, so without members there is nothing
        // to look up and the request ends quietly.
        if (!PartyHasMembers() || RefuseLongName(name)) {
            return true;
        }
        const auto memberId = static_cast<std::uint32_t>(g_clientState.GetPartyMemberAidByName(name));
        SendFixedPacket(0x0103, 30, [&](CPacketWriter& p) {
            p.U32(2, memberId);
            p.Text(6, name, kPartyNameBytes);
        });
        return true;
    }
    default:
        return false;
    }
}

void CGameMode::BeginPartyCreate(std::string_view name)
{
    // The checks run from the map to the name, and the first that fails ends the call, so the
    // stored name changes only after all have passed. Being in a party already is refused without
    // a notice.
    if (g_clientState.m_partyForbiddenMap != 0) {
        m_host.AddChatLine(GetMsgString(kPartyForbiddenMsg), kPartyNoticeColor);
        return;
    }
    if (PartyHasMembers()) {
        return;
    }
    if (name.find('#') != std::string_view::npos) {
        ShowModeMsgBox(kPartyNameHashMsg);
        return;
    }
    if (RefuseLongName(name)) {
        return;
    }
    m_host.DeleteWindow(kPartyMakeWnd);
    m_host.MakeWindow(kPartyMakeWnd);
    g_clientState.m_partyName = name;
}

void CGameMode::SetPartyName(std::string_view name)
{
    if (g_clientState.m_partyForbiddenMap != 0) {
        m_host.AddChatLine(GetMsgString(kPartyForbiddenMsg), kPartyNoticeColor);
        return;
    }
    if (PartyHasMembers()) {
        return;
    }
    m_host.DeleteWindow(kPartyNameWnd);
    g_clientState.m_partyName = name;
}

// Leaving hands the lead to a member who can take it here; a party whose other members are
// all elsewhere is not left, and one whose other members are all offline only after asking.
void CGameMode::RequestPartyLeave()
{
    const int dungeonState = g_clientState.m_memorialDungeon.m_state;
    if (dungeonState == 1 || dungeonState == 2) {
        m_host.AddChatLine(GetMsgString(kPartyLeaveInDungeonMsg), kPartyRefusalColor);
    }
    const int count = g_clientState.GetPartyMemberCount();
    if (count >= 2) {
        // Zero stands for no heir yet and also ends the loop at the first match. With self, an
        // offline member, one online elsewhere and one online here, the first two are skipped, the
        // third sets only otherOnline and the fourth becomes heir.
        int heir = 0;
        bool otherOnline = false;
        for (int n = 0; n < count && heir == 0; ++n) {
            const SMemberInfo member = g_clientState.GetPartyMemberAt(n);
            if (member.m_aid == g_clientState.m_accountId || member.m_isOffline != 0) {
                continue;
            }
            otherOnline = true;
            if (IsCurrentWorldMap(member.m_mapName)) {
                heir = member.m_aid;
            }
        }
        if (heir != 0) {
            // The lead is handed over before the leave packet at the end goes out, while this
            // player still belongs to the party.
            SendMsg(GMSG_REQ_PARTY_LEADER, heir);
        } else if (otherOnline) {
            m_host.AddChatLine(GetMsgString(kPartyNoLeaderHereMsg), kPartyRefusalColor);
            return;
        } else if (m_host.ShowYesNoBox(GetMsgString(kPartyLeaveAloneMsg), kBoxTitle, kBoxWidth, kBoxHeight)
            != UIWindowMgr::kAnswerYes) {
            return;
        }
    }
    if (m_host.HasWindow(kPartyInvitationToWnd)) {
        m_host.DeleteWindow(kPartyInvitationToWnd);
    }
    SendFixedPacket(0x0100, 2, [](CPacketWriter&) { });
}
