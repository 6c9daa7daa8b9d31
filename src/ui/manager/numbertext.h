#pragma once

#include <cstdint>
#include <string>

// Numbers as the windows show them.

// Width 0: the plain decimal. Any other width: at least ten digits with leading zeros (a '-'
// before them for a negative value), of which only the last `width` characters remain.
std::string IntToStr(std::int32_t value, std::uint32_t width);
// With grouping, the digits of the magnitude in groups of three separated by ',', a '-' for a
// negative value and, with the plus flag, a '+' for a positive one. Without grouping, the plain
// decimal.
std::string FormatNumberGrouped(std::int32_t value, bool grouping, bool plusSign);
std::string FormatNumberGrouped64(std::int64_t value, bool grouping, bool plusSign);
