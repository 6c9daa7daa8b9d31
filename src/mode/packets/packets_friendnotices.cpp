/*
 * Applies short server notices: friend requests and removals, party settings, refused chat-room
 * joins, whisper-setting answers, an on/off switch and numbered notices. The rows decode the
 * fields themselves, so the handlers take plain values and never see the packet. Handlers first
 * update g_clientState or a flag of the mode, then show the outcome as chat lines or window
 * messages. Message ids come from small tables, where a 0 or a missing entry means that no line is
 * shown. The pending flags for chat-room joins and whisper settings are cleared before that
 * lookup, so a silent answer still ends the wait.
 */
#include "mode/game/gamemode.h"

#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kFriendAcceptWnd = 109;
constexpr int kFriendAcceptAskMsg = 95;
constexpr int kFriendPartySettingWnds[] = { 53, 207 };
constexpr int kFriendPartySettingRedrawMsg = 60;
constexpr int kFriendExpShareMsg = 292;
constexpr int kFriendPickupMsg = 293;
constexpr int kFriendDistributionMsg = 738;
constexpr int kFriendEachMsg = 287;
constexpr int kFriendEvenMsg = 288;
constexpr int kFriendSharedMsg = 290;
constexpr int kFriendEvenNoteMsg = 1535;
constexpr std::uint32_t kFriendRed = 0x0000FF;
constexpr std::uint32_t kFriendYellow = 0x00FFFF;
constexpr std::uint32_t kFriendSwitchColor = 0x64FFFF;
constexpr std::uint32_t kFriendNoticeColor = 0x9B9BFF;
constexpr int kFriendNoticeKind = 7;
constexpr int kFriendSwitchOnMsg = 1325;
constexpr int kFriendSwitchOffMsg = 1326;

// 0x020A passes on only the id at 6, because friends are removed by character id. In 0x0AE1 the
// name runs from 2 up to the byte at 26, a field of 24 bytes.
const SGamePacketRow kFriendNoticeRows[] = {
    { 0x0207, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvFriendRequest(p.U32(2), p.U32(6), p.Name(10));
      }> },
    { 0x020A, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvFriendRemoved(p.U32(6)); }> },
    { 0x07D8, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvPartyOptions(p.I32(2), p.U8(6), p.U8(7));
      }> },
    { 0x00DA, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvChatRoomRefused(p.U8(2)); }> },
    { 0x00D1, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvWhisperSettingAck(p.U8(2), p.U8(3)); }> },
    { 0x0AE1, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvWhisperSettingAck2(p.Name(2), p.U8(26), p.U8(27));
      }> },
    { 0x02C9, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvSwitchNotice(p.U8(2)); }> },
    { 0x0215, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvNumberedNotice(p.I32(2)); }> },
};

// The lines of a refused chat-room join, by reason (3 and reasons above 7 show none).
constexpr int kFriendRoomRefusalMsgs[] = { 67, 7, 68, 0, 55, 432, 433, 434 };

// The per-name whisper-setting answers: message by setting kind (rows) and result (columns);
// 0 shows no line.
using FriendWhisperAnswers = int[2][3];
// Kind 1 with result 0 gives 196 here, while kind 0 with result 0 gives no line. The second table
// has a message for each of its six pairs.
constexpr FriendWhisperAnswers kFriendWhisperAnswers = { { 0, 194, 195 }, { 196, 197, 198 } };
constexpr FriendWhisperAnswers kFriendWhisperAnswers2 = { { 3389, 3390, 3391 }, { 3392, 3393, 3394 } };

// Pairs a notice number with its message id. The numbers have gaps, such as 26 and 27, so the
// table is searched by number and not indexed.
struct SFriendNumberedNotice {
    std::int32_t number;
    int msgId;
};
constexpr SFriendNumberedNotice kFriendNumberedNotices[] = { { 21, 889 }, { 22, 890 }, { 23, 891 }, { 24, 892 },
    { 25, 893 }, { 28, 894 }, { 29, 895 }, { 30, 896 }, { 31, 897 }, { 32, 898 }, { 40, 915 } };

} // namespace

std::span<const SGamePacketRow> FriendNoticePacketRows()
{
    return kFriendNoticeRows;
}

void CGameMode::OnRecvFriendRequest(std::uint32_t accountId, std::uint32_t charId, const std::string& name)
{
    // The trade-refusal command also refuses friend requests.
    if (IsOperatorAid(static_cast<std::uint32_t>(g_clientState.m_accountId)) || g_clientState.m_cmdNoTrade != 0) {
        // The closing 0 is the refusing answer. It goes out at once and the window that would ask
        // the player is never opened.
        SendMsg(GMSG_REQ_FRIEND_REPLY, static_cast<std::intptr_t>(accountId), static_cast<std::intptr_t>(charId), 0);
        return;
    }
    if (m_host.MakeWindow(kFriendAcceptWnd)) {
        // The window gets a pointer into the caller's string, so it may rely on the text only
        // during this call.
        m_host.SendWindowMsg(kFriendAcceptWnd, kFriendAcceptAskMsg, static_cast<std::intptr_t>(accountId),
            static_cast<std::intptr_t>(charId), reinterpret_cast<std::intptr_t>(name.c_str()));
    }
}

