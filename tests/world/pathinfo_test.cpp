// The path record's queries: position and facing at a time, the next cell, and their ends.
#include "world/pathfinder.h"
#include "support/asciiattr.h"

#include <gtest/gtest.h>

namespace {

// The path (1, 1) -> (2, 1) -> (3, 2) at speed 150 from time 1000: cells at 1000, 1150 and
// 1362, directions 6 and 7.
CPathInfo PathInfoStraightThenDiagonal(std::int32_t speed = 150, std::uint32_t startTime = 1000)
{
    const auto attr = AsciiAttr({
        ".....",
        ".....",
        ".#...",
        ".....",
    });
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    EXPECT_TRUE(finder.FindPath(startTime, 1, 1, 8, 8, 3, 2, speed, path, 13));
    return path;
}

} // namespace

TEST(PathInfo, PositionInterpolatesAndTurnsAtTheSegmentMiddle)
{
    CPathInfo path = PathInfoStraightThenDiagonal();
    struct SCase {
        std::uint32_t t;
        std::int32_t result;
        float x, y;
        std::int32_t direction;
    };
    const SCase cases[] = {
        { 900, 0, 1.0f, 1.0f, 6 }, // before the start: the first cell, the first step's way
        { 1075, 0, 1.5f, 1.0f, 6 },
        { 1255, 1, 2.0f + 105.0f / 212.0f, 1.0f + 105.0f / 212.0f, 6 }, // first half of the diagonal
        { 1256, 1, 2.0f + 106.0f / 212.0f, 1.0f + 106.0f / 212.0f, 7 }, // its middle and after
        { 1362, -1, 3.0f, 2.0f, 7 }, // arrived
    };
    for (const SCase& c : cases) {
        float x = -1.0f;
        float y = -1.0f;
        std::int32_t direction = -1;
        EXPECT_EQ(path.GetPositionAt(c.t, x, y, direction), c.result) << c.t;
        EXPECT_FLOAT_EQ(x, c.x) << c.t;
        EXPECT_FLOAT_EQ(y, c.y) << c.t;
        EXPECT_EQ(direction, c.direction) << c.t;
    }
}

TEST(PathInfo, PositionSearchNeverGoesBackUntilTheIndexIsReset)
{
    CPathInfo path = PathInfoStraightThenDiagonal();
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t direction = 0;
    ASSERT_EQ(path.GetPositionAt(1200, x, y, direction), 1);
    EXPECT_EQ(path.GetPositionAt(1100, x, y, direction), -1);
    EXPECT_EQ(x, 3.0f);
    path.ResetIndex();
    EXPECT_EQ(path.GetPositionAt(1100, x, y, direction), 0);
    EXPECT_FLOAT_EQ(x, 1.0f + 100.0f / 150.0f);
}

TEST(PathInfo, PositionFromTheExactStartAndOnZeroLengthSegments)
{
    const auto attr = AsciiAttr({ "........" });
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    ASSERT_TRUE(finder.FindPath(0, 5, 0, 0, 0, 7, 0, 100, path, 13)); // starts at 4.5, cell 6 at 150
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t direction = 0;
    EXPECT_EQ(path.GetPositionAt(75, x, y, direction), 0);
    EXPECT_FLOAT_EQ(x, 5.25f);

    // Speed 0 puts every cell at the start time: no segment to divide by, the mover is there.
    CPathInfo still = PathInfoStraightThenDiagonal(0);
    EXPECT_EQ(still.GetPositionAt(1000, x, y, direction), -1);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 2.0f);
}

TEST(PathInfo, NextCellBeforeDuringAndAfterThePath)
{
    const CPathInfo path = PathInfoStraightThenDiagonal();
    struct SCase {
        std::uint32_t t;
        std::int32_t result;
        std::uint32_t time;
        float x, y;
    };
    const SCase cases[] = {
        { 900, 0, 1150, 2.0f, 1.0f },
        { 1000, 0, 1150, 2.0f, 1.0f },
        { 1150, 1, 1362, 3.0f, 2.0f },
        { 1362, -1, 1362, 3.0f, 2.0f },
        { 0xFFFFFFFFu, -1, 1362, 3.0f, 2.0f },
    };
    for (const SCase& c : cases) {
        std::uint32_t time = 0;
        float x = -1.0f;
        float y = -1.0f;
        EXPECT_EQ(path.GetNextCell(c.t, time, x, y), c.result) << c.t;
        EXPECT_EQ(time, c.time) << c.t;
        EXPECT_EQ(x, c.x) << c.t;
        EXPECT_EQ(y, c.y) << c.t;
    }

    // A path started at time 0 (and an empty one) gives nothing.
    const CPathInfo fromZero = PathInfoStraightThenDiagonal(150, 0);
    std::uint32_t time = 7;
    float x = 7.0f;
    float y = 7.0f;
    EXPECT_EQ(fromZero.GetNextCell(500, time, x, y), -1);
    EXPECT_EQ(CPathInfo {}.GetNextCell(500, time, x, y), -1);
    EXPECT_EQ(time, 7u);
    EXPECT_EQ(x, 7.0f);
}

TEST(PathInfo, AnEmptyPathAnswersWithoutCells)
{
    CPathInfo path = PathInfoStraightThenDiagonal();
    EXPECT_FALSE(path.IsEmpty());
    path.Clear();
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.GetLastDirection(), -1);
    EXPECT_EQ(path.GetArrivalTime(), 0u);
    float x = 7.0f;
    float y = 7.0f;
    std::int32_t direction = 7;
    EXPECT_EQ(path.GetPositionAt(0, x, y, direction), 0);
    EXPECT_EQ(x, 7.0f);
}
