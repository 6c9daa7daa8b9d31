/*
 * Deciphers and enciphers archive data in 8-byte blocks. The permutation, substitution and swap
 * tables are computed at compile time from the short tables below, so a block transform at run
 * time is a few look-ups and XORs. RunFull decides for each block whether it is transformed,
 * shuffled or copied, and both full-mode entry points go through it; DecodeHeader transforms only
 * the leading blocks. The block transform is the same in both directions, while the shuffle needs
 * a separate inverse.
 */
#include "resource/pakcipher.h"

#include "resource/pakformat.h"

#include <array>
#include <cstring>

namespace {

// The tables of FIPS 46-3. Bit 1 is the most significant bit of the first byte.
// clang-format off
constexpr std::array<std::uint8_t, 64> kInitialPermutation = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of kInitialPermutation: that table moves bit 58 to position 1, and entry 58 here is
// 1. TransformBlock can undo itself only while the two tables match.
constexpr std::array<std::uint8_t, 64> kFinalPermutation = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::array<std::uint8_t, 32> kRoundPermutation = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Indexed by box, row and column. Box 0 takes the most significant 6-bit group of the expanded
// half.
constexpr std::uint8_t kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};
// clang-format on

// A 64-bit permutation as eight byte-indexed tables: the permuted value is the OR of one
// entry per input byte, so a block costs eight look-ups instead of 64 bit moves.
using ByteTables64 = std::array<std::array<std::uint64_t, 256>, 8>;

// Each output bit is set in the 128 entries whose byte value has its source bit set. The first
// entry of kInitialPermutation, 58, gives input bit 57 counted from 0, which is byte 7, mask 0x40;
// every value with that mask gets bit 63 in table 7.
constexpr ByteTables64 MakeByteTables(const std::array<std::uint8_t, 64>& table)
{
    ByteTables64 out {};
    for (int outBit = 0; outBit < 64; ++outBit) {
        const int inBit = table[outBit] - 1;
        const int byteIndex = inBit / 8;
        const int bitInByte = 7 - inBit % 8;
        for (int value = 0; value < 256; ++value) {
            if ((value >> bitInByte) & 1) {
                out[byteIndex][value] |= std::uint64_t { 1 } << (63 - outBit);
            }
        }
    }
    return out;
}

// The round function's substitution and permutation for each S-box and 6-bit input.
using SpTables = std::array<std::array<std::uint32_t, 64>, 8>;

constexpr SpTables MakeSpTables()
{
    SpTables out {};
    for (int box = 0; box < 8; ++box) {
        for (int input = 0; input < 64; ++input) {
            // The outer two bits choose the row and the inner four the column: input 27 (binary
            // 011011) gives row 1, column 13, which is 5 in box 0.
            const int row = ((input >> 4) & 2) | (input & 1);
            const int column = (input >> 1) & 15;
            // Box 0 fills the top four bits and box 7 the lowest four, the positions
            // kRoundPermutation counts from.
            const std::uint32_t substituted = std::uint32_t { kSBoxes[box][row][column] } << (28 - 4 * box);
            std::uint32_t permuted = 0;
            for (int outBit = 0; outBit < 32; ++outBit) {
                const int inBit = kRoundPermutation[outBit] - 1;
                if ((substituted >> (31 - inBit)) & 1) {
                    permuted |= std::uint32_t { 1 } << (31 - outBit);
                }
            }
            out[box][input] = permuted;
        }
    }
    return out;
}

constexpr ByteTables64 kIpTables = MakeByteTables(kInitialPermutation);
constexpr ByteTables64 kFpTables = MakeByteTables(kFinalPermutation);
constexpr SpTables kSpTables = MakeSpTables();

// Byte 0 is the most significant, matching the bit numbering of the tables. OR is enough to join
// the parts because each output bit comes from exactly one input byte.
std::uint64_t Permute(const ByteTables64& tables, std::uint64_t value)
{
    std::uint64_t out = 0;
    for (int i = 0; i < 8; ++i) {
        out |= tables[i][(value >> (56 - 8 * i)) & 0xFF];
    }
    return out;
}

constexpr std::uint32_t RotateLeft(std::uint32_t v, int n)
{
    // Without the zero case, v >> 32 would be undefined behaviour.
    return n == 0 ? v : (v << n) | (v >> (32 - n));
}

// F(R, 0): the expansion puts R's bits 4j-1 .. 4j+4 (circularly, from the most significant
// bit) into the j-th 6-bit group, and a zero key leaves the groups as they are.
std::uint32_t RoundFunction(std::uint32_t right)
{
    std::uint32_t out = 0;
    for (int box = 0; box < 8; ++box) {
        // The rotation brings the group to the top six bits. Box 0 rotates by 31, which puts bit
        // 32 in front of bits 1 to 5; box 1 rotates by 3 and starts at bit 4.
        const std::uint32_t group = RotateLeft(right, (4 * box + 31) % 32) >> 26;
        out |= kSpTables[box][group];
    }
    return out;
}

