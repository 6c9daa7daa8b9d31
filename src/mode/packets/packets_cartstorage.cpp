/*
 * Keeps the client's copies of the cart and storage lists in step with the server and refreshes
 * their windows. Several packet ids do the same job with different record layouts, so the handlers
 * mostly just choose a record size and a reader. ApplyCartList and ApplyStorageList then walk the
 * records and add them to g_clientState. Cart lists refresh a window that is already open, while
 * storage lists open theirs first and finally mark the list complete. Nothing is cleared before a
 * list is added; the cart is emptied by its own packet.
 */
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <cstdio>

namespace {

// The storage lists carry the storage's 24-byte name before their records.
constexpr std::size_t kStorageNameAt = 4;
// Four bytes of packet head and 24 of name put the first record at 28.
constexpr std::size_t kStorageHeadBytes = kStorageNameAt + CPacketView::kNameBytes;
constexpr std::uint32_t kCartFailureColor = 0x0000FF;

// Lists and added items are passed on whole and decoded by their handlers; the cart decrease and
// the failed add have their few fields read here.
const SGamePacketRow kCartStorageRows[] = {
    { 0x02E9, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartNormalItemList(packet); } },
    { 0x012B, [](CGameMode& mode, const CPacketView&) { mode.OnRecvCartOff(); } },
    { 0x0125,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartItemDecrease(packet.I16(2), packet.U32(4)); } },
    { 0x09D2, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageItemListV3(packet); } },
    { 0x09D3, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV7(packet); } },
    { 0x0A11, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV8(packet); } },
    { 0x0122, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartEquipListV1(packet); } },
    { 0x0297, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartEquipListV2(packet); } },
    { 0x02D2, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartEquipListV3(packet); } },
    { 0x0994, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartEquipListV4(packet); } },
    { 0x0A0F, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartEquipListV5(packet); } },
    { 0x0993, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartNormalItemListV2(packet); } },
    { 0x0124, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartItemAdded(packet); } },
    { 0x01C5, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartItemAddedV2(packet); } },
    { 0x0A0B, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartItemAddedV3(packet); } },
    { 0x01C4, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageItemAdded(packet); } },
    { 0x0A0A, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageItemAddedV2(packet); } },
    { 0x012C, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartAddFailed(packet.U8(2)); } },
};

} // namespace

std::span<const SGamePacketRow> CartStoragePacketRows()
{
    return kCartStorageRows;
}

// Each record adds to the cart entry of its index (or is appended); the window refreshes once
// more after the last.
void CGameMode::ApplyCartList(const CPacketView& packet, std::size_t recordBytes, const ItemRecordReader& read)
{
    // The size must belong to the layout that read expects, because it sets both the number of
    // records and the step between them. A wrong size would shift each record after the first.
    const std::size_t count = packet.RecordCount(kListHeadBytes, recordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        g_clientState.AddCartItem(read(packet, kListHeadBytes + n * recordBytes));
    }
    // Also runs for an empty list, so an open cart window is refreshed either way.
    RefreshCartWnd();
}

// A closed cart window is left closed: the cart list is kept in g_clientState and does not need
// the window.
void CGameMode::RefreshCartWnd()
{
    if (m_host.HasWindow(CClientState::kCartWnd)) {
        m_host.SendWindowMsg(CClientState::kCartWnd, kListRefreshMsg);
    }
}

void CGameMode::OnRecvCartNormalItemList(const CPacketView& packet)
{
    // Plain items have one fixed layout, so a function is passed directly. The equipment handlers
    // below build their reader from a layout with EquipReader.
    ApplyCartList(packet, kCartRecordBytes, &ReadCartRecord);
}

void CGameMode::OnRecvCartNormalItemListV2(const CPacketView& packet)
{
    ApplyCartList(packet, kNormalRecordBytes, &ReadNormalRecord);
}

void CGameMode::OnRecvCartEquipListV1(const CPacketView& packet)
{
    // Size and reader come from the same layout constant and must be changed together, here and in
    // the other equipment handlers.
    ApplyCartList(packet, kEquip30.size, EquipReader(kEquip30));
}

void CGameMode::OnRecvCartEquipListV2(const CPacketView& packet)
{
    ApplyCartList(packet, kEquip34.size, EquipReader(kEquip34));
}

void CGameMode::OnRecvCartEquipListV3(const CPacketView& packet)
{
    ApplyCartList(packet, kEquip38.size, EquipReader(kEquip38));
}

void CGameMode::OnRecvCartEquipListV4(const CPacketView& packet)
{
    ApplyCartList(packet, kEquip41.size, EquipReader(kEquip41));
}

void CGameMode::OnRecvCartEquipListV5(const CPacketView& packet)
{
    ApplyCartList(packet, kEquip67.size, EquipReader(kEquip67));
}

void CGameMode::OnRecvCartOff()
{
    // The entries go along with the window, so a cart put on later starts from an empty list.
    g_clientState.ClearCartList();
    m_host.DeleteWindow(CClientState::kCartWnd);
}

