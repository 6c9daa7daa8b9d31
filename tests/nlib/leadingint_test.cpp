// The leading-number readers: atoi's reading, clamped instead of overflowing, in 32 and 64 bits.
#include "nlib/leadingint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

TEST(LeadingInt, ReadsAtoisNumberAndSaturates)
{
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
    struct SCase {
        std::string_view text;
        std::int32_t value32;
        std::int64_t value64;
    };
    const SCase cases[] = {
        { "", 0, 0 },
        { "abc", 0, 0 },
        { "  \t42x7", 42, 42 },
        { "-17", -17, -17 },
        { "+8", 8, 8 },
        { "2147483648", std::numeric_limits<std::int32_t>::max(), 2147483648LL },
        { "-2147483649", std::numeric_limits<std::int32_t>::min(), -2147483649LL },
        { "9223372036854775807", std::numeric_limits<std::int32_t>::max(), kMax64 },
        { "9223372036854775808", std::numeric_limits<std::int32_t>::max(), kMax64 },
        { "-9223372036854775808", std::numeric_limits<std::int32_t>::min(), kMin64 },
        { "99999999999999999999999999", std::numeric_limits<std::int32_t>::max(), kMax64 },
        { "-99999999999999999999999999", std::numeric_limits<std::int32_t>::min(), kMin64 },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ReadLeadingInt(c.text), c.value32) << c.text;
        EXPECT_EQ(ReadLeadingInt64(c.text), c.value64) << c.text;
    }
}
