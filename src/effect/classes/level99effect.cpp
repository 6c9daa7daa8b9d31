/*
 * Draws two flat pulsing squares with three leaning bands turning around them. Init builds all
 * parts, with band corners that stay fixed afterwards; Update moves the parts to the effect's
 * position and animates them through their matrices alone. Squares and bands keep different things
 * in the same work value, so the two lists must not be mixed.
 */
#include "effect/classes/level99effect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

namespace {

constexpr std::int32_t kAuraRenderFlags = 13;
constexpr float kAuraFlashSize = 9.0f;
constexpr int kAuraRingSpan = 315;
constexpr int kAuraSegmentsDrawn = CLevel99Effect::kSegmentsPerRing - 1;

// The work value that holds a glow square's pulse phase and a ring's tilt.
constexpr std::size_t kAuraPhase = 1;
constexpr std::size_t kAuraTilt = 1;
constexpr std::size_t kAuraSpan = 2;

// Gives null when no particle is to be had, and the callers then skip that part.
CParticle* AuraPart(const std::array<float, 3>& at)
{
    CParticle* part = AllocParticle<CParticle>(at, kAuraRenderFlags);
    if (part) {
        CParticle::ResetCorners(part->m_corners);
    }
    return part;
}

} // namespace

CLevel99Effect::CLevel99Effect()
    : CEffect(200)
{
}

CLevel99Effect::~CLevel99Effect()
{
    CLevel99Effect::Release();
}

void CLevel99Effect::Init()
{
    for (int n = 0; n < 2; ++n) {
        CParticle* flash = AuraPart(m_pos);
        if (!flash) {
            continue;
        }
        flash->m_index = n;
        flash->SetTexture("effect\\pikapika2.bmp");
        flash->m_alpha = 200;
        flash->m_size = kAuraFlashSize;
        flash->m_angle = float(22 * n);
        // Opposite phases make one square grow while the other shrinks.
        flash->m_iWork[kAuraPhase] = 180 * n;
        m_flashes.push_back(flash);
    }
    MakeRings();
}

void CLevel99Effect::MakeRings()
{
    constexpr int kTilts[kRingCount] = { 55, 50, 45 };
    constexpr int kStarts[kRingCount] = { 0, 90, 180 };
    CRingBandStrip strip;
    for (int k = 0; k < kRingCount; ++k) {
        const int tilt = kTilts[k];
        // From ring to ring the bands get lower, wider and less steep: heights 15, 13 and 11,
        // radii 3.9, 4.1 and 4.3.
        const float height = float(15 - 2 * k);
        const float radius = 3.9f + 0.2f * float(k);
        for (int j = 0; j < kSegmentsPerRing; ++j) {
            CParticle* segment = AuraPart(m_pos);
            if (!segment) {
                continue;
            }
            segment->m_index = j;
            segment->m_row = k;
            segment->SetTexture("effect\\ring_blue.tga");
            segment->m_alpha = 120;
            segment->SetColor(100, 100, 255);
            segment->m_iWork[kAuraSpan] = kAuraRingSpan;
            segment->m_speed = height;
            segment->m_size = radius;
            segment->m_iWork[kAuraTilt] = tilt;
            segment->m_angle = float(kStarts[k]);
            // Not clamped: the last segment, at 189 degrees, dips just below the ground.
            const float h = height * GetSin(9 * j);
            // The whole-number division gives 15 degrees a segment, so the 21 drawn segments cover
            // exactly 315 degrees and leave a gap of 45.
            const int theta = ((kAuraRingSpan / 20) * j + kStarts[k]) % 360;
            strip.AddSegment(segment->m_corners, CRingBandStrip::Edge(radius, theta, h, tilt), j > 0);
            m_rings.push_back(segment);
        }
    }
}

void CLevel99Effect::Update()
{
    for (CParticle* flash : m_flashes) {
        flash->m_pos = m_pos;
        int& phase = flash->m_iWork[kAuraPhase];
        phase = phase + 3 >= 360 ? phase - 357 : phase + 3;
        // With a size of 9 the scale runs from 9 at phase 270 to 10.8 at phase 90.
        const float s = (GetSin(phase) + 1) * (0.1f * flash->m_size) + flash->m_size;
        flash->m_matrix.MakeScale(s, s, 1);
        // The spin must come before the quarter turn: it turns the square within its own plane,
        // and the square is laid flat afterwards.
        flash->m_matrix.AppendZRotation(flash->m_angle * kDegreesToRadians);
        flash->m_matrix.AppendXRotation(kQuarterTurnRadians);
        ++flash->m_age;
    }
    for (CParticle* segment : m_rings) {
        segment->m_pos = m_pos;
        // The row adds to the speed, so the rings turn by 3, 4 and 5 degrees a step and drift
        // apart. The start angle is already in the corners and counts here again: ring 1, built at
        // 90, is turned by 94 on its first step.
        segment->m_angle = float(WholeDegrees(float(segment->m_row) + segment->m_angle + 3.0f));
        segment->m_matrix.MakeYRotation(segment->m_angle * kDegreesToRadians);
        ++segment->m_age;
    }
}

void CLevel99Effect::Render()
{
    for (CParticle* flash : m_flashes) {
        flash->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
    for (CParticle* segment : m_rings) {
        const int j = segment->m_index;
        // Segment 0 is left out, and the other 21 share one picture: segment 1 takes the first
        // 1/21 of its width and segment 21 the last.
        if (j > 0) {
            segment->RenderQuad(0, 0, 1, float(j - 1) / float(kAuraSegmentsDrawn), float(j) / float(kAuraSegmentsDrawn), 0, 1);
        }
    }
}

void CLevel99Effect::Release()
{
    for (CParticle* part : m_flashes) {
        FreeParticle(part);
    }
    for (CParticle* part : m_rings) {
        FreeParticle(part);
    }
    // The lists are emptied so that the destructor can call this again after an earlier release.
    m_flashes.clear();
    m_rings.clear();
}

void CLevel99Effect::SetColor(int red, int green, int blue)
{
    for (CParticle* part : m_flashes) {
        part->SetColor(red, green, blue);
    }
    for (CParticle* part : m_rings) {
        // This replaces the blue given to the bands in MakeRings.
        part->SetColor(red, green, blue);
    }
}

// Squares and bands both take the new picture, so their separate looks are lost; parts made later
// are not affected.
void CLevel99Effect::SetTexture(std::string fileName)
{
    for (CParticle* part : m_flashes) {
        part->SetTexture(fileName);
    }
    for (CParticle* part : m_rings) {
        part->SetTexture(fileName);
    }
}
