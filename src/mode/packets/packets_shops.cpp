/*
 * Turns shop packets and a few item packets into client state, windows and chat lines. A table
 * ties packet ids to CGameMode handlers, and small readers decode fixed-size wire records into
 * SItemInfo. The list handlers clear a list in g_clientState, refill it from the packet, then make
 * the windows and ask them to refresh, so the data is in place before a window is told to show it.
 * Making a shop runs through one shared check and one shared window opener, and the failure
 * handler later closes or releases that same window. The item handlers copy an item out of client
 * state, change it and store it back.
 */
#include "actor/actorrecords.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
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
#include <vector>

namespace {

constexpr std::uint32_t kShopFailureColor = 0x0000FF;
constexpr std::uint32_t kObtainedNoticeColor = 0x62B0FF;

// Values of the kind byte in the failure packet. Another value touches no window, though its
// reason can still print a chat line.
enum EShopKind : std::uint8_t { kSellShop = 100, kBuyShop = 101 };

constexpr int kChatRoomMakeWnd = 27;
constexpr int kShopRefusedMsg = 587;
constexpr int kShopValueMsg = 28;
constexpr int kShopSecondValueMsg = 119;
constexpr int kHeightMsg = 36;
constexpr int kItemChangedMsg = 24;

constexpr int kMyShopWnd = 45;
constexpr int kVendingWnd = 43;
constexpr int kVendingPurchaseWnd = 44;
constexpr int kMyBuyShopWnd = 176;
constexpr int kBuyShopWnd = 177;
constexpr int kBuyShopSellWnd = 178;
constexpr int kSpecialShopWnd = 254;
constexpr int kSpecialPurchaseWnd = 255;
constexpr int kSpecialResultWnd = 256;
constexpr int kItemCollectionWnd = 12;

// Record n of a list starts at the head plus n times the record size: the third selling record is
// at 17 + 2 * 63 = 143.
constexpr std::size_t kSellRecordBytes = 63;
// The records follow two 32-bit values at 4 and 8, the own-shop byte at 12 and the open time at 13
// to 16.
constexpr std::size_t kSellListHead = 17;
constexpr std::size_t kBuyRecordBytes = 11;
// The buying list has a further 32-bit value at 17; the handler does not read bytes 21 to 24, and
// the records start after them.
constexpr std::size_t kBuyListHead = 25;
constexpr std::size_t kSpecialRecordBytes = 34;
constexpr std::size_t kSpecialResultRecordBytes = 29;
constexpr std::size_t kSpecialResultHead = 5;
constexpr std::size_t kSellMakeHead = 5;

// The line a shop failure's reason prints, for either kind; 0 for none.
int ShopFailureMsg(std::uint8_t reason)
{
    switch (reason) {
    case 2:
        return 2983;
    case 3:
        return 1954;
    case 8:
        return 56;
    default:
        return 0;
    }
}

// What a failed shop opening does to its making window.
enum class EShopFailureStep { Nothing, Close, Wait, CloseAll };

// Reason 8 is the one whose step depends on the kind. The step is chosen apart from the chat line:
// reason 2 releases the window and prints a line, reason 0 closes it silently, and reason 5 does
// neither.
EShopFailureStep ShopFailureStep(std::uint8_t kind, std::uint8_t reason)
{
    switch (reason) {
    case 0:
        return EShopFailureStep::Close;
    case 1:
    case 2:
    case 3:
        return EShopFailureStep::Wait;
    case 4:
    case 6:
    case 7:
        return EShopFailureStep::CloseAll;
    case 8:
        return kind == kBuyShop ? EShopFailureStep::Wait : EShopFailureStep::CloseAll;
    default:
        return EShopFailureStep::Nothing;
    }
}

// Decodes one 63-byte record: the shared reader fills the priced item, then the two extra values
// at offsets 57 and 61 complete it.
SItemInfo ShopSellRecord(const CPacketView& packet, std::size_t at)
{
    SItemInfo item = ReadPricedItemRecord(packet, at, 6, 4);
    ReadItemExtraValues(packet, at + 57, at + 61, item);
    return item;
}

// The 11-byte record carries no index of its own, so the caller supplies the position. Positions
// must start at 1, because handlers here take an m_index of 0 to mean that no item was found.
SItemInfo ShopBuyRecord(const CPacketView& packet, std::size_t at, int position)
{
    SItemInfo item;
    item.m_price = packet.I32(at);
    item.m_salePrice = item.m_price;
    item.m_count = packet.U16(at + 4);
    item.m_itemType = packet.U8(at + 6);
    item.SetItemId(packet.I32(at + 7));
    item.m_index = position;
    item.m_isIdentified = 1;
    return item;
}

// The record's 16-bit value is kept in tenths, as item weights are.
SItemInfo SpecialShopRecord(const CPacketView& packet, std::size_t at)
{
    SItemInfo item;
    item.SetItemId(packet.I32(at));
    item.m_itemType = packet.U8(at + 4);
    // The one price the record names is the price quoted and the price paid.
    item.m_price = packet.I32(at + 5);
    item.m_salePrice = item.m_price;
    item.m_count = packet.I32(at + 9);
    // The integer division drops the last digit: a wire value of 1205 is kept as 120.
    item.m_weight = packet.U16(at + 13) / 10;
    item.m_refineLevel = packet.U8(at + 15);
    ReadItemCards(packet, at + 16, item);
    item.m_index = packet.I16(at + 32);
    item.m_isIdentified = 1;
    item.m_hasIndex = 1;
    return item;
}

// Differs from the list record of the same shop: the count is 16 bits wide instead of 32, and
// neither type nor weight is sent. The index at 27 closes the 29-byte record.
SItemInfo SpecialResultRecord(const CPacketView& packet, std::size_t at)
{
    SItemInfo item;
    item.SetItemId(packet.I32(at));
    item.m_count = packet.I16(at + 4);
    // The one price the result names is the price quoted and the price paid.
    item.m_price = packet.I32(at + 6);
    item.m_salePrice = item.m_price;
    item.m_refineLevel = packet.U8(at + 10);
    ReadItemCards(packet, at + 11, item);
    item.m_index = packet.I16(at + 27);
    item.m_isIdentified = 1;
    return item;
}

// The changed fields of an upgraded item: the refine level (16-bit), the cards and options
// after it.
void ReadUpgrade(const CPacketView& packet, std::size_t refineAt, SItemInfo& item)
{
    // The two upgrade packets differ in where this block starts. With refineAt 5 the cards are at
    // 7 and the options at 23; with refineAt 4 they are at 6 and 22.
    item.m_refineLevel = packet.U16(refineAt);
    ReadItemCards(packet, refineAt + 2, item);
    ReadItemOptions(packet, refineAt + 18, item);
}

// Gives null both when the host has no such window and when the window does not implement the
// requested interface, so callers must test the result before using it.
template <class Window> Window* ShopWindow(IGameModeHost& host, int id)
{
    return dynamic_cast<Window*>(host.GetWindow(id));
}

// A window that is missing or does not take an open time is passed over, so callers need no check
// of their own.
void SetShopOpenTime(IGameModeHost& host, int id, std::uint32_t openTime)
{
    if (auto* window = ShopWindow<IShopOpenTime>(host, id)) {
        window->SetShopOpenTime(openTime);
    }
}

// The two packets with only byte fields are unpacked here and handed over as plain values; the
// other handlers get the view and read their own offsets. The lambdas capture nothing, which is
// what lets them serve as template arguments of WholeOnly.
const SGamePacketRow kShopRows[] = {
    { 0x0A81,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvShopOpenFailed(packet.U8(2), packet.U8(3)); } },
    { 0x0A93, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvBuyShopMake(packet.U8(2)); } },
    { 0x0A7E, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSellShopMake(packet); }> },
    { 0x0A8D, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSellShopList(packet); }> },
    { 0x0A91, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvBuyShopList(packet); }> },
    { 0x0AA9, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSpecialShopList(packet); } },
    { 0x0AAB, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSpecialShopResult(packet); }> },
    { 0x0B13, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemUpgrade(packet); }> },
    { 0x0AB9, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemUpgradeEx(packet); }> },
    { 0x0A96, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvHeldItem(packet); }> },
    { 0x0ADD, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemDropped(packet); }> },
    { 0x0ADA, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemObtainedNotice(packet); }> },
};

} // namespace

