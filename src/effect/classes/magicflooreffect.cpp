/*
 * Drives flat spinning discs through their matrices and cloud rings through corners rebuilt on
 * every step. Init makes the discs and both cloud layers, and Update advances angle, spread and
 * alpha before it lays out each cloud segment. The segments have to stay in the order BuildClouds
 * made them, since one strip object walks them ring by ring. Reset touches the discs alone.
 */
#include "effect/classes/magicflooreffect.h"

#include "effect/classes/ringbandstrip.h"
#include "effect/classes/stripsegment.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>

namespace magicfloor {

constexpr const char* kDiscTextures[CMagicFloorEffect::kDiscCount] = { "effect\\hero_011.tga", "effect\\hero_001.tga",
    "effect\\hero_021.tga", "effect\\hero_002.tga", "effect\\hero_031.tga", "effect\\hero_003.tga" };
// Degrees a step by disc index: discs 0 and 1 need 360 steps for a turn, 2 and 3 need 180, and 4
// and 5 turn the other way.
constexpr int kDiscTurns[CMagicFloorEffect::kDiscCount] = { 1, 1, 2, 2, -1, -1 };
constexpr int kPulsePeriod = 300;

} // namespace magicfloor

CMagicFloorEffect::CMagicFloorEffect()
    : CEffect(1025)
{
}

CMagicFloorEffect::~CMagicFloorEffect()
{
    CMagicFloorEffect::Release();
}

void CMagicFloorEffect::Init()
{
    BuildDiscs();
    BuildClouds(0);
    BuildClouds(1);
}

void CMagicFloorEffect::BuildDiscs()
{
    for (int k = 0; k < kDiscCount; ++k) {
        auto* disc = AllocParticle<CParticle>(m_pos, 5);
        if (!disc) {
            continue;
        }
        disc->m_index = k;
        disc->SetTexture(magicfloor::kDiscTextures[k]);
        disc->m_alpha = 255;
        disc->m_angle = 0;
        disc->m_size = 30;
        CParticle::ResetCorners(disc->m_corners);
        m_discs.push_back(disc);
    }
}

void CMagicFloorEffect::BuildClouds(int layer)
{
    for (int i = 0; i < kRingsPerLayer; ++i) {
        // Drawn once for each ring, so its segments share a start angle and stay together, while
        // the rings differ.
        const int start = EffectRand(360);
        for (int j = 0; j < kSegmentsPerRing; ++j) {
            auto* segment = AllocParticle<CParticle>(m_pos, 5);
            if (!segment) {
                continue;
            }
            segment->m_index = j;
            segment->m_row = i;
            segment->SetTexture("effect\\cloud11.tga");
            segment->SetColor(255, 100, 100);
            segment->m_alpha = 200;
            segment->m_iWork[kSpread] = 30;
            segment->m_angle = float(start);
            // Drawn anew for each segment, from 80 to 100, so the tilt varies along the band.
            segment->m_iWork[kTilt] = 80 + EffectRand(21);
            segment->m_fWork[kBandLength] = 1.0f;
            // Used as a height, not as a speed: Update subtracts it from y. The inner layer's
            // rings sit at 48, 43, 38 and 33, the outer layer's at 28, 23, 18 and 13.
            segment->m_speed = layer == 0 ? float(48 - 5 * i) : float(28 - 5 * i);
            segment->m_size = layer == 0 ? 11.0f : 22.0f;
            CParticle::ResetCorners(segment->m_corners);
            m_clouds.push_back(segment);
        }
    }
}

void CMagicFloorEffect::StepDisc(CParticle& disc)
{
    // One correction by 360 is enough for an angle already in range. A larger one set by Reset
    // comes down over several steps: on disc 0, 800 becomes 441 and then 82.
    int angle = WholeDegrees(disc.m_angle + float(magicfloor::kDiscTurns[std::size_t(disc.m_index) % kDiscCount]));
    if (angle >= 360) {
        angle -= 360;
    } else if (angle < 0) {
        angle += 360;
    }
    disc.m_angle = float(angle);
    disc.m_matrix.MakeScale(disc.m_size, disc.m_size, 1);
    // The spin must come before the quarter turn, while the disc still faces along z; afterwards
    // the same rotation would tip it out of the floor plane.
    disc.m_matrix.AppendZRotation(float(angle) * kDegreesToRadians);
    disc.m_matrix.AppendXRotation(kQuarterTurnRadians);
}

void CMagicFloorEffect::Update()
{
    for (CParticle* disc : m_discs) {
        disc->m_pos = m_pos;
        StepDisc(*disc);
        ++disc->m_age;
    }
    CRingBandStrip strip;
    for (CParticle* segment : m_clouds) {
        segment->m_pos = m_pos;
        segment->m_angle = float(PosMod(WholeDegrees(segment->m_angle + 5), 360));
        int& spread = segment->m_iWork[kSpread];
        // The band opens from 30 to 180 in 50 steps and then stays open.
        spread = std::min(spread + 3, 180);
        // Alpha is set to 50 at d 0, climbs to 62 by d 11, holds through d 100 and falls to 0 at d
        // 162, where it stays until the next period. The 200 from BuildClouds is replaced in the
        // step at age 0.
        const int d = PosMod(segment->m_age, magicfloor::kPulsePeriod);
        if (d == 0) {
            segment->m_alpha = 50;
        } else if (d > 100) {
            segment->m_alpha = std::max(0, segment->m_alpha - 1);
        }
        if (d < 12) {
            ++segment->m_alpha;
        }
        const int theta = StripDirection(spread, segment->m_angle, segment->m_index);
        CRingBandStrip::SEdge edge = CRingBandStrip::Edge(
            segment->m_size, theta, segment->m_fWork[kBandLength], segment->m_iWork[kTilt]);
        edge.inner[1] -= segment->m_speed;
        edge.outer[1] -= segment->m_speed;
        // The flag is false for segment 0, where a ring begins, and true for the segments that
        // follow it.
        strip.AddSegment(segment->m_corners, edge, segment->m_index > 0);
        ++segment->m_age;
    }
}

void CMagicFloorEffect::Render()
{
    for (CParticle* disc : m_discs) {
        disc->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
    for (CParticle* segment : m_clouds) {
        DrawStripSegment(*segment, 0, 1);
    }
}

void CMagicFloorEffect::Reset()
{
    for (CParticle* disc : m_discs) {
        disc->m_renderFlags = 5;
        disc->m_pos = m_pos;
        // The matrix is not rebuilt here, so the new size and angle show after the next Update,
        // which first adds the disc's turn.
        disc->m_size = m_toolFloats[1];
        disc->m_angle = float(m_toolInts[2]);
        disc->m_alpha = m_toolInts[4];
        disc->m_srcBlend = 5;
        disc->m_destBlend = 7;
        CParticle::ResetCorners(disc->m_corners);
        disc->m_age = 0;
    }
}

void CMagicFloorEffect::Release()
{
    for (CParticle* particle : m_discs) {
        FreeParticle(particle);
    }
    for (CParticle* particle : m_clouds) {
        FreeParticle(particle);
    }
    m_discs.clear();
    m_clouds.clear();
}
