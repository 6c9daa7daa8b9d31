/*
 * Checks the block cipher at two levels: single 8-byte blocks against known answers, and whole
 * buffers by sorting each output block into transformed, copied or other. The buffer tests build
 * patterned input, decode it and compare the kind of each block with the kind its position calls
 * for. The digit count passed to the full mode sets the interval between transformed blocks, so
 * the expected positions follow from the interval table tested here.
 */
#include "resource/pakcipher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Block = std::array<std::uint8_t, 8>;

// Puts the highest byte first, so a constant reads in the same order as the block's bytes whatever
// the byte order of the machine.
Block FromHex(std::uint64_t v)
{
    Block b {};
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
    }
    return b;
}

std::vector<std::uint8_t> NumberedBlocks(std::size_t blocks)
{
    std::vector<std::uint8_t> bytes(blocks * 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The step of 7 is odd, so the low byte repeats only after 256 bytes: the eight bytes of a
        // block all differ, and so do the first 32 blocks.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

enum class Kind { Transformed, Copied, Other };

// Recomputes the transform from the input block and compares that first, then the plain input.
// Other therefore means that the block was changed in some way that is not the transform alone.
Kind KindOf(const std::vector<std::uint8_t>& in, const std::vector<std::uint8_t>& out, std::size_t block)
{
    Block transformed {};
    CPakCipher::TransformBlock(in.data() + block * 8, transformed.data());
    if (std::equal(transformed.begin(), transformed.end(), out.begin() + block * 8)) {
        return Kind::Transformed;
    }
    if (std::equal(in.begin() + block * 8, in.begin() + block * 8 + 8, out.begin() + block * 8)) {
        return Kind::Copied;
    }
    return Kind::Other;
}

} // namespace

TEST(PakCipher, OneRoundKnownAnswers)
{
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        { 0x0000000000000000ull, 0x0404015555015455ull },
        { 0x0123456789ABCDEFull, 0x5176057698EAD9EBull },
        { 0xFFFFFFFFFFFFFFFFull, 0xEAEEFFAAABBBEAEAull },
    };
    for (const auto& [plain, expected] : cases) {
        const Block in = FromHex(plain);
        Block out {};
        CPakCipher::TransformBlock(in.data(), out.data());
        EXPECT_EQ(out, FromHex(expected)) << std::hex << plain;
        Block back {};
        // The transform is its own inverse, so a second pass must give the input back.
        CPakCipher::TransformBlock(out.data(), back.data());
        EXPECT_EQ(back, in);
    }
}

TEST(PakCipher, IntervalAndDigitCount)
{
    // One and two digits give 1, three and four add 1, five and six add 9, seven and eight add 15:
    // 7 digits give 7 + 15 = 22.
    const std::size_t intervals[] = { 1, 1, 4, 5, 14, 15, 22, 23 };
    for (int d = 1; d <= 8; ++d) {
        EXPECT_EQ(CPakCipher::IntervalForDigits(d), intervals[d - 1]) << d;
    }
    const std::pair<std::uint32_t, int> digits[]
        = { { 0, 1 }, { 9, 1 }, { 999, 3 }, { 12345, 5 }, { 1234567, 7 }, { 4294967295u, 10 } };
    for (const auto& [value, count] : digits) {
        EXPECT_EQ(CPakCipher::DigitCount(value), count) << value;
    }
}

TEST(PakCipher, FullModeWithIntervalFourTransformsEveryFourthBlockAfterTheHeader)
{
    const auto in = NumberedBlocks(30);
    std::vector<std::uint8_t> out(in.size());
    CPakCipher::DecodeFull(in, out.data(), 3);
    for (std::size_t b = 0; b < 30; ++b) {
        // Blocks 0 to 19 are the header, then multiples of 4 follow. Only seven blocks are left
        // untransformed (21 to 23, 25 to 27 and 29), too few for a shuffle.
        const bool transformed = b <= 20 || b == 24 || b == 28;
        EXPECT_EQ(KindOf(in, out, b), transformed ? Kind::Transformed : Kind::Copied) << b;
    }
}