// The span points at a table with static storage, so it stays valid after the call.
std::span<const SGamePacketRow> ShopPacketRows()
{
    return kShopRows;
}

// Works in two independent parts: the making window is handled for the two known kinds, then the
// reason alone decides the chat line. With reason 8, kind 101 only releases its window while kind
// 100 clears the list and closes it, yet both print message 56.
void CGameMode::OnRecvShopOpenFailed(std::uint8_t kind, std::uint8_t reason)
{
    if (kind == kSellShop || kind == kBuyShop) {
        const int makeWnd = kind == kSellShop ? CClientState::kShopMakeWnd : CClientState::kShopMakeWnd2;
        switch (ShopFailureStep(kind, reason)) {
        case EShopFailureStep::Close:
            m_host.DeleteWindow(makeWnd);
            g_clientState.ClearMyShopMakeList();
            break;
        case EShopFailureStep::Wait:
            if (auto* window = ShopWindow<IShopMakeWindow>(m_host, makeWnd)) {
                // The window and its make list are kept here; only the waiting state is lifted.
                window->SetWaiting(false);
            }
            break;
        case EShopFailureStep::CloseAll:
            g_clientState.ClearMyShopMakeList();
            m_host.DeleteWindow(makeWnd);
            // The buying kind also has a mirror window to take down, which the plain Close step
            // leaves alone.
            if (kind == kBuyShop) {
                m_host.DeleteWindow(CClientState::kMirrorWnd2);
            }
            break;
        case EShopFailureStep::Nothing:
            break;
        }
    }
    if (const int msg = ShopFailureMsg(reason); msg != 0) {
        m_host.AddChatLine(GetMsgString(msg), kShopFailureColor);
    }
}

