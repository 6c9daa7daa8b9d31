/*
 * Keeps the client's shop data and shop windows in step with server packets about player shops,
 * buying stores, item choice lists, the cash shop and bargain sales. A table row picks the
 * handler, which reads fields at fixed offsets, updates g_clientState and then tells the windows
 * to refresh. That order matters because most refresh messages carry no data. The two sold notices
 * only unpack their fields and leave the bookkeeping to a shared record method each. Windows that
 * merely mirror a state are messaged only if they are open, while log and list windows are made on
 * demand.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kSaleInventoryWnd = 8;
constexpr int kSaleCartWnd = 40;
constexpr int kSaleOtherShopWnd = 43;
constexpr int kSaleOtherPurchaseWnd = 44;
constexpr int kSaleOwnShopWnd = 45;
constexpr int kSaleChoiceShopWnd = 160;
constexpr int kSaleChoiceSellWnd = 161;
constexpr int kSaleOwnStoreWnd = 176;
constexpr int kSaleOtherStoreWnd = 177;
constexpr int kSaleOtherStoreSellWnd = 178;
constexpr int kSaleBargainWnd = 252;
constexpr int kVendingLogWnd = 257;
constexpr int kBuyingLogWnd = 258;
constexpr int kSaleCashShopWnd = 318;
constexpr int kSaleOwnerMsg = 28;
constexpr int kSaleHeightMsg = 36;
constexpr int kSaleLimitMsg = 119;
constexpr int kSaleCloseMsg = 6;
constexpr int kBargainAnswerMsg = 64;
constexpr std::uint32_t kSaleSoldColor = 0xFFFF64;
constexpr std::uint32_t kSaleEmptyColor = 0x00FF00;
constexpr std::uint32_t kSaleRefusedColor = 0x0000FF;
// Store records begin at byte 16, after the owner id at 4, a second id at 8 and the money limit at
// 12.
constexpr std::size_t kStoreListHead = 16;
// One record is a 4-byte price, a 2-byte count, a 1-byte type and a 4-byte item id, 11 bytes
// without padding.
constexpr std::size_t kStoreRecordBytes = 11;
constexpr std::size_t kStoreTitleBytes = 80;
// The bytes before the first cash record hold the claimed count at 4 and the tab number at 6.
constexpr std::size_t kCashTabHead = 8;
constexpr std::size_t kCashTabRecordBytes = 8;
// Entries of this tab get sale state -1 instead of their tab number, and it is the one tab whose
// counts OnRecvCashSaleCount changes.
constexpr int kSaleTimedTab = 8;
constexpr const char* kSaleWave = "effect\\ef_steal.wav";

// The offsets are those of the packet layout, and each read must have the width and sign of its
// field, because a wrong width would take in bytes of the neighbouring field.
const SGamePacketRow kMerchantSaleRows[] = {
    { 0x09E5, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvVendingSoldV2(p); } },
    { 0x09E6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBuyingStoreSoldV2(p); } },
    { 0x0818, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBuyingStoreItemList(p); } },
    { 0x0814, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBuyingStoreSign(p); } },
    { 0x0A28, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvShopOpenResult(p.U8(2)); } },
    { 0x07E3, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemChoiceList(p.I32(2)); } },
    { 0x08CA, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashShopTabItems(p); } },
    { 0x09C4, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashSaleCount(p.U32(2), p.U32(6)); } },
    { 0x09AD,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBargainItemInfo(p.I16(2), p.U32(4), p.I32(8)); } },
    { 0x09AF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBargainRegisterResult(p.I16(2)); } },
    { 0x09B1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBargainCancelResult(p.I16(2)); } },
};

// Whether an inventory entry may be offered for a choice list of that type: types 1 and 2
// offer only their four item ids, other types every item.
bool IsChoiceItem(std::int32_t choiceType, const SItemInfo& item)
{
    const auto id = static_cast<std::uint32_t>(item.ItemIdNumber());
    if (choiceType == 1) {
        return CGameMode::IsItemId994To997(id);
    }
    if (choiceType == 2) {
        return CGameMode::IsItemId990To993(id);
    }
    // Reached for types outside 1 and 2, zero and negative ones included, so an unknown type
    // narrows nothing.
    return true;
}

} // namespace

std::span<const SGamePacketRow> MerchantSalePacketRows()
{
    return kMerchantSaleRows;
}

// Logs one sale from the own shop, takes it out of the stock and refreshes the windows that show
// it. The log line is sent before the stock is reduced, and the sold-out test comes after.
void CGameMode::RecordVendingSale(
    std::uint32_t time, std::int16_t index, std::int16_t amount, std::int32_t money, std::uint32_t buyerId)
{
    // A copy of the shop entry is relabelled with the figures of this sale, so m_count means the
    // amount sold from here on, not the stock left. The log, the stock reduction and the chat line
    // all use that copy.
    SItemInfo sold = g_clientState.FindMyShopItem(index);
    sold.m_index = index;
    sold.m_count = amount;
    sold.m_price = money;
    m_host.MakeWindow(kVendingLogWnd);
    // The message carries the address of a local, which ends with this method, so the receiver
    // must not keep the pointer.
    m_host.SendWindowMsg(kVendingLogWnd, kListRefreshMsg, ToArg(&sold), static_cast<std::intptr_t>(buyerId),
        static_cast<std::intptr_t>(time));
    g_clientState.DecreaseMyShopItem(sold);
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(FormatMsg(231, sold.GetFullName(), amount), kSaleSoldColor);
    if (m_host.HasWindow(kSaleCartWnd)) {
        m_host.SendWindowMsg(kSaleCartWnd, kListRefreshMsg);
    }
    // Read after DecreaseMyShopItem, since before it the entry just sold would still be counted
    // and the last sale would not be noticed.
    const bool soldOut = g_clientState.GetMyShopItemCount() == 0;
    if (soldOut) {
        m_host.AddChatLine(GetMsgString(311), kSaleEmptyColor);
    }
    // The last sale closes the shop window, and its sound still plays.
    const bool shopShown = m_host.HasWindow(kSaleOwnShopWnd);
    if (shopShown) {
        m_host.SendWindowMsg(kSaleOwnShopWnd, kListRefreshMsg);
        if (soldOut) {
            m_host.SendWindowMsg(kSaleOwnShopWnd, kSaleCloseMsg, kCloseButton);
        }
    }
    // The sound needs both the shop window having been open above and the field being exactly 1.
    if (shopShown && g_clientState.m_noSoundEffectInItemSellWnd == 1) {
        playSkillWave(SWaveRequest { kSaleWave });
    }
}

// The buying-store counterpart of RecordVendingSale. Entries are found and reduced by item id
// rather than by shop index, and the new money limit is passed to the store window.
void CGameMode::RecordBuyingStoreSale(std::uint32_t time, std::uint32_t itemId, std::int16_t amount,
    std::int32_t price, std::int32_t moneyLimit, std::uint32_t sellerId)
{
    SItemInfo bought = g_clientState.FindMyShopItemById(static_cast<int>(itemId));
    // The id is written again from the packet, so the log and the reduction below work on the
    // right item whatever the lookup gave back.
    bought.SetItemId(static_cast<int>(itemId));
    bought.m_count = amount;
    bought.m_price = price;
    m_host.MakeWindow(kBuyingLogWnd);
    m_host.SendWindowMsg(kBuyingLogWnd, kListRefreshMsg, ToArg(&bought), static_cast<std::intptr_t>(sellerId),
        static_cast<std::intptr_t>(time));
    g_clientState.DecreaseMyShopItemById(bought);
    if (m_host.HasWindow(kSaleInventoryWnd)) {
        m_host.SendWindowMsg(kSaleInventoryWnd, kListRefreshMsg);
    }
    // The log, the stock and the inventory window are up to date by now. What follows concerns the
    // store window alone, so without it there is no sound either.
    if (!m_host.HasWindow(kSaleOwnStoreWnd)) {
        return;
    }
    m_host.SendWindowMsg(kSaleOwnStoreWnd, kSaleLimitMsg, moneyLimit);
    m_host.SendWindowMsg(kSaleOwnStoreWnd, kListRefreshMsg);
    if (g_clientState.m_noSoundEffectInItemSellWnd == 1) {
        playSkillWave(SWaveRequest { kSaleWave });
    }
    // The emptied store closes last, after its window has taken the new limit and the refreshed
    // list.
    if (g_clientState.GetMyShopItemCount() == 0) {
        m_host.SendWindowMsg(kSaleOwnStoreWnd, kSaleCloseMsg, kCloseButton);
    }
}

// The packet's order differs from the parameter order: index at 2, amount at 4, buyer at 6, time
// at 10, money at 14.
void CGameMode::OnRecvVendingSoldV2(const CPacketView& packet)
{
    RecordVendingSale(packet.U32(10), packet.I16(2), packet.I16(4), packet.I32(14), packet.U32(6));
}

// Here the time comes last in the packet, at 20, after item id, amount, price, limit and seller.
// Two neighbouring arguments swapped by mistake could still compile, as the integer types convert
// silently.
void CGameMode::OnRecvBuyingStoreSoldV2(const CPacketView& packet)
{
    RecordBuyingStoreSale(
        packet.U32(20), packet.U32(2), packet.I16(6), packet.I32(8), packet.I32(12), packet.U32(16));
}

void CGameMode::OnRecvBuyingStoreItemList(const CPacketView& packet)
{
    const auto ownerId = static_cast<std::intptr_t>(packet.U32(4));
    // The new list replaces the old one, so entries of a store looked at earlier must go first.
    g_clientState.ClearMerchantItemList();
    // The count comes from the packet's size, not from a field in it: 38 bytes hold (38 - 16) / 11
    // = 2 records.
    const std::size_t count = packet.RecordCount(kStoreListHead, kStoreRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // The second record (n = 1) starts at 16 + 11 = 27, with its price at 27, count at 31,
        // type at 33 and item id from 34 to 37.
        const std::size_t at = kStoreListHead + n * kStoreRecordBytes;
        SItemInfo item;
        item.m_price = packet.I32(at);
        item.m_salePrice = item.m_price;
        item.m_count = packet.I16(at + 4);
        item.m_itemType = packet.U8(at + 6);
        // The record has no index of its own, so its place in the packet, counted from 1, becomes
        // one.
        item.m_index = static_cast<int>(n + 1);
        item.m_isIdentified = 1;
        item.SetItemId(packet.I32(at + 7));
        g_clientState.AddMerchantItem(item);
    }
    m_host.MakeWindow(kSaleOtherStoreWnd);
    m_host.SendWindowMsg(kSaleOtherStoreWnd, kListRefreshMsg);
    m_host.SendWindowMsg(kSaleOtherStoreWnd, kSaleOwnerMsg, ownerId);
    m_host.SendWindowMsg(kSaleOtherStoreWnd, kSaleLimitMsg, packet.I32(12));
    m_host.MakeWindow(kSaleOtherStoreSellWnd);
    m_host.SendWindowMsg(kSaleOtherStoreSellWnd, kListRefreshMsg);
    // The sell window also needs the second id from byte 8, which the list window is not given.
    m_host.SendWindowMsg(kSaleOtherStoreSellWnd, kSaleOwnerMsg, ownerId, static_cast<std::intptr_t>(packet.U32(8)));
    m_host.MakeWindow(CClientState::kMirrorWnd3);
    m_host.SendWindowMsg(CClientState::kMirrorWnd3, kListRefreshMsg);
    npcDialogOpen = 1;
}

void CGameMode::OnRecvBuyingStoreSign(const CPacketView& packet)
{
    // Held in a local because the actor message below passes a bare pointer to its characters,
    // valid only until this method returns.
    const std::string title = packet.Text(6, kStoreTitleBytes);
    // A sign for an actor that is not found is dropped.
    if (CGameActor* actor = ViewedActor(packet.U32(2))) {
        actor->SendMsg(nullptr, AMSG_BUY_SIGN, ToArg(title.c_str()), 0, 0, 0);
    }
}

// Result 0 opens the own shop, 1 and 3 undo the attempt with a message box or a chat line, and
// other values change nothing.
void CGameMode::OnRecvShopOpenResult(std::uint8_t result)
{
    if (result == 0) {
        m_host.MakeWindow(kSaleOwnShopWnd);
        m_host.SendWindowMsg(kSaleOwnShopWnd, kListRefreshMsg);
        m_host.MakeWindow(CClientState::kShopMakeWnd);
        // The set-up window is made just to print the shop list and is deleted right after. The
        // cast gives null if there is no such window or it cannot print, and then only the
        // printing is skipped.
        if (auto* printer = dynamic_cast<IShopListPrinter*>(m_host.GetWindow(CClientState::kShopMakeWnd))) {
            printer->PrintShopList();
        }
        m_host.DeleteWindow(CClientState::kShopMakeWnd);
        npcDialogOpen = 1;
        return;
    }
    if (result != 1 && result != 3) {
        return;
    }
    // The trade windows are closed before the lists are emptied, so none of them is left showing
    // goods that are gone.
    SendMsg(GMSG_CLOSE_TRADE_WINDOWS);
    DeleteWindows({ kSaleOtherShopWnd, kSaleOtherPurchaseWnd });
    g_clientState.ClearMerchantLists();
    g_clientState.ClearMyShopList();
    if (result == 1) {
        m_host.ShowMsgBox(GetMsgString(2639), kBoxTitle, kBoxWidth, kBoxHeight);
        m_host.DeleteWindow(CClientState::kShopMakeWnd);
        return;
    }
    m_host.DeleteWindow(CClientState::kShopMakeWnd);
    m_host.AddChatLine(GetMsgString(3229), kSaleRefusedColor);
}

// Builds the offer from the own inventory. The packet brings only the choice type, which filters
// the items and is then handed to the sell window.
void CGameMode::OnRecvItemChoiceList(std::int32_t choiceType)
{
    g_clientState.ClearShopItemLists();
    const int items = g_clientState.GetItemCount();
    for (int n = 0; n < items; ++n) {
        const SItemInfo item = g_clientState.GetInventoryItemAt(n);
        // Left out are entries with index 0, the ammunition in use and items the choice type does
        // not admit.
        if (item.m_index == 0 || item.m_index == g_clientState.m_ammoIndex || !IsChoiceItem(choiceType, item)) {
            continue;
        }
        SItemListRecord record;
        record.m_index = item.m_index;
        record.m_itemId = item.ItemIdNumber();
        // Price 1 and sale price 2 are fixed for every entry and are not taken from the item.
        record.m_price = 1;
        record.m_salePrice = 2;
        record.m_itemType = item.m_itemType;
        record.m_isIdentified = item.m_isIdentified;
        g_clientState.AddShopGoodsFromList(record, true);
    }
    m_host.MakeWindow(kSaleChoiceShopWnd);
    m_host.SendWindowMsg(kSaleChoiceShopWnd, kSaleHeightMsg, 1);
    m_host.SendWindowMsg(kSaleChoiceShopWnd, kListRefreshMsg);
    m_host.MakeWindow(kSaleChoiceSellWnd);
    m_host.SendWindowMsg(kSaleChoiceSellWnd, kListRefreshMsg, choiceType);
}

// The packet's record count is held to the whole records it carries and to the tab's room.
void CGameMode::OnRecvCashShopTabItems(const CPacketView& packet)
{
    // The tab is read as signed, so a negative number has to be refused here, before it is cast to
    // an unsigned array index.
    const int tab = packet.I16(6);
    if (tab < 0 || tab >= CClientState::kCashShopTabCount) {
        return;
    }
    CClientState::ItemList& list = g_clientState.m_cashShopTabs[static_cast<std::size_t>(tab)];
    // A negative claim is raised to 0 first, as its cast to an unsigned type would give a huge
    // number that limits nothing. With 10 claimed, 6 whole records carried and room for 4, the
    // smallest figure wins and 4 are read.
    const std::size_t count = std::min({ static_cast<std::size_t>(std::max<int>(packet.I16(4), 0)),
        packet.RecordCount(kCashTabHead, kCashTabRecordBytes), RoomLeft(list.size(), kMaxCashShopTabItems) });
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kCashTabHead + n * kCashTabRecordBytes;
        SItemInfo item;
        item.m_itemType = 4;
        item.m_index = -1;
        item.m_price = packet.I32(at + 4);
        item.m_salePrice = item.m_price;
        item.m_isIdentified = 1;
        item.m_saleState = static_cast<std::int16_t>(tab == kSaleTimedTab ? -1 : tab);
        item.SetItemId(packet.I32(at));
        // Must follow SetItemId, because the base name depends on the item id.
        item.SetAuxText(item.GetBaseName());
        // The tab is not cleared beforehand, so several packets for one tab add up until its room
        // is used.
        list.push_back(item);
    }
}

void CGameMode::OnRecvCashSaleCount(std::uint32_t itemId, std::uint32_t count)
{
    // The count applies to the timed tab alone, and an item not listed there is ignored.
    SItemInfo* item = g_clientState.FindCashShopItem(kSaleTimedTab, static_cast<int>(itemId));
    if (!item) {
        return;
    }
    item->m_count = static_cast<int>(count);
    if (m_host.HasWindow(kSaleCashShopWnd)) {
        m_host.SendWindowMsg(kSaleCashShopWnd, kListRefreshMsg);
    }
}

// The three bargain handlers share one window message and differ in its first argument: 0 for item
// info, 1 for registering, 2 for cancelling. Nothing is stored, so an answer that finds no window
// is lost.
void CGameMode::OnRecvBargainItemInfo(std::int16_t result, std::uint32_t itemId, std::int32_t price)
{
    if (m_host.HasWindow(kSaleBargainWnd)) {
        // Result 1 sends item id 0 in place of the packet's id, while the price is passed on
        // unchanged.
        m_host.SendWindowMsg(kSaleBargainWnd, kBargainAnswerMsg, 0, result == 1 ? 0 : itemId, price);
    }
}

void CGameMode::OnRecvBargainRegisterResult(std::int16_t result)
{
    if (m_host.HasWindow(kSaleBargainWnd)) {
        m_host.SendWindowMsg(kSaleBargainWnd, kBargainAnswerMsg, 1, result);
    }
}

void CGameMode::OnRecvBargainCancelResult(std::int16_t result)
{
    if (m_host.HasWindow(kSaleBargainWnd)) {
        m_host.SendWindowMsg(kSaleBargainWnd, kBargainAnswerMsg, 2, result);
    }
}