void CGameMode::OnRecvCartItemDecrease(std::int16_t index, std::uint32_t count)
{
    // Index and count are the fields that matter to this decrease; the rest of the item keeps its
    // defaults.
    SItemInfo item;
    item.m_index = index;
    // The unsigned count turns signed here, so 0xFFFFFFFF becomes -1 and is caught by the test
    // below.
    item.m_count = static_cast<std::int32_t>(count);
    // A count below 1 would raise the cart item's count instead of lowering it.
    if (item.m_count > 0) {
        g_clientState.DecreaseCartItem(item);
    } else {
        // Static, so the note is written once per program run, however many such packets arrive.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "cart item decrease by %d ignored\n", item.m_count);
        }
        RefreshCartWnd();
    }
    // Set on both paths, also when the count was ignored.
    itemChanged = 1;
}

// The storage window opens (titled with the storage's name when the list carries one; the
// older lists carry none and start their records at 4) and the records add to the storage
// entries of their indexes. The window refreshes once after the last record: no frame is drawn
// in between, so a refresh per record would show nothing more.
void CGameMode::ApplyStorageList(
    const CPacketView& packet, bool named, std::size_t recordBytes, const ItemRecordReader& read)
{
    // The window is made before the records are added, so ShowArrivedStorageList finds it even
    // when the storage was closed until now.
    OpenStorageWindow(named ? packet.Name(kStorageNameAt) : std::string());
    // Must agree with the name choice above. A named list starts its records at 28; reading it
    // from 4 would take the name's bytes for items.
    const std::size_t head = named ? kStorageHeadBytes : kListHeadBytes;
    const std::size_t count = packet.RecordCount(head, recordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // Lists pass false here and the packets for a single added item pass true; the refresh for
        // a list follows once, after the loop.
        g_clientState.AddStorageItem(read(packet, head + n * recordBytes), false);
    }
    // An older list is whole in its packet: no list end follows to end the window's wait.
    ShowArrivedStorageList();
}

void CGameMode::ShowArrivedStorageList()
{
    // Without a storage window there is nobody to tell; the entries stay in g_clientState.
    if (!m_host.HasWindow(CClientState::kStorageWnd)) {
        return;
    }
    // The refresh goes out before the list is marked complete, so the window has the entries when
    // its wait ends.
    m_host.SendWindowMsg(CClientState::kStorageWnd, kListRefreshMsg);
    if (auto* storage = dynamic_cast<IStorageListComplete*>(m_host.GetWindow(CClientState::kStorageWnd))) {
        storage->SetStorageListComplete();
    }
}

void CGameMode::OpenStorageWindow(std::string_view name)
{
    m_host.MakeWindow(CClientState::kStorageWnd);
    // An unnamed list leaves the title as it is instead of blanking it.
    if (!name.empty()) {
        if (auto* title = dynamic_cast<IStorageTitle*>(m_host.GetWindow(CClientState::kStorageWnd))) {
            title->SetStorageTitle(name);
        }
    }
}

void CGameMode::OnRecvStorageItemListV3(const CPacketView& packet)
{
    // The true says that the packet carries the storage name, which moves the records to 28; the
    // two equipment lists below do the same.
    ApplyStorageList(packet, true, kNormalRecordBytes, &ReadNormalRecord);
}

void CGameMode::OnRecvStorageEquipListV7(const CPacketView& packet)
{
    ApplyStorageList(packet, true, kEquip41.size, EquipReader(kEquip41));
}

void CGameMode::OnRecvStorageEquipListV8(const CPacketView& packet)
{
    ApplyStorageList(packet, true, kEquip67.size, EquipReader(kEquip67));
}

void CGameMode::OnRecvCartItemAdded(const CPacketView& packet)
{
    // A single item has a layout of its own with fixed offsets, so no record size or loop is
    // needed. The V2 and V3 handlers differ from this one in the layout alone.
    g_clientState.AddCartItem(ReadSingleItem(packet, kSingleItem31));
}

void CGameMode::OnRecvCartItemAddedV2(const CPacketView& packet)
{
    g_clientState.AddCartItem(ReadSingleItem(packet, kSingleItem32));
}

void CGameMode::OnRecvCartItemAddedV3(const CPacketView& packet)
{
    g_clientState.AddCartItem(ReadSingleItem(packet, kSingleItem57));
}

void CGameMode::OnRecvStorageItemAdded(const CPacketView& packet)
{
    g_clientState.AddStorageItem(ReadSingleItem(packet, kSingleItem32), true);
}

void CGameMode::OnRecvStorageItemAddedV2(const CPacketView& packet)
{
    g_clientState.AddStorageItem(ReadSingleItem(packet, kSingleItem57), true);
}

void CGameMode::OnRecvCartAddFailed(std::uint8_t reason)
{
    // Reason 0 gives message 56 and reason 1 gives 221. Other reasons become 0, which stands for
    // no message and ends the handler.
    const int msg = reason == 0 ? 56 : reason == 1 ? 221 : 0;
    if (msg == 0) {
        return;
    }
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(GetMsgString(msg), kCartFailureColor);
}
