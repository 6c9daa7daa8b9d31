/*
 * Takes in the item lists the server sends in brackets, as a start packet, record packets and an
 * end packet, and the storage lists that come as single packets. In the bracket packets a kind
 * byte picks the inventory, the cart or the storage. The start prepares the target, the record
 * packets only add to it, and the end refreshes or shows the result, so they have to arrive in
 * that order. The single storage lists all go through ApplyStorageList with a record size and a
 * reader.
 */
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

namespace {

// The bracket packets: list kind at 4, then the storage name (start) or the records (items).
constexpr std::size_t kItemListKindAt = 4;
// One byte past the kind. Both record packets begin their first record here, and the start packet
// its storage name.
constexpr std::size_t kItemListHeadBytes = 5;
// A start packet carries at most the 24-byte storage name after its head.
constexpr std::size_t kItemListLongestStart = kItemListHeadBytes + CPacketView::kNameBytes;

// The values are those of the kind byte in the packets. The two storage kinds are treated alike,
// and records of a kind above 3 are dropped.
enum EItemListKind : std::uint8_t {
    kItemListInventory = 0,
    kItemListCart = 1,
    kItemListStorage = 2,
    kItemListStorage2 = 3,
};

// A lambda used as a template argument must not capture anything, so a handler row can work only
// with the mode and the packet it is given.
const SGamePacketRow kItemListRows[] = {
    { 0x0B08, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemListStart(packet); }> },
    { 0x0B09, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvNormalItemList(packet.U8(kItemListKindAt), packet);
      }> },
    { 0x0B0A, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvEquipItemList(packet.U8(kItemListKindAt), packet);
      }> },
    { 0x0B0B, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          // Here the kind stands at 2 and the result at 3, while the other bracket packets have
          // their kind at 4.
          mode.OnRecvItemListEnd(packet.U8(2), packet.U8(3));
      }> },
    { 0x0296, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV1(packet); }> },
    { 0x02D1, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV2(packet); }> },
    { 0x0905, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV3(packet); }> },
    { 0x0976, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV4(packet); }> },
    { 0x0996, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV5(packet); }> },
    { 0x0A10, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV6(packet); }> },
    { 0x0975, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageItemListV1(packet); }> },
    { 0x0995, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageItemListV2(packet); }> },
};

bool IsStorageListKind(std::uint8_t kind)
{
    return kind == kItemListStorage || kind == kItemListStorage2;
}

} // namespace

std::span<const SGamePacketRow> ItemListPacketRows()
{
    return kItemListRows;
}

// The start empties what the list of its kind replaces; a storage list only opens its window
// (the storage is emptied when it closes).
void CGameMode::OnRecvItemListStart(const CPacketView& packet)
{
    const std::uint8_t kind = packet.U8(kItemListKindAt);
    // Checked before the switch, so that an oversized packet or an unknown kind empties nothing.
    // With a 24-byte name the limit is 29 bytes. The check also leaves the default branch below to
    // the two storage kinds alone.
    if (packet.Size() > kItemListLongestStart || kind > kItemListStorage2) {
        return;
    }
    switch (kind) {
    case kItemListInventory:
        // The whole item list goes at once, equipment included, because both record packets that
        // follow only add. The two worn sets are kept apart from it and need their own calls.
        g_clientState.ClearItemList();
        g_clientState.ClearEquipSlots();
        g_clientState.ClearCostumeEquipSlots();
        break;
    case kItemListCart:
        g_clientState.ClearCartList();
        break;
    default:
        OpenStorageWindow(packet.Text(kItemListHeadBytes, CPacketView::kNameBytes));
        break;
    }
}

