/*
 * Builds the client's requests that carry lists or free text, such as shop trades, guild changes,
 * mail and chat rooms. SendListRequest maps a mode message to one Request method. Each of these
 * computes the full packet size first, gives up when it exceeds kListMaxBytes, writes its fields
 * at fixed offsets and hands the body to SendVariablePacket; the emblem upload passes its bytes on
 * directly. The entries come from lists in g_clientState, g_GuildInfo and the barter manager.
 * Where a method clears such a list, it does so after the packet has been built from it.
 */
#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "appmode/modemsg.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/guildinfo.h"
#include "gamedata/iteminfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/shopplacewindow.h"
#include "mode/packets/fixedpacket.h"
#include "state/clientstate.h"
#include "ui/controls/chatroominfo.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every list packet fits a buffer of this size; a longer one is not sent at all.
constexpr std::int64_t kListMaxBytes = 2048;
// The title field is 80 bytes, and the last one stays free for the terminator.
constexpr std::size_t kListTitleBytes = 79;
// Names fill 24-byte fields: in the mail packet the receiver runs from 4 to 27 and the sender from
// 28 to 51.
constexpr std::size_t kListNameBytes = 23;
constexpr std::size_t kListPositionNameBytes = 23;
constexpr int kListCashShopWnd = 255;
constexpr int kListCashItemWnd = 12;
constexpr int kListCashBuyWnd = 254;
constexpr int kListMailComposeWnd = 264;
// The windows closed after buying; the selling set below differs only in its last id.
constexpr std::array<int, 3> kListShopBuyWnds { 25, 22, 23 };
constexpr std::array<int, 3> kListShopSellWnds { 25, 22, 24 };
constexpr int kListMailForbiddenMsg = 3028;
// The three rights are separate bits that RequestGuildPositionInfo combines. A position that may
// invite and use the storage, but not expel, is sent as 0x101.
constexpr std::uint32_t kListInviteRight = 0x01;
constexpr std::uint32_t kListExpelRight = 0x10;
constexpr std::uint32_t kListStorageRight = 0x100;

// The body of a list packet built whole (its id and length words are written again by the
// variable-packet send).
std::string ListBody(CPacketWriter& packet)
{
    // Take returns the packet with its 4 header bytes, and the next statement skips them. The
    // packet must therefore be at least 4 bytes long, which every total computed below guarantees.
    const std::vector<std::uint8_t> bytes = packet.Take();
    return std::string(bytes.begin() + 4, bytes.end());
}

// A packet of `total` bytes (already checked against the cap) with its length word.
CPacketWriter ListPacket(std::uint16_t id, std::int64_t total)
{
    // The total counts the header too. Narrowing it to 16 bits loses nothing, because callers let
    // at most 2048 through.
    CPacketWriter packet(id, static_cast<std::size_t>(total));
    packet.U16(2, static_cast<std::uint16_t>(total));
    return packet;
}

// The limit itself still fits. With 6-byte entries and a 4-byte header, 340 items make 2044 bytes
// and pass, while 341 make 2050 and do not.
bool ListFits(std::int64_t total) { return total <= kListMaxBytes; }

// The own shop's title: cut to fit its 80-byte field with the terminator; outside replay
// playback it also becomes the own shop title.
std::string ListShopTitle(std::string_view title)
{
    // The text is cut at its first zero byte and then to 79 bytes; a title without a zero byte
    // passes the first cut whole.
    std::string cut(title.substr(0, title.find('\0')).substr(0, kListTitleBytes));
    if (!g_ReplayPlaying) {
        g_clientState.m_own.m_myShopTitle = cut;
    }
    return cut;
}

std::uint32_t ListItemId(const SItemInfo& item) { return static_cast<std::uint32_t>(item.ItemIdNumber()); }

} // namespace

