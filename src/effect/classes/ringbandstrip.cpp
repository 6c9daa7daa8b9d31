/*
 * Works out the edges of a band and chains them into quads, each segment leaving its edge for the
 * next.
 */
#include "effect/classes/ringbandstrip.h"

#include "3dlib/trigtables.h"

namespace {

void PlaceCorner(D3DTLVERTEX& corner, const std::array<float, 3>& at)
{
    corner.x = at[0];
    corner.y = at[1];
    corner.z = at[2];
}

} // namespace

CRingBandStrip::SEdge CRingBandStrip::Edge(float radius, int theta, float height, int tilt)
{
    const std::array<float, 3> inner { radius * GetCos(theta), 0, radius * GetSin(theta) };
    // At tilt 60 a height of 10 puts the outer point 5 further out and about 8.66 higher.
    return { inner,
        { inner[0] + height * GetCos(tilt) * GetCos(theta), inner[1] - height * GetSin(tilt),
            inner[2] + height * GetCos(tilt) * GetSin(theta) } };
}

void CRingBandStrip::AddSegment(std::array<D3DTLVERTEX, 4>& corners, const SEdge& edge, bool join)
{
    PlaceCorner(corners[1], edge.outer);
    PlaceCorner(corners[3], edge.inner);
    if (join) {
        PlaceCorner(corners[0], m_outer);
        PlaceCorner(corners[2], m_inner);
    }
    // Stored only after the join has read the previous edge; otherwise both sides of the quad
    // would coincide.
    m_inner = edge.inner;
    m_outer = edge.outer;
}
