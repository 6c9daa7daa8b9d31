// Guild-list name order: code points, not code-page bytes.
#include "windows/social/comparenameswide.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kKoreanCodePage = 949;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(CompareNamesWide, OrdersByCodePointCaseSensitive)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        // "갂" is an extension syllable (lead byte 0x81), byte-wise before "가" (0xB0).
        {"가", "갂", -1},
        {"갂", "나", -1},
        {"B", "a", -1},
        {"a", "a", 0},
        {"ab", "a", 1},
        {"Z", "가", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareNamesWide(c.a, c.b, kKoreanCodePage)), c.expected) << c.a << " " << c.b;
    }
}

TEST(CompareNamesWide, StableSortKeepsEarlierOrderForEqualNames)
{
    // Rows already ordered online-first: equal names must keep that order in both directions.
    std::vector<std::pair<std::string, int>> rows = {
        {"나", 1}, {"갂", 2}, {"가", 3}, {"나", 4}, {"\xFF\xFF", 5},
    };
    const auto nameOf = [](const std::pair<std::string, int>& row) { return row.first; };

    StableSortByNameWide(rows, nameOf, kKoreanCodePage, false);
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row.second);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 1, 4, 5}));  // invalid bytes read as U+FFFD, last

    StableSortByNameWide(rows, nameOf, kKoreanCodePage, true);
    ids.clear();
    for (const auto& row : rows) ids.push_back(row.second);
    EXPECT_EQ(ids, (std::vector<int>{5, 1, 4, 2, 3}));
}

}  // namespace