// Returns false only for messages it does not know. True means the message was recognised, not
// that a packet went out, since the Request methods may drop the request without a word.
bool CGameMode::SendListRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    switch (message) {
    case GMSG_REQ_SHOP_BUY:
    case GMSG_REQ_SHOP_SELL:
        RequestShopTrade(message == GMSG_REQ_SHOP_BUY);
        return true;
    case GMSG_REQ_VENDING_OPEN:
    case GMSG_REQ_BUYING_OPEN:
    case GMSG_REQ_VENDING_OPEN2:
    case GMSG_REQ_BUYING_OPEN2:
        // The meaning of value2 and value3 depends on the message. The first two forms read value2
        // as the open flag, while the second buying form reads it as the money limit.
        RequestVendingOpen(message, TextArg(value1), value2, value3);
        return true;
    case GMSG_REQ_VENDING_BUY:
    case GMSG_REQ_BUYING_STORE_SELL:
        RequestMerchantTrade(message, static_cast<std::uint32_t>(value1), static_cast<std::uint32_t>(value2));
        return true;
    case GMSG_REQ_BUYING_SELL:
    case GMSG_REQ_BUYING_SELL_NONE:
        RequestBuyingSell(static_cast<std::uint32_t>(value1), message == GMSG_REQ_BUYING_SELL);
        return true;
    case GMSG_REQ_POINT_SHOP_BUY:
        RequestPointShopBuy(static_cast<std::uint32_t>(value1));
        return true;
    case GMSG_REQ_CASH_BUY:
    case GMSG_REQ_CASH_BUY2:
        RequestCashBuy(message == GMSG_REQ_CASH_BUY2);
        return true;
    case GMSG_REQ_BARTER_BUY:
        RequestBarterBuy();
        return true;
    case GMSG_REQ_EMBLEM_UPLOAD:
        RequestEmblemUpload(FromArg<const std::uint8_t>(value1), value2);
        return true;
    case GMSG_REQ_GUILD_POSITION_CHANGES:
        RequestGuildPositionChanges();
        return true;
    case GMSG_REQ_GUILD_POSITION_INFO:
        RequestGuildPositionInfo();
        return true;
    case GMSG_REQ_MAIL_SEND:
        RequestMailSend(FromArg<const SMailSendRecord>(value1));
        return true;
    case GMSG_REQ_CHATROOM_CREATE:
    case GMSG_REQ_CHATROOM_CHANGE:
        RequestChatRoomSettings(message == GMSG_REQ_CHATROOM_CHANGE, FromArg<const SChatRoomInfo>(value1));
        return true;
    default:
        return false;
    }
}

// Sends the purchase or sell list, then empties both the lists and the screen. An empty list or a
// dead player skips only the sending; a list too long for the packet returns early and leaves
// lists and windows as they are.
void CGameMode::RequestShopTrade(bool buy)
{
    const int n = buy ? g_clientState.GetPurchaseItemCount() : g_clientState.GetSellItemCount();
    // A purchase entry takes 6 bytes and a sale entry 4, after the 4-byte header. Three items make
    // 22 bytes when buying and 16 when selling.
    const std::int64_t total = (buy ? 6 : 4) * static_cast<std::int64_t>(n) + 4;
    if (!ListFits(total)) {
        return;
    }
    if (n > 0 && playerDead == 0) {
        CPacketWriter p = ListPacket(buy ? 0x00C8 : 0x00C9, total);
        for (int i = 0; i < n; ++i) {
            if (buy) {
                const SItemInfo item = g_clientState.GetPurchaseItemAt(i);
                // A purchase entry is the count followed by the item id, so the second one has its
                // count at 10 and its id at 12.
                p.U16(4 + 6 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(item.m_count));
                p.U32(6 + 6 * static_cast<std::size_t>(i), ListItemId(item));
            } else {
                const SItemInfo item = g_clientState.GetSellItemAt(i);
                // A sale entry names the item by inventory index, not by item id, so the second
                // one fills bytes 8 to 11.
                p.U16(4 + 4 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(item.m_index));
                p.U16(6 + 4 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(item.m_count));
            }
        }
        SendVariablePacket(buy ? 0x00C8 : 0x00C9, ListBody(p));
    }
    // Has to wait until the packet is built, because the loop above reads these lists.
    g_clientState.ClearShopItemLists();
    for (const int window : buy ? kListShopBuyWnds : kListShopSellWnds) {
        m_host.DeleteWindow(window);
    }
}

