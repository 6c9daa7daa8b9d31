// Which effect triangles are left out of the queue because they cannot change a pixel.
#include "effect/primitives/primtrianglecull.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using SCorner = std::array<float, 3>; // x, y, rhw

// Fills only position, rhw and diffuse, which is what the cases below vary; any other vertex field
// stays as STriangle's own construction leaves it.
STriangle MakeTriangle(const std::array<SCorner, 3>& corners, const std::array<std::uint32_t, 3>& alpha)
{
    STriangle triangle;
    for (std::size_t i = 0; i < 3; ++i) {
        triangle.vertex[i].x = corners[i][0];
        triangle.vertex[i].y = corners[i][1];
        triangle.vertex[i].rhw = corners[i][2];
        // Alpha goes into the top byte above a white colour, so 1 becomes 0x01FFFFFF. A value
        // above 255 would lose its upper bits in the shift.
        triangle.vertex[i].diffuse = (alpha[i] << 24) | 0x00FFFFFF;
    }
    return triangle;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::array<std::uint32_t, 3> kOpaque { 255, 255, 255 };

// One triangle and the verdict expected for it. The cases come in near pairs that bracket each
// rule: a rightmost corner at x = -2 is culled, while one at x = -0.5 is kept, so the left margin
// ends somewhere between the two.
struct SCullCase {
    const char* name;
    // An rhw of 0 or below makes the expected verdict false even where x and y lie off the screen
    // or all alphas are 0.
    std::array<SCorner, 3> corners;
    std::array<std::uint32_t, 3> alpha;
    // True only if leaving the triangle out is expected. Doubtful input, such as a NaN coordinate,
    // expects false, so it stays in the queue.
    bool unseen;
};

// On a 640 x 480 screen.
const SCullCase kCases[] = {
    { "inside", { { { 10, 10, 1 }, { 100, 10, 1 }, { 10, 100, 1 } } }, kOpaque, false },
    { "left of the screen", { { { -50, 10, 1 }, { -2, 10, 1 }, { -50, 400, 1 } } }, kOpaque, true },
    { "right of the screen", { { { 642, 10, 1 }, { 900, 10, 1 }, { 700, 400, 1 } } }, kOpaque, true },
    { "above the screen", { { { 10, -300, 1 }, { 600, -300, 1 }, { 300, -2, 1 } } }, kOpaque, true },
    { "below the screen", { { { 10, 482, 1 }, { 600, 500, 1 }, { 300, 900, 1 } } }, kOpaque, true },
    { "within the edge's margin", { { { -50, 10, 1 }, { -0.5f, 10, 1 }, { -50, 400, 1 } } }, kOpaque, false },
    { "one corner inside", { { { -50, 10, 1 }, { 5, 10, 1 }, { -50, 400, 1 } } }, kOpaque, false },
    { "corners on both sides, spanning the screen", { { { -100, -100, 1 }, { 900, -100, 1 }, { -100, 900, 1 } } },
        kOpaque, false },
    { "beyond two edges but no single one", { { { -100, 240, 1 }, { 320, -100, 1 }, { -100, -100, 1 } } }, kOpaque,
        false },
    { "diffuse alpha 0 at every corner", { { { 10, 10, 1 }, { 100, 10, 1 }, { 10, 100, 1 } } }, { 0, 0, 0 }, true },
    { "one corner with alpha", { { { 10, 10, 1 }, { 100, 10, 1 }, { 10, 100, 1 } } }, { 0, 1, 0 }, false },
    { "a corner behind the eye", { { { -50, 10, 1 }, { -2, 10, -1 }, { -50, 400, 1 } } }, kOpaque, false },
    { "a corner at the eye, transparent", { { { 10, 10, 1 }, { 100, 10, 0 }, { 10, 100, 1 } } }, { 0, 0, 0 },
        false },
    { "a coordinate that is not finite", { { { -50, 10, 1 }, { kNaN, 10, 1 }, { -50, 400, 1 } } }, kOpaque, false },
};

TEST(PrimTriangleCull, LeavesOutOnlyTrianglesThatCannotChangeAPixel)
{
    for (const SCullCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsTriangleUnseen(MakeTriangle(c.corners, c.alpha), 640, 480), c.unseen);
    }
}

} // namespace
