/*
 * Builds a unit sphere and a flat ring out of quads around the effect's position and changes their
 * size and opacity over a fixed life. Init sets m_lifeTime, which the age formulas divide by, so
 * it has to run before Update. Update steps each particle by its own m_age: StepValue turns the
 * age into a step, Grown turns the step into a radius and AlphaAt gives the opacity. Render draws
 * what the last step left, and Release gives the particles back.
 */
#include "effect/classes/staremperoreffect.h"

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace staremperor {

constexpr int kShrinkingId = 1203;
constexpr int kShrinkingLife = 60;
constexpr int kGrowingLife = 30;
// Six bands of 30 degrees of latitude and twelve segments of 30 degrees of longitude close the
// sphere. Init writes the 30 as a literal, so a change of either count needs a matching angle
// there.
constexpr int kBands = 6;
constexpr int kBandSegments = 12;
constexpr int kRingSegments = 10;
// Ten segments of 36 degrees make the full 360.
constexpr int kRingSpan = 36;
constexpr float kSphereGrowth = 1.15f;
constexpr float kRingGrowth = 1.75f;
constexpr float kRingWidth = 12.0f;
constexpr float kQuarterTurn = 1.5707964f;

// a * growth less a braking term that grows with the triangular number of a.
float Grown(int a, float growth, int life)
{
    // Step a adds growth * (1 - a / (2 * life)), so growth slows but does not turn back within a
    // life. With growth 1.15 and life 30, a = 30 gives 34.5 - 8.9, about 25.6.
    return float(a) * growth + float(a * (a + 1) / 2) * (growth / float(life) * -0.5f);
}

// The point (0, 0, -1) turned down by latitude and around by longitude, in degrees.
std::array<float, 3> SpherePoint(float latitude, float longitude)
{
    CMatrix turn;
    turn.MakeXRotation(latitude * kDegreesToRadians);
    turn.AppendYRotation(longitude * kDegreesToRadians);
    const float point[3] = { 0, 0, -1 };
    return turn.Apply(point);
}

} // namespace staremperor

CStarEmperorEffect::~CStarEmperorEffect()
{
    CStarEmperorEffect::Release();
}

void CStarEmperorEffect::InitSound()
{
    if (m_effectId != staremperor::kShrinkingId) {
        return;
    }
    // The times 1 and 31 lie half of the 60-frame life apart, one sound for each half.
    AddTimedEvent(0, "effect\\wizard_fire_pillar_a.wav", 1, 0);
    AddTimedEvent(0, "effect\\wizard_fire_pillar_b.wav", 31, 0);
}

void CStarEmperorEffect::Init()
{
    using namespace staremperor;
    m_lifeTime = m_effectId == kShrinkingId ? kShrinkingLife : kGrowingLife;
    for (int a = 0; a < kBands; ++a) {
        for (int i = 0; i < kBandSegments; ++i) {
            CParticle* patch = AllocParticle<CParticle>(m_pos, 1);
            if (!patch) {
                // A failed allocation leaves a gap; angles and texture coordinates come from a and
                // i, so the other patches still fit.
                continue;
            }
            patch->SetTexture("effect\\star_emperor\\boom.tga");
            const float uLeft = std::clamp(float(i) / kBandSegments, 0.0f, 1.0f);
            const float uRight = std::clamp(float(i + 1) / kBandSegments, 0.0f, 1.0f);
            const float vTop = std::clamp(float(a) / kBands, 0.0f, 1.0f);
            const float vBottom = std::clamp(float(a + 1) / kBands, 0.0f, 1.0f);
            const float latitudes[2] = { float(30 * a - 90), float(30 * (a + 1) - 90) };
            const float longitudes[2] = { float(-30 * i), float(-30 * (i + 1)) };
            for (int corner = 0; corner < 4; ++corner) {
                // corner / 2 picks the latitude and corner % 2 the longitude. The points lie at
                // distance 1 from the centre, so the scale set in StepPatch is the sphere's
                // radius.
                const std::array<float, 3> point = SpherePoint(latitudes[corner / 2], longitudes[corner % 2]);
                D3DTLVERTEX& vertex = patch->m_corners[corner];
                vertex.x = point[0];
                vertex.y = point[1];
                vertex.z = point[2];
                vertex.u = corner % 2 == 0 ? uLeft : uRight;
                vertex.v = corner / 2 == 0 ? vTop : vBottom;
            }
            m_patches.push_back(patch);
        }
    }
    for (int i = 0; i < kRingSegments; ++i) {
        CParticle* segment = AllocParticle<CParticle>(m_pos, 513);
        if (!segment) {
            continue;
        }
        segment->m_effectId = m_effectId;
        segment->m_index = i;
        segment->m_row = 0;
        segment->m_type = 1;
        segment->SetTexture("effect\\star_emperor\\ring_white.tga");
        segment->m_iWork[1] = kRingSpan;
        m_segments.push_back(segment);
    }
}

