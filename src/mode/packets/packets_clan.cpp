/*
 * Carries the server's clan data into g_ClanInfoMgr and has the clan window redraw from there. A
 * full info packet replaces the stored clan, a leave packet clears it, and the online count
 * updates two numbers in between. Clan chat bypasses the manager: it is filtered and goes straight
 * to the chat.
 */
#include "actor/gameactor.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/mannerwords.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kClanWnd = 237;
constexpr int kClanWndRedrawMsg = 60;
// Names keep at most one byte less than their field, as the clan window shows them.
constexpr std::size_t kClanNameChars = 23;
constexpr std::size_t kClanMapNameChars = 15;
// The related clans' names follow the two count bytes at 72 and 73.
constexpr std::size_t kClanRelationsOffset = 74;
constexpr std::size_t kClanChatOffset = 28;
constexpr std::size_t kClanChatLongest = 220;
constexpr std::uint32_t kClanChatColor = 0x00B4B4FF;
constexpr int kClanChatKind = 20;

const SGamePacketRow kClanRows[] = {
    { 0x098A, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvClanInfo(packet); }> },
    { 0x0989, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvClanLeave(); }> },
    { 0x0988, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
         mode.OnRecvClanOnlineCount(packet.U16(2), packet.U16(4));
     }> },
    { 0x098E, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvClanChat(packet); }> },
};

} // namespace

std::span<const SGamePacketRow> ClanPacketRows()
{
    return kClanRows;
}

// Rebuilds the stored clan from one packet. Without a manager the packet is dropped and no redraw
// is sent.
void CGameMode::OnRecvClanInfo(const CPacketView& packet)
{
    if (!g_ClanInfoMgr) {
        return;
    }
    CClanInfoMgr& clan = *g_ClanInfoMgr;
    // Must come first, since the relations below are appended and would otherwise add to those of
    // an earlier packet.
    clan.Reset();
    clan.m_inClan = true;
    clan.m_clanId = packet.I32(4);
    clan.m_clanName = packet.Text(8, kClanNameChars);
    clan.m_masterName = packet.Text(32, kClanNameChars);
    clan.m_territory = packet.Text(56, kClanMapNameChars);
    // The counts may claim more names than the packet holds: only whole names are taken.
    const std::size_t allied = packet.U8(72);
    // With counts of 2 and 3 but space for just 4 whole names, 4 are read.
    const std::size_t named
        = std::min(allied + packet.U8(73), packet.RecordCount(kClanRelationsOffset, CPacketView::kNameBytes));
    for (std::size_t n = 0; n < named; ++n) {
        const std::size_t offset = kClanRelationsOffset + n * CPacketView::kNameBytes;
        // The allied names come first and get 0, the rest get 1: with allied at 2, entries 0 and 1
        // are allied and entry 2 starts the other group.
        clan.m_relations.push_back({ n < allied ? 0 : 1, packet.Text(offset, kClanNameChars) });
    }
    m_host.SendWindowMsg(kClanWnd, kClanWndRedrawMsg);
}

void CGameMode::OnRecvClanLeave()
{
    if (g_ClanInfoMgr) {
        g_ClanInfoMgr->Reset();
    }
    // The own name card stops showing the clan emblem.
    if (CGameActor* player = OwnPlayer()) {
        player->SetClanEmblem(0, 0);
    }
    m_host.SendWindowMsg(kClanWnd, kClanWndRedrawMsg);
}

// Stores the two numbers without asking the window to redraw.
void CGameMode::OnRecvClanOnlineCount(std::uint16_t online, std::uint16_t second)
{
    if (g_ClanInfoMgr) {
        g_ClanInfoMgr->m_memberCount = online;
        g_ClanInfoMgr->m_secondCount = second;
    }
}

void CGameMode::OnRecvClanChat(const CPacketView& packet)
{
    // The subtraction is unsigned, so a packet shorter than 28 bytes wraps to a huge value and is
    // refused as well. Text over 220 bytes is dropped as a whole, not cut.
    if (packet.Size() - kClanChatOffset > kClanChatLongest) {
        return;
    }
    std::string text = packet.Text(kClanChatOffset, kClanChatLongest);
    if (HasMannerWord(text)) {
        FilterMannerWords(text);
    }
    // A nonzero m_cmdNoTalkMsg2 hides clan chat from the player; the text has been filtered by
    // then but goes nowhere.
    if (g_clientState.m_cmdNoTalkMsg2 == 0) {
        m_host.AddChatLineOfKind(text, kClanChatColor, kClanChatKind);
    }
}
