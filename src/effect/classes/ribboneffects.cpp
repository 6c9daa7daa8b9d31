/*
 * Draws swirling ribbons as strands of quads whose corners are worked out anew each step. Init
 * fills the particle lists strand by strand from the head on, Update turns, spreads and fades each
 * segment and passes its edge to the next through m_carry, and RenderStrands draws everything but
 * the heads. The order within a list therefore has to stay as Init made it. In CStormKickEffect
 * each segment keeps its own running values, while in CRotateLineEffect the head's values run down
 * the strand and overwrite those of the segments behind it.
 */
#include "effect/classes/ribboneffects.h"

#include "3dlib/trigtables.h"
#include "actor/renderobject.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "effect/particlelist.h"

#include <algorithm>

namespace ribbon {

constexpr int kStrands = 4;
constexpr int kSegments = 21;
constexpr int kStormRings = 10;
// At this limit the division by 20 in StepRibbon sets neighbours 9 degrees apart, so the 21
// segments of a strand reach half way round the circle.
constexpr int kMaxSpread = 180;
constexpr int kSpinSteps = 47;
constexpr float kSpinDegrees = 30.0f;

// One strand segment of a ribbon set: the cloud texture, its place in the strand, alpha,
// spread, angle, radius and height (in m_speed or m_fWork[0], by class).
CParticle* NewSegment(const CEffect& effect, int strand, int segment)
{
    CParticle* quad = AllocParticle<CParticle>(effect.m_pos, 5);
    if (!quad) {
        return nullptr;
    }
    quad->SetTexture("effect\\cloud11.tga");
    quad->m_effectId = effect.m_effectId;
    quad->m_index = segment;
    quad->m_row = strand;
    quad->m_type = 1;
    CParticle::ResetCorners(quad->m_corners);
    // The starting spread. It grows by 3 a step, so a strand begins bunched up and unrolls as it
    // turns.
    quad->m_iWork[2] = 30;
    quad->m_angle = float(90 * strand);
    return quad;
}

// A corner at whole-degree angle `degrees` on a circle of radius `radius` at height y.
void PlaceOnCircle(D3DTLVERTEX& corner, int degrees, float radius, float y)
{
    corner.x = GetCos(degrees) * radius;
    corner.y = y;
    corner.z = GetSin(degrees) * radius;
}

void RenderStrands(const std::vector<CParticle*>& segments)
{
    for (CParticle* segment : segments) {
        const int i = segment->m_index;
        if (i > 0) {
            // Each quad shows one slice of the texture: segment 1 takes 0 to 1/21 and segment 20
            // takes 19/21 to 20/21, so the picture runs on along the strand.
            segment->RenderQuad(0, 0, 1, float(i - 1) / float(kSegments), float(i) / float(kSegments), 0, 1);
        }
    }
}

} // namespace ribbon

CStormKickEffect::~CStormKickEffect()
{
    CStormKickEffect::Release();
}

void CStormKickEffect::AddRibbonSet(float height, float heightStep, float radius, float radiusStep)
{
    for (int k = 0; k < ribbon::kStrands; ++k) {
        for (int i = 0; i < ribbon::kSegments; ++i) {
            CParticle* segment = ribbon::NewSegment(*this, k, i);
            if (!segment) {
                continue;
            }
            segment->m_alpha = 0;
            // The tilt, 80 to 100 degrees, is drawn for each segment, so the outer edge of a
            // ribbon wavers in and out; 90 would be upright.
            segment->m_iWork[1] = 80 + EffectRand(21);
            segment->m_size = radius - radiusStep * float(k);
            // m_speed holds the height here. A set made with 28 and 5 has its strands at 28, 23,
            // 18 and 13.
            segment->m_speed = height - heightStep * float(k);
            segment->m_fWork[0] = 1.0f;
            m_ribbonParticles.push_back(segment);
        }
    }
}