void CGameMode::OnRecvFriendRemoved(std::uint32_t charId)
{
    // A return of 0 leaves the group window alone, so an unsuccessful removal causes no refresh.
    if (g_clientState.RemoveFriendByGid(static_cast<int>(charId)) != 0) {
        g_clientState.RefreshMessengerGroupWnd();
    }
}

void CGameMode::OnRecvPartyOptions(std::int32_t expShare, std::uint8_t pickup, std::uint8_t distribution)
{
    // Stored before the redraw messages go out, so a window that reads the settings while
    // redrawing finds the new values.
    g_clientState.m_partySettings = { expShare, pickup, distribution };
    for (const int windowId : kFriendPartySettingWnds) {
        if (m_host.HasWindow(windowId)) {
            m_host.SendWindowMsg(windowId, kFriendPartySettingRedrawMsg);
        }
    }
    m_host.SendManagerMsg(kChatShowMsg);
    // 0 and 2 both use the "each" message, and 2 adds a note to it; 1 uses the "even" message.
    // Other values are stored above but show no line, as do pickup and distribution values above
    // 1.
    if (expShare == 0 || expShare == 1) {
        ShowPartySettingLine(kFriendExpShareMsg, expShare == 0 ? kFriendEachMsg : kFriendEvenMsg);
    } else if (expShare == 2) {
        ShowPartySettingLine(kFriendExpShareMsg, kFriendEachMsg, kFriendEvenNoteMsg);
    }
    if (pickup <= 1) {
        ShowPartySettingLine(kFriendPickupMsg, pickup == 0 ? kFriendEachMsg : kFriendSharedMsg);
    }
    if (distribution <= 1) {
        ShowPartySettingLine(kFriendDistributionMsg, distribution == 0 ? kFriendEachMsg : kFriendEvenMsg);
    }
}

void CGameMode::OnRecvChatRoomRefused(std::uint8_t reason)
{
    chatRoomJoinPending = 0;
    // The reason comes from the packet and is checked against the eight entries before it is used
    // as an index: reason 5 gives 432, reason 8 gives 0.
    const int msgId = reason < std::size(kFriendRoomRefusalMsgs) ? kFriendRoomRefusalMsgs[reason] : 0;
    if (msgId == 0) {
        return;
    }
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLineOfKind(GetMsgString(msgId), kFriendRed, 0);
}

// Serves both answer forms, which differ only in where the name comes from and which table they
// hand in.
void CGameMode::ShowWhisperSettingAnswer(
    const std::string& name, std::uint8_t kind, std::uint8_t result, const int (&answers)[2][3])
{
    // Sent even when no line follows, unlike in OnRecvChatRoomRefused, which returns first for a
    // silent reason.
    m_host.SendManagerMsg(kChatShowMsg);
    blockRequestPending = 0;
    // The order of the tests matters: both bytes come from the packet, so each is held to the
    // table's bounds before the entry is read. Kind 2 stops at the first test.
    if (kind >= std::size(answers) || result >= std::size(answers[0]) || answers[kind][result] == 0) {
        return;
    }
    m_host.AddChatLineOfKind(name + GetMsgString(answers[kind][result]), kFriendYellow, 0);
}

void CGameMode::OnRecvWhisperSettingAck(std::uint8_t kind, std::uint8_t result)
{
    // This form carries no name, so lastBlockName must still hold the name that the answered
    // request was about.
    ShowWhisperSettingAnswer(lastBlockName, kind, result, kFriendWhisperAnswers);
}

void CGameMode::OnRecvWhisperSettingAck2(const std::string& name, std::uint8_t kind, std::uint8_t result)
{
    ShowWhisperSettingAnswer(name, kind, result, kFriendWhisperAnswers2);
}

void CGameMode::OnRecvSwitchNotice(std::uint8_t value)
{
    // The byte is stored as received, and any value other than 0 counts as on for the chat line.
    g_clientState.m_refuseInvitations = value;
    m_host.AddChatLineOfKind(GetMsgString(value != 0 ? kFriendSwitchOnMsg : kFriendSwitchOffMsg), kFriendSwitchColor, 0);
}

void CGameMode::OnRecvNumberedNotice(std::int32_t number)
{
    // A number without an entry, such as 26, yields the end of the table and is ignored.
    const auto notice = std::ranges::find(kFriendNumberedNotices, number, &SFriendNumberedNotice::number);
    if (notice != std::end(kFriendNumberedNotices)) {
        m_host.AddChatLineOfKind(GetMsgString(notice->msgId), kFriendNoticeColor, kFriendNoticeKind);
    }
}
