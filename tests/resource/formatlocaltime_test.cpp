// Local time in the shape of a data text: only the listed fields are read, every other "%"
// stays as written.
#include "resource/formatlocaltime.h"
#include "support/scopedtimezone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatLocalTime, FillsTheListedFieldsAndKeepsEveryOtherPercent)
{
    ScopedTimeZone zone("UTC");
    constexpr std::int32_t kLeapDay = 1709218798; // 2024-02-29 14:59:58 UTC
    const struct {
        const char* format;
        std::int32_t seconds;
        std::string expected;
    } cases[] = {
        { "%Y-%m-%d %H:%M:%S", kLeapDay, "2024-02-29 14:59:58" },
        { "%m월 %d일 %H시 %M분", kLeapDay, "02월 29일 14시 59분" },
        { "100%% %s %n %x %", kLeapDay, "100% %s %n %x %" },
        { "%Y %m %d", -5, "1970 01 01" },
        { "", kLeapDay, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatLocalTime(c.format, c.seconds), c.expected);
    }
    ScopedTimeZone korea("KST-9");
    EXPECT_EQ(FormatLocalTime("%d %H", kLeapDay), "29 23");
}

} // namespace
