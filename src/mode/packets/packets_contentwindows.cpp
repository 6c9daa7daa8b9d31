/*
 * Turns the packets of item boxes, material and warp lists, shop results, bonus offers and
 * navigation into actions on their windows. A row table ties each packet id to a lambda that reads
 * a few fixed fields, or hands on the whole packet view where a handler reads more. The handlers
 * then look their window up by id through m_host and make, fill, release or delete it, since it
 * may have closed since the last packet. The inventory bonus is the value kept between packets
 * here: one handler stores it in g_clientState and the offer reads it back.
 */
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/contentwindows.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"
#include "world/navigationmgr.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// These colours hold red in the low byte, so 0x0000FF is red and 0xFFFF00 is cyan.
constexpr std::uint32_t kContentRed = 0x0000FF;
constexpr std::uint32_t kContentYellow = 0x64FFFF;
constexpr std::uint32_t kContentCyan = 0xFFFF00;
constexpr int kItemWnd = 8;
constexpr int kSayDialogWnd = 16;
constexpr int kTamingWnd = 91;
constexpr int kContentSpellListWnd = 99;
constexpr int kMergeItemWnd = 227;
constexpr int kContentStylingWnd = 281;
constexpr int kItemBoxWnd = 290;
constexpr int kUpgradeBoxWnd = 302;
constexpr int kShowWarpWnd = 308;
constexpr int kNavigationWnd = 203;
constexpr int kContentValuesMsg = 34;
constexpr int kContentRefreshMsg = 60;
constexpr int kContentSkillMsg = 31;
constexpr int kContentTextMsg = 111;
constexpr int kSayDialogCloseMsg = 75;
constexpr int kContentResultMsg = 80;
constexpr int kItemBoxRefusedMsg = 2897;
// Indexed directly by the merge result, 0 to 2, so the order of the entries matters.
constexpr int kMergeResultMsgs[] = { 2171, 2172, 2173 };
constexpr int kStylingDoneMsg = 2836;
constexpr int kStylingRefusedMsg = 1575;
constexpr int kItemBonusOfferMsg = 3561;
// Indexed by result minus 1, because result 0 means something else in both packets that use it.
constexpr int kItemBonusRefusedMsgs[] = { 3562, 3563, 3564, 3565 };
constexpr int kItemBonusDoneMsg = 3566;
constexpr int kItemBonusMax = 100;
// Indexed by kind minus 1; kind 0 ends the window's modal run and has no text here.
constexpr int kNavigationResultMsgs[] = { 2825, 3333, 3332, 3331, 3352 };
constexpr int kAirplaneClosedResult = 171;
constexpr int kAirplaneNoticeMsg = 154;
constexpr std::uint16_t kMergeEmptyPacket = 0x0974;
constexpr std::uint16_t kStylingDonePacket = 0x0A48;
constexpr std::size_t kRefineRecordsAt = 7;
constexpr std::size_t kRefineRecordBytes = 9;
constexpr std::size_t kWarpNameBytes = 16;
// A warp name fills its field only up to the byte before the last.
constexpr std::size_t kWarpNameMaxBytes = 15;

// Field offsets count from the start of the packet, so the first field after the two-byte id is at
// 2. The widths read here must match the packet: the merge result takes two 16-bit values at 2 and
// 4, then one byte at 6.
const SGamePacketRow kContentWindowRows[] = {
    { 0x0A4E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemBoxOpen(p.I32(2)); } },
    { 0x0A50, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemBoxResult(p.I16(2)); } },
    { 0x0AB4, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemUpgradeBoxOpen(p.I32(2)); } },
    { 0x0AB7, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemUpgradeBoxResult(p.U16(2)); } },
    { 0x0AA2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvRefineMaterials(p); } },
    { 0x0ABF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvWarpList(p); } },
    { 0x096D, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMergeItemList(p); } },
    { 0x096F, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMergeItemResult(p.U16(2), p.U16(4), p.U8(6)); } },
    { 0x0A47, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvStylingShopResult(p.U8(2)); } },
    { 0x0AFB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvSpellListOpen(p); } },
    { 0x08D6, [](CGameMode& mode, const CPacketView&) { mode.OnRecvSayDialogClose(); } },
    { 0x08B6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCollectionResult(p.U8(2)); } },
    { 0x01A0, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvTamingResult(p.U8(2)); } },
    { 0x0B18, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemBonus(p.I16(2)); } },
    { 0x0B15, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemBonusOffer(p.U8(2), p.I32(3)); } },
    { 0x0B17, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemBonusResult(p.U8(2)); } },
    { 0x0A4A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvNavigationNotice(p.I32(2)); } },
    { 0x08E2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvNavigationTarget(p); } },
};

