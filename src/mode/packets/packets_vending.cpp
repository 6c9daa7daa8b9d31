/*
 * Runs the client side of player shops: setting up an own shop, the signs over merchants, browsing
 * another merchant's goods, failed purchases and the record of sales. Item lists are decoded into
 * g_clientState first, and the windows are then made and told to refresh from there. A failed
 * purchase looks its item up in that same state to name it in chat. Requests back to the server go
 * through SendMsg, including the one that ends a shop setup which cannot go on.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kVendingChatRoomMakeWnd = 27;
constexpr int kVendingBrowseWnd = 43;
constexpr int kVendingBuyWnd = 44;
constexpr int kVendingOwnerMsg = 28;
constexpr int kVendingRefusedMsg = 587;
constexpr std::uint32_t kVendingFailureColor = 0x6464FF;
constexpr std::uint32_t kVendingRefusedColor = 0x0000FF;
constexpr std::size_t kVendingTitleBytes = 80;
// The shop's item slots the server may give.
constexpr int kVendingFewestSlots = 3;
constexpr int kVendingMostSlots = 13;

// Another merchant's list: account id at 4, shop id at 8, 63-byte records from 12. The own
// shop's list: 57-byte records from 8. Both records start with the price and carry the item
// from offset 8 on; they differ in the order of index and count and in the tail.
constexpr std::size_t kVendingListHead = 12;
// The 6 bytes over the own shop's 57 are a 4-byte mask at 57 and a 2-byte look number at 61.
constexpr std::size_t kVendingRecordBytes = 63;
constexpr std::size_t kMyShopListHead = 8;
constexpr std::size_t kMyShopRecordBytes = 57;

// Ids 0x0133 and 0x0800 share one handler, so that handler has to cope with a packet that has no
// shop id.
const SGamePacketRow kVendingRows[] = {
    { 0x012D, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvOpenShopMake(packet.I16(2)); }> },
    { 0x0131, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvShopSign(packet.U32(2), packet.Text(6, kVendingTitleBytes));
      }> },
    { 0x0132, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvShopSignRemove(packet.U32(2)); }> },
    { 0x0133, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvVendingItemList(packet); }> },
    { 0x0800, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvVendingItemList(packet); }> },
    { 0x0135, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvVendingBuyFailure(packet.I16(2), packet.I16(4), packet.U8(6));
      }> },
    { 0x0136, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMyShopItemList(packet); }> },
    { 0x0137, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvVendingSold(packet.U16(2), packet.U16(4));
      }> },
    { 0x081B, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvBuyingStoreSold(packet.I32(2), packet.I16(6), packet.I32(8));
      }> },
};

// The 63-byte record adds the equip-location mask and the look number.
SItemInfo ReadMerchantRecord(const CPacketView& packet, std::size_t at)
{
    // The last two arguments are the reverse of those used for the own shop's records, since index
    // and count trade places between the two layouts.
    SItemInfo item = ReadPricedItemRecord(packet, at, 6, 4);
    item.m_location = packet.I32(at + 57);
    item.m_viewKind = packet.U16(at + 61);
    return item;
}

std::uint32_t VendingNowSeconds()
{
    return static_cast<std::uint32_t>(plat::UnixTime());
}

} // namespace

std::span<const SGamePacketRow> VendingPacketRows()
{
    return kVendingRows;
}

// Dragging an icon, or an open chat room, ends the shop making on the server at once.
void CGameMode::OnRecvOpenShopMake(std::int16_t slotCount)
{
    // Checked before anything is stored, so a drag leaves the slot count and the shop list as they
    // were.
    if (m_drag.m_kind != SDragRecord::kNone) {
        SendMsg(GMSG_REQ_VENDING_CLOSE);
        return;
    }
    // The server's number is forced into 3 to 13: 0 or a negative count gives 3, and 20 gives 13.
    g_clientState.m_sellShopSlotCount = std::clamp<int>(slotCount, kVendingFewestSlots, kVendingMostSlots);
    g_clientState.ClearMyShopMakeList();
    // By this point the slot count is set and the old list is gone; the refusal only stops the
    // window from being made.
    if (m_host.HasWindow(kVendingChatRoomMakeWnd) || m_host.HasWindow(kChatRoomWnd)) {
        m_host.ShowMsgBox(GetMsgString(kVendingRefusedMsg), kBoxTitle, kBoxWidth, kBoxHeight);
        SendMsg(GMSG_REQ_VENDING_CLOSE);
        return;
    }
    m_host.MakeWindow(CClientState::kShopMakeWnd);
    // The window is set up only after it exists and only if it offers the setup interface; a null
    // cast skips the step.
    if (auto* shopMake = dynamic_cast<IVendingShopSetUp*>(m_host.GetWindow(CClientState::kShopMakeWnd))) {
        shopMake->SetUpVendingShop();
    }
}

// The actor keeps its own copy of the title.
void CGameMode::OnRecvShopSign(std::uint32_t accountId, const std::string& title)
{
    // An account with no viewed actor is ignored, so its sign is not remembered for later.
    if (CGameActor* actor = ViewedActor(accountId)) {
        actor->SendMsg(nullptr, AMSG_SHOP_SIGN, ToArg(title.c_str()), 0, 0, 0);
    }
}

void CGameMode::OnRecvShopSignRemove(std::uint32_t accountId)
{
    if (CGameActor* actor = ViewedActor(accountId)) {
        actor->SendMsg(nullptr, AMSG_SHOP_SIGN_OFF, 0, 0, 0, 0);
    }
}

// A list too short for its shop id reads the id as 0 and holds no records.
void CGameMode::OnRecvVendingItemList(const CPacketView& packet)
{
    const auto merchantId = static_cast<std::intptr_t>(packet.U32(4));
    const auto shopId = static_cast<std::intptr_t>(packet.U32(8));
    // The previous merchant's goods go first, because the loop only adds. The list is complete
    // before either window gets its refresh message.
    g_clientState.ClearMerchantItemList();
    const std::size_t count = packet.RecordCount(kVendingListHead, kVendingRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // Records start at 12, 75, 138 and so on.
        g_clientState.AddMerchantItem(ReadMerchantRecord(packet, kVendingListHead + n * kVendingRecordBytes));
    }
    m_host.MakeWindow(kVendingBrowseWnd);
    m_host.SendWindowMsg(kVendingBrowseWnd, kListRefreshMsg);
    m_host.SendWindowMsg(kVendingBrowseWnd, kVendingOwnerMsg, merchantId);
    m_host.MakeWindow(kVendingBuyWnd);
    m_host.SendWindowMsg(kVendingBuyWnd, kListRefreshMsg);
    // The buying window also gets the shop id, which the browsing window is not given.
    m_host.SendWindowMsg(kVendingBuyWnd, kVendingOwnerMsg, merchantId, shopId);
    npcDialogOpen = 1;
}

void CGameMode::OnRecvVendingBuyFailure(std::int16_t index, std::int16_t amount, std::uint8_t reason)
{
    m_host.SendManagerMsg(kChatShowMsg);
    // Reasons 6 and 7 are answered before the item lookup because their texts name no item; after
    // it, an unknown index would swallow them.
    if (reason == 6) {
        m_host.AddChatLine(GetMsgString(1695), kVendingFailureColor);
        return;
    }
    if (reason == 7) {
        m_host.AddChatLine(GetMsgString(1797), kVendingRefusedColor);
        return;
    }
    const SItemInfo item = g_clientState.FindMerchantPurchaseItem(index);
    // Without an item there is no name to put in the line, so the remaining reasons end silently.
    if (item.m_index == 0) {
        return;
    }
    const std::string name = item.GetFullName();
    std::string line;
    // Reasons 1, 2 and 8 fill text 229 with the item name and a second text; 4 and 5 fill their
    // own text with the name and the amount. Others, such as 0 and 3, add no line.
    switch (reason) {
    case 1:
        line = FormatMsg(229, name, GetMsgString(55));
        break;
    case 2:
        line = FormatMsg(229, name, GetMsgString(56));
        break;
    case 4:
        line = FormatMsg(240, name, amount);
        break;
    case 5:
        line = FormatMsg(281, name, amount);
        break;
    case 8:
        line = FormatMsg(229, name, GetMsgString(1878));
        break;
    default:
        return;
    }
    m_host.AddChatLine(line, kVendingFailureColor);
}

// An own shop list without records means the shop did not open: the shop state ends.
void CGameMode::OnRecvMyShopItemList(const CPacketView& packet)
{
    // In a replay the opening message is raised from here, before the list is cleared and
    // refilled.
    if (g_ReplayPlaying) {
        SendMsg(GMSG_REQ_VENDING_OPEN);
    }
    g_clientState.ClearMyShopList();
    const std::size_t count = packet.RecordCount(kMyShopListHead, kMyShopRecordBytes);
    // The own list is already empty here. The trade windows are closed and the merchant lists
    // dropped too, and the return keeps the shop from being filled.
    if (count == 0) {
        SendMsg(GMSG_CLOSE_TRADE_WINDOWS);
        DeleteWindows({ kVendingBrowseWnd, kVendingBuyWnd });
        g_clientState.ClearMerchantLists();
        return;
    }
    for (std::size_t n = 0; n < count; ++n) {
        // Records start at 8, 65, 122 and so on.
        g_clientState.AddMyShopItem(ReadPricedItemRecord(packet, kMyShopListHead + n * kMyShopRecordBytes, 4, 6));
    }
}

void CGameMode::OnRecvVendingSold(std::uint16_t index, std::uint16_t amount)
{
    // The sale is stamped with the local clock, as no time is read from the packet. Both numbers
    // are read unsigned and turned signed here, so 0xFFFF is recorded as -1.
    RecordVendingSale(
        VendingNowSeconds(), static_cast<std::int16_t>(index), static_cast<std::int16_t>(amount), 0, 0);
}

void CGameMode::OnRecvBuyingStoreSold(std::int32_t itemId, std::int16_t amount, std::int32_t price)
{
    RecordBuyingStoreSale(VendingNowSeconds(), static_cast<std::uint32_t>(itemId), amount, price, 0, 0);
}