void CStormKickEffect::Init()
{
    const bool funnel = m_effectId == 435;
    m_lifeTime = funnel ? 100 : 60;
    if (funnel) {
        constexpr float kShrink = 2.0f;
        float halfSize = 40.0f;
        for (int j = 0; j < ribbon::kStormRings; ++j) {
            // Each ring is a flat square, smaller and turned 45 degrees further than the one
            // above it.
            if (j > 0) {
                // The shrinking slows down the funnel: 40, then 36, then 32.4, ending at 18.4 for
                // ring 9. It comes before the allocation, so a ring that could not be made leaves
                // the size of the others unchanged.
                halfSize -= (2.2f - 0.2f * float(j)) * kShrink;
            }
            CParticle* ring = AllocParticle<CParticle>(m_pos, 5);
            if (!ring) {
                continue;
            }
            ring->SetTexture("effect\\storm2.tga");
            ring->m_effectId = m_effectId;
            ring->m_index = j;
            ring->m_row = 0;
            ring->m_type = 1;
            ring->m_speed = 40.0f;
            ring->m_alpha = 0;
            ring->m_angle = float(EffectRand(360));
            ring->m_size = kShrink;
            ring->m_fWork[0] = 50.0f;
            ring->m_fWork[1] = 5.0f;
            ring->SetColor(50, 50, 255);
            // Ring 0 lies at y -51 and ring 9 at -6; y points down, so the widest ring is the
            // highest.
            const float y = float(j) * ring->m_fWork[1] - ring->m_fWork[0] - 1.0f;
            const int e = WholeDegrees(float(j * 45) + ring->m_angle) % 360;
            // Four points a quarter turn apart make the square, and halfSize is the distance from
            // its centre to a corner. Corners 0 and 3 face each other across it, as do 1 and 2.
            // They are set only here; later turning is done by the matrix.
            ribbon::PlaceOnCircle(ring->m_corners[3], (e + 90) % 360, halfSize, y);
            ribbon::PlaceOnCircle(ring->m_corners[1], (e + 180) % 360, halfSize, y);
            ribbon::PlaceOnCircle(ring->m_corners[0], (e + 270) % 360, halfSize, y);
            ribbon::PlaceOnCircle(ring->m_corners[2], (e + 360) % 360, halfSize, y);
            m_stormParticles.push_back(ring);
        }
        AddRibbonSet(48, 5, 14, 2);
        AddRibbonSet(28, 5, 6, 1);
    } else {
        AddRibbonSet(28, 5, 10, 2);
        AddRibbonSet(18, 5, 5, 1);
    }
}

void CStormKickEffect::InitSound()
{
    if (m_effectId == 435) {
        AddTimedEvent(0, "effect\\T_회오리차기.wav", 5, 0);
    }
}

void CStormKickEffect::StepRibbon(CParticle& segment)
{
    segment.m_angle = float(WholeDegrees(segment.m_angle + 5.0f) % 360);
    segment.m_iWork[2] = std::min(segment.m_iWork[2] + 3, ribbon::kMaxSpread);
    // For this id alpha climbs by 3 through age 30, to 93, and then falls at the same rate.
    if (m_effectId == 1223) {
        segment.m_alpha = segment.m_age > 30 ? std::max(segment.m_alpha - 3, 0) : segment.m_alpha + 3;
    } else {
        // For other ids alpha stays faint: it reaches 12 by age 11, holds, and falls by 1 a step
        // from age 51.
        if (segment.m_age > 50) {
            segment.m_alpha = std::max(segment.m_alpha - 1, 0);
        }
        if (segment.m_age < 12) {
            ++segment.m_alpha;
        }
    }
    if (segment.m_age > 12) {
        segment.m_size += 0.1f;
    }
    // Place of the segment on the circle: at full spread segment 10 is 9 * 10 = 90 degrees ahead
    // of the strand's own angle.
    const int a
        = WholeDegrees(float(WholeDegrees(float(segment.m_iWork[2]) / 20.0f) * segment.m_index) + segment.m_angle)
        % 360;
    const int t = segment.m_iWork[1];
    const float r = segment.m_size;
    const float height = segment.m_speed;
    const float width = segment.m_fWork[0];
    const float reach = r + width * GetCos(t);
    const CRingBandStrip::SEdge edge { { GetCos(a) * r, -height, GetSin(a) * r },
        { GetCos(a) * reach, -height - width * GetSin(t), GetSin(a) * reach } };
    // The head only leaves its edge behind; segment i then takes the edge of segment i - 1 as its
    // corners 0 and 2.
    m_carry.AddSegment(segment.m_corners, edge, segment.m_index != 0);
}

void CStormKickEffect::Update()
{
    for (CParticle* ring : m_stormParticles) {
        ring->m_pos = m_pos;
        // Alpha rises to 41 over ages 0 to 40, holds through age 60 and then falls by 1 a step.
        if (ring->m_age > 60) {
            ring->m_alpha = std::max(ring->m_alpha - 1, 0);
        }
        if (ring->m_age <= 40) {
            ++ring->m_alpha;
        }
        // The remainder keeps the sign: the angle only turns the ring.
        ring->m_angle = float(WholeDegrees(ring->m_angle - float(3 + EffectRand(3))) % 360);
        ring->m_matrix.MakeYRotation(ring->m_angle * kDegreesToRadians);
        ++ring->m_age;
    }
    for (CParticle* segment : m_ribbonParticles) {
        segment->m_pos = m_pos;
        StepRibbon(*segment);
        ++segment->m_age;
    }
    auto* owner = dynamic_cast<CRenderObject*>(GetActorById(m_ownerId));
    // 48 steps of 30 degrees are four full turns, so the spin by itself leaves the owner facing as
    // it did before. An owner that is not a render object fails the cast and is not turned.
    if (owner && m_frameCount <= ribbon::kSpinSteps) {
        owner->m_dirAngle += ribbon::kSpinDegrees;
        if (owner->m_dirAngle > 360.0f) {
            owner->m_dirAngle -= 360.0f;
        }
    }
}