// Gives null both when the window is not open and when it is not an item box, so callers must test
// the pointer before use.
IItemBoxWindow* OpenItemBox(IGameModeHost& host, int windowId)
{
    return host.HasWindow(windowId) ? dynamic_cast<IItemBoxWindow*>(host.GetWindow(windowId)) : nullptr;
}

// The message of a result 1 to 4 of the item bonus packets; 0 for the others.
int ItemBonusRefusedMsg(std::uint8_t result)
{
    // The range is tested before the table is read, since result 0 would give the index -1. Result
    // 1 picks 3562 and result 4 picks 3565, while 5 gives 0, which callers take as nothing to
    // show.
    return result >= 1 && static_cast<std::size_t>(result) <= std::size(kItemBonusRefusedMsgs)
        ? kItemBonusRefusedMsgs[result - 1]
        : 0;
}

// Shared by the collection and taming results. A nonzero success sends 7 and zero sends 3; with
// the window closed the result is dropped.
void ShowContentResult(IGameModeHost& host, int windowId, std::uint8_t success)
{
    if (host.HasWindow(windowId)) {
        host.SendWindowMsg(windowId, kContentResultMsg, 1, success != 0 ? 7 : 3);
    }
}

} // namespace

std::span<const SGamePacketRow> ContentWindowPacketRows()
{
    return kContentWindowRows;
}

void CGameMode::OnRecvItemBoxOpen(std::int32_t boxItemId)
{
    // A box that is already open keeps its item: a second open packet is ignored, not applied to
    // it.
    if (m_host.HasWindow(kItemBoxWnd) || !m_host.MakeWindow(kItemBoxWnd)) {
        return;
    }
    if (auto* box = dynamic_cast<IItemBoxWindow*>(m_host.GetWindow(kItemBoxWnd))) {
        box->SetBoxItem(boxItemId);
    }
}

// Result 0 closes the box. Other results keep it open and end its waiting state, and of these 5
// and 7 also put a text in it.
void CGameMode::OnRecvItemBoxResult(std::int16_t result)
{
    if (result != 0) {
        if (IItemBoxWindow* box = OpenItemBox(m_host, kItemBoxWnd)) {
            box->SetWaiting(false);
        }
    }
    if (!m_host.HasWindow(kItemBoxWnd)) {
        return;
    }
    if (result == 0) {
        m_host.DeleteWindow(kItemBoxWnd);
    } else if (result == 5 || result == 7) {
        // The string stays in a local because the message carries a bare pointer to its
        // characters, which must live until the call returns.
        const std::string text = GetMsgString(kItemBoxRefusedMsg);
        m_host.SendWindowMsg(kItemBoxWnd, kContentTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()));
    }
}

// Follows the item box's open rule, but this window gets its item id as the argument of a refresh
// message instead of through IItemBoxWindow.
void CGameMode::OnRecvItemUpgradeBoxOpen(std::int32_t boxItemId)
{
    if (m_host.HasWindow(kUpgradeBoxWnd) || !m_host.MakeWindow(kUpgradeBoxWnd)) {
        return;
    }
    m_host.SendWindowMsg(kUpgradeBoxWnd, kListRefreshMsg, boxItemId);
}

// A refusal releases the upgrade box that the open packet made, which waits for this answer.
void CGameMode::OnRecvItemUpgradeBoxResult(std::uint16_t result)
{
    // Unlike the item box result, no refusal code here brings up a text.
    if (result != 0) {
        if (IItemBoxWindow* box = OpenItemBox(m_host, kUpgradeBoxWnd)) {
            box->SetWaiting(false);
        }
    } else if (m_host.HasWindow(kUpgradeBoxWnd)) {
        m_host.DeleteWindow(kUpgradeBoxWnd);
    }
}

void CGameMode::OnRecvRefineMaterials(const CPacketView& packet)
{
    if (!m_host.HasWindow(kRefiningWnd)) {
        return;
    }
    // The window id alone does not prove the type, so the cast is tested before the materials are
    // handed over.
    auto* refining = dynamic_cast<IRefineMaterialWindow*>(m_host.GetWindow(kRefiningWnd));
    if (!refining) {
        return;
    }
    // Records start at byte 7 and take 9 bytes each, so two of them end at byte 25. The window
    // gets the raw record bytes with their count, along with the 16-bit value at 4 and the byte at
    // 6.
    const std::size_t count = packet.RecordCount(kRefineRecordsAt, kRefineRecordBytes);
    refining->SetRefineItem(
        packet.U16(4), packet.Field(kRefineRecordsAt, count * kRefineRecordBytes), count, packet.U8(6));
}

