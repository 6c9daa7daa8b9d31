/*
 * Lays upright ring bands out of strip segments and makes the texture pattern travel by advancing
 * each segment's angle. BuildRing gives each heading two sets of rows at the same angles, so the
 * second set lies exactly on the first and differs in blending and in its fade. Update rewrites
 * corners and matrix in list order, which keeps the segments of a row together, and Render draws
 * them.
 */
#include "effect/classes/mapchaineffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/facingquad.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/classes/stripsegment.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>

namespace mapchain {

constexpr int kHeadings[] = { 25, 50, 95, 120, 165 };
constexpr int kFadePeriod = 600;
constexpr int kFadeTurn = 250;

// The band's two points across the ring at direction theta: the circle of radius c stands in
// the plane of the vertical axis and the heading (sin phi, 0, cos phi), its foot at the lift.
CRingBandStrip::SEdge UprightEdge(float c, float e, float v, int phi, int theta)
{
    // The points lie e to either side of the circle, at right angles to the heading, so e 10 gives
    // a width of 20. With c 14 and v -14 the height is 0 at theta 90 and -28 at theta 270: the
    // ring stands on the effect's position and rises 28 above it.
    const float along = c * GetCos(theta);
    const float height = c * GetSin(theta) + v;
    return { { along * GetSin(phi) + e * GetCos(phi), height, along * GetCos(phi) - e * GetSin(phi) },
        { along * GetSin(phi) - e * GetCos(phi), height, along * GetCos(phi) + e * GetSin(phi) } };
}

} // namespace mapchain

CMapChainEffect::CMapChainEffect()
    : CEffect(1024)
{
}

CMapChainEffect::~CMapChainEffect()
{
    CMapChainEffect::Release();
}

void CMapChainEffect::Init()
{
    for (const int heading : mapchain::kHeadings) {
        BuildRing(heading);
    }
}

void CMapChainEffect::BuildRing(int heading)
{
    for (int q = 0; q < 2 * kRowsPerSet; ++q) {
        const bool setB = q >= kRowsPerSet;
        for (int j = 0; j < kSegmentsPerRow; ++j) {
            auto* link = AllocParticle<CParticle>(m_pos, 5);
            if (!link) {
                continue;
            }
            link->m_index = j;
            link->m_row = q;
            link->SetTexture("effect\\hero_005.tga");
            link->m_alpha = 255;
            link->m_size = 14;
            link->m_fWork[kHalfWidth] = 10;
            link->m_fWork[kLift] = -14;
            link->m_iWork[kTilt] = heading;
            // Six rows start 60 degrees apart with a spread of 60 each, which shares out the full
            // 360. Row 8 of the second set starts at 120, just as row 2 does.
            link->m_angle = float(60 * (q % kRowsPerSet));
            link->m_iWork[kSpread] = 60;
            link->m_speed = 1.0f;
            if (setB) {
                link->m_srcBlend = 5;
                link->m_destBlend = 7;
            } else {
                link->m_destBlend = 6;
            }
            CParticle::ResetCorners(link->m_corners);
            m_links.push_back(link);
        }
    }
}

void CMapChainEffect::Update()
{
    using namespace mapchain;
    // Read once before the loop, so all links of a step cancel the same camera turn.
    const float yaw = EffectViewYaw();
    CRingBandStrip strip;
    for (CParticle* link : m_links) {
        link->m_pos = m_pos;
        link->m_angle += link->m_speed;
        if (link->m_angle >= 360) {
            link->m_angle -= 360;
        }
        if (link->m_row >= kRowsPerSet) {
            // Alpha starts at 255 and is held there by the clamp until t passes 250. It then drops
            // by 3 a step to 0 at t 335, stays dark to the end of the period, and is back at 255
            // by t 84 of the next.
            const int t = PosMod(link->m_age, kFadePeriod);
            link->m_alpha = std::clamp(link->m_alpha + (t <= kFadeTurn ? 3 : -3), 0, 255);
        }
        // Cancels the camera turn of the draw, so the rings keep their world headings.
        link->m_matrix.MakeYRotation(-yaw * kDegreesToRadians);
        const int theta = StripDirection(link->m_iWork[kSpread], link->m_angle, link->m_index);
        strip.AddSegment(link->m_corners,
            UprightEdge(link->m_size, link->m_fWork[kHalfWidth], link->m_fWork[kLift], link->m_iWork[kTilt], theta),
            link->m_index > 0);
        ++link->m_age;
    }
}

void CMapChainEffect::Render()
{
    for (CParticle* link : m_links) {
        if (link->m_row < kRowsPerSet) {
            // Written before every draw, so the first set is drawn with 6 whatever the field held
            // before.
            link->m_destBlend = 6;
        }
        DrawStripSegment(*link, 1, 1);
    }
}

void CMapChainEffect::Release()
{
    for (CParticle* link : m_links) {
        FreeParticle(link);
    }
    m_links.clear();
}
