/*
 * Pins the replay file's byte layout with hand-written hex: text head, magic block with date and
 * time, scrambling, the index, the tagged header block and the packet length rule. The encoders
 * are compared with exact bytes, and the decoders are fed both encoder output and damaged input.
 * Numbers are little-endian throughout. The functions under test work on values passed in, so the
 * tests share no state and need no order.
 */
#include "net/replayformat.h"

#include "net/hexbytes.h"
#include "nlib/bytewriter.h"
#include "nlib/replayblock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReplayFormat, TextHeadIsExact)
{
    const auto head = MakeReplayTextHead();
    const std::string text(head.begin(), head.begin() + 65);
    // The space after \xD8 ends the hex escape; without it the D of "Do" would be read as another
    // hex digit.
    EXPECT_EQ(text, std::string("<< Quenmark Replay File Version 0.05 >>\r\n \xA1\xD8 Do not modify file! "));
    for (std::size_t i = 65; i < 95; ++i) {
        EXPECT_EQ(head[i], 0) << i;
    }
    EXPECT_EQ(head[95], '\r');
    EXPECT_EQ(head[96], '\n');
    EXPECT_EQ(head[97], 0);
}

TEST(ReplayFormat, MagicBlockAndPackedWords)
{
    SReplayHead head;
    head.dateWord = PackReplayDate(2024, 5, 6);
    head.timeWord = PackReplayTime(7, 8, 9);
    // The year fills the low half (2024 is 0x07E8), with month 5 and day 6 in the bytes above. The
    // time word leaves its low byte 0 and stacks hour, minute and second over it.
    EXPECT_EQ(head.dateWord, 0x060507E8u);
    EXPECT_EQ(head.timeWord, 0x09080700u);
    const auto block = EncodeReplayMagicBlock(head);
    // The first four bytes come from the head's default magic, which the test does not set; the
    // date and time words follow in little-endian order.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), HexBytes("054e4551e8070506" "00070809"));
}

// Words 0 and 1 under keys that wrap: A = 0x1FFFFFFF, B = 0x07FFFFFF gives the keys
// 0xF8000000 and 0x17FFFFFF.
TEST(ReplayFormat, ScramblingIsAKnownXorAndItsOwnInverse)
{
    std::vector<std::uint8_t> block = HexBytes("0102030405060708aa");
    ScrambleReplayBlock(block, 0xFFFFFFFF, 0xFFFFFFF8);
    // Stored little-endian, the first key is 00 00 00 f8, so only the 04 changes, to fc. The
    // second is ff ff ff 17 and turns 05 06 07 08 into fa f9 f8 1f. The ninth byte fills no whole
    // word and stays aa.
    EXPECT_EQ(block, HexBytes("010203fcfaf9f81faa"));
    ScrambleReplayBlock(block, 0xFFFFFFFF, 0xFFFFFFF8);
    EXPECT_EQ(block, HexBytes("0102030405060708aa"));

    // Six bytes hold one whole word and two left over; zeros make the key itself visible in the
    // first four.
    std::vector<std::uint8_t> six(6, 0);
    ScrambleReplayBlock(six, PackReplayDate(2024, 5, 6), PackReplayTime(7, 8, 9));
    EXPECT_EQ(six[4], 0);
    EXPECT_EQ(six[5], 0);
    EXPECT_NE(std::vector<std::uint8_t>(six.begin(), six.begin() + 4), std::vector<std::uint8_t>(4, 0));
}

TEST(ReplayFormat, IndexEntriesAreTenBytesAndAKindAbove24EndsTheIndex)
{
    ReplayIndex index {};
    index[1] = { 1, 0, 400 };
    index[2] = { 2, 120, 362 };
    index[24] = { kReplayIndexEndKind, 0, 0 };
    const auto bytes = EncodeReplayIndex(index);
    // An entry is a two-byte kind, a four-byte length and a four-byte offset; 400 is 0x190, stored
    // as 90 01 00 00.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 10, bytes.begin() + 20), HexBytes("0100" "00000000" "90010000"));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 240, bytes.end()), HexBytes("6f00" "00000000" "00000000"));
    // Slot 24's kind 111 ends the index as it is read.
    ReplayIndex read = index;
    read[24] = {};
    EXPECT_EQ(DecodeReplayIndex(bytes), read);

    // An entry of kind 111 in the first place hides everything after it.
    auto ended = bytes;
    // Writing the low byte is enough, since the high byte of the empty first entry is already 0.
    ended[0] = kReplayIndexEndKind;
    EXPECT_EQ(DecodeReplayIndex(ended), ReplayIndex {});
    // A never-written index reads as 25 empty entries.
    EXPECT_EQ(DecodeReplayIndex(std::array<std::uint8_t, kReplayIndexBytes> {}), ReplayIndex {});
}