// Must run before a making handler changes anything, so that a refused packet leaves the slot
// counts and the make list as they were. On refusal the caller's cancel message is sent from here,
// and the caller only has to return.
bool CGameMode::MayMakeShop(int cancelMsg)
{
    if (shopMakeBlocked == 0 && m_drag.m_kind == SDragRecord::kNone) {
        return true;
    }
    SendMsg(cancelMsg);
    return false;
}

// The make list is emptied before the checks, so it is lost even when the window is refused. An
// alsoBlocking of 0 means that no window beyond the two chat-room ones blocks the opening.
void CGameMode::OpenShopMakeWindow(int windowId, int alsoBlocking, std::span<const std::uint16_t> indexes)
{
    g_clientState.ClearMyShopMakeList();
    if (m_host.HasWindow(kChatRoomMakeWnd) || m_host.HasWindow(kChatRoomWnd)
        || (alsoBlocking != 0 && m_host.HasWindow(alsoBlocking))) {
        m_host.ShowMsgBox(GetMsgString(kShopRefusedMsg), kBoxTitle, kBoxWidth, kBoxHeight);
        return;
    }
    m_host.MakeWindow(windowId);
    if (auto* window = ShopWindow<IShopMakeWindow>(m_host, windowId)) {
        window->OpenShopMake(indexes);
    }
}

// An open selling window blocks this one through the second argument; the selling handler passes 0
// there and has no such check. The slot count is forced into 2 to 5, so 0 becomes 2 and 9 becomes
// 5. No item indexes are sent for this kind, hence the empty span.
void CGameMode::OnRecvBuyShopMake(std::uint8_t slotCount)
{
    if (!MayMakeShop(GMSG_REQ_A94)) {
        return;
    }
    g_clientState.m_buyShopSlotCount = std::clamp<int>(slotCount, 2, 5);
    OpenShopMakeWindow(CClientState::kShopMakeWnd2, CClientState::kShopMakeWnd, {});
}

