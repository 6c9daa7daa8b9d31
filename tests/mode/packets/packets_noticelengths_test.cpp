/*
 * Compares the packet length table and the handler slots of the game mode with a table of expected
 * rows, and checks the sizes of four packets that are sent. No packet is delivered, so this covers
 * framing and registration and not what a handler does. A length that is wrong here would make the
 * packets after it in the stream start at the wrong byte.
 */
#include "gamemodepacketfixture.h"
#include "net/connection.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using NoticeLengthsTest = GameModePacketFixture;

// The window, emblem, captcha, content-window and other notice packets: each is framed as its
// handler reads it (fixed, or the smallest length of a variable one); those whose handler is
// built reach it.
TEST_F(NoticeLengthsTest, EveryIdHasItsLengthAndItsHandler)
{
    struct SRow {
        std::uint16_t id;
        // The first value is 1 for a fixed length and 0 for a variable one, where the second is
        // then the minimum. Lengths include the two-byte id, so { 1, 2 } is a packet with nothing
        // but its id.
        SPacketInfo info;
        // Compared in both directions: a row set to false would fail if its id did reach a
        // handler.
        bool handled;
    };
    const SRow rows[] = {
        // Windows, notices and emblems.
        { 0x0A17, { 1, 6 }, true },
        { 0x0A15, { 1, 12 }, true },
        { 0x0AE2, { 1, 7 }, true },
        { 0x0B1B, { 1, 2 }, true },
        { 0x0B36, { 0, 14 }, true },
        // Captcha and macro reports.
        { 0x0A53, { 1, 10 }, true },
        { 0x0A55, { 1, 2 }, true },
        { 0x0A57, { 1, 6 }, true },
        { 0x0A58, { 1, 8 }, true },
        { 0x0A59, { 0, 8 }, true },
        { 0x0A5B, { 1, 7 }, true },
        { 0x0A5D, { 1, 6 }, true },
        { 0x0A6A, { 1, 12 }, true },
        { 0x0A6B, { 0, 8 }, true },
        { 0x0A6D, { 0, 4 }, true },
        // Content windows.
        { 0x0A4E, { 1, 6 }, true },
        { 0x0A50, { 1, 4 }, true },
        { 0x0AB4, { 1, 6 }, true },
        { 0x0AB7, { 1, 4 }, true },
        { 0x0AA2, { 0, 7 }, true },
        { 0x0ABF, { 0, 4 }, true },
        { 0x096D, { 0, 4 }, true },
        { 0x096F, { 1, 7 }, true },
        { 0x0A47, { 1, 3 }, true },
        { 0x0AFB, { 0, 4 }, true },
        { 0x08D6, { 1, 6 }, true },
        { 0x08B6, { 1, 3 }, true },
        { 0x01A0, { 1, 3 }, true },
        { 0x0B18, { 1, 4 }, true },
        { 0x0B15, { 1, 7 }, true },
        { 0x0B17, { 1, 3 }, true },
        { 0x0A4A, { 1, 6 }, true },
        { 0x08E2, { 1, 27 }, true },
        // Other notices.
        { 0x0ACB, { 1, 12 }, true },
        { 0x0ACC, { 1, 18 }, true },
        { 0x0A95, { 1, 4 }, true },
        { 0x0AA8, { 1, 5 }, true },
        { 0x0ADC, { 1, 6 }, true },
        { 0x0A89, { 1, 61 }, true },
        { 0x0B05, { 1, 63 }, true },
        { 0x0A8A, { 1, 6 }, true },
        { 0x0B30, { 0, 4 }, true },
        { 0x0A3A, { 1, 12 }, true },
        { 0x0A4B, { 1, 22 }, true },
        { 0x0A4C, { 1, 28 }, true },
        { 0x0A6F, { 0, 10 }, true },
        { 0x08CB, { 0, 10 }, true },
        { 0x097B, { 0, 16 }, true },
        { 0x0A44, { 0, 28 }, true },
        { 0x0A29, { 1, 6 }, true },
        { 0x01E6, { 1, 26 }, true },
        { 0x0ABD, { 1, 10 }, true },
        { 0x0ADE, { 1, 6 }, true },
        { 0x096B, { 1, 4 }, true },
        { 0x08CE, { 1, 2 }, true },
        { 0x019E, { 1, 2 }, true },
        { 0x01E4, { 1, 2 }, true },
        { 0x01F8, { 1, 2 }, true },
        { 0x08B4, { 1, 2 }, true },
    };
    // Guards against a row lost by accident; the number has to change together with the table.
    static_assert(std::size(rows) == 59);
    for (const SRow& row : rows) {
        // A mismatch does not stop the loop, so one run reports every wrong row. The id is printed
        // in decimal: 0x0A17 appears as 2583.
        EXPECT_EQ(CPacketLengthTable::GetInfo(row.id), row.info) << row.id;
        EXPECT_EQ(mode->Packets().SlotOf(row.id) == CGamePacketPump::ESlot::Handler, row.handled) << row.id;
    }
    // Sent: the window request, the empty merge list, the styling shop's end and the echo.
    EXPECT_EQ(CConnection::GetPacketSize(0x09AB), 6);
    // A size of 2 leaves room for the id alone, so these requests carry no values.
    EXPECT_EQ(CConnection::GetPacketSize(0x0974), 2);
    EXPECT_EQ(CConnection::GetPacketSize(0x0A48), 2);
    EXPECT_EQ(CConnection::GetPacketSize(0x0A2A), 6);
}

} // namespace
