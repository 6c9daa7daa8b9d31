/*
 * Handles the answers of four shops: the NPC shop, the point shop, the cash shop and one whose
 * results fill a window of their own. Offers are decoded into the shop lists of g_clientState
 * first, and then the shop windows are made and refreshed to read them. Result codes are turned
 * into a message id and a colour by small functions, and ShowShopResultLine prints them, with id 0
 * meaning silence. Point balances are kept in g_clientState for the point shop but passed straight
 * to the window for the cash shop.
 */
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
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kGoodsShopWnd = 22;
constexpr int kGoodsPurchaseWnd = 23;
constexpr int kGoodsSellWnd = 24;
constexpr int kCashPointWnd = 184;
constexpr int kParaResultWnd = 256;
constexpr int kCashShopMainWnd = 318;
constexpr int kShopLayoutMsg = 36;
constexpr int kCashShopOpenMsg = 120;
constexpr int kCashShopPointsMsg = 122;
constexpr std::uint32_t kShopDoneColor = 0xFFFF00;
constexpr std::uint32_t kShopErrorColor = 0x0000FF;
// Inventory index 2, price 4 and sale price 4 bytes; the item id is not sent and comes from the
// inventory.
constexpr std::size_t kSellListRecordBytes = 10;
constexpr std::size_t kPointListHead = 12;
// Price 4, sale price 4, type 1 and item id 4 bytes.
constexpr std::size_t kPointListRecordBytes = 13;
constexpr std::size_t kParaResultHead = 6;
// Item id 4, count 2 and price 4 bytes.
constexpr std::size_t kParaResultRecordBytes = 10;
constexpr std::uint16_t kCashShopClosePacket = 0x0844;
constexpr const char* kPortalRefusalLine = "Sorvik 유저는 12월 3일부로 유료아이템 구매가 불가능합니다.";

// A result's chat line: the message and its colour; message 0 for none.
struct SShopResultLine {
    int msgId = 0;
    // The default is the error colour, so an answer given as a message alone, such as { 55 }, is a
    // failure line. Successes must name their colour.
    std::uint32_t color = kShopErrorColor;
};

// Results without a case, such as 4 to 8, give message 0 and so print nothing.
SShopResultLine NpcShopBuyLine(std::uint8_t result)
{
    switch (result) {
    case 0:
        return { 54, kShopDoneColor };
    case 1:
        return { 55 };
    case 2:
        return { 56 };
    case 3:
        return { 221 };
    case 9:
        return { 1940 };
    case 10:
        return { 2917, kShopDoneColor };
    case 11:
        return { 3554 };
    case 12:
        return { 3555, kShopDoneColor };
    case 13:
        return { 3557 };
    case 14:
        return { 3556 };
    default:
        return {};
    }
}

SShopResultLine PointShopBuyLine(std::int16_t result)
{
    // Indexed by the result: 1 gives 1227 and 9 gives 1572. Slot 0 is a filler that keeps the
    // numbers aligned, as result 0 returns before the lookup.
    constexpr int kFailureMsgs[] = { 0, 1227, 1228, 56, 1229, 1230, 1254, 1813, 1814, 1572 };
    if (result == 0) {
        return { 54, kShopDoneColor };
    }
    if (result < 0 || result > 9) {
        return {};
    }
    return { kFailureMsgs[result] };
}

SShopResultLine ParaShopLine(std::int16_t result)
{
    // The first ten answers are the NPC shop's; -1 is this shop's own refusal.
    if (result == -1) {
        return { 3043 };
    }
    // The range is checked before the cast to eight bits; without that, 256 would turn into 0 and
    // read as a success. It also keeps out the codes from 10 up, which NpcShopBuyLine would
    // answer.
    return result >= 0 && result <= 9 ? NpcShopBuyLine(static_cast<std::uint8_t>(result)) : SShopResultLine {};
}

// 0x0845 and 0x0A2B share one handler, because both values sit at the same offsets in either
// packet.
const SGamePacketRow kCashShopRows[] = {
    { 0x00C7, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvShopSellList(p); } },
    { 0x00CA, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvShopBuyResult(p.U8(2)); } },
    { 0x0287, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPointShopList(p); } },
    { 0x0289,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPointShopBuyResult(p.I32(2), p.I32(6), p.I16(10)); } },
    { 0x0845, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashShopOpen(p.U32(2), p.U32(6)); } },
    { 0x0A2B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashShopOpen(p.U32(2), p.U32(6)); } },
    { 0x08D3, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashShopPoints(p.U32(2), p.U32(6)); } },
    { 0x0849,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCashShopBuyResult(p.I16(6), p.U32(8), p.U32(12)); } },
    { 0x0B4E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvParaShopResult(p); } },
};

} // namespace

