/*
 * Makes a ring of pooled segments and computes their corners in a separate call. Radius, height,
 * tilt and angles are not stored in the segments, so the caller passes them each time it reshapes
 * the ring.
 */
#include "effect/classes/bandring.h"

#include "effect/classes/ringbandstrip.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

namespace bandring {

constexpr int kSegments = 21;

} // namespace bandring

void MakeBandRing(std::vector<CParticle*>& ring, const std::array<float, 3>& at, const char* texture,
    const std::array<int, 4>& argb, int row)
{
    for (int j = 0; j < bandring::kSegments; ++j) {
        auto* segment = AllocParticle<CParticle>(at, 5);
        if (!segment) {
            continue;
        }
        segment->m_index = j;
        segment->m_row = row;
        segment->SetTexture(texture);
        segment->m_alpha = argb[0];
        segment->SetColor(argb[1], argb[2], argb[3]);
        CParticle::ResetCorners(segment->m_corners);
        ring.push_back(segment);
    }
}

void ShapeBandRing(const std::vector<CParticle*>& ring, float radius, float height, int tilt, int start, int arc)
{
    CRingBandStrip strip;
    for (CParticle* segment : ring) {
        const int j = segment->m_index;
        // The division is whole: an arc of 360 gives 18 degrees a segment, while 350 gives 17 and
        // ends at 340 degrees past the start.
        const int theta = start + j * (arc / (bandring::kSegments - 1));
        strip.AddSegment(segment->m_corners, CRingBandStrip::Edge(radius, theta, height, tilt), j > 0);
    }
}
