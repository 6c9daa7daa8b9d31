/*
 * Checks the cell questions the game mode answers on a small map: which cells are blocked,
 * occupied or reachable, where steps and searches end, and which cell lies under the cursor.
 * EnterMap has to run first, since it loads the map and places the player, and the searches use
 * the player's cell as well as the terrain. CellToWorld links cells with world positions for the
 * distance and cursor tests. The last test needs no map, because it calls the free geometry
 * functions directly.
 */
#include "gamemodemapfixture.h"

#include "3dlib/renderer.h"
#include "mode/game/cellgeometry.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Row 0 first: a walled cell at (5, 3) that nothing reaches, a type-5 cell at (6, 6).
const std::vector<std::string_view> kCellsMap = {
    "............",
    "............",
    "....###.....",
    "....#.#.....",
    "....###.....",
    "............",
    "......~.....",
    "............",
};

class GameModeCellsTest : public GameModeMapFixture { };

TEST_F(GameModeCellsTest, BlockedAndOccupiedCellsFollowTheMapAndTheStandCells)
{
    EnterMap(kCellsMap, 1, 1);
    EXPECT_EQ(mode->GetMapWidth(), 12);
    EXPECT_EQ(mode->GetMapHeight(), 8);
    struct SBlockedRow {
        std::int32_t x, y;
        bool blocked;
    };
    // Cells outside the 12 by 8 map count as blocked, including x = 12 and y = 8, one past the
    // last index. The walled-in cell (5, 3) is not blocked: this question ignores whether a path
    // leads there.
    for (const SBlockedRow& row : { SBlockedRow { 0, 0, false }, { 4, 2, true }, { 6, 6, true }, { 5, 3, false },
             { -1, 0, true }, { 12, 0, true }, { 0, 8, true }, { 11, 7, false } }) {
        EXPECT_EQ(mode->IsCellBlocked(row.x, row.y), row.blocked) << row.x << "," << row.y;
    }

    AddStandingActor(3001, 8, 1);
    CRecordingGameActor* hidden = AddStandingActor(3002, 9, 1);
    // With option bit 1 set, an actor no longer occupies its cell.
    hidden->m_option = 1 << 1;
    // A noted cell is enough to count as occupied, even though no actor with this id was added to
    // the world.
    mode->actorCells[3003] = { 10, 1 }; // left the world without its message
    EXPECT_TRUE(mode->IsCellOccupied(8, 1));
    EXPECT_FALSE(mode->IsCellOccupied(9, 1));
    EXPECT_TRUE(mode->IsCellOccupied(10, 1));
    EXPECT_FALSE(mode->IsCellOccupied(11, 1));

    // The list holds reported ids, not present actors: 3001 stands on the map but is missing until
    // it is added.
    EXPECT_FALSE(mode->IsInActorList(3001));
    mode->AddReportedId(3001);
    EXPECT_TRUE(mode->IsInActorList(3001));
}

TEST_F(GameModeCellsTest, WalkingNeedsAFreeReachableUnoccupiedCellOtherThanTheOwn)
{
    EnterMap(kCellsMap, 1, 1);
    AddStandingActor(3001, 8, 1);
    struct SWalkRow {
        std::int32_t x, y;
        bool walkable;
    };
    // One free cell, then one reason for refusal per row: the own cell, a wall, no path, an actor,
    // the type-5 cell and a cell outside the map.
    for (const SWalkRow& row : { SWalkRow { 8, 6, true }, { 1, 1, false }, { 4, 2, false }, { 5, 3, false },
             { 8, 1, false }, { 6, 6, false }, { -1, 1, false } }) {
        EXPECT_EQ(mode->CanWalkTo(row.x, row.y), row.walkable) << row.x << "," << row.y;
    }
    // The own cell is refused even though it is free.
    EXPECT_FALSE(mode->IsCellBlocked(1, 1));
}

