#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// CPakCipher deciphers archive entries and the names of old archive tables. Its block
// transform is one round of the Data Encryption Standard (FIPS 46-3 permutations, expansion
// and substitution boxes) with an all-zero round key: whatever key text the format names,
// the round keys are zero, so the cipher keeps no key and every operation is static. The
// transform changes only the left half, from the right half, so it is its own inverse.
//
// The modes work on whole 8-byte blocks; a trailing partial block is copied unchanged.
// Source and destination may not overlap. Thread-safe: no state.
class CPakCipher {
public:
    static constexpr std::size_t kBlockBytes = 8;
    // Blocks at the start of an entry that are always transformed.
    static constexpr std::size_t kHeaderBlocks = 20;

    // The one-round transform of one block; deciphering and enciphering are the same.
    static void TransformBlock(const std::uint8_t* in, std::uint8_t* out);

    // The number of decimal digits of a packed size (1 for 0): the full mode's parameter.
    static int DigitCount(std::uint32_t packedBytes);
    // The distance between transformed blocks after the first 20, for a digit count.
    static std::size_t IntervalForDigits(int digits);

    // Full mode: the first 20 blocks and every block whose index is a multiple of the
    // interval are transformed; of the others every eighth is shuffled and the rest copied.
    // dst must hold src.size() bytes.
    static void DecodeFull(std::span<const std::uint8_t> src, std::uint8_t* dst, int digits);
    // The enciphering direction of DecodeFull (used by archive writers).
    static void EncodeFull(std::span<const std::uint8_t> src, std::uint8_t* dst, int digits);
    // Header-only mode: the first 20 blocks are transformed, the rest copied.
    static void DecodeHeader(std::span<const std::uint8_t> src, std::uint8_t* dst);

private:
    enum class Direction { Decode, Encode };
    static void RunFull(std::span<const std::uint8_t> src, std::uint8_t* dst, int digits, Direction direction);
};
