// Opening a full storage: packet 0x0A11 with 600 equipment records of 67 bytes (40,228 bytes)
// applied by the game mode's handler to an empty storage (StorageList), and the newest
// inventory equipment list 0x0A0D with 200 records applied to an empty inventory
// (InventoryList). The reference of each is the floor: decoding the same records with
// ReadEquipRecord into a vector. Goal: the handler within 10 times the floor (a ratio of at
// least 0.1) and under 4 ms (ours_ms). The handler runs against a host without windows, so
// the figure is the decoding and the by-index merging of the client state's lists.
#include "appmode/modemgr.h"
#include "benchgamehost.h"
#include "mode/game/gamemode.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetview.h"
#include "pairedratio.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A list packet of `records` equipment records of 67 bytes with distinct indexes after a head
// of `headBytes` (the id and total length, then zeros).
std::vector<std::uint8_t> EquipList(std::uint16_t id, std::size_t headBytes, int records)
{
    std::vector<std::uint8_t> bytes(headBytes + static_cast<std::size_t>(records) * kEquip67.size, 0);
    bytes[0] = static_cast<std::uint8_t>(id);
    bytes[1] = static_cast<std::uint8_t>(id >> 8);
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    bytes[3] = static_cast<std::uint8_t>(bytes.size() >> 8);
    for (int n = 0; n < records; ++n) {
        std::uint8_t* record = bytes.data() + headBytes + static_cast<std::size_t>(n) * kEquip67.size;
        record[0] = static_cast<std::uint8_t>(n + 1);
        record[1] = static_cast<std::uint8_t>((n + 1) >> 8);
        record[2] = 0xB1; // item id 1201
        record[3] = 0x04;
        record[6] = 4;
        record[7] = 2;
        record[66] = 1;
    }
    return bytes;
}

std::vector<SItemInfo> DecodeFloor(const CPacketView& packet, std::size_t headBytes)
{
    std::vector<SItemInfo> items;
    const std::size_t count = packet.RecordCount(headBytes, kEquip67.size);
    items.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        items.push_back(ReadEquipRecord(packet, headBytes + n * kEquip67.size, kEquip67));
    }
    return items;
}

void StorageList(benchmark::State& state)
{
    CNullGameHost host;
    CModeMgr modeMgr;
    CGameMode mode(host, modeMgr);
    const std::vector<std::uint8_t> bytes = EquipList(0x0A11, 28, 600);
    const CPacketView packet(bytes);
    CPairedRatio::Run(
        state,
        [&] {
            g_clientState.m_storageList.clear();
            mode.OnRecvStorageEquipListV8(packet);
            return g_clientState.GetStorageItemCount() == 600;
        },
        [&] { benchmark::DoNotOptimize(DecodeFloor(packet, 28)); });
}
BENCHMARK(StorageList)->UseManualTime()->Unit(benchmark::kMillisecond);

void InventoryList(benchmark::State& state)
{
    CNullGameHost host;
    CModeMgr modeMgr;
    CGameMode mode(host, modeMgr);
    const std::vector<std::uint8_t> bytes = EquipList(0x0A0D, 4, 200);
    const CPacketView packet(bytes);
    CPairedRatio::Run(
        state,
        [&] {
            g_clientState.m_itemList.clear();
            mode.OnRecvInventoryEquipListV6(packet);
            return g_clientState.GetItemCount() == 200;
        },
        [&] { benchmark::DoNotOptimize(DecodeFloor(packet, 4)); });
}
BENCHMARK(InventoryList)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