void CGameMode::OnRecvWarpList(const CPacketView& packet)
{
    // The earlier window goes first, so that names sent one by one below start a new list instead
    // of joining an old one.
    m_host.DeleteWindow(kShowWarpWnd);
    if (!m_host.MakeWindow(kShowWarpWnd)) {
        return;
    }
    const std::size_t count = packet.RecordCount(kListHeadBytes, kWarpNameBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // The step is the full 16-byte field although at most 15 bytes are read: the third name
        // starts 32 bytes after the list head. Empty names are left out of the window.
        const std::string name = packet.Text(kListHeadBytes + n * kWarpNameBytes, kWarpNameMaxBytes);
        if (!name.empty()) {
            m_host.SendWindowMsg(kShowWarpWnd, kContentValuesMsg, reinterpret_cast<std::intptr_t>(name.c_str()));
        }
    }
}

void CGameMode::OnRecvMergeItemList(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, 2);
    // An empty list is answered with a bare packet id and opens no window.
    if (count == 0) {
        SendIdOnly(kMergeEmptyPacket);
        return;
    }
    // The indexes are copied out of the packet into one array, because the window message takes a
    // pointer and a count. The array must outlive that call, which it does as a local of this
    // method.
    std::vector<std::uint16_t> indexes(count);
    for (std::size_t n = 0; n < count; ++n) {
        indexes[n] = packet.U16(kListHeadBytes + 2 * n);
    }
    if (m_host.MakeWindow(kMergeItemWnd)) {
        m_host.SendWindowMsg(kMergeItemWnd, kContentValuesMsg, reinterpret_cast<std::intptr_t>(indexes.data()),
            static_cast<std::intptr_t>(count));
    }
}

void CGameMode::OnRecvMergeItemResult(std::uint16_t itemIndex, std::uint16_t count, std::uint8_t result)
{
    // A result above 2 has no text and is passed over here, but the window is still deleted at the
    // end.
    if (static_cast<std::size_t>(result) < std::size(kMergeResultMsgs)) {
        m_host.AddChatLineOfKind(GetMsgString(kMergeResultMsgs[result]), result == 0 ? kContentYellow : kContentRed, 0);
    }
    // The merged item's index and count must reach the window before the delete below, after which
    // there is no window to take them.
    if (result == 0 && m_host.HasWindow(kMergeItemWnd)) {
        m_host.SendWindowMsg(kMergeItemWnd, kContentRefreshMsg, itemIndex, count);
    }
    m_host.DeleteWindow(kMergeItemWnd);
}

void CGameMode::OnRecvStylingShopResult(std::uint8_t result)
{
    // The reply packet goes out before the message box, which would hold it back until the player
    // closes the box. The shop window is deleted last, once the box has been answered.
    if (result == 0) {
        SendIdOnly(kStylingDonePacket);
        m_host.ShowMsgBox(GetMsgString(kStylingDoneMsg), kBoxTitle, kBoxWidth, kBoxHeight);
        m_host.DeleteWindow(kContentStylingWnd);
    } else if (result == 1 || result == 2) {
        m_host.ShowMsgBox(GetMsgString(kStylingRefusedMsg), kBoxTitle, kBoxWidth, kBoxHeight);
    }
}

void CGameMode::OnRecvSpellListOpen(const CPacketView& packet)
{
    // Usable ids are gathered before the window is made, so a list without one opens nothing. Ids
    // 0, 28 and -1, for example, leave just 28 to be shown.
    const std::size_t count = packet.RecordCount(kListHeadBytes, 4);
    std::vector<std::int32_t> skills;
    for (std::size_t n = 0; n < count; ++n) {
        const std::int32_t skillId = packet.I32(kListHeadBytes + 4 * n);
        if (skillId > 0) {
            skills.push_back(skillId);
        }
    }
    if (skills.empty() || !m_host.MakeWindow(kContentSpellListWnd)) {
        return;
    }
    for (const std::int32_t skillId : skills) {
        m_host.SendWindowMsg(kContentSpellListWnd, kContentSkillMsg, skillId);
    }
}

void CGameMode::OnRecvSayDialogClose()
{
    // The dialog is sent a close message, not deleted from here, so its own handling of that
    // message runs.
    if (m_host.HasWindow(kSayDialogWnd)) {
        m_host.SendWindowMsg(kSayDialogWnd, kSayDialogCloseMsg);
    }
}

void CGameMode::OnRecvCollectionResult(std::uint8_t success)
{
    ShowContentResult(m_host, kCollectionWnd, success);
}