// The indexes are copied before a message box can run frames (and the pump) again.
void CGameMode::OnRecvSellShopMake(const CPacketView& packet)
{
    if (!MayMakeShop(GMSG_REQ_A8C)) {
        return;
    }
    // Forced into 3 to 13: 1 becomes 3 and 20 becomes 13.
    g_clientState.m_sellShopSlotCount = std::clamp<int>(packet.U8(4), 3, 13);
    // Index n is read at 5 + 2 * n, the third one at 9. A packet without indexes gives an empty
    // vector, and the window is still opened.
    std::vector<std::uint16_t> indexes(packet.RecordCount(kSellMakeHead, 2));
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        indexes[n] = packet.U16(kSellMakeHead + 2 * n);
    }
    OpenShopMakeWindow(CClientState::kShopMakeWnd, 0, indexes);
}

// One packet serves both the player's own shop and somebody else's. The own flag picks the list to
// fill and the windows to show, and the two must stay in step because the windows are refreshed
// right after filling.
void CGameMode::OnRecvSellShopList(const CPacketView& packet)
{
    const std::int32_t valueP = packet.I32(4);
    const std::int32_t valueR = packet.I32(8);
    // Only the value 1 means the own shop; any other value takes the path of another's shop.
    const bool own = packet.U8(12) == 1;
    const std::uint32_t openTime = packet.U32(13);
    const std::size_t count = packet.RecordCount(kSellListHead, kSellRecordBytes);
    // Clearing first makes a repeated packet replace the entries instead of adding to them. The
    // list of the other path is left untouched.
    if (own) {
        g_clientState.ClearMyShopList();
    } else {
        g_clientState.ClearMerchantItemList();
    }
    for (std::size_t n = 0; n < count; ++n) {
        const SItemInfo item = ShopSellRecord(packet, kSellListHead + n * kSellRecordBytes);
        if (own) {
            g_clientState.AddMyShopItem(item);
        } else {
            g_clientState.AddMerchantItem(item);
        }
    }
    if (own) {
        m_host.MakeWindow(kMyShopWnd);
        if (auto* window = ShopWindow<IMyShopWindow>(m_host, kMyShopWnd)) {
            // PrepareShop comes before the refresh and the values, and all of them depend on the
            // window offering IMyShopWindow.
            window->PrepareShop();
            m_host.SendWindowMsg(kMyShopWnd, kListRefreshMsg);
            m_host.SendWindowMsg(kMyShopWnd, kShopValueMsg, valueP);
            SetShopOpenTime(m_host, kMyShopWnd, openTime);
        }
    } else {
        // Another's shop is shown in two windows, each made before it is sent its messages. valueR
        // goes only to the purchase window, as the second argument beside valueP.
        m_host.MakeWindow(kVendingWnd);
        m_host.SendWindowMsg(kVendingWnd, kListRefreshMsg);
        m_host.SendWindowMsg(kVendingWnd, kShopValueMsg, valueP, 0);
        SetShopOpenTime(m_host, kVendingWnd, openTime);
        m_host.MakeWindow(kVendingPurchaseWnd);
        m_host.SendWindowMsg(kVendingPurchaseWnd, kListRefreshMsg);
        m_host.SendWindowMsg(kVendingPurchaseWnd, kShopValueMsg, valueP, valueR);
    }
    // Set on both paths, even when the list held no records.
    shopOpen = 1;
}