TEST(ReplayFormat, HeaderBlockRoundTripsAndSkipsUnknownRecords)
{
    SReplayHead head;
    head.serviceType = 3;
    head.serverType = 2;
    head.sex = 1;
    head.name[0] = 'A';
    head.mapRecord = { 'p', 'r', 'o' };
    head.mapType = 4;
    head.cellX = 150;
    head.cellY = 160;
    head.direction = 7;
    head.totalTimeMs = 90000;
    head.blockCount = 12;
    head.endOffset = 4096;
    head.options.fill(1);
    head.options[6] = 0;
    head.magicCopy = kReplayMagicOpen;
    std::vector<std::uint8_t> block = MakeReplayHeaderBlock(head);

    SReplayHead read;
    ASSERT_TRUE(ParseReplayHeaderBlock(block, read));
    // Comparing the re-encoded bytes covers the fields the block carries without naming them one
    // by one.
    EXPECT_EQ(MakeReplayHeaderBlock(read), block);

    // A record of tag 955 after 961 is skipped by its length.
    std::vector<std::uint8_t> withUnknown(block.begin(), block.begin() + 16);
    MakeReplayBlock(withUnknown, 955, HexBytes("ffffffffffff"));
    withUnknown.insert(withUnknown.end(), block.begin() + 16, block.end());
    SReplayHead skipped;
    ASSERT_TRUE(ParseReplayHeaderBlock(withUnknown, skipped));
    EXPECT_EQ(MakeReplayHeaderBlock(skipped), block);

    // A payload longer than its field fills the field only.
    std::vector<std::uint8_t> longName;
    MakeReplayBlock(longName, kReplayTagBegin, {});
    // The payload has five bytes; the 99 at its end lies past the field and must not spill into
    // what follows it.
    MakeReplayBlock(longName, kReplayTagSex, HexBytes("0200000099"));
    MakeReplayBlock(longName, kReplayTagEnd, {});
    SReplayHead clipped;
    ASSERT_TRUE(ParseReplayHeaderBlock(longName, clipped));
    EXPECT_EQ(clipped.sex, 2);
}

TEST(ReplayFormat, MalformedHeaderBlocksAreRefused)
{
    std::vector<std::uint8_t> otherStart;
    MakeReplayBlock(otherStart, kReplayTagSex, HexBytes("01000000"));
    std::vector<std::uint8_t> overlong;
    MakeReplayBlock(overlong, kReplayTagBegin, {});
    NByteWriter lying;
    lying.U16(kReplayTagName);
    // The bogus length also tests the bounds arithmetic. The payload starts at 12 in a 15-byte
    // block, and in 32 bits 12 + 0xFFFFFFFF wraps to 11, which would pass as inside. The length
    // has to be held against the bytes that are left.
    lying.U32(0xFFFFFFFF);
    lying.Text("abc");
    overlong.insert(overlong.end(), lying.Data().begin(), lying.Data().end());

    // The two bytes b6 03 are the opening tag 950 on its own, cut off before its length.
    for (const auto& block : { std::vector<std::uint8_t> {}, HexBytes("b603"), otherStart, overlong }) {
        SReplayHead head;
        EXPECT_FALSE(ParseReplayHeaderBlock(block, head));
    }
}

struct SReplayPacketCase {
    const char* name;
    std::vector<std::uint8_t> packet;
    bool valid;
};

// A fixed id must have its table length, while a variable id must repeat the packet's size in the
// word at offset 2. The window record keeps that word at offset 4 instead. Agreement alone is not
// enough: the 6-byte packet states 6 correctly and still fails, because its id needs more.
TEST(ReplayFormat, PacketLengthsAgreeWithTheTable)
{
    const SReplayPacketCase cases[] = {
        { "fixed id, its length", HexBytes("d6010000"), true },
        { "fixed id, another length", HexBytes("d601000000"), false },
        { "variable id, own length", HexBytes("8d000a00000000000000"), true },
        { "variable id, length field differs", HexBytes("8d000b00000000000000"), false },
        { "variable id, below the minimum", HexBytes("8d000600aabb"), false },
        { "window record, own length", HexBytes("ae088403" "0800aaaa"), true },
        { "window record, length differs", HexBytes("ae088403" "0900aaaa"), false },
        { "unknown id", HexBytes("0000aaaa"), false },
        { "one byte", HexBytes("d6"), false },
        { "empty", {}, false },
    };
    for (const SReplayPacketCase& c : cases) {
        EXPECT_EQ(IsReplayPacketLengthValid(c.packet), c.valid) << c.name;
    }
}

} // namespace
