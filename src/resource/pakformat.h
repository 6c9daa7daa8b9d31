#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Constants of the archive format (".vxa") that the format leaves to each implementation:
// the count and size addends of the header and of version-1 tables, and the byte shuffle of
// the entry cipher. The archive reader and every archive writer (tests, the sample-data
// tool) take them from here and from nowhere else.
namespace pakformat {

inline constexpr std::size_t kHeaderBytes = 46;
inline constexpr std::array<std::uint8_t, 16> kMagic
    = { 'M', 'a', 's', 't', 'e', 'r', ' ', 'o', 'f', ' ', 'M', 'a', 'g', 'i', 'c', 0 };

// Entry count = second count - first count - kCountAddend.
inline constexpr std::uint32_t kCountAddend = 7;
// Version-1 records store packed + real + kPackedAddend and stored + kStoredAddend.
inline constexpr std::uint32_t kPackedAddend = 0x2C9;
inline constexpr std::uint32_t kStoredAddend = 0x3A7;

// Longest entry name, without its terminating zero.
inline constexpr std::size_t kMaxNameBytes = 251;

// Entry flags.
inline constexpr std::uint8_t kFlagDeflated = 1;
inline constexpr std::uint8_t kFlagCipherFull = 2;
inline constexpr std::uint8_t kFlagCipherHeader = 4;

// The deciphering shuffle of one 8-byte block: output byte i is input byte
// kShuffleOrder[i]; then the byte in the last position is exchanged through kShufflePairs
// (each pair maps its two values onto each other, every other value stays).
inline constexpr std::array<std::uint8_t, 8> kShuffleOrder = { 5, 2, 7, 0, 4, 1, 6, 3 };
inline constexpr std::array<std::array<std::uint8_t, 2>, 7> kShufflePairs = { {
    { 0x05, 0xA3 },
    { 0x11, 0x7E },
    { 0x2C, 0xD9 },
    { 0x40, 0x9B },
    { 0x57, 0xE6 },
    { 0x6A, 0xC1 },
    { 0x83, 0xF4 },
} };

} // namespace pakformat