// The own vending shop (82, 294) and buying store (269, 296) open with the items being put up.
void CGameMode::RequestVendingOpen(int message, std::string_view title, std::intptr_t open, std::intptr_t limit)
{
    const bool selling = message == GMSG_REQ_VENDING_OPEN || message == GMSG_REQ_VENDING_OPEN2;
    const int count = g_clientState.GetMyShopMakeItemCount();
    // The selling shop keeps an entry of slot index 0 as zero bytes; the buying store leaves it
    // out.
    int n = count;
    if (!selling) {
        n = 0;
        for (int i = 0; i < count; ++i) {
            // Only filled slots count here, matching the loop further down that skips the empty
            // ones. If the two disagreed, the length word would not fit the entries written.
            n += g_clientState.GetMyShopMakeItemAt(i).m_index != 0 ? 1 : 0;
        }
    }
    // One form of the packet: its id, the offset where the entries start, and the bytes per entry.
    struct SLayout {
        std::uint16_t id;
        std::size_t head;
        std::size_t entry;
    };
    // Three slots in the first selling form make 85 + 3 * 8 = 109 bytes. The first buying form
    // also reaches 109 with three slots of which one is empty: 89 + 2 * 10.
    const SLayout layout = message == GMSG_REQ_VENDING_OPEN ? SLayout { 0x01B2, 85, 8 }
        : message == GMSG_REQ_BUYING_OPEN                   ? SLayout { 0x0811, 89, 10 }
        : message == GMSG_REQ_VENDING_OPEN2                 ? SLayout { 0x0A7F, 88, 8 }
                                                            : SLayout { 0x0A92, 96, 10 };
    const std::int64_t total = static_cast<std::int64_t>(layout.entry) * n + static_cast<std::int64_t>(layout.head);
    // Leaving here happens before ListShopTitle runs, so a refused request does not change the
    // stored own shop title.
    if (!ListFits(total)) {
        return;
    }
    CPacketWriter p = ListPacket(layout.id, total);
    // Writes the cell chosen in the placing window as two words. If the window is missing or is no
    // IShopPlaceWindow, the four bytes are not written.
    const auto place = [this](int windowId, CPacketWriter& packet, std::size_t offset) {
        if (const auto* window = dynamic_cast<const IShopPlaceWindow*>(m_host.GetWindow(windowId))) {
            packet.U16(offset, static_cast<std::uint16_t>(window->GetChosenCellX()));
            packet.U16(offset + 2, static_cast<std::uint16_t>(window->GetChosenCellY()));
        }
    };
    switch (message) {
    case GMSG_REQ_VENDING_OPEN:
        // Any open value but 1 sends an empty title and, below, a zero flag. ListShopTitle is then
        // not called, so the own shop title keeps its old text.
        p.Text(4, open == 1 ? ListShopTitle(title) : std::string(), kListTitleBytes);
        p.U8(84, open == 1 && count > 0 ? 1 : 0);
        break;
    case GMSG_REQ_BUYING_OPEN:
        p.U32(4, static_cast<std::uint32_t>(limit));
        // This flag looks at n, not count, so a list made up of empty slots alone does not count
        // as open.
        p.U8(8, open == 1 && n > 0 ? 1 : 0);
        p.Text(9, ListShopTitle(title), kListTitleBytes);
        break;
    case GMSG_REQ_VENDING_OPEN2:
        p.Text(4, ListShopTitle(title), kListTitleBytes);
        // The cells take bytes 84 to 87, right behind the 80-byte title and just before the
        // entries at 88.
        place(kShopMakeSellWnd, p, 84);
        break;
    // Only GMSG_REQ_BUYING_OPEN2 gets here, as SendListRequest passes no other messages than these
    // four.
    default:
        // The money limit comes second for this form.
        p.U32(4, static_cast<std::uint32_t>(open));
        p.Text(12, ListShopTitle(title), kListTitleBytes);
        place(kShopMakeBuyWnd, p, 92);
        break;
    }
    std::size_t at = layout.head;
    for (int i = 0; i < count; ++i) {
        const SItemInfo item = g_clientState.GetMyShopMakeItemAt(i);
        // The selling form moves on by a whole entry, because the size counted this slot; the
        // buying form stays in place. Buying slots with indexes 5, 0 and 7 therefore put their two
        // entries at 89 and 99.
        if (item.m_index == 0) {
            at += selling ? layout.entry : 0;
            continue;
        }
        // A seller's entry names the inventory slot in 2 bytes, a buyer's the item id in 4, which
        // accounts for the sizes of 8 and 10.
        if (selling) {
            p.U16(at, static_cast<std::uint16_t>(item.m_index));
            p.U16(at + 2, static_cast<std::uint16_t>(item.m_count));
            p.U32(at + 4, static_cast<std::uint32_t>(item.m_price));
        } else {
            p.U32(at, ListItemId(item));
            p.U16(at + 4, static_cast<std::uint16_t>(item.m_count));
            p.U32(at + 6, static_cast<std::uint32_t>(item.m_price));
        }
        at += layout.entry;
    }
    SendVariablePacket(layout.id, ListBody(p));
    // The other three forms leave the list of items standing after the send.
    if (message == GMSG_REQ_VENDING_OPEN) {
        g_clientState.ClearMyShopMakeList();
    }
}

