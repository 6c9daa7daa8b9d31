#pragma once

#include <cstdint>
#include <string_view>

// atoi's reading of a text (leading white space, a sign, the digits up to the first other
// byte, 0 for none), bounded by the text and clamped to the int range instead of overflowing.
std::int32_t ReadLeadingInt(std::string_view text);
// The same reading in 64 bits: saturates at the int64 limits instead of overflowing.
std::int64_t ReadLeadingInt64(std::string_view text);
