#pragma once

#include <cstdint>
#include <string_view>

// atoi's reading of a text (leading white space, a sign, the digits up to the first other
// byte, 0 for none), bounded by the text and clamped to the int range instead of overflowing.
std::int32_t ReadLeadingInt(std::string_view text);
// The same reading into 64 bits, saturating at the int64 range instead of overflowing.
std::int64_t ReadLeadingInt64(std::string_view text);
// strtoul's base-16 reading of a text (leading white space, an optional "0x", the hex digits
// up to the first other byte, 0 for none), without a sign, bounded by the text and saturating
// at the uint64 range instead of overflowing.
std::uint64_t ReadLeadingHex(std::string_view text);
// The value of a hexadecimal digit of either case; -1 for any other byte.
int HexDigit(char c);