// Buying from another player's shop (83) or selling to another player's buying store (271).
void CGameMode::RequestMerchantTrade(int message, std::uint32_t accountId, std::uint32_t shopId)
{
    // Comes before the checks, so it takes place even when the request is then dropped.
    g_clientState.CopyMerchantPurchaseToPending();
    const int n = g_clientState.GetMerchantPurchaseCount();
    const bool buying = message == GMSG_REQ_VENDING_BUY;
    const std::size_t entry = buying ? 4 : 8;
    // Two items make 12 + 2 * 4 = 20 bytes when buying and 12 + 2 * 8 = 28 when selling.
    const std::int64_t total = static_cast<std::int64_t>(entry) * n + 12;
    if (!ListFits(total) || n <= 0) {
        return;
    }
    const std::uint16_t id = buying ? 0x0801 : 0x0819;
    CPacketWriter p = ListPacket(id, total);
    p.U32(4, accountId);
    p.U32(8, shopId);
    for (int i = 0; i < n; ++i) {
        const SItemInfo item = g_clientState.GetMerchantPurchaseAt(i);
        const std::size_t at = 12 + entry * static_cast<std::size_t>(i);
        if (buying) {
            // An entry with index 0 is left unwritten but keeps its place, so later entries stay
            // at the offsets the total was computed for.
            if (item.m_index != 0) {
                p.U16(at, static_cast<std::uint16_t>(item.m_count));
                p.U16(at + 2, static_cast<std::uint16_t>(item.m_index));
            }
        } else {
            // Selling to a store sends the item id next to the index, and the count comes last.
            // The buying entry above starts with the count instead.
            p.U16(at, static_cast<std::uint16_t>(item.m_index));
            p.U32(at + 2, ListItemId(item));
            p.U16(at + 6, static_cast<std::uint16_t>(item.m_count));
        }
    }
    SendVariablePacket(id, ListBody(p));
}

