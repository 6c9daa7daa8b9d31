#include "gamemodepacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

namespace {

using ReplyLengthsTest = GameModePacketFixture;

// The skill, name, party, friend, queue and report replies: the length table frames each as
// its handler reads it, and the pump hands each to a handler. The option packet 0x0229 has no
// known length or layout, so it stays unknown.
TEST_F(ReplyLengthsTest, EveryReplyIsFramedAsItsHandlerReadsItAndHandled)
{
    struct Row {
        std::uint16_t id;
        SPacketInfo info;
    };
    const Row rows[] = {
        { 0x0111, { 1, 39 } },
        { 0x02B7, { 1, 7 } },
        { 0x07E1, { 1, 15 } },
        { 0x07E6, { 1, 8 } },
        { 0x08D8, { 1, 27 } },
        { 0x08D9, { 1, 30 } },
        { 0x08DB, { 1, 27 } },
        { 0x08DC, { 1, 26 } },
        { 0x08DE, { 1, 27 } },
        { 0x08DF, { 1, 50 } },
        { 0x08E1, { 1, 51 } },
        { 0x090E, { 1, 2 } },
        { 0x010F, { 0, 4 } },
        { 0x0235, { 0, 4 } },
        { 0x029D, { 0, 4 } },
        { 0x0110, { 1, 14 } },
        { 0x01CD, { 1, 30 } },
        { 0x00FD, { 1, 27 } },
        { 0x0104, { 1, 79 } },
        { 0x0194, { 1, 30 } },
        { 0x0195, { 1, 102 } },
        { 0x0209, { 1, 36 } },
        { 0x02C5, { 1, 30 } },
        { 0x0ADF, { 1, 58 } },
        { 0x0AF7, { 1, 32 } },
        { 0x0214, { 1, 42 } },
        { 0x0293, { 1, 70 } },
        { 0x097D, { 1, 288 } },
        { 0x097E, { 1, 12 } },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(row.id), row.info) << row.id;
        EXPECT_TRUE(CPacketLengthTable::IsDescribed(row.id)) << row.id;
        EXPECT_EQ(mode->Packets().SlotOf(row.id), CGamePacketPump::ESlot::Handler) << row.id;
    }
    EXPECT_FALSE(CPacketLengthTable::IsDescribed(0x0229));
    EXPECT_EQ(mode->Packets().SlotOf(0x0229), CGamePacketPump::ESlot::Unknown);
}

} // namespace