// The other items of a list; their equip-location mask and flag 2 stay 0.
void CGameMode::OnRecvNormalItemList(std::uint8_t kind, const CPacketView& packet)
{
    // Counted for this packet alone. Nothing is cleared here, so a list spread over several
    // packets builds up piece by piece.
    const std::size_t count = packet.RecordCount(kItemListHeadBytes, kNormal34.size);
    for (std::size_t n = 0; n < count; ++n) {
        const SItemInfo item = ReadNormalItem(packet, kItemListHeadBytes + n * kNormal34.size, kNormal34);
        if (kind == kItemListInventory) {
            g_clientState.UpdateInventoryItem(item, false);
        } else {
            AddListedItem(kind, item);
        }
    }
}

// The equipment of a list; the inventory's go to the worn sets as the newest equipment list
// puts them, without emptying anything first (the start packet did).
void CGameMode::OnRecvEquipItemList(std::uint8_t kind, const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kItemListHeadBytes, kEquip67.size);
    for (std::size_t n = 0; n < count; ++n) {
        const SItemInfo item = ReadEquipRecord(packet, kItemListHeadBytes + n * kEquip67.size, kEquip67);
        if (kind == kItemListInventory) {
            // Both flags are on: the start packet emptied the second set too, so costume locations
            // can be filled, and an egg that is out may turn automatic feeding off.
            ApplyInventoryEquipRecord(item, true, true);
        } else {
            AddListedItem(kind, item);
        }
    }
}

void CGameMode::AddListedItem(std::uint8_t kind, const SItemInfo& item)
{
    // Inventory records do not come here, as both callers deal with them first. A kind that
    // matches neither branch falls through, so its item does not end up in the wrong container.
    if (kind == kItemListCart) {
        g_clientState.AddCartItem(item);
    } else if (IsStorageListKind(kind)) {
        g_clientState.AddStorageItem(item, false);
    }
}

void CGameMode::OnRecvItemListEnd(std::uint8_t kind, std::uint8_t result)
{
    // A nonzero result only skips the refresh. Items that the record packets have already stored
    // stay where they are.
    if (result != 0) {
        return;
    }
    // The windows are brought up to date once for the whole list, not once for each record packet.
    if (kind == kItemListInventory) {
        RefreshShortcutWnds();
    } else if (kind == kItemListCart) {
        RefreshCartWnd();
    } else if (IsStorageListKind(kind)) {
        ShowArrivedStorageList();
    }
}

void CGameMode::OnRecvStorageEquipListV1(const CPacketView& packet)
{
    // The record size and the reader come from the same layout, here and in the handlers below.
    // Change them together: a size that disagrees with the reader's fields would make it read the
    // records at the wrong places.
    ApplyStorageList(packet, false, kEquip34.size, EquipReader(kEquip34));
}

void CGameMode::OnRecvStorageEquipListV2(const CPacketView& packet)
{
    ApplyStorageList(packet, false, kEquip38.size, EquipReader(kEquip38));
}

void CGameMode::OnRecvStorageEquipListV3(const CPacketView& packet)
{
    ApplyStorageList(packet, false, kEquip37.size, EquipReader(kEquip37));
}

void CGameMode::OnRecvStorageEquipListV4(const CPacketView& packet)
{
    // The records are those of V3; only the second argument differs. It is true from this
    // equipment list on and for both lists of other items.
    ApplyStorageList(packet, true, kEquip37.size, EquipReader(kEquip37));
}

void CGameMode::OnRecvStorageEquipListV5(const CPacketView& packet)
{
    ApplyStorageList(packet, true, kEquip41.size, EquipReader(kEquip41));
}

void CGameMode::OnRecvStorageEquipListV6(const CPacketView& packet)
{
    ApplyStorageList(packet, true, kEquip67.size, EquipReader(kEquip67));
}

void CGameMode::OnRecvStorageItemListV1(const CPacketView& packet)
{
    // The same routine serves items that are not equipment; only the layout and the kind of reader
    // change.
    ApplyStorageList(packet, true, kNormal32F.size, NormalReader(kNormal32F));
}

void CGameMode::OnRecvStorageItemListV2(const CPacketView& packet)
{
    ApplyStorageList(packet, true, kNormal34.size, NormalReader(kNormal34));
}