// Without a list the packet is just its 12 head bytes with a 0 flag, and it is still sent. With a
// list that turns out empty nothing is sent, but the shop lists are cleared all the same.
void CGameMode::RequestBuyingSell(std::uint32_t accountId, bool withList)
{
    const int n = withList ? g_clientState.GetSellItemCount() : 0;
    const std::int64_t total = 4 * static_cast<std::int64_t>(n) + 12;
    // A list that is too long stays in place, unlike an empty one.
    if (!ListFits(total)) {
        return;
    }
    if (withList && n <= 0) {
        g_clientState.ClearShopItemLists();
        return;
    }
    CPacketWriter p = ListPacket(0x07E4, total);
    p.U32(4, accountId);
    p.U32(8, withList ? 1 : 0);
    for (int i = 0; i < n; ++i) {
        const SItemInfo item = g_clientState.GetSellItemAt(i);
        p.U16(12 + 4 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(item.m_index));
        p.U16(14 + 4 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(item.m_count));
    }
    SendVariablePacket(0x07E4, ListBody(p));
    g_clientState.ClearShopItemLists();
}

void CGameMode::RequestPointShopBuy(std::uint32_t points)
{
    const int n = g_clientState.GetPurchaseItemCount();
    // Unlike RequestShopTrade, an empty list or a dead player ends the request here with the lists
    // untouched.
    if (n <= 0 || playerDead != 0) {
        return;
    }
    const std::int64_t total = 6 * static_cast<std::int64_t>(n) + 10;
    if (!ListFits(total)) {
        return;
    }
    CPacketWriter p = ListPacket(0x0288, total);
    p.U32(4, points);
    // This packet states its number of entries, so they begin at 10. The second item has its count
    // at 16 and its id at 18.
    p.U16(8, static_cast<std::uint16_t>(n));
    for (int i = 0; i < n; ++i) {
        const SItemInfo item = g_clientState.GetPurchaseItemAt(i);
        p.U16(10 + 6 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(item.m_count));
        p.U32(12 + 6 * static_cast<std::size_t>(i), ListItemId(item));
    }
    SendVariablePacket(0x0288, ListBody(p));
    g_clientState.ClearShopItemLists();
}

// Sends the cash purchase in one of two forms and then puts the cash windows away. A dead player
// skips the packet but not the clean-up, while a list too long for the packet skips both.
void CGameMode::RequestCashBuy(bool second)
{
    const int n = g_clientState.GetPurchaseItemCount();
    // Nothing chosen counts as leaving the shop: its window is deleted and the trade windows are
    // told to close.
    if (n <= 0) {
        m_host.DeleteWindow(kListCashShopWnd);
        SendMsg(GMSG_CLOSE_TRADE_WINDOWS);
        return;
    }
    // The second form adds the 2-byte index to the id and the count, which take 4 bytes each.
    const std::size_t entry = second ? 10 : 8;
    const std::int64_t total = static_cast<std::int64_t>(entry) * n + 4;
    if (!ListFits(total)) {
        return;
    }
    const std::uint16_t id = second ? 0x0AAA : 0x09D6;
    if (playerDead == 0) {
        CPacketWriter p = ListPacket(id, total);
        for (int i = 0; i < n; ++i) {
            const SItemInfo item = g_clientState.GetPurchaseItemAt(i);
            const std::size_t at = 4 + entry * static_cast<std::size_t>(i);
            p.U32(at, ListItemId(item));
            p.U32(at + 4, static_cast<std::uint32_t>(item.m_count));
            if (second) {
                p.U16(at + 8, static_cast<std::uint16_t>(item.m_index));
            }
        }
        SendVariablePacket(id, ListBody(p));
    }
    // The first form asks for the window to be hidden whether or not it exists; the second checks
    // for it first.
    if (!second || m_host.HasWindow(kListCashShopWnd)) {
        m_host.ShowWindow(kListCashShopWnd, false);
    }
    m_host.DeleteWindow(kListCashItemWnd);
    g_clientState.ClearShopItemLists();
    m_host.DeleteWindow(kListCashBuyWnd);
}

