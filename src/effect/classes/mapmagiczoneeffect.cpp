/*
 * Combines four flat, pulsing quads with three tilted band rings that circle above the same spot.
 * Init fixes the sizes, start angles and ring shapes, and Update derives each matrix from
 * m_frameCount and those fixed values instead of adding to the last result, so rounding does not
 * build up. All parts therefore move in step with one counter.
 */
#include "effect/classes/mapmagiczoneeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/bandring.h"
#include "effect/classes/stripsegment.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

namespace mapmagiczone {

struct SFlat {
    const char* texture;
    int alpha;
    float size;
    float angle;
};

constexpr SFlat kFlats[] = {
    { "effect\\mjin2.tga", 200, 30, 0 },
    { "effect\\mjin.tga", 50, 30, 45 },
    { "effect\\pikapika2.bmp", 200, 46, 0 },
    { "effect\\pikapika2.bmp", 200, 46, 22 },
};
constexpr int kRingTilts[] = { 55, 50, 45 };
constexpr int kRingArc = 315;

} // namespace mapmagiczone

CMapMagicZoneEffect::~CMapMagicZoneEffect()
{
    CMapMagicZoneEffect::Release();
}

void CMapMagicZoneEffect::Init()
{
    using namespace mapmagiczone;
    for (const SFlat& flat : kFlats) {
        auto* part = AllocParticle<CParticle>(m_pos, 5);
        if (!part) {
            continue;
        }
        // Equals the part's place in m_flats. With all four made, the last two get 2 and 3, which
        // Update tests to choose the pulse phase.
        part->m_index = int(m_flats.size());
        part->SetTexture(flat.texture);
        part->m_alpha = flat.alpha;
        part->m_size = flat.size;
        part->m_angle = flat.angle;
        CParticle::ResetCorners(part->m_corners);
        m_flats.push_back(part);
    }
    for (int k = 0; k < int(std::size(kRingTilts)); ++k) {
        std::vector<CParticle*> ring;
        MakeBandRing(ring, m_pos, "effect\\ring_blue.tga", { 120, 100, 100, 255 }, k);
        // The shape is set once here, since Update changes just the matrix. For k 0, 1 and 2 the
        // arguments run 12.9, 13.1, 13.3, then 15, 13, 11, then the tilts, then 0, 90, 180.
        ShapeBandRing(ring, 12.9f + 0.2f * float(k), float(15 - 2 * k), kRingTilts[k], 90 * k, kRingArc);
        m_rings.push_back(std::move(ring));
    }
}

void CMapMagicZoneEffect::Update()
{
    const int age = m_frameCount;
    for (CParticle* flat : m_flats) {
        flat->m_pos = m_pos;
        // The discs turn slowly and all four pulse, the glow squares in the other phase.
        const int phase = age * 3 + (flat->m_index >= 2 ? 180 : 0);
        // At 3 degrees a step a pulse lasts 120 steps, and 5 percent takes size 30 between 28.5
        // and 31.5.
        const float size = flat->m_size * (1.0f + 0.05f * GetSin(phase));
        // Half a degree a step for all four parts, so a full turn takes 720 steps.
        const float angle = flat->m_angle + 0.5f * float(age);
        flat->m_matrix.MakeScale(size, size, 1);
        flat->m_matrix.AppendZRotation(angle * kDegreesToRadians);
        flat->m_matrix.AppendXRotation(kQuarterTurnRadians);
        ++flat->m_age;
    }
    for (const auto& ring : m_rings) {
        for (CParticle* segment : ring) {
            segment->m_pos = m_pos;
            // A turn takes 120 steps, and segments one row apart stay 90 degrees apart.
            segment->m_matrix.MakeYRotation(float(PosMod(3 * age + 90 * segment->m_row, 360)) * kDegreesToRadians);
            ++segment->m_age;
        }
    }
}

void CMapMagicZoneEffect::Render()
{
    for (CParticle* flat : m_flats) {
        flat->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
    for (const auto& ring : m_rings) {
        for (CParticle* segment : ring) {
            DrawStripSegment(*segment, 0, 1);
        }
    }
}

void CMapMagicZoneEffect::Release()
{
    for (CParticle* flat : m_flats) {
        FreeParticle(flat);
    }
    for (const auto& ring : m_rings) {
        for (CParticle* segment : ring) {
            FreeParticle(segment);
        }
    }
    // Clearing drops the freed pointers, so the call from the destructor finds nothing left after
    // an earlier Release.
    m_flats.clear();
    m_rings.clear();
}
