#include "actorworldpacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "net/packetlengthtable.h"
#include "oddsizepackets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

namespace {

using ItemServiceLengthsTest = GameModePacketFixture;

// The item list, item service and vending packets: each is framed as its handler reads it
// (fixed, or the smallest length of a variable one), is kept in replays and reaches a handler.
TEST_F(ItemServiceLengthsTest, EveryIdHasItsLengthAndAHandler)
{
    struct SRow {
        std::uint16_t id;
        SPacketInfo info;
    };
    const SRow rows[] = {
        // Inventory, cart and storage lists.
        { 0x0B08, { 0, 5 } }, { 0x0B09, { 0, 5 } }, { 0x0B0A, { 0, 5 } }, { 0x0B0B, { 1, 4 } }, { 0x0296, { 0, 4 } },
        { 0x02D1, { 0, 4 } }, { 0x0905, { 0, 4 } }, { 0x0976, { 0, 28 } }, { 0x0996, { 0, 28 } },
        { 0x0A10, { 0, 28 } }, { 0x0975, { 0, 28 } }, { 0x0995, { 0, 28 } },
        // Item services.
        { 0x0177, { 0, 4 } }, { 0x0179, { 1, 5 } }, { 0x017B, { 0, 4 } }, { 0x017D, { 1, 7 } }, { 0x0221, { 0, 4 } },
        { 0x0188, { 1, 8 } }, { 0x01FC, { 0, 4 } }, { 0x01FE, { 1, 5 } }, { 0x018D, { 0, 4 } }, { 0x018F, { 1, 8 } },
        { 0x0223, { 1, 10 } }, { 0x01C8, { 1, 15 } }, { 0x013C, { 1, 4 } }, { 0x013B, { 1, 4 } },
        { 0x018C, { 1, 29 } },
        // Vending shops; 0x0133 is shorter than its shop id and first record.
        { 0x012D, { 1, 4 } }, { 0x0131, { 1, 86 } }, { 0x0132, { 1, 6 } }, { 0x0133, { 0, 8 } }, { 0x0800, { 0, 12 } },
        { 0x0135, { 1, 7 } }, { 0x0136, { 0, 8 } }, { 0x0137, { 1, 6 } }, { 0x081B, { 1, 12 } },
    };
    static_assert(std::size(rows) == 36);
    for (const SRow& row : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(row.id), row.info) << row.id;
        EXPECT_NE(CPacketLengthTable::IsRecorded(row.id), 0) << row.id;
        EXPECT_EQ(mode->Packets().SlotOf(row.id), CGamePacketPump::ESlot::Handler) << row.id;
    }
}

using ItemServiceOddSizesTest = ActorWorldPacketFixture;

// The item list, item service and vending handlers, handed their packets one byte short, whole
// and longer, filled with 0xFF: they read nothing past the bytes given, and the world keeps its
// actors. In a child process: the lying records fill the item and shop lists.
TEST_F(ItemServiceOddSizesTest, HandlersReadOnlyTheBytesTheyAreGiven)
{
    EXPECT_EXIT(
        {
            for (const auto rows : { ItemListPacketRows(), ItemServicePacketRows(), VendingPacketRows() }) {
                HandPacketsOfOddSizes(*mode, rows);
            }
            const bool kept = mode->World() != nullptr && mode->World()->Actors().size() == actors.size();
            std::exit(kept && !HasFailure() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
