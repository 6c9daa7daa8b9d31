/*
 * Runs tables of values through the number formatters and compares the whole text. One test covers
 * zero-padded numbers cut to a width, the other thousands commas and signs, where the 32-bit and
 * 64-bit functions must agree on each row of the table.
 */
#include "ui/manager/numbertext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(NumberTextTest, IntToStrPadsToTenDigitsAndKeepsTheLastWidthCharacters)
{
    struct Case {
        std::int32_t value;
        std::uint32_t width;
        const char* text;
    };
    // 12345 becomes 0000012345 and width 3 keeps 345. A width beyond the padded length adds
    // nothing, and width 0 leaves the number unpadded.
    const Case cases[] = {
        { 7, 2, "07" },
        { -7, 2, "07" }, // the sign is cut away with the leading zeros
        { 5, 3, "005" },
        { 12345, 3, "345" },
        { 5, 12, "0000000005" },
        { -5, 12, "-0000000005" },
        { -7, 0, "-7" },
        { INT_MIN, 0, "-2147483648" },
        { INT_MIN, 11, "-2147483648" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntToStr(c.value, c.width), c.text) << c.value << " width " << c.width;
    }
}

TEST(NumberTextTest, GroupedNumbersTakeCommasAndSigns)
{
    struct Case {
        std::int64_t value;
        bool grouping;
        bool plus;
        const char* text;
    };
    const Case cases[] = {
        { 1234567, true, false, "1,234,567" },
        { 123, true, false, "123" },
        { -1000, true, false, "-1,000" },
        { 100000, true, false, "100,000" },
        { 1000000, true, true, "+1,000,000" },
        { 5, true, true, "+5" },
        { 0, true, true, "0" },
        { INT_MIN, true, false, "-2,147,483,648" },
        { 1234, false, true, "1234" }, // without grouping the plus flag is not used
    };
    for (const Case& c : cases) {
        // The cast loses nothing: the table's values all fit 32 bits, INT_MIN being the lowest.
        EXPECT_EQ(FormatNumberGrouped(std::int32_t(c.value), c.grouping, c.plus), c.text) << c.value;
        EXPECT_EQ(FormatNumberGrouped64(c.value, c.grouping, c.plus), c.text) << c.value;
    }
    EXPECT_EQ(FormatNumberGrouped64(-1234, true, false), "-1,234");
    // The lowest 64-bit value has no positive counterpart, so simply negating it would overflow.
    EXPECT_EQ(FormatNumberGrouped64(INT64_MIN, true, false), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatNumberGrouped64(10000000000LL, true, true), "+10,000,000,000");
}

} // namespace
