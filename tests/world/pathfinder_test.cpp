// The path finder: which steps it allows, the paths it writes with their times, its node
// bound, and the maps it selects by name.
#include "world/pathfinder.h"
#include "support/asciiattr.h"
#include "support/attrwriter.h"
#include "support/errorboxrecorder.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::uint8_t kPathWalker = 13;

// Every step of the path goes to a neighbour the finder allows, and the times never fall.
void ExpectPathSteps(const CPathFinder& finder, const CPathInfo& path, std::uint8_t moverKind)
{
    const auto& cells = path.Cells();
    for (std::size_t i = 1; i < cells.size(); ++i) {
        EXPECT_LE(std::abs(cells[i].x - cells[i - 1].x), 1);
        EXPECT_LE(std::abs(cells[i].y - cells[i - 1].y), 1);
        EXPECT_TRUE(finder.CanStep(cells[i - 1].x, cells[i - 1].y, cells[i].x, cells[i].y, moverKind)) << i;
        EXPECT_GE(cells[i].time, cells[i - 1].time);
    }
}

} // namespace

TEST(PathFinder, StepsRespectBlockedCellsCornersAndTheType5Mover)
{
    const auto attr = AsciiAttr({
        "....",
        ".#..",
        "..5.",
        "....",
    });
    CPathFinder finder;
    finder.SetAttr(attr.get());
    struct SCase {
        std::int32_t x, y, nx, ny;
        std::uint8_t kind;
        bool allowed;
    };
    const SCase cases[] = {
        { 0, 0, 1, 0, kPathWalker, true }, // straight onto a free cell
        { 0, 0, 1, 1, kPathWalker, false }, // onto a blocked cell
        { 1, 0, 2, 1, kPathWalker, false }, // diagonal to a free cell past a blocked corner
        { 3, 0, 2, 1, kPathWalker, true }, // diagonal with free sides
        { 0, 0, -1, 0, kPathWalker, false }, // off the map
        { 3, 3, 3, 4, kPathWalker, false },
        { 2, 1, 2, 2, kPathWalker, false }, // type 5, straight
        { 2, 1, 2, 2, 12, true },
        { 3, 1, 2, 2, kPathWalker, false }, // type 5, diagonal with free sides
        { 3, 1, 2, 2, 12, true },
        { 3, 2, 2, 3, 12, false }, // a type 5 side cell refuses even the type 5 mover
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(finder.CanStep(c.x, c.y, c.nx, c.ny, c.kind), c.allowed)
            << c.x << "," << c.y << " -> " << c.nx << "," << c.ny << " kind " << int(c.kind);
    }
    EXPECT_TRUE(finder.IsWalkable(0, 0));
    EXPECT_FALSE(finder.IsWalkable(2, 2));
    EXPECT_FALSE(finder.IsWalkable(4, 0));
}

TEST(PathFinder, PathTimesFollowTheSpeedAndTheDiagonalFactor)
{
    // The blocked cell refuses the diagonal first step, so the path is straight, then diagonal.
    const auto attr = AsciiAttr({
        ".....",
        ".....",
        ".#...",
        ".....",
    });
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    ASSERT_TRUE(finder.FindPath(1000, 1, 1, 8, 8, 3, 2, 150, path, kPathWalker));
    const auto& cells = path.Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].x, 1);
    EXPECT_EQ(cells[0].y, 1);
    EXPECT_EQ(cells[1].x, 2);
    EXPECT_EQ(cells[1].y, 1);
    EXPECT_EQ(cells[2].x, 3);
    EXPECT_EQ(cells[2].y, 2);
    EXPECT_EQ(cells[0].time, 1000u);
    EXPECT_EQ(cells[1].time, 1150u);
    EXPECT_EQ(cells[2].time, 1362u); // 150 x 1.414, truncated
    EXPECT_EQ(cells[1].direction, 6);
    EXPECT_EQ(cells[2].direction, 7);
    EXPECT_EQ(cells[0].direction, 6); // the first cell faces the way of the first step
    EXPECT_EQ(path.GetArrivalTime(), 1362u);
    EXPECT_EQ(path.GetLastDirection(), 7);
}

TEST(PathFinder, TheStartPositionComesFromTheSubCell)
{
    const auto attr = AsciiAttr({ "........" });
    struct SCase {
        std::int32_t startX, subX, goalX;
        float startPos;
        std::uint32_t firstStepTime; // at speed 100 from time 0
    };
    const SCase cases[] = {
        { 5, 0, 6, 4.5f, 150 }, // 1.5 cells to cell 6
        { 5, 8, 6, 5.0f, 100 },
        { 0, 8, 1, 0.5f, 50 }, // at the map's first cell the sub-cell part alone
        { 0, 0, 1, 0.0f, 100 },
    };
    CPathFinder finder;
    finder.SetAttr(attr.get());
    for (const SCase& c : cases) {
        CPathInfo path;
        ASSERT_TRUE(finder.FindPath(0, c.startX, 0, c.subX, 0, c.goalX, 0, 100, path, kPathWalker)) << c.startX;
        EXPECT_FLOAT_EQ(path.StartX(), c.startPos) << c.startX << "/" << c.subX;
        EXPECT_FLOAT_EQ(path.StartY(), 0.0f);
        EXPECT_EQ(path.Cells()[1].time, c.firstStepTime) << c.startX << "/" << c.subX;
    }
}