void CGameMode::RequestBarterBuy()
{
    if (!g_BarterMarketItemMgr || playerDead != 0) {
        return;
    }
    const auto& goods = g_BarterMarketItemMgr->GetItemList();
    const auto n = static_cast<std::int64_t>(goods.size());
    // Each good takes 4 + 4 + 2 + 4 = 14 bytes, so 146 goods make exactly 2048 and are the most
    // that fit.
    const std::int64_t total = 14 * n + 4;
    if (n <= 0 || !ListFits(total)) {
        return;
    }
    CPacketWriter p = ListPacket(0x0B0F, total);
    std::size_t at = 4;
    for (const SBarterItem& good : goods) {
        const std::uint16_t priceIndex = g_clientState.GetItemIndexById(good.priceItemId);
        // The goods come from the manager's own list, which stays as it is after the send.
        p.U32(at, ListItemId(good.item));
        p.U32(at + 4, static_cast<std::uint32_t>(good.item.m_count));
        // 0xFFFF when the inventory holds no price item; the offer key goes back as received.
        p.U16(at + 8, priceIndex);
        p.U32(at + 10, static_cast<std::uint32_t>(good.index));
        at += 14;
    }
    SendVariablePacket(0x0B0F, ListBody(p));
}

void CGameMode::RequestEmblemUpload(const std::uint8_t* data, std::intptr_t size)
{
    const auto total = static_cast<std::int64_t>(size) + 4;
    // Only the guild master may upload. The size is tested for a negative value before it is cast
    // to an unsigned type below, and a null pointer passes only with a size of 0. The largest
    // emblem that fits is 2044 bytes.
    if (g_GuildInfo.m_isMaster == 0 || size < 0 || !ListFits(total) || (size > 0 && !data)) {
        return;
    }
    SendVariablePacket(0x0153, std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)));
}

void CGameMode::RequestGuildPositionChanges()
{
    auto& changes = g_GuildInfo.m_pendingMemberPositions;
    const std::int64_t total = 12 * static_cast<std::int64_t>(changes.size()) + 4;
    // A refusal keeps the pending changes; they are dropped only after the packet has been sent.
    if (g_GuildInfo.m_isMaster == 0 || !ListFits(total)) {
        return;
    }
    CPacketWriter p = ListPacket(0x0155, total);
    std::size_t at = 4;
    for (const auto& [charId, change] : changes) {
        p.U32(at, static_cast<std::uint32_t>(change.accountId));
        // The character id comes from the change record itself, not from the map key.
        p.U32(at + 4, static_cast<std::uint32_t>(change.charId));
        p.U32(at + 8, static_cast<std::uint32_t>(change.positionId));
        at += 12;
    }
    SendVariablePacket(0x0155, ListBody(p));
    // Changes is a reference, so this empties the pending map in g_GuildInfo itself.
    changes.clear();
}

void CGameMode::RequestGuildPositionInfo()
{
    auto& positions = g_GuildInfo.m_pendingPositions;
    // Each position takes 40 bytes: four 4-byte numbers and a 24-byte name field that starts at
    // 16.
    const std::int64_t total = 40 * static_cast<std::int64_t>(positions.size()) + 4;
    if (g_GuildInfo.m_isMaster == 0 || !ListFits(total)) {
        return;
    }
    CPacketWriter p = ListPacket(0x0161, total);
    std::size_t at = 4;
    // A server reads each entry as the position records it sends itself (0x0160, 0x0174): the
    // position id first, the number third.
    for (const auto& [positionId, position] : positions) {
        // Any nonzero field sets its bit, so values other than 1 cannot spill into the
        // neighbouring rights.
        const std::uint32_t rights = (position.inviteRight != 0 ? kListInviteRight : 0)
            | (position.expelRight != 0 ? kListExpelRight : 0) | (position.storageRight != 0 ? kListStorageRight : 0);
        p.U32(at, static_cast<std::uint32_t>(positionId));
        p.U32(at + 4, rights);
        p.U32(at + 8, static_cast<std::uint32_t>(position.rankOrder));
        p.U32(at + 12, static_cast<std::uint32_t>(position.tributePercent));
        p.Text(at + 16, position.title, kListPositionNameBytes);
        at += 40;
    }
    SendVariablePacket(0x0161, ListBody(p));
    positions.clear();
}