// Follows the same course as the selling list but with three values: valueP goes to the shop
// windows of either path, valueR travels in a message of its own, and valueQ is sent only to the
// window for selling to another's shop.
void CGameMode::OnRecvBuyShopList(const CPacketView& packet)
{
    const std::int32_t valueP = packet.I32(4);
    const std::int32_t valueQ = packet.I32(8);
    const bool own = packet.U8(12) == 1;
    const std::uint32_t openTime = packet.U32(13);
    const std::int32_t valueR = packet.I32(17);
    const std::size_t count = packet.RecordCount(kBuyListHead, kBuyRecordBytes);
    if (own) {
        g_clientState.ClearMyShopList();
    } else {
        g_clientState.ClearMerchantItemList();
    }
    for (std::size_t n = 0; n < count; ++n) {
        // Entries are numbered from 1 in wire order, as the record itself has no index.
        const SItemInfo item = ShopBuyRecord(packet, kBuyListHead + n * kBuyRecordBytes, static_cast<int>(n + 1));
        if (own) {
            g_clientState.AddMyShopItem(item);
        } else {
            g_clientState.AddMerchantItem(item);
        }
    }
    if (own) {
        m_host.MakeWindow(kMyBuyShopWnd);
        if (auto* window = ShopWindow<IMyShopWindow>(m_host, kMyBuyShopWnd)) {
            window->PrepareShop();
            m_host.SendWindowMsg(kMyBuyShopWnd, kListRefreshMsg);
            m_host.SendWindowMsg(kMyBuyShopWnd, kShopSecondValueMsg, valueR);
            m_host.SendWindowMsg(kMyBuyShopWnd, kShopValueMsg, valueP);
            SetShopOpenTime(m_host, kMyBuyShopWnd, openTime);
        }
    } else {
        m_host.MakeWindow(kBuyShopWnd);
        m_host.SendWindowMsg(kBuyShopWnd, kListRefreshMsg);
        m_host.SendWindowMsg(kBuyShopWnd, kShopValueMsg, valueP);
        m_host.SendWindowMsg(kBuyShopWnd, kShopSecondValueMsg, valueR);
        SetShopOpenTime(m_host, kBuyShopWnd, openTime);
        m_host.MakeWindow(kBuyShopSellWnd);
        m_host.SendWindowMsg(kBuyShopSellWnd, kListRefreshMsg);
        m_host.SendWindowMsg(kBuyShopSellWnd, kShopValueMsg, valueP, valueQ);
        // The mirror window belongs to another's shop only; it is refreshed but gets no values.
        m_host.MakeWindow(CClientState::kMirrorWnd3);
        m_host.SendWindowMsg(CClientState::kMirrorWnd3, kListRefreshMsg);
    }
    shopOpen = 1;
}

// The goods are replaced as a whole, then both windows are sized and refreshed, even when nothing
// is left to offer.
void CGameMode::OnRecvSpecialShopList(const CPacketView& packet)
{
    g_clientState.ClearShopItemLists();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kSpecialRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const SItemInfo item = SpecialShopRecord(packet, kListHeadBytes + n * kSpecialRecordBytes);
        // The count is signed, so zero and negative counts are both left out. The offset depends
        // on n, so a skipped row does not shift the ones after it.
        if (item.m_count > 0) {
            g_clientState.AppendShopGoods(item);
        }
    }
    for (const int window : { kSpecialShopWnd, kSpecialPurchaseWnd }) {
        m_host.MakeWindow(window);
        m_host.SendWindowMsg(window, kHeightMsg);
        m_host.SendWindowMsg(window, kListRefreshMsg);
    }
}

// Everything here depends on the result window: if it cannot be made, the packet's rows and its
// failure line are both dropped.
void CGameMode::OnRecvSpecialShopResult(const CPacketView& packet)
{
    if (!m_host.MakeWindow(kSpecialResultWnd)) {
        return;
    }
    const std::size_t count = packet.RecordCount(kSpecialResultHead, kSpecialResultRecordBytes);
    // The window is sized for the rows it took: a full window refuses the rest of a long list.
    std::size_t shown = 0;
    if (auto* window = ShopWindow<IParaResultWindow>(m_host, kSpecialResultWnd)) {
        // The bound is tested before the record is read, so no row past the packet's count is
        // decoded. The row that the window refuses is not counted.
        while (shown < count
            && window->AddResultItem(
                SpecialResultRecord(packet, kSpecialResultHead + shown * kSpecialResultRecordBytes))) {
            ++shown;
        }
    }
    // Lists of up to two rows take the window's least height; longer ones add every row's height
    // to it.
    const std::intptr_t height = (shown < 3 ? 0 : static_cast<std::intptr_t>(shown)) * 32 + 120;
    // Two rows give 0 * 32 + 120 = 120, three give 3 * 32 + 120 = 216, and five give 280.
    m_host.SendWindowMsg(kSpecialResultWnd, kHeightMsg, height);
    m_host.SendWindowMsg(kSpecialResultWnd, kListRefreshMsg);
    // The byte before the records tells the outcome: zero adds a chat line, while the rows above
    // are shown either way.
    if (packet.U8(4) == 0) {
        m_host.AddChatLine(GetMsgString(3043), kShopFailureColor);
    }
}

