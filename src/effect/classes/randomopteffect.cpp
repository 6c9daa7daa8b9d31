/*
 * Wraps three turning curtains around an item, each a strip of quads whose height follows a sine
 * along the strip. Init fixes the shape in the corners, the curtains with a smaller foot being
 * taller and more opaque; Update then only moves the segments and turns each curtain through its
 * matrix. The colour and texture setters walk the same list, so they reach only segments that
 * already exist. The effect ends by a world lookup, not by a timer.
 */
#include "effect/classes/randomopteffect.h"

#include "3dlib/trigtables.h"
#include "actor/actorhost.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/effectmath.h"
#include "effect/particle.h"
#include "effect/particlelist.h"
#include "world/world.h"

#include <array>

namespace randomopt {

struct SCurtainColour {
    int id;
    int red;
    int green;
    int blue;
};

constexpr std::array<SCurtainColour, 6> kColours = { { { 1186, 255, 200, 255 }, { 1187, 192, 192, 192 },
    { 1188, 0, 100, 150 }, { 1189, 255, 255, 128 }, { 1190, 128, 0, 255 }, { 1191, 255, 128, 0 } } };
// The span of a curtain in degrees and the degrees between two segments (span / 20).
constexpr int kSpan = 360;
constexpr int kSegmentDegrees = kSpan / 20;
// The height follows a half sine over the segments: sin(9i) peaks at i = 10.
constexpr int kHeightDegrees = 9;
constexpr int kDrawnSegments = CRandomOptEffect::kSegmentsPerCurtain - 1;

} // namespace randomopt

CRandomOptEffect::~CRandomOptEffect()
{
    CRandomOptEffect::Release();
}

void CRandomOptEffect::Init()
{
    using namespace randomopt;
    const bool large = m_effectId == 1186;
    CRingBandStrip strip;
    for (int r = 0; r < kCurtains; ++r) {
        // Curtains 0, 1 and 2 get alpha 50, 40 and 30 and start at 0, 120 and 240 degrees; for id
        // 1186 their heights are 120, 108 and 96, otherwise 100, 90 and 80.
        const int alpha = 50 - 10 * r;
        const int startAngle = 120 * r;
        const float height = large ? float(120 - 12 * r) : float(100 - 10 * r);
        const float foot = large ? 0.6f + 0.24f * float(r) : 0.5f + 0.2f * float(r);
        const int tilt = WholeDegrees(90 + 0.5f * float(r));
        for (int i = 0; i < kSegmentsPerCurtain; ++i) {
            CParticle* segment = AllocParticle<CParticle>(m_pos, 5);
            if (!segment) {
                continue;
            }
            segment->SetTexture("effect\\alpha_down.tga");
            segment->m_index = i;
            segment->m_effectId = m_effectId;
            segment->m_row = r;
            segment->m_type = 3;
            segment->m_srcBlend = 5;
            segment->m_destBlend = 6;
            segment->m_alpha = alpha;
            // This colour stays in place for an id that kColours does not list.
            segment->SetColor(100, 100, 255);
            for (const SCurtainColour& colour : kColours) {
                if (colour.id == m_effectId) {
                    segment->SetColor(colour.red, colour.green, colour.blue);
                }
            }
            segment->m_angle = float(startAngle);
            segment->m_iWork[2] = kSpan;
            segment->m_speed = height;
            segment->m_size = foot;
            segment->m_iWork[1] = tilt;
            segment->m_fWork[0] = 0;
            CParticle::ResetCorners(segment->m_corners);
            const float rise = height * GetSin(kHeightDegrees * i);
            // In curtain 0, i = 20 comes to 360 and wraps to 0, which closes the circle; i = 21
            // lands on 18 degrees again and overlaps the first step.
            const int theta = (kSegmentDegrees * i + startAngle) % 360;
            // The first segment of a curtain keeps the unit corners on its joining side.
            strip.AddSegment(segment->m_corners, CRingBandStrip::Edge(foot, theta, rise, tilt), i > 0);
            m_segments.push_back(segment);
        }
    }
}

void CRandomOptEffect::Update()
{
    for (CParticle* segment : m_segments) {
        segment->m_pos = m_pos;
        // Curtain r turns 3 + r degrees a step; the angle is kept within one turn.
        segment->m_angle = float(WholeDegrees(float(segment->m_row) + segment->m_angle + 3) % 360);
        // Curtain 2 at 358 degrees goes to 358 + 2 + 3 = 363 and wraps to 3.
        segment->m_matrix.MakeYRotation(segment->m_angle * kDegreesToRadians);
        ++segment->m_age;
    }
}

void CRandomOptEffect::Render()
{
    for (CParticle* segment : m_segments) {
        const int i = segment->m_index;
        // Segment 0 only opens the strip and has no finished quad. Segments 1 to 21 each show 1/21
        // of the picture's width, so it spans the curtain once.
        if (i > 0) {
            segment->RenderQuad(0, 0, 1, float(i - 1) / float(randomopt::kDrawnSegments),
                float(i) / float(randomopt::kDrawnSegments), 0, 1);
        }
    }
}

void CRandomOptEffect::Release()
{
    FreeParticles(m_segments);
}

bool CRandomOptEffect::IsAlive()
{
    const CWorld* world = HostWorld();
    // An owner id of 0, no world or an item that is gone ends the effect.
    return m_ownerId != 0 && world && world->GetItemByAID(std::uint32_t(m_ownerId));
}

void CRandomOptEffect::SetColor(int red, int green, int blue)
{
    for (CParticle* segment : m_segments) {
        segment->SetColor(red, green, blue);
    }
}

void CRandomOptEffect::SetTexture(std::string fileName)
{
    for (CParticle* segment : m_segments) {
        segment->SetTexture(fileName);
    }
}