TEST_F(GameModeCellsTest, TheReachableCellLiesOnTheLineTowardThePlayerOrThereIsNone)
{
    EnterMap(kCellsMap, 1, 6);
    // Where the search ends, or the start itself when there is no reachable cell.
    const struct {
        const char* what;
        std::int32_t playerX, playerY, fromX, fromY;
        bool found;
        std::int32_t toX, toY;
    } cases[] = {
        { "from the type-5 cell, the first free cell of the nine", 1, 6, 6, 6, true, 7, 6 },
        { "along the rows, from the wall's top toward a player below it", 5, 7, 5, 2, true, 6, 1 },
        { "the first free candidate, the walled cell, has no path: no other is tried", 1, 3, 5, 3, false, 5, 3 },
        { "on the player's own column nothing is walked", 5, 7, 5, 7, false, 5, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacePlayer(c.playerX, c.playerY);
        // The start goes in and the result comes out through the same two variables, and a failed
        // search leaves them at the start.
        std::int32_t x = c.fromX;
        std::int32_t y = c.fromY;
        EXPECT_EQ(mode->FindReachableCellToward(x, y), c.found);
        EXPECT_EQ(x, c.toX);
        EXPECT_EQ(y, c.toY);
    }
}

TEST_F(GameModeCellsTest, StepsAndDistancesLandOnFreeCells)
{
    EnterMap(kCellsMap, 1, 1);
    struct SStepRow {
        std::int32_t targetX, targetY, fromX, fromY, toX, toY;
    };
    // From (2, 2) the step towards (6, 3) goes diagonally to (3, 3). From there the wall at (4, 3)
    // is in the way and the step ends on (2, 3). Starting on the target stays put.
    for (const SStepRow& row : { SStepRow { 6, 3, 2, 2, 3, 3 }, { 6, 3, 3, 3, 2, 3 }, { 3, 3, 3, 3, 3, 3 } }) {
        std::int32_t x = row.fromX;
        std::int32_t y = row.fromY;
        mode->StepTowardFreeCell(row.targetX, row.targetY, x, y);
        EXPECT_EQ(x, row.toX) << row.fromX << "," << row.fromY;
        EXPECT_EQ(y, row.toY) << row.fromX << "," << row.fromY;
    }

    float originX = 0;
    float originZ = 0;
    float targetX = 0;
    float targetZ = 0;
    mode->CellToWorld(1, 1, originX, originZ);
    mode->CellToWorld(11, 1, targetX, targetZ);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The target comes before the origin in the parameters. Two cells from (1, 1) towards (11, 1)
    // is (3, 1).
    mode->FindFreeCellAtDistance(targetX, targetZ, originX, originZ, 2, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    // Three cells to the right of (1, 2) is the wall; its first free neighbour is (5, 3).
    mode->CellToWorld(1, 2, originX, originZ);
    mode->CellToWorld(11, 2, targetX, targetZ);
    mode->FindFreeCellAtDistance(targetX, targetZ, originX, originZ, 3, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
}

TEST_F(GameModeCellsTest, TheCellUnderTheCursorIsTheGroundCellTheRayMeetsFirst)
{
    EnterMap(kCellsMap, 1, 1);
    // The view matrix is used for the projection below, so it is brought up to date first.
    mode->View()->Update();
    for (const auto& [cellX, cellY] : { std::pair { 7, 5 }, std::pair { 2, 1 }, std::pair { 10, 6 } }) {
        float point[3] = { 0, 0, 0 };
        mode->CellToWorld(cellX, cellY, point[0], point[2]);
        float screenX = 0;
        float screenY = 0;
        float rhw = 0;
        // Makes a round trip: the cell's ground point is projected to the screen, rounded to a
        // whole pixel and picked again, and the same cell has to come back.
        g_Renderer->ProjectPoint(point, mode->View()->ViewMatrix(), screenX, screenY, rhw);
        g_mouse.SetX(static_cast<int>(std::lround(screenX)));
        g_mouse.SetY(static_cast<int>(std::lround(screenY)));
        std::int32_t x = -1;
        std::int32_t y = -1;
        ASSERT_TRUE(mode->PickCellUnderCursor(x, y)) << cellX << "," << cellY;
        EXPECT_EQ(x, cellX);
        EXPECT_EQ(y, cellY);
    }
    // Above the horizon the ray meets no cell.
    g_mouse.SetX(320);
    g_mouse.SetY(0);
    mode->View()->SetDestinationPitch(-5);
    std::int32_t x = -1;
    std::int32_t y = -1;
    // The new tilt is only a destination, so the view needs many updates to get near it before the
    // top of the screen shows sky.
    for (int i = 0; i < 100; ++i) {
        mode->View()->Update();
    }
    EXPECT_FALSE(mode->PickCellUnderCursor(x, y));
}

TEST_F(GameModeCellsTest, LocationTextAndSkillRangesComeFromThePlayerAndTheSkillLists)
{
    EnterMap(kCellsMap, 1, 1);
    PlacePlayer(10, 7);
    EXPECT_EQ(mode->GetLocationText(), "Location: raduveri ( 10 , 7 )");
    std::int32_t x = 0;
    std::int32_t y = 0;
    mode->GetPlayerCell(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(mode->GetSkillAttackRange(10000, 1), 5);
    EXPECT_EQ(mode->GetSkillAttackRange(987654, 1), 1);
}

TEST(GameModeCellGeometry, DirectionsAndSquareRanges)
{
    struct SAngleRow {
        float angle;
        int direction;
    };
    // The finite angles from -226 to 179.9 fit (angle + 180) / 45 cut towards zero: 170 gives 350
    // / 45 = 7.8, so 7, and -226 gives -1. NaN and 1e20 cannot be converted to an int in a defined
    // way and are expected to give 4, the same as angle 0.
    for (const SAngleRow& row : { SAngleRow { 0.0f, 4 }, { -180.0f, 0 }, { 170.0f, 7 }, { 179.9f, 7 }, { 90.0f, 6 },
             { -90.0f, 2 }, { -226.0f, -1 }, { std::numeric_limits<float>::quiet_NaN(), 4 }, { 1e20f, 4 } }) {
        EXPECT_EQ(DirectionFromAngle(row.angle), row.direction) << row.angle;
    }
    // Both offsets are exactly 3, so the edge and the corners of the square belong to the range.
    EXPECT_TRUE(IsWithinSquareRange(10, 10, 13, 7, 3));
    EXPECT_FALSE(IsWithinSquareRange(10, 10, 14, 10, 3));
    EXPECT_FALSE(IsWithinSquareRange(10, 10, 10, 6, 3));
    // The difference, 2^32 - 1, does not fit in 32 bits. Wrapped it would be -1 and would seem to
    // lie within 5.
    EXPECT_FALSE(IsWithinSquareRange(INT32_MIN, 0, INT32_MAX, 0, 5));
}

} // namespace
