#pragma once

#include "resource/pakformat.h"

#include <array>
#include <cstdint>
#include <string_view>

// SNameKey is the look-up key of a data file name, in the archives and in the resource
// cache: the name with "A" to "Z" lower-cased (every byte, also the second byte of a
// double-byte character) and a hash over those bytes. Keys order by hash, then by bytes.
struct SNameKey {
    std::uint32_t hash = 5381;
    // Zero-terminated; at most kMaxNameBytes characters.
    std::array<char, pakformat::kMaxNameBytes + 1> name {};

    // Sets the key from a text, which ends at its first zero byte. False (and the key cut to
    // its first kMaxNameBytes bytes) when the text is longer than a key can hold.
    bool Set(std::string_view text);

    std::string_view View() const;

    // The hash of an already lower-cased name: 5381, then hash * 33 + b for each byte read as
    // a signed value, wrapping at 32 bits.
    static std::uint32_t Hash(std::string_view lowered);
    // "A" to "Z" become "a" to "z"; nothing else changes.
    static char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    // Key order over (hash, name): hash as unsigned, then bytes as unsigned, a prefix first.
    static int Compare(std::uint32_t hashA, std::string_view nameA, std::uint32_t hashB, std::string_view nameB);
};
static_assert(sizeof(SNameKey) == 256);
