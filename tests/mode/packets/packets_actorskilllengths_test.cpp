#include "gamemodepacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

namespace {

using ActorSkillLengthsTest = GameModePacketFixture;

// The later appearance eras, the ground skill units and the skill cool-down and skill
// information packets: the length table frames each as its handler reads it, every one is
// recorded in replays, and the pump hands each to a handler.
TEST_F(ActorSkillLengthsTest, EveryPacketIsFramedAsItsHandlerReadsItAndHandled)
{
    struct Row {
        std::uint16_t id;
        SPacketInfo info;
    };
    const Row rows[] = {
        { 0x0914, { 0, 84 } },
        { 0x09DB, { 0, 88 } },
        { 0x09FD, { 0, 90 } },
        { 0x090F, { 0, 77 } },
        { 0x09DC, { 0, 81 } },
        { 0x09FE, { 0, 83 } },
        { 0x0915, { 0, 78 } },
        { 0x09DD, { 0, 82 } },
        { 0x09FF, { 0, 84 } },
        { 0x011F, { 1, 16 } },
        { 0x01C9, { 1, 97 } },
        { 0x08C7, { 0, 19 } },
        { 0x099F, { 0, 22 } },
        { 0x09CA, { 0, 23 } },
        { 0x01AC, { 1, 6 } },
        { 0x0191, { 1, 27 } },
        { 0x043D, { 1, 8 } },
        { 0x0985, { 0, 4 } },
        { 0x043E, { 0, 4 } },
        { 0x010E, { 1, 11 } },
        { 0x0239, { 1, 11 } },
        { 0x029E, { 1, 11 } },
        { 0x0442, { 0, 8 } },
        { 0x0147, { 1, 39 } },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(row.id), row.info) << row.id;
        EXPECT_NE(CPacketLengthTable::IsRecorded(row.id), 0) << row.id;
        EXPECT_EQ(mode->Packets().SlotOf(row.id), CGamePacketPump::ESlot::Handler) << row.id;
    }
}

} // namespace