void CStormKickEffect::Render()
{
    for (CParticle* ring : m_stormParticles) {
        ring->m_destBlend = 2;
        ring->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
    ribbon::RenderStrands(m_ribbonParticles);
}

void CStormKickEffect::Release()
{
    FreeParticles(m_stormParticles);
    FreeParticles(m_ribbonParticles);
}

CRotateLineEffect::~CRotateLineEffect()
{
    CRotateLineEffect::Release();
}

void CRotateLineEffect::Init()
{
    const bool blue = m_effectId == 1000;
    for (int k = 0; k < ribbon::kStrands; ++k) {
        // One tilt serves the whole strand, so its edge runs evenly.
        const int tilt = 80 + EffectRand(21);
        for (int i = 0; i < ribbon::kSegments; ++i) {
            CParticle* segment = ribbon::NewSegment(*this, k, i);
            if (!segment) {
                continue;
            }
            segment->m_alpha = 50;
            segment->m_iWork[1] = tilt;
            // Strand radii are 7, 6, 5 and 4, or 10, 9, 8 and 7 in blue.
            segment->m_size = float(7 - k + (blue ? 3 : 0));
            segment->m_fWork[0] = float(28 - 5 * k);
            segment->m_fWork[1] = 3.0f;
            if (blue) {
                segment->SetColor(100, 100, 255);
            } else {
                segment->SetColor(50, 50, 50);
                segment->m_destBlend = 6;
            }
            m_particles.push_back(segment);
        }
    }
}

void CRotateLineEffect::StepSegment(CParticle& segment)
{
    // The head loads the carried values from its own state, so only what the head keeps lasts from
    // step to step; the segments after it are set from the carry.
    if (segment.m_index == 0) {
        m_carryAngle = WholeDegrees(segment.m_angle);
        m_carrySpread = segment.m_iWork[2];
        m_carryAlpha = segment.m_alpha;
        m_carryRadius = segment.m_size;
        m_headSeen = true;
    } else if (!m_headSeen) {
        // Nothing has been carried yet that the segment could follow. The flag stays set once a
        // head has been stepped, so this holds back only segments that come before the first one.
        return;
    }
    // Added once per segment, not once per step: segment i ends up 5 * (i + 1) degrees past the
    // angle the head had before the step.
    m_carryAngle += 5;
    segment.m_angle = float(m_carryAngle % 360);
    m_carrySpread = std::min(m_carrySpread + 3, ribbon::kMaxSpread);
    segment.m_iWork[2] = m_carrySpread;
    if (segment.m_age <= 12) {
        segment.m_alpha = ++m_carryAlpha;
    } else {
        // The carried radius also gains 0.1 at each segment, so the strand flares out toward its
        // tail.
        m_carryRadius += 0.1f;
        segment.m_size = m_carryRadius;
        if (segment.m_age > 50) {
            m_carryAlpha = std::max(m_carryAlpha - 1, 0);
            segment.m_alpha = m_carryAlpha;
        }
    }
    // On the first step segment 10 of strand 0 has spread 63 and angle 55, which gives 63 / 21 *
    // 10 + 55 = 85 degrees.
    const int a
        = WholeDegrees(float(WholeDegrees(float(segment.m_iWork[2]) / 21.0f) * segment.m_index) + segment.m_angle)
        % 360;
    const int t = segment.m_iWork[1];
    const float s = segment.m_size;
    const float height = segment.m_fWork[0];
    const float drop = segment.m_fWork[1];
    const float reach = GetCos(t) + s;
    // With drop 3 and a tilt near 90 the outer edge has a y about 2 greater than the inner one, so
    // the band hangs down from its inner edge.
    const CRingBandStrip::SEdge edge { { GetCos(a) * s, -height, GetSin(a) * s },
        { GetCos(a) * reach, drop - GetSin(t) - height, GetSin(a) * reach } };
    m_carry.AddSegment(segment.m_corners, edge, segment.m_index != 0);
}

void CRotateLineEffect::Update()
{
    for (CParticle* segment : m_particles) {
        segment->m_pos = m_pos;
        StepSegment(*segment);
        ++segment->m_age;
    }
}

void CRotateLineEffect::Render()
{
    ribbon::RenderStrands(m_particles);
}

void CRotateLineEffect::Release()
{
    FreeParticles(m_particles);
}
