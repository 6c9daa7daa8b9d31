/*
 * Joins the segments of a band into quads by remembering the last inner and outer points.
 */
#include "effect/ringbandstrip.h"

namespace {

void PlaceCorner(D3DTLVERTEX& corner, const std::array<float, 3>& at)
{
    corner.x = at[0];
    corner.y = at[1];
    corner.z = at[2];
}

} // namespace

bool CRingBandStrip::AddSegment(
    std::array<D3DTLVERTEX, 4>& corners, const std::array<float, 3>& inner, const std::array<float, 3>& outer)
{
    PlaceCorner(corners[1], outer);
    PlaceCorner(corners[3], inner);
    // Read before the edge is replaced below; otherwise the quad would join to itself and the
    // first segment would report an edge.
    const bool joined = m_seeded;
    if (joined) {
        PlaceCorner(corners[0], m_outer);
        PlaceCorner(corners[2], m_inner);
    }
    m_inner = inner;
    m_outer = outer;
    m_seeded = true;
    return joined;
}
