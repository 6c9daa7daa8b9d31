/*
 * Passes item list packets for the inventory, the storage and the cart to the shared list code,
 * with one record layout for each packet. Every handler picks a layout and gives its size and a
 * reader made from it to ApplyInventoryNormalList, ApplyStorageList or ApplyCartList. Size and
 * reader must come from the same layout, or records after the first would be read from wrong
 * offsets.
 */
#include "mode/game/gamemode.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"

namespace {

// Every list is variable with records from offset 4; the guard refuses one below 4 bytes.
const SGamePacketRow kOldItemListRows[] = {
    { 0x00A3,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryNormalListV1(packet); }> },
    { 0x01EE,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryNormalListV2(packet); }> },
    { 0x02E8,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryNormalListV3(packet); }> },
    { 0x0900,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryNormalListV4(packet); }> },
    { 0x00A5, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageNormalListV1(packet); }> },
    { 0x01F0, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageNormalListV2(packet); }> },
    { 0x02EA, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageNormalListV3(packet); }> },
    { 0x0904, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageNormalListV4(packet); }> },
    { 0x00A6, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStorageEquipListV0(packet); }> },
    { 0x0123, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartNormalListV1(packet); }> },
    { 0x01EF, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartNormalListV2(packet); }> },
    { 0x0902, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartNormalListV3(packet); }> },
    { 0x0903, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartEquipList(packet); }> },
};

} // namespace

// The span refers to a static table, so it stays valid for the whole run.
std::span<const SGamePacketRow> OldItemListPacketRows()
{
    return kOldItemListRows;
}

void CGameMode::OnRecvInventoryNormalListV1(const CPacketView& packet)
{
    ApplyInventoryNormalList(packet, kNormal12.size, NormalReader(kNormal12));
}

void CGameMode::OnRecvInventoryNormalListV2(const CPacketView& packet)
{
    ApplyInventoryNormalList(packet, kNormal28.size, NormalReader(kNormal28));
}

void CGameMode::OnRecvInventoryNormalListV3(const CPacketView& packet)
{
    ApplyInventoryNormalList(packet, kNormal32.size, NormalReader(kNormal32));
}

// Takes kNormal32F, not the kNormal32 of V3. They are separate layouts, so the two handlers cannot
// be merged.
void CGameMode::OnRecvInventoryNormalListV4(const CPacketView& packet)
{
    ApplyInventoryNormalList(packet, kNormal32F.size, NormalReader(kNormal32F));
}

void CGameMode::OnRecvStorageNormalListV1(const CPacketView& packet)
{
    ApplyStorageList(packet, false, kNormal12.size, NormalReader(kNormal12));
}

void CGameMode::OnRecvStorageNormalListV2(const CPacketView& packet)
{
    ApplyStorageList(packet, false, kNormal28.size, NormalReader(kNormal28));
}

void CGameMode::OnRecvStorageNormalListV3(const CPacketView& packet)
{
    ApplyStorageList(packet, false, kNormal32.size, NormalReader(kNormal32));
}

void CGameMode::OnRecvStorageNormalListV4(const CPacketView& packet)
{
    ApplyStorageList(packet, false, kNormal32F.size, NormalReader(kNormal32F));
}

// Equipment goes through the same storage code as the normal lists; only the layout and the reader
// differ.
void CGameMode::OnRecvStorageEquipListV0(const CPacketView& packet)
{
    ApplyStorageList(packet, false, kEquip30.size, EquipReader(kEquip30));
}

void CGameMode::OnRecvCartNormalListV1(const CPacketView& packet)
{
    ApplyCartList(packet, kNormal12.size, NormalReader(kNormal12));
}

void CGameMode::OnRecvCartNormalListV2(const CPacketView& packet)
{
    ApplyCartList(packet, kNormal28.size, NormalReader(kNormal28));
}

// The version numbers of the cart do not match those of the inventory and storage: V3 here reads
// kNormal32F, which is V4 there. No cart handler in this table uses kNormal32.
void CGameMode::OnRecvCartNormalListV3(const CPacketView& packet)
{
    ApplyCartList(packet, kNormal32F.size, NormalReader(kNormal32F));
}

// Reads kEquip37, while the storage equipment list above reads kEquip30, so the two are not
// interchangeable.
void CGameMode::OnRecvCartEquipList(const CPacketView& packet)
{
    ApplyCartList(packet, kEquip37.size, EquipReader(kEquip37));
}
