/*
 * Handles changes in guild membership and relations, and the answers to guild requests. The row
 * lambdas unpack most packets into plain values, while list packets go to their handlers whole. A
 * departure takes one of two paths: for the own character the guild state is reset and
 * CloseOwnGuild removes the window and markers, for anyone else the member is taken out of
 * g_GuildInfo and two chat lines are shown. Result codes index small tables of message and colour
 * through GuildShowAnswer. Name lookup and page refresh are CGameMode methods shared with the
 * guild record handlers.
 */
#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <cstdint>
#include <iterator>
#include <span>
#include <string>

namespace {

constexpr std::size_t kGuildReasonFieldBytes = 40;
// A 24-byte name and the 40-byte reason.
constexpr std::size_t kGuildExpelledBytes = 64;
// A 4-byte character id in place of the name, then the 40-byte reason.
constexpr std::size_t kGuildExpelledShortBytes = 44;
// Relation, guild id and a 24-byte guild name: 4 + 4 + 24.
constexpr std::size_t kGuildRelationBytes = 32;
// Colours hold red in the lowest byte and blue in the highest, so 0x0000FF is red and 0xFFFF00,
// blue plus green, is cyan.
constexpr std::uint32_t kGuildChangeRed = 0x0000FF;
constexpr std::uint32_t kGuildChangeYellow = 0x00FFFF;
constexpr std::uint32_t kGuildChangeCyan = 0xFFFF00;
constexpr int kGuildChangeKind = 4;
constexpr int kGuildWnd = 59;
constexpr int kGuildOwnExpelledMsg = 490;
constexpr int kGuildOwnLeftMsg = 489;
constexpr int kGuildExpelledNameMsg = 370;
constexpr int kGuildExpelledReasonMsg = 371;
constexpr int kGuildLeftNameMsg = 364;
constexpr int kGuildLeftReasonMsg = 365;
constexpr int kGuildReasonMsg = 367;
constexpr int kGuildAllyAcceptWnd = 72;
constexpr int kGuildAllyAcceptMsg = 74;
constexpr int kGuildJoinAcceptWnd = 70;
constexpr int kGuildJoinAcceptMsg = 73;
// The guild creation windows, closed in this order once the guild exists.
constexpr int kGuildCreationWnds[] = { 214, 213, 212 };

// One answer line by result code: the message and its colour.
struct SGuildAnswerLine {
    int msgId;
    std::uint32_t color;
};

// The position in each of these tables is the result code itself, so entries must not be reordered
// and a new code goes at the end. Here code 2 picks message 380 in cyan.
constexpr SGuildAnswerLine kGuildInviteAnswers[] = { { 378, kGuildChangeRed }, { 379, kGuildChangeRed },
    { 380, kGuildChangeCyan }, { 381, kGuildChangeRed }, { 2090, kGuildChangeRed } };
constexpr SGuildAnswerLine kGuildAllyAnswers[] = { { 394, kGuildChangeYellow }, { 395, kGuildChangeYellow },
    { 396, kGuildChangeCyan }, { 397, kGuildChangeYellow }, { 398, kGuildChangeYellow },
    { 1717, kGuildChangeYellow } };
constexpr SGuildAnswerLine kGuildOpponentAnswers[] = { { 495, kGuildChangeCyan }, { 496, kGuildChangeRed },
    { 497, kGuildChangeRed }, { 1718, kGuildChangeRed } };
// Code 0 is the success answer, on which OnRecvGuildCreateResult also closes the creation windows.
constexpr SGuildAnswerLine kGuildCreateAnswers[] = { { 374, kGuildChangeCyan }, { 375, kGuildChangeYellow },
    { 376, kGuildChangeYellow }, { 405, kGuildChangeYellow }, { 2687, kGuildChangeYellow } };

// The disband answer by result: the message, shown in yellow, and its chat category.
struct SGuildDisbandLine {
    int msgId;
    int kind;
};

// Indexed by the result. Result 1 is the one shown under category 0, which is why the category is
// stored per line here and not fixed as in the other answers.
constexpr SGuildDisbandLine kGuildDisbandAnswers[] = { { 400, kGuildChangeKind }, { 401, 0 },
    { 402, kGuildChangeKind } };

// The reason field has the same width in these packets but a different offset, which the caller
// gives.
std::string GuildReason(const CPacketView& packet, std::size_t offset)
{
    return packet.Text(offset, kGuildReasonFieldBytes);
}

const SGamePacketRow kGuildChangeRows[] = {
    { 0x0839, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          // The name takes 24 bytes from offset 2, which puts the reason at 26.
          mode.OnRecvGuildExpelNotice(p.Name(2), GuildReason(p, 26));
      }> },
    { 0x0A82, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          // Here the reason comes first, and the character id follows it at 2 + 40 = 42. The
          // matching leave packet, 0x0A83, has them the other way round.
          mode.OnRecvGuildExpelNoticeV2(p.I32(42), GuildReason(p, 2));
      }> },
    { 0x015A, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildLeaveNotice(p.Name(2), GuildReason(p, 26));
      }> },
    { 0x0A83, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildLeaveNoticeV2(p.I32(2), GuildReason(p, 6));
      }> },
    { 0x0163, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildExpelList(p); } },
    { 0x0A87, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildExpelListV2(p); } },
    { 0x014C, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildRelationList(p); } },
    { 0x0185, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          // Relation first, then guild id; the delete packet below sends the same pair in the
          // opposite order.
          mode.OnRecvGuildRelationAdd(p.I32(2), p.I32(6), p.Name(10));
      }> },
    { 0x0184, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildRelationDelete(p.I32(2), p.I32(6));
      }> },
    { 0x0171, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildAllyRequest(p.I32(2), p.Name(6));
      }> },
    { 0x016A, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildInviteRequest(p.I32(2), p.Name(6));
      }> },
    { 0x0169, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildInviteResult(p.U8(2)); }> },
    { 0x0173, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildAllyResult(p.U8(2)); }> },
    { 0x0181, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildOpponentResult(p.U8(2)); }> },
    { 0x0167, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildCreateResult(p.U8(2)); }> },
    { 0x015E, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildDisbandResult(p.I32(2)); }> },
    { 0x015F, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildReason(GuildReason(p, 2)); }> },
};

