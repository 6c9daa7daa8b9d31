/*
 * Reads numbers from the front of a text without overflowing. Both decimal readers share one
 * 64-bit loop, and the 32-bit one clamps its result; the hexadecimal reader has its own loop and
 * takes no sign. Each stops at the first byte that is no digit.
 */
#include "nlib/leadingint.h"

#include <algorithm>
#include <limits>

namespace {

std::size_t SkipSpaces(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    return i;
}

} // namespace

std::int64_t ReadLeadingInt64(std::string_view text)
{
    std::size_t i = SkipSpaces(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tests whether value * 10 - digit would pass the minimum, before computing it. At value
        // -922337203685477580 the digit 8 still fits and gives exactly kMin; for 9 the bound is
        // -922337203685477579, so the result saturates.
        if (saturated || value < (kMin + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (saturated) {
        return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    }
    if (negative) {
        return value;
    }
    // "9223372036854775808" accumulates to kMin, which has no positive counterpart, so negating it
    // would overflow.
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int32_t ReadLeadingInt(std::string_view text)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ReadLeadingInt64(text),
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::uint64_t ReadLeadingHex(std::string_view text)
{
    std::size_t i = SkipSpaces(text);
    // The prefix is skipped only when a hex digit follows; "0xg" reads as the plain digit 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && HexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        // Above this bound the top four bits are in use and the shift would lose them.
        if (value > kMax >> 4) {
            return kMax;
        }
        value = value << 4 | std::uint64_t(HexDigit(text[i]));
    }
    return value;
}
