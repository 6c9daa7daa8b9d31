/*
 * Turns integers into display text, either grouped by thousands or zero-padded and cut to a width.
 * Both ways work on the unsigned magnitude and add the sign last, so that it counts neither as a
 * digit nor as padding.
 */
#include "ui/manager/numbertext.h"

namespace {

constexpr std::size_t kPaddedDigits = 10;

// The magnitude in unsigned arithmetic, so that the smallest value has one too.
std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
}

std::string Grouped(std::int64_t value, bool plusSign)
{
    const std::string digits = std::to_string(Magnitude(value));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5.
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    if (value < 0) {
        return '-' + out;
    }
    return plusSign && value != 0 ? '+' + out : out;
}

} // namespace

std::string IntToStr(std::int32_t value, std::uint32_t width)
{
    if (width == 0) {
        return std::to_string(value);
    }
    std::string digits = std::to_string(Magnitude(value));
    if (digits.size() < kPaddedDigits) {
        digits.insert(0, kPaddedDigits - digits.size(), '0');
    }
    if (value < 0) {
        digits.insert(0, 1, '-');
    }
    // The cut is made from the left: 42 with width 3 gives "042", and so does -42, whose sign
    // stays only from width 11 on.
    return digits.size() > width ? digits.substr(digits.size() - width) : digits;
}

std::string FormatNumberGrouped(std::int32_t value, bool grouping, bool plusSign)
{
    return grouping ? Grouped(value, plusSign) : IntToStr(value, 0);
}

std::string FormatNumberGrouped64(std::int64_t value, bool grouping, bool plusSign)
{
    return grouping ? Grouped(value, plusSign) : std::to_string(value);
}