std::string GuildChangeFiltered(std::string text)
{
    FilterMannerWords(text);
    return text;
}

// Until the member page has been asked for there is no fetched list, so the departure handlers
// skip the removal but still announce the departure.
bool GuildMembersListed()
{
    return g_GuildInfo.IsPageRequested(CGuildInfo::kPageMembers);
}

// Relations have no request flag of their own here; single changes to them depend on the info
// page's flag.
bool GuildRelationsListed()
{
    return g_GuildInfo.IsPageRequested(CGuildInfo::kPageInfo);
}

// The line of an answer code; false for a code the table does not hold, which shows nothing.
bool GuildShowAnswer(IGameModeHost& host, std::span<const SGuildAnswerLine> answers, std::uint8_t code)
{
    // The code is unsigned, so one upper bound is enough. The creation table has five lines: codes
    // 0 to 4 are shown, and 5 returns false.
    if (code >= answers.size()) {
        return false;
    }
    host.AddChatLineOfKind(GetMsgString(answers[code].msgId), answers[code].color, kGuildChangeKind);
    return true;
}

} // namespace

std::span<const SGamePacketRow> GuildChangePacketRows()
{
    return kGuildChangeRows;
}

// The shared end of leaving and being expelled. It does not touch g_GuildInfo; callers reset the
// record first, fully or only its id, as their case needs.
void CGameMode::CloseOwnGuild(int msgId)
{
    m_host.DeleteWindow(kGuildWnd);
    m_host.AddChatLineOfKind(GetMsgString(msgId), kGuildChangeRed, kGuildChangeKind);
    SendMsg(GMSG_CLEAR_GUILD_MARKERS);
}

// Expects a reason that has already been filtered and prints it as given, on its own line after
// the name.
void CGameMode::ShowGuildDeparture(int nameMsgId, int reasonMsgId, const std::string& name, const std::string& reason)
{
    m_host.AddChatLineOfKind(FormatMsg(nameMsgId, name), kGuildChangeYellow, kGuildChangeKind);
    m_host.AddChatLineOfKind(FormatMsg(reasonMsgId, reason), kGuildChangeYellow, kGuildChangeKind);
}

// The player expelled keeps the rest of the record until the next guild packets replace it.
void CGameMode::OnRecvGuildExpelNotice(const std::string& name, const std::string& reason)
{
    // This form carries no character id, so the own character is recognised by name.
    if (name == g_clientState.GetCharName()) {
        // With the id at 0, OnRecvGuildEmblem no longer takes any emblem for the player's own.
        g_GuildInfo.m_guildId = 0;
        CloseOwnGuild(kGuildOwnExpelledMsg);
        return;
    }
    if (GuildMembersListed()) {
        g_GuildInfo.RemoveMemberByName(name);
    }
    // The packet has no character id to store, so the ban entry gets 0.
    ApplyGuildExpelled(0, name, reason);
}

