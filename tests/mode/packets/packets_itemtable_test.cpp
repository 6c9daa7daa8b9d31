#include "itempacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"
#include "packettablecheck.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The item packets' lengths: fixed, or the smallest of a variable one (negative).
const PacketLengthList kItemPacketLengths = {
    { 0x009D, 19 }, { 0x009E, 19 }, { 0x084B, 21 }, { 0x00A0, 33 }, { 0x029A, 37 }, { 0x02D4, 39 }, { 0x0990, 41 },
    { 0x0A0C, 66 }, { 0x0A37, 69 }, { 0x00A4, -4 }, { 0x0295, -4 }, { 0x02D0, -4 }, { 0x0901, -4 }, { 0x0992, -4 },
    { 0x0A0D, -4 }, { 0x0991, -4 }, { 0x0908, 5 }, { 0x07FA, 8 }, { 0x0299, 8 }, { 0x0298, 10 }, { 0x00E7, 3 },
    { 0x01F5, 9 }, { 0x00EA, 5 }, { 0x080F, 30 }, { 0x0A09, 55 }, { 0x02E9, -4 }, { 0x012B, 2 }, { 0x0125, 8 },
    { 0x09D2, -28 }, { 0x09D3, -28 }, { 0x0A11, -28 }, { 0x0122, -4 }, { 0x0297, -4 }, { 0x02D2, -4 },
    { 0x0994, -4 }, { 0x0A0F, -4 }, { 0x0993, -4 }, { 0x0124, 31 }, { 0x01C5, 32 }, { 0x0A0B, 57 }, { 0x01C4, 32 },
    { 0x0A0A, 57 }, { 0x012C, 3 }, { 0x02D7, -43 }, { 0x0859, -45 }, { 0x0906, -45 }, { 0x0997, -45 },
    { 0x0A2D, -45 }, { 0x0B03, -47 }, { 0x02D9, 10 }, { 0x02DA, 3 },
};

std::vector<SGamePacketRow> ItemTableRows()
{
    return JoinPacketRows({ GroundItemPacketRows(), InventoryPacketRows(), ExchangePacketRows(),
        CartStoragePacketRows(), EquipViewPacketRows() });
}

using ItemPacketTableTest = ItemPacketFixture;

TEST_F(ItemPacketTableTest, EveryItemPacketHasItsLengthAndReachesItsHandler)
{
    ExpectLengthsAndHandlers(ItemTableRows(), kItemPacketLengths, mode->Packets());
    // Sent by the client state when the pet cannot feed itself.
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x02D8), (SPacketInfo { 1, 10 }));
}

// Every handler is fed its packet cut short at every length and, for the lists, with counts
// that lie; nothing may read past the bytes (the sanitiser build checks).
TEST_F(ItemPacketTableTest, HandlersReadTruncatedAndLyingPacketsSafely)
{
    mode->SetWorld(std::make_unique<CWorld>());
    g_clientState.m_itemList = { Item(1, 501, 0, 3), Item(2, 9005, 7, 1) };
    for (const SGamePacketRow& row : ItemTableRows()) {
        const int length = kItemPacketLengths.at(row.id);
        const std::size_t full = static_cast<std::size_t>(length > 0 ? length : -length + 70);
        std::vector<std::uint8_t> bytes(full);
        for (std::size_t n = 0; n < full; ++n) {
            bytes[n] = static_cast<std::uint8_t>(0x5A + 31 * n);
        }
        bytes[0] = static_cast<std::uint8_t>(row.id);
        bytes[1] = static_cast<std::uint8_t>(row.id >> 8);
        if (full >= 4) {
            bytes[2] = 0xFF; // a total length far beyond the bytes
            bytes[3] = 0x7F;
        }
        for (std::size_t size = 0; size <= full; ++size) {
            row.handle(*mode, CPacketView(std::span(bytes.data(), size)));
        }
    }
    SUCCEED();
}

} // namespace