TEST(PathFinder, FailedSearchesKeepThePathRecord)
{
    const auto attr = AsciiAttr({
        "..#..",
        "..#..",
        "..#..",
    });
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    ASSERT_TRUE(finder.FindPath(10, 0, 0, 8, 8, 1, 2, 100, path, kPathWalker));
    const std::vector<SPathCell> before = path.Cells();

    EXPECT_FALSE(finder.FindPath(10, 1, 1, 8, 8, 1, 1, 100, path, kPathWalker)); // start equals goal
    EXPECT_FALSE(finder.FindPath(10, 0, 0, 8, 8, 4, 0, 100, path, kPathWalker)); // walled off
    EXPECT_FALSE(finder.FindPath(10, 0, 0, 8, 8, 2, 0, 100, path, kPathWalker)); // goal blocked
    EXPECT_FALSE(finder.FindPath(10, 0, 0, 8, 8, 9, 9, 100, path, kPathWalker)); // goal off the map
    ASSERT_EQ(path.Cells().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(path.Cells()[i].x, before[i].x);
        EXPECT_EQ(path.Cells()[i].time, before[i].time);
    }

    CPathFinder noMap;
    EXPECT_FALSE(noMap.FindPath(10, 0, 0, 8, 8, 1, 0, 100, path, kPathWalker));
}

TEST(PathFinder, PathsGoAroundWallsAndType5CellsOnlyForTheirMover)
{
    const auto attr = AsciiAttr({
        "..........",
        ".########.",
        ".#......#.",
        ".#.####.#.",
        "...#..#...",
        "####55####",
        "..........",
    });
    CPathFinder finder(true);
    finder.SetAttr(attr.get());
    CPathInfo path;
    EXPECT_FALSE(finder.FindPath(0, 4, 4, 8, 8, 0, 6, 100, path, kPathWalker));
    ASSERT_TRUE(finder.FindPath(0, 4, 4, 8, 8, 0, 6, 100, path, CPathFinder::kType5Mover));
    EXPECT_EQ(path.Cells().back().x, 0);
    EXPECT_EQ(path.Cells().back().y, 6);
    ExpectPathSteps(finder, path, CPathFinder::kType5Mover);

    ASSERT_TRUE(finder.FindPath(0, 0, 0, 8, 8, 4, 2, 100, path, kPathWalker));
    EXPECT_EQ(path.Cells().back().x, 4);
    EXPECT_EQ(path.Cells().back().y, 2);
    ExpectPathSteps(finder, path, kPathWalker);
}

TEST(PathFinder, TheBoundedFinderStopsAtItsNodePool)
{
    // In a corridor the search takes one node per cell up to the goal.
    const auto attr = AsciiAttr({ std::string(200, '.') });
    CPathFinder bounded;
    CPathFinder unbounded(true);
    bounded.SetAttr(attr.get());
    unbounded.SetAttr(attr.get());
    CPathInfo path;
    EXPECT_TRUE(bounded.FindPath(0, 0, 0, 8, 8, 148, 0, 100, path, kPathWalker)); // 149 nodes
    EXPECT_FALSE(bounded.FindPath(0, 0, 0, 8, 8, 149, 0, 100, path, kPathWalker));
    EXPECT_TRUE(unbounded.FindPath(0, 0, 0, 8, 8, 149, 0, 100, path, kPathWalker));
    EXPECT_TRUE(unbounded.FindPath(0, 0, 0, 8, 8, 199, 0, 100, path, kPathWalker));
    EXPECT_EQ(path.Cells().size(), 200u);
}

TEST(PathFinder, TheUnboundedFinderGrowsForALargerMap)
{
    const auto small = AsciiAttr({ "...", "..." });
    const auto large = AsciiAttr({ std::string(40, '.') });
    CPathFinder finder(true);
    CPathInfo path;
    finder.SetAttr(small.get());
    ASSERT_TRUE(finder.FindPath(0, 0, 0, 8, 8, 2, 1, 100, path, kPathWalker));
    finder.SetAttr(large.get());
    ASSERT_TRUE(finder.FindPath(0, 0, 0, 8, 8, 39, 0, 100, path, kPathWalker));
    EXPECT_EQ(path.Cells().size(), 40u);
}

TEST(PathFinder, SelectMapLoadsEachNameOnceAndKeepsUnreadableMapsEmpty)
{
    TempInstallRoot root;
    ErrorBoxRecorder boxes;
    AttrWriter writer = AttrWriter::Grid(3, 1);
    const std::vector<std::uint8_t> bytes = writer.Build();
    root.WriteFile("data/east.gat", { reinterpret_cast<const char*>(bytes.data()), bytes.size() });

    CPathFinder finder(true);
    CPathInfo path;
    ASSERT_TRUE(finder.SelectMap("east"));
    EXPECT_TRUE(finder.FindPath(1, 0, 0, 8, 8, 2, 0, 10, path, kPathWalker));

    ASSERT_TRUE(finder.SelectMap("missing"));
    EXPECT_EQ(boxes.Take().size(), 1u);
    EXPECT_FALSE(finder.IsWalkable(0, 0));
    EXPECT_FALSE(finder.FindPath(1, 0, 0, 8, 8, 2, 0, 10, path, kPathWalker));

    std::filesystem::remove(root.Path() / "data/east.gat");
    ASSERT_TRUE(finder.SelectMap("east")); // from the cache, not the file
    EXPECT_TRUE(finder.FindPath(1, 0, 0, 8, 8, 2, 0, 10, path, kPathWalker));
    ASSERT_TRUE(finder.SelectMap("missing")); // not read again
    EXPECT_TRUE(boxes.Boxes().empty());
}