int CStarEmperorEffect::StepValue(int age) const
{
    if (m_effectId == staremperor::kShrinkingId) {
        // With a life of 60 this falls from 30 to 0 at age 30 and climbs to 29 at age 59, which
        // plays the growth backwards and then forwards.
        return std::abs(age - m_lifeTime / 2);
    }
    return age + 1;
}

int CStarEmperorEffect::AlphaAt(int age) const
{
    const int a = StepValue(age);
    int alpha = 0;
    if (m_effectId == staremperor::kShrinkingId) {
        const int quarter = m_lifeTime / 4;
        // A triangle over a, continuous at the quarter: 0 at mid-life, 255 at a quarter's
        // distance from it, back to 0 at the start and the end.
        alpha = (255 / quarter) * std::min(a, 2 * quarter - a);
    } else {
        // Here half is 15 and the factor 17: age 0 gives 17, age 14 the peak of 255, age 15 gives
        // 238 and age 29 gives 0.
        const int half = m_lifeTime / 2;
        alpha = age < half ? (255 / half) * a : (255 / half) * (m_lifeTime - a);
    }
    // An age beyond the life makes both ramps negative; the clamp holds the alpha at 0.
    return std::clamp(alpha, 0, 255);
}

void CStarEmperorEffect::StepPatch(CParticle& patch) const
{
    const int a = StepValue(patch.m_age);
    const float scale = staremperor::Grown(a, staremperor::kSphereGrowth, m_lifeTime);
    CMatrix turn;
    // The step that sets the size also sets the turn, so 1203 turns back from 90 degrees to 0
    // while it shrinks and forward again while it grows.
    turn.MakeYRotation(float(3 * a) * kDegreesToRadians);
    CMatrix size;
    size.MakeScale(scale, scale, scale);
    patch.m_matrix.Multiply(size, turn);
    patch.m_alpha = AlphaAt(patch.m_age);
    patch.m_pos = m_pos;
    ++patch.m_age;
}

void CStarEmperorEffect::StepSegment(CParticle& segment) const
{
    const int a = StepValue(segment.m_age);
    const float outer = staremperor::Grown(a, staremperor::kRingGrowth, m_lifeTime);
    // Until the outer radius passes 12 the ring is a filled disc: in 1202, step 7 gives about 11.4
    // with an inner radius of 0, step 8 about 12.95 with 0.95.
    const float inner = outer > staremperor::kRingWidth ? outer - staremperor::kRingWidth : 0.0f;
    const int from = segment.m_iWork[1] * segment.m_index;
    const int to = segment.m_iWork[1] * (segment.m_index + 1);
    const int angles[2] = { from, to };
    const float radii[2] = { outer, inner };
    for (int corner = 0; corner < 4; ++corner) {
        D3DTLVERTEX& vertex = segment.m_corners[corner];
        vertex.x = GetCos(angles[corner % 2]) * radii[corner / 2];
        vertex.y = GetSin(angles[corner % 2]) * radii[corner / 2];
        vertex.z = 0;
    }
    // The corners are laid out in the x-y plane; the quarter turn about x lays the ring flat.
    segment.m_matrix.MakeXRotation(staremperor::kQuarterTurn);
    segment.m_alpha = AlphaAt(segment.m_age);
    segment.m_pos = m_pos;
    ++segment.m_age;
}

void CStarEmperorEffect::Update()
{
    for (CParticle* patch : m_patches) {
        StepPatch(*patch);
    }
    for (CParticle* segment : m_segments) {
        StepSegment(*segment);
    }
}

void CStarEmperorEffect::Render()
{
    for (CParticle* patch : m_patches) {
        // Init gave corners 0 and 1 the same v and corners 0 and 2 the same u, so these three hold
        // the whole texture rectangle.
        const std::array<D3DTLVERTEX, 4>& c = patch->m_corners;
        patch->RenderQuad(0, c[0].v, c[2].v, c[0].u, c[1].u, 0, 1);
    }
    for (CParticle* segment : m_segments) {
        segment->RenderQuad(0, 0, 1, 0, 0.25f, 0, 1);
    }
}

void CStarEmperorEffect::Release()
{
    for (CParticle* particle : m_patches) {
        FreeParticle(particle);
    }
    for (CParticle* particle : m_segments) {
        FreeParticle(particle);
    }
    // Emptied lists keep the destructor's call from freeing the same particles again after an
    // earlier Release.
    m_patches.clear();
    m_segments.clear();
}