// The item is looked for in the inventory, then among the worn items and the worn costume;
// an index no list holds changes nothing.
void CGameMode::OnRecvItemUpgrade(const CPacketView& packet)
{
    const int index = packet.I16(2);
    enum class EWhere { Inventory, Worn, Costume } where = EWhere::Inventory;
    SItemInfo item = g_clientState.GetItemByIndex(index);
    if (item.m_index == 0) {
        // The equipment lookups report through slot, where a negative value means not found. The
        // costume is searched only if the worn items left it negative.
        int slot = -1;
        item = g_clientState.FindEquipSlotByIndex(index, slot);
        where = EWhere::Worn;
        if (slot < 0) {
            item = g_clientState.FindCostumeSlotByIndex(index, slot);
            where = EWhere::Costume;
        }
        if (slot < 0) {
            return;
        }
    }
    // The item is a copy, so nothing changes in client state until the switch stores it back. It
    // must go to the place it was found in, which is why the search records that place.
    item.m_isDamaged = packet.U8(4);
    ReadUpgrade(packet, 5, item);
    switch (where) {
    case EWhere::Inventory:
        g_clientState.UpdateInventoryItem(item, false);
        break;
    case EWhere::Worn:
        g_clientState.EquipItem(item);
        break;
    case EWhere::Costume:
        g_clientState.PutCostumeEquipItem(item);
        break;
    }
    // An open window is told of the change, but none is made for it, unlike in
    // OnRecvItemUpgradeEx.
    if (m_host.HasWindow(kItemCollectionWnd)) {
        // The argument is the address of a local, so the receiver must not keep it after this
        // handler returns.
        m_host.SendWindowMsg(kItemCollectionWnd, kItemChangedMsg, ToArg(&item), 1);
    }
}

// An index the inventory does not hold changes nothing: storing the empty record would add a
// blank entry to the inventory.
void CGameMode::OnRecvItemUpgradeEx(const CPacketView& packet)
{
    SItemInfo item = g_clientState.GetItemByIndex(packet.I16(2));
    if (item.m_index == 0) {
        return;
    }
    // This packet has no damaged byte, so the refine level follows the index directly at 4 and the
    // item's damaged state stays as it was.
    ReadUpgrade(packet, 4, item);
    g_clientState.UpdateInventoryItem(item, false);
    if (m_host.MakeWindow(kItemCollectionWnd)) {
        m_host.SendWindowMsg(kItemCollectionWnd, kItemChangedMsg, ToArg(&item), 1);
    }
}

void CGameMode::OnRecvHeldItem(const CPacketView& packet)
{
    ApplyExchangeItem(packet, true, true);
}

// The shared ground-item reader does the common part; the two fields at 21 and 22 are set here and
// must be in the record before it is placed.
void CGameMode::OnRecvItemDropped(const CPacketView& packet)
{
    SItemAppearRecord record = ReadGroundItem(packet, kGroundItemFallTyped);
    record.effectFlag = packet.U8(21);
    record.dropKind = packet.I16(22);
    PlaceGroundItem(record);
}

// The item is a throwaway that exists only to produce its full name. Both message formats get the
// same arguments in the same order: player name, value, item name.
void CGameMode::OnRecvItemObtainedNotice(const CPacketView& packet)
{
    const std::string name = packet.Name(2);
    SItemInfo item;
    item.SetItemId(packet.I32(26));
    item.m_isIdentified = 1;
    const int value = packet.U8(30);
    const std::string text = FormatMsg(packet.U8(31) == 1 ? 3271 : 3272, name, value, item.GetFullName());
    // The time is noted next to the balloon, and the previous balloon is passed in with its
    // replacement kept, so a single member tracks the current notice.
    timedBalloonTime = plat::Ms32();
    timedBalloon = m_host.ShowNoticeBalloon(timedBalloon, text, {}, kObtainedNoticeColor, 0);
    m_host.AddChatLine(text, kObtainedNoticeColor);
}
