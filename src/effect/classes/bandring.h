#pragma once

#include <array>
#include <vector>

class CParticle;

// Rings of 21 band segments drawn as strips (DrawStripSegment), for the effects whose bands
// stand on a circle: the petals, the magic zone, the rainbow and the storm clouds. Plain
// functions; main thread only.

// Appends the 21 segments of one ring (m_index 0..20, m_row = row), each from the pool at
// `at` with render flags 5, the texture, colour and alpha; segments the pool cannot give are
// left out.
void MakeBandRing(std::vector<CParticle*>& ring, const std::array<float, 3>& at, const char* texture,
    const std::array<int, 4>& argb, int row);

// Sets the corners of the ring's segments: segment j stands at start + j x (arc / 20) degrees
// on the circle of the radius, reaching the height away at the tilt (90 upright).
void ShapeBandRing(const std::vector<CParticle*>& ring, float radius, float height, int tilt, int start, int arc);