std::span<const SGamePacketRow> CashShopPacketRows()
{
    return kCashShopRows;
}

void CGameMode::ShowShopResultLine(int msgId, std::uint32_t color)
{
    // Id 0 also skips the manager message, so a silent result leaves the chat alone.
    if (msgId != 0) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(msgId), color);
    }
}

// Items marked as favourites stay out of the offer while the inventory's deal lock is on.
void CGameMode::OnRecvShopSellList(const CPacketView& packet)
{
    g_clientState.ClearShopItemLists();
    // Each record is looked up in the inventory; the list keeps no more than the bound.
    const std::size_t count = std::min(packet.RecordCount(kListHeadBytes, kSellListRecordBytes), kMaxShopPacketRecords);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kSellListRecordBytes;
        const SItemInfo item = g_clientState.GetItemByIndex(packet.I16(at));
        // Index 0 marks an item the inventory does not have, so a record for it is left out
        // instead of being offered as an empty entry.
        if (item.m_index == 0 || (item.m_stateB != 0 && g_clientState.m_bBlockPrivateTab != 0)) {
            continue;
        }
        // The prices come from the packet; id, type and identified state come from the inventory
        // item, since the record does not carry them.
        SItemListRecord record;
        record.m_index = item.m_index;
        record.m_itemId = item.ItemIdNumber();
        record.m_price = packet.I32(at + 2);
        record.m_salePrice = packet.I32(at + 6);
        record.m_itemType = item.m_itemType;
        record.m_isIdentified = item.m_isIdentified;
        g_clientState.AddShopGoodsFromList(record, true);
    }
    // The windows are made after the list is filled, so their refresh shows the new goods.
    m_host.MakeWindow(kGoodsShopWnd);
    m_host.SendWindowMsg(kGoodsShopWnd, kShopLayoutMsg, 1, 0);
    m_host.SendWindowMsg(kGoodsShopWnd, kListRefreshMsg);
    m_host.MakeWindow(kGoodsSellWnd);
    m_host.SendWindowMsg(kGoodsSellWnd, kListRefreshMsg);
}

void CGameMode::OnRecvShopBuyResult(std::uint8_t result)
{
    const SShopResultLine line = NpcShopBuyLine(result);
    ShowShopResultLine(line.msgId, line.color);
    // Closes the shop on failure too; the chat line is what tells the two apart.
    DeleteWindows({ kGoodsShopWnd, kGoodsPurchaseWnd });
}

void CGameMode::OnRecvPointShopList(const CPacketView& packet)
{
    // An open point or cash shop window blocks the offer before the lists are cleared, so the
    // goods already held are left untouched.
    if (m_host.HasWindow(kCashPointWnd) || m_host.HasWindow(kCashShopMainWnd)) {
        return;
    }
    g_clientState.ClearShopItemLists();
    // The lists are already empty here, so a refused account is not left with goods from an
    // earlier shop.
    if (g_clientState.m_isPortalAccount == 1) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(kPortalRefusalLine, kShopErrorColor);
        return;
    }
    const std::size_t count = packet.RecordCount(kPointListHead, kPointListRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kPointListHead + n * kPointListRecordBytes;
        SItemListRecord record;
        // These goods are not in the player's inventory, so there is no index to give; -1 cannot
        // be taken for a real one.
        record.m_index = -1;
        record.m_price = packet.I32(at);
        record.m_salePrice = packet.I32(at + 4);
        record.m_itemType = packet.U8(at + 8);
        record.m_itemId = packet.I32(at + 9);
        record.m_isIdentified = 1;
        g_clientState.AddShopGoodsFromList(record, false);
    }
    // Both balances are in the packet's head, in front of the first record at 12, and are stored
    // before the windows that follow are made.
    g_clientState.m_pointBalance = packet.I32(4);
    g_clientState.m_secondBalance = packet.I32(8);
    npcDialogOpen = 1;
    m_host.MakeWindow(kGoodsShopWnd);
    m_host.SendWindowMsg(kGoodsShopWnd, kShopLayoutMsg, 0, 1);
    m_host.SendWindowMsg(kGoodsShopWnd, kListRefreshMsg);
    m_host.MakeWindow(kGoodsPurchaseWnd);
    m_host.SendWindowMsg(kGoodsPurchaseWnd, kShopLayoutMsg, 1, 0);
    m_host.SendWindowMsg(kGoodsPurchaseWnd, kListRefreshMsg);
}

