#include "nlib/leadingint.h"

#include <limits>

namespace {

// Reads the leading number of `text`, clamped to the limits of Int; the magnitude saturates at
// one past the largest value, so the accumulator never overflows.
template <class Int> Int ReadLeading(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The magnitude of the smallest value is one more than the largest value's.
    constexpr std::uint64_t kLimit = std::uint64_t { std::numeric_limits<Int>::max() } + 1;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const std::uint64_t digit = std::uint64_t(text[i] - '0');
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    if (negative) {
        return magnitude >= kLimit ? std::numeric_limits<Int>::min() : static_cast<Int>(-static_cast<Int>(magnitude));
    }
    return magnitude >= kLimit ? std::numeric_limits<Int>::max() : static_cast<Int>(magnitude);
}

} // namespace

std::int32_t ReadLeadingInt(std::string_view text)
{
    return ReadLeading<std::int32_t>(text);
}

std::int64_t ReadLeadingInt64(std::string_view text)
{
    return ReadLeading<std::int64_t>(text);
}