TEST(PakCipher, FullModeShufflesEveryEighthUntransformedBlock)
{
    const auto in = NumberedBlocks(40);
    std::vector<std::uint8_t> out(in.size());
    CPakCipher::DecodeFull(in, out.data(), 7);
    for (std::size_t b = 0; b < 40; ++b) {
        Kind expected = Kind::Copied;
        // Seven digits give interval 22. Blocks 20, 21 and 23 to 27 are the seven plain copies
        // before the shuffle at 28; six more, 29 to 34, come before the one at 35.
        if (b < 20 || b == 22) {
            expected = Kind::Transformed;
        } else if (b == 28 || b == 35) {
            expected = Kind::Other;
        }
        EXPECT_EQ(KindOf(in, out, b), expected) << b;
    }
    // A shuffled block holds the same bytes apart from the substituted last one.
    std::vector<std::uint8_t> shuffled(out.begin() + 28 * 8, out.begin() + 28 * 8 + 7);
    // All eight input bytes are searched, since the shuffle may move the input's last byte into
    // the first seven places. Only membership is checked, not the order.
    std::vector<std::uint8_t> original(in.begin() + 28 * 8, in.begin() + 29 * 8);
    for (const std::uint8_t b : shuffled) {
        EXPECT_NE(std::find(original.begin(), original.end(), b), original.end());
    }
}

TEST(PakCipher, EncodeThenDecodeIsIdentityAndPartialBlocksAreCopied)
{
    for (const int digits : { 1, 3, 5, 7, 8 }) {
        // 0 and 5 bytes hold no full block, 8 is exactly one, 331 is 41 blocks and 3 bytes, and
        // 1600 is 200 blocks, enough to pass the header and reach shuffles.
        for (const std::size_t bytes : { 0u, 5u, 8u, 331u, 1600u }) {
            std::vector<std::uint8_t> plain(bytes);
            for (std::size_t i = 0; i < bytes; ++i) {
                plain[i] = static_cast<std::uint8_t>(i * 131 + digits);
            }
            // The extra 0xEE byte shows a write past the end; it also keeps the buffer non-empty
            // when there are 0 bytes.
            std::vector<std::uint8_t> hidden(bytes + 1, 0xEE);
            std::vector<std::uint8_t> back(bytes + 1, 0xEE);
            CPakCipher::EncodeFull(plain, hidden.data(), digits);
            CPakCipher::DecodeFull(std::span(hidden.data(), bytes), back.data(), digits);
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), back.begin())) << digits << " " << bytes;
            EXPECT_EQ(hidden[bytes], 0xEE);
            EXPECT_EQ(back[bytes], 0xEE);
            const std::size_t tail = bytes % 8;
            EXPECT_TRUE(std::equal(plain.end() - tail, plain.end(), hidden.begin() + (bytes - tail)));
        }
    }
}

TEST(PakCipher, HeaderModeTransformsTheFirstTwentyBlocksOnly)
{
    // Five blocks are fewer than the header's twenty, so decoding has to stop at the end of the
    // data.
    const auto small = NumberedBlocks(5);
    std::vector<std::uint8_t> out(small.size());
    CPakCipher::DecodeHeader(small, out.data());
    for (std::size_t b = 0; b < 5; ++b) {
        EXPECT_EQ(KindOf(small, out, b), Kind::Transformed) << b;
    }
    const auto large = NumberedBlocks(50);
    out.assign(large.size(), 0);
    CPakCipher::DecodeHeader(large, out.data());
    for (std::size_t b = 0; b < 50; ++b) {
        EXPECT_EQ(KindOf(large, out, b), b < 20 ? Kind::Transformed : Kind::Copied) << b;
    }
}
