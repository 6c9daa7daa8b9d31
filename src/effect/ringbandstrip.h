#pragma once

#include "3dlib/renderprim.h"

#include <array>

// Builds the quads of a band drawn as a strip of segments (the rings of the auras and the heal):
// a segment's corners 1 and 3 are its own outer and inner points, its corners 0 and 2 the
// previous segment's, so neighbouring quads share an edge. The first segment only seeds the
// edge; a segment after a missing one joins the last one built. One strip per band, used while
// the band is built.
class CRingBandStrip {
public:
    // Sets the segment's corners from its inner and outer points and keeps them for the next;
    // false for the first segment, whose corners 0 and 2 have no previous edge.
    bool AddSegment(std::array<D3DTLVERTEX, 4>& corners, const std::array<float, 3>& inner,
        const std::array<float, 3>& outer);

private:
    bool m_seeded = false;
    std::array<float, 3> m_inner {};
    std::array<float, 3> m_outer {};
};
