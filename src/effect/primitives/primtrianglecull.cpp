/*
 * Judges from the projected corners alone whether a triangle can be skipped, and answers false
 * when they cannot be relied on.
 */
#include "effect/primitives/primtrianglecull.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEdgeMargin = 1.0f;

} // namespace

bool IsTriangleUnseen(const STriangle& triangle, float width, float height)
{
    const auto& v = triangle.vertex;
    for (const D3DTLVERTEX& corner : v) {
        // The negated comparison also catches a NaN rhw, which a plain rhw <= 0 would let through.
        if (!(corner.rhw > 0.0f) || !std::isfinite(corner.x) || !std::isfinite(corner.y)) {
            return false;
        }
    }
    if ((v[0].diffuse >> 24) == 0 && (v[1].diffuse >> 24) == 0 && (v[2].diffuse >> 24) == 0) {
        return true;
    }
    const float minX = std::min({ v[0].x, v[1].x, v[2].x });
    const float maxX = std::max({ v[0].x, v[1].x, v[2].x });
    const float minY = std::min({ v[0].y, v[1].y, v[2].y });
    const float maxY = std::max({ v[0].y, v[1].y, v[2].y });
    // A triangle ending at x = -0.5 is kept; one ending at -1.5 is not.
    return maxX < -kEdgeMargin || maxY < -kEdgeMargin || minX > width + kEdgeMargin || minY > height + kEdgeMargin;
}
