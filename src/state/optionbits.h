#pragma once

#include <cstdint>

// Tests of an actor's option word, the 32-bit set of state bits the server sends for every
// character (mounts, costume bodies and the like). What each bit means belongs to the actors;
// only the bits they test have a function here. The Changed tests tell whether a bit differs
// between the old and the new word, to start or stop the matching effect.

constexpr bool IsOptionBitSet(std::uint32_t word, int bit)
{
    return ((word >> bit) & 1U) != 0;
}

constexpr bool IsOptionBitChanged(std::uint32_t oldWord, std::uint32_t newWord, int bit)
{
    return IsOptionBitSet(oldWord ^ newWord, bit);
}

constexpr bool IsOptionBit0(std::uint32_t word)
{
    return IsOptionBitSet(word, 0);
}
constexpr bool IsOptionBit1(std::uint32_t word)
{
    return IsOptionBitSet(word, 1);
}
constexpr bool IsOptionBit2(std::uint32_t word)
{
    return IsOptionBitSet(word, 2);
}
constexpr bool IsOptionBit4(std::uint32_t word)
{
    return IsOptionBitSet(word, 4);
}
constexpr bool IsOptionBit5(std::uint32_t word)
{
    return IsOptionBitSet(word, 5);
}
constexpr bool IsOptionBit6(std::uint32_t word)
{
    return IsOptionBitSet(word, 6);
}
constexpr bool IsOptionBit11(std::uint32_t word)
{
    return IsOptionBitSet(word, 11);
}
constexpr bool IsOptionBit12(std::uint32_t word)
{
    return IsOptionBitSet(word, 12);
}
constexpr bool IsOptionBit13(std::uint32_t word)
{
    return IsOptionBitSet(word, 13);
}
constexpr bool IsOptionBit14(std::uint32_t word)
{
    return IsOptionBitSet(word, 14);
}
constexpr bool IsOptionBit15(std::uint32_t word)
{
    return IsOptionBitSet(word, 15);
}
constexpr bool IsOptionBit16(std::uint32_t word)
{
    return IsOptionBitSet(word, 16);
}
constexpr bool IsOptionBit18(std::uint32_t word)
{
    return IsOptionBitSet(word, 18);
}
constexpr bool IsOptionBit19(std::uint32_t word)
{
    return IsOptionBitSet(word, 19);
}
constexpr bool IsOptionBit20(std::uint32_t word)
{
    return IsOptionBitSet(word, 20);
}
constexpr bool IsOptionBit21(std::uint32_t word)
{
    return IsOptionBitSet(word, 21);
}
constexpr bool IsOptionBit22(std::uint32_t word)
{
    return IsOptionBitSet(word, 22);
}
constexpr bool IsOptionBit23(std::uint32_t word)
{
    return IsOptionBitSet(word, 23);
}
constexpr bool IsOptionBit24(std::uint32_t word)
{
    return IsOptionBitSet(word, 24);
}
constexpr bool IsOptionBit25(std::uint32_t word)
{
    return IsOptionBitSet(word, 25);
}
constexpr bool IsOptionBit26(std::uint32_t word)
{
    return IsOptionBitSet(word, 26);
}
constexpr bool IsOptionBit27(std::uint32_t word)
{
    return IsOptionBitSet(word, 27);
}
constexpr bool IsOptionBit28(std::uint32_t word)
{
    return IsOptionBitSet(word, 28);
}

constexpr bool IsOptionBit0Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 0);
}
constexpr bool IsOptionBit1Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 1);
}
constexpr bool IsOptionBit2Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 2);
}
constexpr bool IsOptionBit4Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 4);
}
constexpr bool IsOptionBit5Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 5);
}
constexpr bool IsOptionBit6Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 6);
}
constexpr bool IsOptionBit13Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 13);
}
constexpr bool IsOptionBit15Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 15);
}
constexpr bool IsOptionBit19Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 19);
}
constexpr bool IsOptionBit20Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 20);
}
constexpr bool IsOptionBit21Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 21);
}
constexpr bool IsOptionBit22Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 22);
}
constexpr bool IsOptionBit23Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 23);
}
constexpr bool IsOptionBit24Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 24);
}
constexpr bool IsOptionBit25Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 25);
}
constexpr bool IsOptionBit26Changed(std::uint32_t o, std::uint32_t n)
{
    return IsOptionBitChanged(o, n, 26);
}

constexpr bool IsZero(std::uint32_t value)
{
    return value == 0;
}

// Sets bit 6 (0x40) of the word and gives it back.
constexpr std::uint32_t SetOptionBit6(std::uint32_t word)
{
    return word | 0x40U;
}

// True when no byte of the text has its high bit set; the empty text is ASCII.
bool IsAsciiText(const char* text);
// False for '-', 'h' and 'o'; true for every other value.
constexpr bool IsNotHyphenHO(int ch)
{
    return ch != '-' && ch != 'h' && ch != 'o';
}
