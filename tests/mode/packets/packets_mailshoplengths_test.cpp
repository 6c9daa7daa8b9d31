#include "gamemodepacketfixture.h"
#include "net/connection.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using MailShopLengthsTest = GameModePacketFixture;

// The mail, item-notice, shop, roulette and swap packets: each is framed as its handler reads
// it (fixed, or the smallest length of a variable one) and reaches a handler.
TEST_F(MailShopLengthsTest, EveryIdHasItsLengthAndAHandler)
{
    struct SRow {
        std::uint16_t id;
        SPacketInfo info;
    };
    const SRow rows[] = {
        // Mail.
        { 0x09E7, { 1, 3 } }, { 0x0AC2, { 0, 5 } }, { 0x0A7D, { 0, 7 } }, { 0x09F0, { 0, 7 } }, { 0x09EB, { 0, 24 } },
        { 0x09F6, { 1, 11 } }, { 0x09F4, { 1, 12 } }, { 0x09F2, { 1, 12 } }, { 0x0A12, { 1, 27 } },
        { 0x0A51, { 1, 34 } }, { 0x0A07, { 1, 9 } }, { 0x09ED, { 1, 3 } }, { 0x0AC3, { 1, 2 } },
        // Attachments, cards, packages, carts and the second costume.
        { 0x0A05, { 1, 63 } }, { 0x0A3F, { 1, 11 } }, { 0x0A31, { 0, 8 } }, { 0x097F, { 0, 8 } },
        { 0x0A02, { 1, 4 } },
        // Shops and item updates.
        { 0x0A81, { 1, 4 } }, { 0x0A93, { 1, 3 } }, { 0x0A7E, { 0, 5 } }, { 0x0A8D, { 0, 17 } }, { 0x0A91, { 0, 25 } },
        { 0x0AA9, { 0, 4 } }, { 0x0AAB, { 0, 5 } }, { 0x0B13, { 1, 48 } }, { 0x0AB9, { 1, 47 } }, { 0x0A96, { 1, 61 } },
        { 0x0ADD, { 1, 24 } }, { 0x0ADA, { 1, 32 } },
        // Roulette.
        { 0x0A1A, { 1, 25 } }, { 0x0A1C, { 0, 8 } }, { 0x0A1E, { 1, 3 } }, { 0x0A20, { 1, 23 } }, { 0x0A22, { 1, 7 } },
        { 0x0A33, { 1, 7 } },
        // Equipment swap.
        { 0x0A98, { 1, 10 } }, { 0x0A9A, { 1, 10 } }, { 0x0A9B, { 0, 4 } }, { 0x0A9D, { 1, 4 } }, { 0x0AC8, { 1, 2 } },
    };
    static_assert(std::size(rows) == 41);
    for (const SRow& row : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(row.id), row.info) << row.id;
        EXPECT_EQ(mode->Packets().SlotOf(row.id), CGamePacketPump::ESlot::Handler) << row.id;
    }
    // Sent: the request for the roulette's prize table and the end of mail writing.
    EXPECT_EQ(CConnection::GetPacketSize(0x0A1B), 2);
    EXPECT_EQ(CConnection::GetPacketSize(0x0A03), 2);
}

} // namespace