// Starts from the identity and then crosses each pair both ways. No value occurs in two pairs, so
// the table is its own inverse (0x05 to 0xA3 and back) and serves both shuffle directions.
constexpr std::array<std::uint8_t, 256> MakePairSwap()
{
    std::array<std::uint8_t, 256> out {};
    for (int v = 0; v < 256; ++v) {
        out[v] = static_cast<std::uint8_t>(v);
    }
    for (const auto& pair : pakformat::kShufflePairs) {
        out[pair[0]] = pair[1];
        out[pair[1]] = pair[0];
    }
    return out;
}

constexpr std::array<std::uint8_t, 256> kPairSwap = MakePairSwap();

// in and out must be different buffers, as out[0] is written before in[0] is read. The byte
// exchanged at the end comes from in[3].
void ShuffleDecode(const std::uint8_t* in, std::uint8_t* out)
{
    for (std::size_t i = 0; i < 8; ++i) {
        out[i] = in[pakformat::kShuffleOrder[i]];
    }
    out[7] = kPairSwap[out[7]];
}

// Undoes ShuffleDecode: in[7] is exchanged first and then goes to out[3], while in[0] goes to
// out[5].
void ShuffleEncode(const std::uint8_t* in, std::uint8_t* out)
{
    for (std::size_t i = 0; i < 8; ++i) {
        out[pakformat::kShuffleOrder[i]] = i == 7 ? kPairSwap[in[7]] : in[i];
    }
}

} // namespace

void CPakCipher::TransformBlock(const std::uint8_t* in, std::uint8_t* out)
{
    std::uint64_t block = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        block = (block << 8) | in[i];
    }
    block = Permute(kIpTables, block);
    const std::uint32_t right = static_cast<std::uint32_t>(block);
    // The right half passes through unchanged and the halves are not swapped, so a second run
    // computes the same value and the XOR cancels it.
    const std::uint32_t left = static_cast<std::uint32_t>(block >> 32) ^ RoundFunction(right);
    block = Permute(kFpTables, (std::uint64_t { left } << 32) | right);
    for (std::size_t i = 0; i < 8; ++i) {
        out[i] = static_cast<std::uint8_t>(block >> (56 - 8 * i));
    }
}

int CPakCipher::DigitCount(std::uint32_t packedBytes)
{
    int digits = 1;
    while (packedBytes >= 10) {
        packedBytes /= 10;
        ++digits;
    }
    return digits;
}

// Gives 1 for one or two digits, then 4, 5, 14, 15, 22 and so on up to 25 for ten. With 1, every
// whole block is transformed. The result is never 0, which RunFull needs for its modulo.
std::size_t CPakCipher::IntervalForDigits(int digits)
{
    if (digits < 3) {
        return 1;
    }
    if (digits < 5) {
        return static_cast<std::size_t>(digits) + 1;
    }
    if (digits < 7) {
        return static_cast<std::size_t>(digits) + 9;
    }
    return static_cast<std::size_t>(digits) + 15;
}

// digits must be the same for enciphering and deciphering, since it fixes which blocks are
// transformed and thereby where the shuffled ones fall.
void CPakCipher::RunFull(std::span<const std::uint8_t> src, std::uint8_t* dst, int digits, Direction direction)
{
    const std::size_t interval = IntervalForDigits(digits);
    const std::size_t blocks = src.size() / kBlockBytes;
    int counter = 0;
    for (std::size_t i = 0; i < blocks; ++i) {
        const std::uint8_t* in = src.data() + i * kBlockBytes;
        std::uint8_t* out = dst + i * kBlockBytes;
        // Transformed blocks leave the counter alone. With seven digits the interval is 22: blocks
        // 20, 21 and 23 to 27 are copied, 22 is transformed and 28 is shuffled.
        if (i < kHeaderBlocks || i % interval == 0) {
            TransformBlock(in, out);
        } else if (counter == 7) {
            if (direction == Direction::Decode) {
                ShuffleDecode(in, out);
            } else {
                ShuffleEncode(in, out);
            }
            // Restarting at 1 rather than 0 means that six copies, not seven, precede each later
            // shuffle: after block 28 the next one is 35. Both directions depend on this count.
            counter = 1;
        } else {
            std::memcpy(out, in, kBlockBytes);
            ++counter;
        }
    }
    const std::size_t tail = blocks * kBlockBytes;
    if (tail < src.size()) {
        std::memcpy(dst + tail, src.data() + tail, src.size() - tail);
    }
}

void CPakCipher::DecodeFull(std::span<const std::uint8_t> src, std::uint8_t* dst, int digits)
{
    RunFull(src, dst, digits, Direction::Decode);
}

void CPakCipher::EncodeFull(std::span<const std::uint8_t> src, std::uint8_t* dst, int digits)
{
    RunFull(src, dst, digits, Direction::Encode);
}

void CPakCipher::DecodeHeader(std::span<const std::uint8_t> src, std::uint8_t* dst)
{
    // Everything is copied first and the header blocks are then overwritten from src. For 100
    // bytes, 12 blocks are transformed and the last 4 bytes keep their copy.
    if (!src.empty()) {
        std::memcpy(dst, src.data(), src.size());
    }
    const std::size_t blocks = src.size() / kBlockBytes;
    for (std::size_t i = 0; i < blocks && i < kHeaderBlocks; ++i) {
        TransformBlock(src.data() + i * kBlockBytes, dst + i * kBlockBytes);
    }
}
