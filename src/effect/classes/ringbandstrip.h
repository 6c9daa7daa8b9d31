#pragma once

#include "3dlib/renderprim.h"

#include <array>

// Builds the quads of a band drawn as a strip of segments (the rings of the auras and the heal):
// a segment's corners 1 and 3 are its own outer and inner points, its corners 0 and 2 the
// previous segment's, so neighbouring quads share an edge. The first segment of a ring only
// seeds the edge; a segment after a missing one joins the last one built. One strip per band
// set, used while its quads are built.
class CRingBandStrip {
public:
    struct SEdge {
        std::array<float, 3> inner;
        std::array<float, 3> outer;
    };
    // A band's edge in direction theta (whole degrees): its foot at the radius on the ground
    // and its top the height away, leaning out by the tilt (90 upright; y points down).
    static SEdge Edge(float radius, int theta, float height, int tilt);

    // Sets the segment's corners 1 and 3 from its inner and outer points, with join its
    // corners 0 and 2 from the edge kept last, and keeps its own edge for the next segment.
    void AddSegment(std::array<D3DTLVERTEX, 4>& corners, const SEdge& edge, bool join);

private:
    std::array<float, 3> m_inner {};
    std::array<float, 3> m_outer {};
};
