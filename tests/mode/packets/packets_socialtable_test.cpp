#include "actorworldpacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"
#include "packettablecheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The lengths of the own-value, social, window-request and companion packets: fixed, or the
// smallest of a variable one (negative).
const PacketLengthList kSocialTableLengths = {
    { 0x00B1, 8 }, { 0x07F6, 14 }, { 0x0291, 4 }, { 0x09CD, 8 }, { 0x07E2, 8 }, { 0x02C2, -6 }, { 0x027A, -4 },
    { 0x08B1, -4 }, { 0x01C2, 10 }, { 0x0205, 26 }, { 0x00FB, -28 }, { 0x0105, 31 }, { 0x07FC, 10 }, { 0x02B8, 32 },
    { 0x02BB, 8 }, { 0x0109, -8 }, { 0x0201, -4 }, { 0x0206, 35 }, { 0x01B6, 114 }, { 0x0162, -6 }, { 0x01B4, 12 },
    { 0x09A6, 12 }, { 0x09A8, 16 }, { 0x09AA, 16 }, { 0x09BB, 6 }, { 0x09BF, 4 }, { 0x09DA, -8 }, { 0x09F9, 143 },
    { 0x0B0C, 155 }, { 0x0999, 11 }, { 0x099A, 9 }, { 0x0A38, 3 }, { 0x0AF6, 88 }, { 0x09C1, 10 }, { 0x01A4, 11 },
    { 0x01A3, 7 }, { 0x022F, 7 }, { 0x0230, 12 }, { 0x07DB, 8 }, { 0x029B, 80 }, { 0x02A2, 8 }, { 0x081D, 22 },
    { 0x081E, 8 },
};

std::vector<SGamePacketRow> SocialTableRows()
{
    return JoinPacketRows(
        { OwnValuePacketRows(), SocialPacketRows(), WindowRequestPacketRows(), CompanionPacketRows() });
}

class SocialPacketTableTest : public ActorWorldPacketFixture {
protected:
    void SweepTruncatedAndLyingPackets();
};

TEST_F(SocialPacketTableTest, EveryPacketHasItsLengthAndReachesItsHandler)
{
    ExpectLengthsAndHandlers(SocialTableRows(), kSocialTableLengths, mode->Packets());
    // The request 0x0A38 kind 0 sends.
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x09AB), (SPacketInfo { 1, 6 }));
}

// Every handler is fed its packet cut short at every length and, for the lists, with lengths
// and counts that lie; nothing may read past the bytes (the sanitiser build checks).
// The lying packets fill the friend, party and guild records with what they claim, so the sweep
// runs in a child process and the tests after it start from the state they expect.
TEST_F(SocialPacketTableTest, HandlersReadTruncatedAndLyingPacketsSafely)
{
    EXPECT_EXIT(
        {
            SweepTruncatedAndLyingPackets();
            std::exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

void SocialPacketTableTest::SweepTruncatedAndLyingPackets()
{
    for (const SGamePacketRow& row : SocialTableRows()) {
        const int length = kSocialTableLengths.at(row.id);
        const std::size_t full = static_cast<std::size_t>(length > 0 ? length : -length + 100);
        std::vector<std::uint8_t> bytes(full);
        for (std::size_t n = 0; n < full; ++n) {
            bytes[n] = static_cast<std::uint8_t>(0x5A + 31 * n);
        }
        bytes[0] = static_cast<std::uint8_t>(row.id);
        bytes[1] = static_cast<std::uint8_t>(row.id >> 8);
        if (full >= 8) {
            bytes[2] = 0xFF; // a total length far beyond the bytes
            bytes[3] = 0x7F;
            bytes[6] = 0xFF; // and a record count to match
            bytes[7] = 0x7F;
        }
        for (std::size_t size = 0; size <= full; ++size) {
            row.handle(*mode, CPacketView(std::span(bytes.data(), size)));
        }
    }
}

} // namespace
