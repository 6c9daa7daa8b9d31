/*
 * Turns server packets about buying stores, and about two lists for making items, into client
 * state, windows and chat lines. A table pairs packet ids with lambdas that read the fixed fields
 * and call a CGameMode handler; list packets are passed whole, because their handlers walk the
 * records themselves. The own-store handler empties and refills the list in g_clientState before
 * it makes and refreshes the store window through m_host. The making handlers keep no state: they
 * make the window, clear it and send it the item ids one by one.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/luanumber.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kBuyingStoreRed = 0x0000FF;
constexpr std::uint32_t kBuyingStoreSoldColor = 0xFFFF64;
constexpr int kOwnBuyingStoreWnd = 176;
constexpr int kOtherBuyingStoreWnd = 177;
constexpr int kOtherBuyingSellWnd = 178;
constexpr int kMoneyLimitMsg = 119;
constexpr int kMakingListWnd = 94;
constexpr int kMakingClearMsg = 75;
constexpr int kMakingAddMsg = 31;
constexpr int kMakingKindMsg = 34;
constexpr int kArrowListKind = 2;
constexpr std::size_t kOwnStoreHead = 12;
// Price 4, count 2, type 1 and item id 4 bytes make 11, the offsets BuyingStoreRecord reads from.
constexpr std::size_t kOwnStoreRecordBytes = 11;
constexpr std::size_t kMakingRecordBytes = 4;
// The list kind at offset 4 takes two bytes, so the ids start at 6 here, not at 4 as in the arrow
// list.
constexpr std::size_t kMakingListHead = 6;

const SGamePacketRow kBuyingStoreRows[] = {
    { 0x0813, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMyBuyingStoreList(p); } },
    { 0x0812,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBuyingStoreOpenFailure(p.I16(2), p.I32(4)); } },
    { 0x081A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMyBuyingStoreClosed(p.I16(2)); } },
    { 0x0824,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBuyingStoreSellReply(p.I16(2), p.U32(4)); } },
    { 0x081C,
        [](CGameMode& mode, const CPacketView& p) {
            // Index and count differ in signedness; the handler multiplies the signed count by the
            // price.
            mode.OnRecvBuyingStoreItemSold(p.U16(2), p.I16(4), p.I32(6));
        } },
    { 0x0816, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvShopSignGone(p.U32(2)); } },
    { 0x01AD, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMakingArrowList(p); } },
    { 0x025A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMakingList(p); } },
};

// A buying store's record: price (both price fields), count, type and item id; n counts the
// records from 1 and becomes the index.
SItemInfo BuyingStoreRecord(const CPacketView& packet, std::size_t at, int n)
{
    SItemInfo item;
    item.m_price = packet.I32(at);
    item.m_salePrice = item.m_price;
    item.m_count = packet.I16(at + 4);
    item.m_itemType = packet.U8(at + 6);
    // This is the place in the store's list, not an inventory index: a buying store names items
    // its owner may not hold.
    item.m_index = n;
    // The record carries no such flag, so it is set here.
    item.m_isIdentified = 1;
    item.SetItemId(packet.I32(at + 7));
    return item;
}

// The cast gives null both for a null window and for one that is no IShopListPrinter, so either
// case prints nothing.
void PrintShopList(IGameModeHost& host, int windowId)
{
    if (auto* printer = dynamic_cast<IShopListPrinter*>(host.GetWindow(windowId))) {
        printer->PrintShopList();
    }
}

} // namespace

std::span<const SGamePacketRow> BuyingStorePacketRows()
{
    return kBuyingStoreRows;
}

void CGameMode::OnRecvMyBuyingStoreList(const CPacketView& packet)
{
    // Printing comes before the clean-up below, which deletes the very window that prints. A
    // replay skips it.
    if (!IsReplayPlayback()) {
        PrintShopList(m_host, CClientState::kShopMakeWnd2);
    }
    g_clientState.ClearMyShopMakeList();
    DeleteWindows({ CClientState::kShopMakeWnd2, CClientState::kMirrorWnd2 });
    g_clientState.ClearMyShopList();
    const std::size_t count = packet.RecordCount(kOwnStoreHead, kOwnStoreRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // With a 12-byte head and 11-byte records, the second record (n = 1) is read at 23 and
        // gets index 2.
        g_clientState.AddMyShopItem(
            BuyingStoreRecord(packet, kOwnStoreHead + n * kOwnStoreRecordBytes, static_cast<int>(n + 1)));
    }
    m_host.MakeWindow(kOwnBuyingStoreWnd);
    m_host.SendWindowMsg(kOwnBuyingStoreWnd, kListRefreshMsg);
    // The limit sits in the last four bytes of the head, at offset 8, in front of the first
    // record.
    m_host.SendWindowMsg(kOwnBuyingStoreWnd, kMoneyLimitMsg, packet.I32(8));
    npcDialogOpen = 1;
}

void CGameMode::OnRecvBuyingStoreOpenFailure(std::int16_t result, std::int32_t value)
{
    switch (result) {
    // Results 1 and 10 give up the store: the list being made and its windows go. Results 2 and 9
    // leave both in place.
    case 1:
    case 10:
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(result == 1 ? 1741 : 3229), kBuyingStoreRed);
        g_clientState.ClearMyShopMakeList();
        DeleteWindows({ CClientState::kShopMakeWnd2, CClientState::kMirrorWnd2 });
        break;
    // The division drops the remainder before the value becomes a float. With value 12345, weight
    // 1000 and maximum 2000 it is 1234 + 1000 - 1800 = 434.
    case 2: {
        // The weight over 90 % that the store's purchases would bring, in single precision as
        // the store window computes it.
        const float over = static_cast<float>(value / 10) + static_cast<float>(g_clientState.m_own.m_weight)
            - static_cast<float>(g_clientState.m_own.m_maxWeight) * 0.9f;
        m_host.ShowMsgBox(FormatMsg(1742, LuaNumberToInt(over)), kBoxTitle, kBoxWidth, kBoxHeight);
        break;
    }
    case 9:
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(1797), kBuyingStoreRed);
        break;
    default:
        break;
    }
}

void CGameMode::OnRecvMyBuyingStoreClosed(std::int16_t result)
{
    // Results 3 and 4 add a chat line; the windows below close whatever the result.
    if (result == 3 || result == 4) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(result == 3 ? 1743 : 1744), kBuyingStoreRed);
    }
    SendMsg(GMSG_CLOSE_TRADE_WINDOWS);
    m_host.DeleteWindow(kOwnBuyingStoreWnd);
}

void CGameMode::OnRecvBuyingStoreSellReply(std::int16_t result, std::uint32_t itemId)
{
    // The text stays empty for a result without a message, and then no line is printed. Result 6
    // alone uses the item id, to put the item's name into its message.
    std::string text;
    if (result == 5 || result == 7) {
        text = GetMsgString(result == 5 ? 57 : 1745);
    } else if (result == 6) {
        text = FormatMsg(1747, g_clientState.FindItemByItemId(static_cast<int>(itemId), false).GetFullName());
    }
    if (!text.empty()) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(text, kBuyingStoreRed);
    }
    // Runs for every result, so a refused sale closes the selling windows as well.
    DeleteWindows({ kOtherBuyingStoreWnd, kOtherBuyingSellWnd, CClientState::kMirrorWnd3 });
}

// The total is taken in 64 bits: a 16-bit count times a 32-bit price overflows an int.
void CGameMode::OnRecvBuyingStoreItemSold(std::uint16_t index, std::int16_t count, std::int32_t price)
{
    m_host.SendManagerMsg(kChatShowMsg);
    // For example, 30000 pieces at 100000 come to 3000000000, above the int limit of 2147483647.
    const std::int64_t total = static_cast<std::int64_t>(count) * price;
    m_host.AddChatLine(FormatMsg(1746, g_clientState.GetItemByIndex(index).GetFullName(), count, total),
        kBuyingStoreSoldColor);
    // Comes after the chat line, which finds the item's name under the same index; the decrease
    // may change that entry.
    g_clientState.DecreaseItem(index, count);
}

void CGameMode::OnRecvShopSignGone(std::uint32_t actorId)
{
    // An actor that is not found has no sign to take down, so the packet is dropped.
    if (CGameActor* actor = ViewedActor(actorId)) {
        actor->SendMsg(nullptr, AMSG_BUY_SIGN_OFF, 0, 0, 0, 0);
    }
}

void CGameMode::OnRecvMakingArrowList(const CPacketView& packet)
{
    m_host.MakeWindow(kMakingListWnd);
    m_host.SendWindowMsg(kMakingListWnd, kMakingClearMsg);
    const std::size_t count = packet.RecordCount(kListHeadBytes, kMakingRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // The window gets the address of this local, which ends with the loop turn; it must take
        // the value during the call.
        std::uint32_t itemId = packet.U32(kListHeadBytes + n * kMakingRecordBytes);
        m_host.SendWindowMsg(kMakingListWnd, kMakingAddMsg, ToArg(&itemId));
    }
    // This packet has no kind field, so a fixed kind is sent, here after the items;
    // OnRecvMakingList sends its kind before them.
    m_host.SendWindowMsg(kMakingListWnd, kMakingKindMsg, kArrowListKind);
}

// A packet too short to carry the list kind is ignored: the kind would be read from beyond
// its end.
void CGameMode::OnRecvMakingList(const CPacketView& packet)
{
    // The length is tested first, so a short packet does not even open the window.
    if (!HoldsBytes(packet, kMakingListHead) || !m_host.MakeWindow(kMakingListWnd)) {
        return;
    }
    m_host.SendWindowMsg(kMakingListWnd, kMakingClearMsg);
    m_host.SendWindowMsg(kMakingListWnd, kMakingKindMsg, packet.I16(4));
    const std::size_t count = packet.RecordCount(kMakingListHead, kMakingRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        std::uint32_t itemId = packet.U32(kMakingListHead + n * kMakingRecordBytes);
        m_host.SendWindowMsg(kMakingListWnd, kMakingAddMsg, ToArg(&itemId));
    }
}