void CGameMode::OnRecvGuildExpelNoticeV2(std::int32_t charId, const std::string& reason)
{
    if (charId == g_clientState.m_charId) {
        g_clientState.RemoveGuildSkillShortcuts();
        g_GuildInfo.m_guildId = 0;
        CloseOwnGuild(kGuildOwnExpelledMsg);
        // The own actor may be absent; the record and window are already dealt with by then.
        if (CGameActor* player = OwnPlayer()) {
            player->SetGuildId(0);
        }
        g_GuildInfo.ClearAuxList();
        return;
    }
    if (GuildMembersListed()) {
        g_GuildInfo.RemoveMember(charId);
    }
    // The name comes from the player name lookup and not from the member list, so removing the
    // member first does not lose it.
    ApplyGuildExpelled(charId, GuildNameByCharId(charId), reason);
}

void CGameMode::ApplyGuildExpelled(std::int32_t charId, const std::string& name, const std::string& reason)
{
    // Filtered once, so the chat line and the stored ban entry hold the same text.
    const std::string shownReason = GuildChangeFiltered(reason);
    ShowGuildDeparture(kGuildExpelledNameMsg, kGuildExpelledReasonMsg, name, shownReason);
    g_GuildInfo.AddExpelledMember(SGuildBanInfo { charId, name, shownReason });
}

void CGameMode::OnRecvGuildLeaveNotice(const std::string& name, const std::string& reason)
{
    if (name == g_clientState.GetCharName()) {
        // Leaving clears the whole record, where an expulsion only sets the guild id to 0.
        g_GuildInfo.Clear();
        CloseOwnGuild(kGuildOwnLeftMsg);
        return;
    }
    if (GuildMembersListed()) {
        g_GuildInfo.RemoveMemberByName(name);
    }
    // Unlike an expulsion, a departure by choice adds nothing to the expelled list.
    ShowGuildDeparture(kGuildLeftNameMsg, kGuildLeftReasonMsg, name, GuildChangeFiltered(reason));
}

void CGameMode::OnRecvGuildLeaveNoticeV2(std::int32_t charId, const std::string& reason)
{
    if (charId == g_clientState.m_charId) {
        g_clientState.RemoveGuildSkillShortcuts();
        g_GuildInfo.Clear();
        CloseOwnGuild(kGuildOwnLeftMsg);
        return;
    }
    if (GuildMembersListed()) {
        g_GuildInfo.RemoveMember(charId);
    }
    ShowGuildDeparture(kGuildLeftNameMsg, kGuildLeftReasonMsg, GuildNameByCharId(charId), GuildChangeFiltered(reason));
}

void CGameMode::OnRecvGuildExpelList(const CPacketView& packet)
{
    // The packet replaces the stored list, so one without records empties it.
    g_GuildInfo.ClearExpelled();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildExpelledBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kGuildExpelledBytes;
        // The name fills the first 24 bytes of the record and the reason the other 40. No
        // character id is sent, hence the 0.
        g_GuildInfo.m_expelled.push_back(SGuildBanInfo { 0, packet.Name(at), GuildReason(packet, at + 24) });
    }
    RefreshGuildPages();
}

// Records without a character id are not kept.
void CGameMode::OnRecvGuildExpelListV2(const CPacketView& packet)
{
    g_GuildInfo.ClearExpelled();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildExpelledShortBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kGuildExpelledShortBytes;
        const std::int32_t charId = packet.I32(at);
        if (charId != 0) {
            // The reason follows the 4-byte id; the name has to be looked up and may turn out to
            // be the nameless text.
            g_GuildInfo.m_expelled.push_back(
                SGuildBanInfo { charId, GuildNameByCharId(charId), GuildReason(packet, at + 4) });
        }
    }
    RefreshGuildPages();
}

void CGameMode::OnRecvGuildRelationList(const CPacketView& packet)
{
    g_GuildInfo.m_relations.clear();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildRelationBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kGuildRelationBytes;
        // The packet sends the relation before the guild id but the structure takes the guild id
        // first, so the offsets are swapped on purpose: at + 4, then at.
        g_GuildInfo.AddRelation(
            SGuildRelationInfo { packet.I32(at + 4), packet.I32(at), GuildChangeFiltered(packet.Name(at + 8)) });
    }
    RefreshGuildPages();
}

