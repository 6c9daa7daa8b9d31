/*
 * Handles the store search packets by keeping their contents in g_clientState.m_storeSearch and
 * telling window 181 about changes. The row table picks a handler by packet id; the result handler
 * walks fixed-size records through one reader and appends them to the stored list. State is
 * written before the closing redraw message, so the window finds the new data when it reacts.
 */
#include "mode/game/gamemode.h"

#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kStoreSearchWnd = 181;
constexpr int kStoreSearchMsg = 60;
constexpr int kStoreSearchFirstPage = 370;
constexpr int kStoreSearchRedraw = 167;
constexpr std::size_t kStoreSearchHead = 7;
constexpr std::size_t kStoreSearchRecordBytes = 141;
constexpr std::size_t kStoreSearchTitleBytes = 80;

const SGamePacketRow kStoreSearchRows[] = {
    { 0x083A, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvStoreSearchOpen(packet.U16(2), packet.U8(4));
      }> },
    { 0x0836, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStoreSearchResult(packet); } },
    { 0x0837, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStoreSearchFailed(packet.U8(2)); }> },
};

// One 141-byte result record: store, account, title, then the item (id, type, price, count,
// refine level, four cards, five options); the last byte is not read.
SStoreSearchEntry ReadStoreSearchEntry(const CPacketView& packet, std::size_t at)
{
    SStoreSearchEntry entry;
    entry.storeId = packet.U32(at);
    entry.accountId = packet.U32(at + 4);
    entry.shopTitle = packet.Text(at + 8, kStoreSearchTitleBytes);
    entry.price = packet.I32(at + 93);
    entry.count = packet.I16(at + 97);
    SItemInfo& item = entry.item;
    item.SetItemId(packet.I32(at + 88));
    item.m_itemType = packet.U8(at + 92);
    item.m_isIdentified = 1;
    item.m_refineLevel = packet.U8(at + 99);
    for (std::size_t n = 0; n < item.m_cards.size(); ++n) {
        // With four cards the offsets are 100, 104, 108 and 112, which ends exactly where the
        // options start at 116.
        item.m_cards[n] = packet.I32(at + 100 + 4 * n);
    }
    ReadItemOptions(packet, at + 116, item);
    return entry;
}

} // namespace

std::span<const SGamePacketRow> StoreSearchPacketRows()
{
    return kStoreSearchRows;
}

void CGameMode::OnRecvStoreSearchOpen(std::uint16_t kind, std::uint8_t searchesLeft)
{
    SStoreSearchState& search = g_clientState.m_storeSearch;
    search.searchesLeft = searchesLeft;
    search.kind = kind;
    // The results are not touched here, so those received while the window was closed are still
    // there when it is made.
    m_host.MakeWindow(kStoreSearchWnd);
}

// Results that arrive while the window is closed are kept for when it opens again.
void CGameMode::OnRecvStoreSearchResult(const CPacketView& packet)
{
    SStoreSearchState& search = g_clientState.m_storeSearch;
    const bool windowOpen = m_host.HasWindow(kStoreSearchWnd);
    // A nonzero byte 4 starts a new result set; zero adds this page to the ones before.
    if (packet.U8(4) != 0) {
        if (windowOpen) {
            m_host.SendWindowMsg(kStoreSearchWnd, kStoreSearchMsg, 1, kStoreSearchFirstPage);
        }
        // Clearing happens even without a window, otherwise a new search would be appended to the
        // old one.
        search.results.clear();
    }
    search.morePages = packet.U8(5);
    search.searchesLeft = packet.U8(6);
    // This must follow the clear, so that a first page has the full room. Records beyond the room
    // are dropped: with 5 places left and 8 records, the first 5 are kept.
    const std::size_t count = std::min(packet.RecordCount(kStoreSearchHead, kStoreSearchRecordBytes),
        RoomLeft(search.results.size(), kMaxStoreSearchResults));
    for (std::size_t n = 0; n < count; ++n) {
        // Records start at 7, 148, 289 and so on.
        search.results.push_back(ReadStoreSearchEntry(packet, kStoreSearchHead + n * kStoreSearchRecordBytes));
    }
    if (windowOpen) {
        m_host.SendWindowMsg(kStoreSearchWnd, kStoreSearchMsg, 1, kStoreSearchRedraw);
    }
}

void CGameMode::OnRecvStoreSearchFailed(std::uint8_t code)
{
    // Without the window a failure leaves no trace, since nothing is stored.
    if (m_host.HasWindow(kStoreSearchWnd)) {
        m_host.SendWindowMsg(kStoreSearchWnd, kStoreSearchMsg, 1, code);
    }
}
