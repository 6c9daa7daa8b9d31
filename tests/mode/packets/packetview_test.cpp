#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

TEST(WireEncodingsTest, MoveDataAndPackedPositionsDecodeTheirBitFields)
{
    struct SMoveCase {
        std::array<std::uint8_t, 6> bytes;
        std::array<std::int32_t, 6> expected; // source x, y, destination x, y, sub-cell x, y
    };
    const SMoveCase kMoves[] = {
        { { 0x19, 0x0C, 0x81, 0xA4, 0xCB, 0x88 }, { 100, 200, 105, 203, 8, 8 } },
        { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, { 1023, 1023, 1023, 1023, 15, 15 } },
        { { 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 } },
    };
    for (const SMoveCase& row : kMoves) {
        std::array<std::int32_t, 6> got {};
        DecodeMoveData(row.bytes, got[0], got[1], got[2], got[3], got[4], got[5]);
        EXPECT_EQ(got, row.expected);
    }

    struct SPosCase {
        std::array<std::uint8_t, 3> bytes;
        std::array<std::int32_t, 3> expected; // x, y, direction
    };
    const SPosCase kPositions[] = {
        { { 0x19, 0x0C, 0x84 }, { 100, 200, 4 } },
        { { 0xFF, 0xC0, 0x00 }, { 1023, 0, 0 } },
        { { 0x00, 0x3F, 0xFF }, { 0, 1023, 15 } },
    };
    for (const SPosCase& row : kPositions) {
        std::array<std::int32_t, 3> got {};
        DecodePosDir(row.bytes, got[0], got[1], got[2]);
        EXPECT_EQ(got, row.expected);
    }
}

TEST(PacketViewTest, NamesTextsAndRecordCountsStayInsideThePacket)
{
    std::vector<std::uint8_t> bytes(30, 0);
    bytes[0] = 0x34;
    bytes[1] = 0x12;
    for (std::size_t i = 2; i < 26; ++i) {
        bytes[i] = static_cast<std::uint8_t>('a' + i % 26);
    }
    const CPacketView full(bytes);
    EXPECT_EQ(full.Id(), 0x1234);
    // A 24-byte name with no zero is 24 characters; its field ends it, not the next byte.
    EXPECT_EQ(full.Name(2).size(), 24u);
    EXPECT_EQ(full.Name(2), std::string(bytes.begin() + 2, bytes.begin() + 26));
    EXPECT_EQ(full.MapName(2).size(), 16u);
    // Four bytes of 12-byte records after a 4-byte head hold 2 records; the rest is ignored.
    EXPECT_EQ(full.RecordCount(4, 12), 2u);
    EXPECT_EQ(full.RecordCount(31, 12), 0u);
    EXPECT_EQ(full.RecordCount(4, 0), 0u);

    std::vector<std::uint8_t> shortName = { 0x00, 0x01, 'a', 'b', 'c' };
    shortName.resize(26, 0);
    EXPECT_EQ(CPacketView(shortName).Name(2), "abc");

    // A field past the end reads zeros and an array that the end cuts keeps what is there.
    const std::vector<std::uint8_t> tiny = { 0x7F, 0x00, 0xFE, 0xFF, 0x80 };
    const CPacketView cut(tiny);
    EXPECT_EQ(cut.I16(2), -2);
    EXPECT_EQ(cut.I8(4), -128);
    EXPECT_EQ(cut.U32(2), 0u);
    EXPECT_EQ(cut.F32(40), 0.0f);
    EXPECT_EQ((cut.Array<3>(3)), (std::array<std::uint8_t, 3> { 0xFF, 0x80, 0x00 }));
    EXPECT_EQ(cut.Name(4), "\x80");
    EXPECT_EQ(cut.Name(5), "");

    const std::vector<std::uint8_t> text = { 0x8E, 0x00, 8, 0, 'h', 'i', 0, 'x' };
    EXPECT_EQ(CPacketView(text).TrailingText(4, true), "hi");
    EXPECT_EQ(CPacketView(text).TrailingText(4, false), std::string("hi\0x", 4));
    EXPECT_EQ(CPacketView(text).TrailingText(9, false), "");
}

} // namespace