void CGameMode::OnRecvGuildRelationAdd(std::int32_t relation, std::int32_t guildId, const std::string& guildName)
{
    // The page test short-circuits, so nothing is added before the info page was asked for. The
    // pages are refreshed only when AddRelation accepts the entry.
    if (GuildRelationsListed()
        && g_GuildInfo.AddRelation(SGuildRelationInfo { guildId, relation, GuildChangeFiltered(guildName) })) {
        RefreshGuildPages();
    }
}

void CGameMode::OnRecvGuildRelationDelete(std::int32_t guildId, std::int32_t relation)
{
    if (GuildRelationsListed()) {
        g_GuildInfo.RemoveRelation(guildId, relation);
    }
}

void CGameMode::OnRecvGuildAllyRequest(std::int32_t requesterId, const std::string& guildName)
{
    // Window and message ids belong together: 72 goes with 74 here, and 70 with 73 for an
    // invitation to join.
    OpenGuildAcceptWindow(kGuildAllyAcceptWnd, kGuildAllyAcceptMsg, requesterId, guildName);
}

void CGameMode::OnRecvGuildInviteRequest(std::int32_t requesterId, const std::string& guildName)
{
    OpenGuildAcceptWindow(kGuildJoinAcceptWnd, kGuildJoinAcceptMsg, requesterId, guildName);
}

// The window shows the guild's name and keeps the requester's id for its answer.
void CGameMode::OpenGuildAcceptWindow(int windowId, int msgId, std::int32_t requesterId, const std::string& guildName)
{
    // Held in a local because the window message carries a bare pointer into it, which is valid
    // only until this function returns.
    const std::string shownName = GuildChangeFiltered(guildName);
    // If the window cannot be made, the request goes no further and no answer is sent from here.
    if (m_host.MakeWindow(windowId)) {
        m_host.SendWindowMsg(windowId, msgId, requesterId, ToArg(shownName.c_str()));
    }
}

void CGameMode::OnRecvGuildInviteResult(std::uint8_t code)
{
    // Sent for whatever code arrives, including one that has no line in the table.
    m_host.SendManagerMsg(kChatShowMsg);
    GuildShowAnswer(m_host, kGuildInviteAnswers, code);
}

void CGameMode::OnRecvGuildAllyResult(std::uint8_t code)
{
    GuildShowAnswer(m_host, kGuildAllyAnswers, code);
}

void CGameMode::OnRecvGuildOpponentResult(std::uint8_t code)
{
    GuildShowAnswer(m_host, kGuildOpponentAnswers, code);
}

void CGameMode::OnRecvGuildCreateResult(std::uint8_t code)
{
    // The call on the left prints the answer, so it must stay first: testing the code first would
    // hide the failure lines. The windows stay open on failure.
    if (GuildShowAnswer(m_host, kGuildCreateAnswers, code) && code == 0) {
        for (const int window : kGuildCreationWnds) {
            m_host.DeleteWindow(window);
        }
    }
}

void CGameMode::OnRecvGuildDisbandResult(std::int32_t result)
{
    // Results 0 to 2 go on; anything else shows nothing and leaves the guild record as it is.
    if (result < 0 || static_cast<std::size_t>(result) >= std::size(kGuildDisbandAnswers)) {
        return;
    }
    // A dissolved guild is left like the other leave forms: its members' minimap marks go too.
    if (result == 0) {
        g_clientState.RemoveGuildSkillShortcuts();
        g_GuildInfo.Clear();
        // CloseOwnGuild is not used because it prints a red line of its own, while the disband
        // answer has its yellow one below.
        m_host.DeleteWindow(kGuildWnd);
        SendMsg(GMSG_CLEAR_GUILD_MARKERS);
    }
    // Reached for failures too, which print their line without touching the guild state.
    const SGuildDisbandLine& line = kGuildDisbandAnswers[result];
    m_host.AddChatLineOfKind(GetMsgString(line.msgId), kGuildChangeYellow, line.kind);
}

void CGameMode::OnRecvGuildReason(const std::string& reason)
{
    // A reason by itself, with no name beside it; it is only shown, and the guild record does not
    // change.
    m_host.AddChatLineOfKind(FormatMsg(kGuildReasonMsg, reason), kGuildChangeYellow, kGuildChangeKind);
}
