/*
 * Creates, shapes and draws bands of pooled quads for an effect. AddBand copies the look into each
 * segment's fields, and ShapeBands turns those fields into corners, so it can be run again after
 * they change. RenderBands relies on the same m_index values to place the texture.
 */
#include "effect/classes/bandparticles.h"

#include "effect/classes/ringbandstrip.h"
#include "effect/effect.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>

CParticle* NewEffectQuad(const CEffect& effect, int renderFlags, const char* texture, int index)
{
    CParticle* quad = AllocParticle<CParticle>(effect.m_pos, renderFlags);
    if (quad) {
        quad->SetTexture(texture);
        quad->m_effectId = effect.m_effectId;
        quad->m_index = index;
        quad->m_type = 1;
        CParticle::ResetCorners(quad->m_corners);
    }
    return quad;
}

int LinearFade(int start, int age, int life)
{
    // Multiplying before dividing keeps the integer precision: start 255 at age 10 of 40 gives 255
    // - 63 = 192. Ages past the life are held at 0.
    return life > 0 ? std::max(0, start - start * age / life) : 0;
}

void AddBand(const CEffect& effect, std::vector<CParticle*>& band, const SBandLook& look)
{
    for (int i = 0; i < look.segments; ++i) {
        CParticle* segment = NewEffectQuad(effect, 5, look.texture, i);
        if (!segment) {
            // A missing segment leaves a gap in the indices, so the others keep their own angle
            // and texture part.
            continue;
        }
        segment->m_row = look.row;
        segment->SetColor(look.red, look.green, look.blue);
        segment->m_alpha = look.alpha;
        segment->m_size = look.radius;
        segment->m_speed = look.footHeight;
        segment->m_vec[0] = look.height;
        segment->m_iWork[1] = look.tilt;
        segment->m_iWork[2] = look.turnDegrees;
        segment->m_angle = float(look.startDegrees);
        segment->m_fWork[0] = look.climb;
        band.push_back(segment);
    }
    // This shapes the whole vector, including bands added to it earlier.
    ShapeBands(effect, band);
}

void ShapeBands(const CEffect& effect, const std::vector<CParticle*>& band)
{
    // One strip is carried from segment to segment, so the vector must keep the order in which
    // AddBand filled it.
    CRingBandStrip strip;
    for (CParticle* segment : band) {
        const int i = segment->m_index;
        // With a turn of 18 degrees, segment 20 stands 360 degrees past segment 0 and closes the
        // ring.
        const int theta = WholeDegrees(segment->m_angle) + segment->m_iWork[2] * i;
        CRingBandStrip::SEdge edge = CRingBandStrip::Edge(segment->m_size, theta, segment->m_vec[0], segment->m_iWork[1]);
        const float lift = segment->m_speed + segment->m_fWork[0] * float(i);
        edge.inner[1] -= lift;
        edge.outer[1] -= lift;
        strip.AddSegment(segment->m_corners, edge, i > 0);
        segment->m_pos = effect.m_pos;
    }
}

void RenderBands(const std::vector<CParticle*>& band, int segments)
{
    // For 21 segments, 20 are drawn: segment 1 covers 0 to 0.05 of the texture and segment 20
    // covers 0.95 to 1.
    const float drawn = float(segments > 1 ? segments - 1 : 1);
    for (CParticle* segment : band) {
        const int i = segment->m_index;
        if (i > 0) {
            segment->RenderQuad(0, 0, 1, float(i - 1) / drawn, float(i) / drawn, 0, 1);
        }
    }
}