// Checks everything before it changes anything: a mail that is too long or holds a forbidden word
// leaves the attachments and the compose window alone, so the player can still edit it.
void CGameMode::RequestMailSend(const SMailSendRecord* mail)
{
    // The compose window never allows negative money; such a record sends nothing.
    if (!mail || mail->money < 0) {
        return;
    }
    // Title and body are views into the record, cut at their first zero byte. Size, word check and
    // packet all use the cut text, so the lengths agree.
    const std::string_view title = std::string_view(mail->title).substr(0, mail->title.find('\0'));
    const std::string_view body = std::string_view(mail->body).substr(0, mail->body.find('\0'));
    // Both texts carry a terminator. A title of 5 and a body of 10 bytes make 68 + 6 + 11 = 85.
    const std::int64_t total = 68 + static_cast<std::int64_t>(title.size()) + 1 + static_cast<std::int64_t>(body.size()) + 1;
    if (!ListFits(total)) {
        return;
    }
    if (HasMannerWord(title) || HasMannerWord(body)) {
        ShowModeMsgBox(kListMailForbiddenMsg);
        return;
    }
    g_clientState.ReturnMailAttachments();
    CPacketWriter p = ListPacket(0x0A6E, total);
    p.Text(4, mail->receiverName, kListNameBytes);
    p.Text(28, g_clientState.GetCharName(), kListNameBytes);
    p.U32(52, static_cast<std::uint32_t>(mail->money));
    // The two lengths include the terminators, and the body starts directly after the title's.
    // With a title of 5 bytes this word is 6 and the body begins at 74.
    p.U16(60, static_cast<std::uint16_t>(title.size() + 1));
    p.U16(62, static_cast<std::uint16_t>(body.size() + 1));
    p.U32(64, mail->receiverId);
    p.Text(68, title, title.size());
    p.Text(68 + title.size() + 1, body, body.size());
    SendVariablePacket(0x0A6E, ListBody(p));
    m_host.DeleteWindow(kListMailComposeWnd);
}

void CGameMode::RequestChatRoomSettings(bool change, const SChatRoomInfo* room)
{
    // Changing a room requires its window to be open; creating one does not.
    if (!room || (change && !m_host.HasWindow(kChatRoomWnd))) {
        return;
    }
    const std::string_view title = std::string_view(room->title).substr(0, room->title.find('\0'));
    // The title goes last and without a terminator, so its length follows from the packet length
    // alone: a title of 10 bytes makes a packet of 25.
    const std::int64_t total = static_cast<std::int64_t>(title.size()) + 15;
    if (!ListFits(total)) {
        return;
    }
    const std::uint16_t id = change ? 0x00DE : 0x00D5;
    CPacketWriter p = ListPacket(id, total);
    p.U16(4, static_cast<std::uint16_t>(room->memberLimit));
    p.U8(6, static_cast<std::uint8_t>(room->kindFlag));
    // The password stays inside its own field, never spilling into the title.
    p.Text(7, room->password, 8);
    p.Text(15, title, title.size());
    SendVariablePacket(id, ListBody(p));
    // Only a new room is stored and recorded for the replay here; a change leaves m_chatRoom as it
    // was.
    if (!change) {
        m_chatRoom = *room;
        RecordReplayChatRoom();
    }
}
