// Reading the leading number of a text as atoi does, bounded and saturating.
#include "nlib/leadingint.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// One text with the results of both readers: wide for 64 bits, narrow for 32.
struct SLeadingCase {
    std::string text;
    std::int64_t wide;
    std::int32_t narrow;
};

TEST(LeadingIntTest, ReadsLikeAtoiAndSaturates)
{
    // Blanks and a sign may lead, and reading stops at the first character that is not a digit, so
    // "1,234" gives 1. A value out of range sticks to the nearest limit instead of wrapping:
    // 2147483648 fits the wide result but becomes 2147483647 in the narrow one. Leading zeros must
    // not count towards an overflow.
    const SLeadingCase cases[] = {
        { "", 0, 0 },
        { "abc", 0, 0 },
        { "  \t+42x", 42, 42 },
        { "-17", -17, -17 },
        { "1,234", 1, 1 },
        { "1500000000", 1500000000, 1500000000 },
        { "2147483648", 2147483648LL, kMax32 },
        { "-2147483649", -2147483649LL, kMin32 },
        { "9223372036854775807", kMax64, kMax32 },
        { "9223372036854775808", kMax64, kMax32 },
        { "-9223372036854775808", kMin64, kMin32 },
        { "99999999999999999999999", kMax64, kMax32 },
        { "-99999999999999999999999", kMin64, kMin32 },
        { "000000000000000000000000012", 12, 12 },
    };
    for (const SLeadingCase& c : cases) {
        EXPECT_EQ(ReadLeadingInt64(c.text), c.wide) << c.text;
        EXPECT_EQ(ReadLeadingInt(c.text), c.narrow) << c.text;
    }
}

TEST(LeadingIntTest, StopsAtTheViewsEnd)
{
    // The digits 4 and 5 still follow in memory, so a reader that ran on to the terminating zero
    // would give 12345.
    const std::string text = "12345";
    EXPECT_EQ(ReadLeadingInt64(std::string_view(text).substr(0, 3)), 123);
}

TEST(LeadingIntTest, ReadsHexLikeStrtoulAndSaturates)
{
    // The 0x prefix is optional, and without digits behind it the result is 0. Sixteen F digits
    // just fill 64 bits, and further ones saturate.
    const std::pair<std::string, std::uint64_t> cases[] = {
        { "", 0 },
        { "xyz", 0 },
        { " 00FF80", 0xFF80 },
        { "0x1fG", 0x1F },
        { "0x", 0 },
        { "FFFFFFFFFFFFFFFF", std::numeric_limits<std::uint64_t>::max() },
        { "FFFFFFFFFFFFFFFFFF", std::numeric_limits<std::uint64_t>::max() },
        { "000000000000000000000ab", 0xAB },
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ReadLeadingHex(text), value) << text;
    }
    EXPECT_EQ(ReadLeadingHex(std::string_view("12345").substr(0, 2)), 0x12u);
}

TEST(LeadingIntTest, HexDigitsOfEitherCaseAndNothingBesideThem)
{
    // The refused characters are the direct ASCII neighbours of the three digit ranges, where an
    // off-by-one comparison would show. '\xA1' is negative where char is signed.
    const std::pair<char, int> cases[] = {
        { '0', 0 },
        { '9', 9 },
        { 'a', 10 },
        { 'f', 15 },
        { 'A', 10 },
        { 'F', 15 },
        { '/', -1 },
        { ':', -1 },
        { '`', -1 },
        { 'g', -1 },
        { '@', -1 },
        { 'G', -1 },
        { '\xA1', -1 },
    };
    for (const auto& [c, value] : cases) {
        // Going through unsigned char prints 161 for '\xA1' rather than a negative number.
        EXPECT_EQ(HexDigit(c), value) << int(static_cast<unsigned char>(c));
    }
}

} // namespace