void CGameMode::OnRecvTamingResult(std::uint8_t success)
{
    ShowContentResult(m_host, kTamingWnd, success);
}

void CGameMode::OnRecvItemBonus(std::int16_t bonus)
{
    // A bonus over 100 is dropped whole, and the stored value stays as it was.
    if (bonus > kItemBonusMax) {
        return;
    }
    // Stored before the refresh below, so that an item window reading it on refresh finds the new
    // value.
    g_clientState.m_inventoryExpansion = bonus;
    if (m_host.HasWindow(kItemWnd)) {
        m_host.SendWindowMsg(kItemWnd, kListRefreshMsg);
    }
}

// The box runs further frames; the answer is acted on with values copied before it.
void CGameMode::OnRecvItemBonusOffer(std::uint8_t result, std::int32_t itemId)
{
    // A nonzero result means there is nothing to ask: results 1 to 4 give a red chat line, higher
    // ones end silently, and no request is sent back.
    if (result != 0) {
        if (const int msg = ItemBonusRefusedMsg(result)) {
            m_host.AddChatLineOfKind(GetMsgString(msg), kContentRed, 0);
        }
        return;
    }
    // Copied into a local ahead of the box. With a stored bonus of 20 the text gets 120 and 130:
    // the total on a base of 100, and the same total raised by 10.
    const int bonus = g_clientState.m_inventoryExpansion;
    const std::string name = GetItemTableEntry(itemId).m_identifiedName.value_or("");
    const std::string text = FormatMsg(kItemBonusOfferMsg, name, bonus + 100, bonus + 110);
    const int answer = m_host.ShowYesNoBox(text, kBoxTitle, kBoxWidth, kBoxHeight);
    // Declining also sends a message, so both ways of answering the box lead to a request.
    SendMsg(answer == kAnswerYes ? GMSG_REQ_B16 : GMSG_REQ_B19);
}

void CGameMode::OnRecvItemBonusResult(std::uint8_t result)
{
    // Shares its refusal texts with the offer above; a result over 4 shows no line.
    if (result == 0) {
        m_host.AddChatLineOfKind(GetMsgString(kItemBonusDoneMsg), kContentCyan, 0);
    } else if (const int msg = ItemBonusRefusedMsg(result)) {
        m_host.AddChatLineOfKind(GetMsgString(msg), kContentRed, 0);
    }
}

void CGameMode::OnRecvNavigationNotice(std::int32_t kind)
{
    // The reply to the private airplane's request: it ends that window's own modal run, or
    // tells it why the flight cannot start.
    UIWindow* airplane = m_host.GetPrivateAirplaneWnd();
    if (!airplane) {
        return;
    }
    // The serial names the window whose modal run is to end, and 171 is the result that run ends
    // with.
    if (kind == 0) {
        m_host.EndModalFor(airplane->GetSerial(), kAirplaneClosedResult);
    } else if (kind >= 1 && kind <= static_cast<std::int32_t>(std::size(kNavigationResultMsgs))) {
        // Kinds 1 to 5 map to the table in order, so kind 1 shows 2825 and kind 5 shows 3352;
        // negative and higher kinds are ignored.
        airplane->SendMsg(nullptr, kAirplaneNoticeMsg,
            reinterpret_cast<std::intptr_t>(GetMsgString(kNavigationResultMsgs[kind - 1])), 0, 0, 0);
    }
}

// Turns a decimal code whose digits are 0 or 1 into bits: hundreds become 1, tens 2 and units 4.
// For 101, a is 1 and b is 1, giving 1 + 4 = 5; for 110, a is 10 and b is 0, giving 1 + 2 = 3.
std::uint8_t CGameMode::NavigationTargetFlags(std::uint8_t source)
{
    const int a = source < 100 ? source : source - 100;
    const int b = a < 10 ? a : a - 10;
    return static_cast<std::uint8_t>((source >= 100 ? 1 : 0) + (a >= 10 ? 2 : 0) + (b >= 1 ? 4 : 0));
}

void CGameMode::OnRecvNavigationTarget(const CPacketView& packet)
{
    // The request is filled completely before the manager sees it. The map name starts at byte 5
    // and the coordinates follow at 21, which leaves 16 bytes for the name; the byte at 3 is the
    // one that needs converting to flags.
    NaviRequest request;
    request.mapName = packet.MapName(5);
    request.kind = packet.U8(2);
    request.options = NavigationTargetFlags(packet.U8(3));
    request.quiet = packet.U8(4);
    request.x = packet.I16(21);
    request.y = packet.I16(23);
    request.monsterNumber = packet.I16(25);
    g_NavigationMgr.SetDestination(request);
}