void CGameMode::OnRecvPointShopBuyResult(std::int32_t points, std::int32_t secondPoints, std::int16_t result)
{
    // Result 8 updates the balances like a success, yet still prints message 1814 in the error
    // colour. With other results the balances sent are ignored.
    if (result == 0 || result == 8) {
        g_clientState.m_pointBalance = points;
        g_clientState.m_secondBalance = secondPoints;
        if (UIWindow* shop = m_host.GetWindow(kGoodsShopWnd)) {
            shop->Invalidate();
        }
    }
    const SShopResultLine line = PointShopBuyLine(result);
    ShowShopResultLine(line.msgId, line.color);
}

// An open cash shop is closed by the packet; one that cannot be made tells the server so.
void CGameMode::OnRecvCashShopOpen(std::uint32_t first, std::uint32_t second)
{
    // The same packet thus works as a switch: a first one opens the shop and a second one closes
    // it.
    if (m_host.HasWindow(kCashShopMainWnd)) {
        m_host.DeleteWindow(kCashShopMainWnd);
        return;
    }
    if (m_host.MakeWindow(kCashShopMainWnd)) {
        // The two values go to the window and are not stored here, so they have to be sent right
        // after it is made.
        m_host.SendWindowMsg(kCashShopMainWnd, kCashShopOpenMsg, first, second);
    } else {
        SendIdOnly(kCashShopClosePacket);
    }
}

void CGameMode::OnRecvCashShopPoints(std::uint32_t first, std::uint32_t second)
{
    // The points are dropped when the shop is closed; OnRecvCashShopOpen brings both values again.
    if (m_host.HasWindow(kCashShopMainWnd)) {
        m_host.SendWindowMsg(kCashShopMainWnd, kCashShopPointsMsg, first, second);
    }
}

void CGameMode::OnRecvCashShopBuyResult(std::int16_t result, std::uint32_t first, std::uint32_t second)
{
    if (result == 0 || result == 8) {
        OnRecvCashShopPoints(first, second);
        // Result 0 passes id 0, so a plain success changes the points without a chat line.
        ShowShopResultLine(result == 8 ? 1814 : 0, kShopErrorColor);
        return;
    }
    // Results 9 to 12 map onto consecutive messages, 9 to 1944 and 12 to 1947; the rest share
    // message 57.
    ShowShopResultLine(result >= 9 && result <= 12 ? 1944 + (result - 9) : 57, kShopErrorColor);
}

void CGameMode::OnRecvParaShopResult(const CPacketView& packet)
{
    const SShopResultLine line = ParaShopLine(packet.I16(4));
    ShowShopResultLine(line.msgId, line.color);
    const std::size_t count = packet.RecordCount(kParaResultHead, kParaResultRecordBytes);
    // An answer without records opens no window; GMSG_REQ_9D8 is sent to the mode instead.
    if (count == 0) {
        SendMsg(GMSG_REQ_9D8);
        return;
    }
    m_host.MakeWindow(kParaResultWnd);
    // The window is sized for the rows it took: a full window refuses the rest of a long list.
    std::size_t shown = 0;
    if (auto* window = dynamic_cast<IParaResultWindow*>(m_host.GetWindow(kParaResultWnd))) {
        for (; shown < count; ++shown) {
            const std::size_t at = kParaResultHead + shown * kParaResultRecordBytes;
            SItemInfo item;
            // The row describes a result and is not an inventory entry, hence no index; the single
            // price fills both price fields.
            item.m_index = -1;
            item.SetItemId(packet.I32(at));
            item.m_count = packet.I16(at + 4);
            item.m_price = packet.I32(at + 6);
            item.m_salePrice = item.m_price;
            item.m_isIdentified = 1;
            // Leaving before the increment keeps shown at the number of rows the window accepted.
            // If it refuses the fourth item, shown is 3.
            if (!window->AddResultItem(item)) {
                break;
            }
        }
    }
    const auto rows = static_cast<std::intptr_t>(shown);
    // Up to two rows fit the base height of 120, and each further row adds 32: five rows give 3 *
    // 32 + 120 = 216. The row count is signed because 0 - 2 in an unsigned type would wrap to a
    // huge height.
    m_host.SendWindowMsg(kParaResultWnd, kShopLayoutMsg, std::max<std::intptr_t>(0, rows - 2) * 32 + 120);
    m_host.SendWindowMsg(kParaResultWnd, kListRefreshMsg);
}
