#include "gamemodepacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

namespace {

using InfoLengthsTest = GameModePacketFixture;

// The pet and homunculus, store search, account plan, book, window-opening, quest hunting and
// achievement packets: the length table frames each as its handler reads it (the store search
// and the bargain sale tool are not recorded in replays), and the pump hands each to a
// handler.
TEST_F(InfoLengthsTest, EveryPacketIsFramedAsItsHandlerReadsItAndHandled)
{
    struct Row {
        std::uint16_t id;
        SPacketInfo info;
        bool recorded;
    };
    const Row rows[] = {
        { 0x01A2, { 1, 37 }, true },
        { 0x01A6, { 0, 4 }, true },
        { 0x01AA, { 1, 10 }, true },
        { 0x022E, { 1, 73 }, true },
        { 0x0B2F, { 1, 73 }, true },
        { 0x09FC, { 1, 6 }, true },
        { 0x083A, { 1, 5 }, false },
        { 0x0836, { 0, 7 }, false },
        { 0x0837, { 1, 3 }, false },
        { 0x01C1, { 1, 14 }, true },
        { 0x0294, { 1, 10 }, true },
        { 0x01D4, { 1, 6 }, true },
        { 0x09B5, { 1, 2 }, false },
        { 0x0810, { 1, 3 }, true },
        { 0x09FA, { 0, 6 }, true },
        { 0x0AFE, { 0, 6 }, true },
        { 0x0A24, { 1, 66 }, true },
        { 0x0A26, { 1, 7 }, true },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(row.id), row.info) << row.id;
        EXPECT_EQ(CPacketLengthTable::IsRecorded(row.id) != 0, row.recorded) << row.id;
        EXPECT_EQ(mode->Packets().SlotOf(row.id), CGamePacketPump::ESlot::Handler) << row.id;
    }
}

} // namespace
