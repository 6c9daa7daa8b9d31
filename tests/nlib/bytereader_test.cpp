/*
 * Checks a little-endian reader that walks one cursor over a byte buffer without ever reading past
 * its end. The bytes come from ByteWriter or from literal arrays, and the tests follow the cursor,
 * the remaining count and the failure mark from call to call. A read that does not fit gives zero
 * or an empty result, leaves the cursor in place and sets a mark that a later good read does not
 * clear.
 */
#include "nlib/bytereader.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

TEST(NByteReader, ReadsLittleEndianFieldsAtOddOffsets)
{
    ByteWriter w;
    // The single leading byte puts the next fields at offsets 1, 3, 7, 9, 13 and 21, so most are
    // misaligned for their type.
    w.U8(0xAB).U16(0x1234).U32(0xDEADBEEF).I16(-2).F32(1.5f).U64(0x0102030405060708ull).Fixed("abc", 6);
    NByteReader r(w.Data());
    EXPECT_EQ(r.ReadU8(), 0xAB);
    EXPECT_EQ(r.ReadU16(), 0x1234);
    EXPECT_EQ(r.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadI16(), -2);
    EXPECT_EQ(r.ReadF32(), 1.5f);
    EXPECT_EQ(r.ReadU64(), 0x0102030405060708ull);
    EXPECT_EQ(r.ReadFixedString(6), "abc");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Failed());
}

TEST(NByteReader, PastTheEndReadsZerosAndStaysFailed)
{
    const std::uint8_t bytes[] = {1, 2, 3};
    NByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.ReadU16(), 0x0201);
    EXPECT_EQ(r.ReadU32(), 0u);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Position(), 2u) << "a failed read must not move the cursor";
    EXPECT_EQ(r.ReadU8(), 3) << "what remains is still readable";
    EXPECT_TRUE(r.Failed()) << "the failure mark is sticky";
    EXPECT_TRUE(r.ReadSpan(1).empty());
    EXPECT_EQ(r.ReadFixedString(4), "");
    EXPECT_FALSE(r.Seek(4));
    // Position 3 equals the size. The end itself is a valid place to seek to, while 4 is not.
    EXPECT_TRUE(r.Seek(3));
}

TEST(NByteReader, HugeLengthsDoNotWrapTheBoundsCheck)
{
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    NByteReader r(bytes, sizeof bytes);
    r.ReadU8();
    // The cursor stands at 1, so adding SIZE_MAX would wrap to 0 and look smaller than the size 4.
    // The check has to compare against what remains instead.
    EXPECT_FALSE(r.Has(SIZE_MAX));
    EXPECT_FALSE(r.Skip(SIZE_MAX));
    EXPECT_TRUE(r.ReadSpan(SIZE_MAX).empty());
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Remaining(), 3u);
}

TEST(NByteReader, FixedStringStopsAtZeroOrFieldEnd)
{
    struct Case {
        std::string_view field;
        std::string expected;
    };
    // The explicit length 5 keeps the bytes behind an embedded zero, which conversion from a plain
    // literal would cut off.
    const Case cases[] = {
        {std::string_view("ab\0cd", 5), "ab"},
        {"abcde", "abcde"}, // unterminated: the whole field
        {std::string_view("\0bcde", 5), ""},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        w.Bytes(c.field).U8(0x7F);
        NByteReader r(w.Data());
        EXPECT_EQ(r.ReadFixedString(5), c.expected);
        EXPECT_EQ(r.ReadU8(), 0x7F) << "the cursor moves by the whole field";
    }
}
