/*
 * Shows a cylinder whose corners are computed once, in Init, and then animated through each
 * particle's matrix alone. Update turns the matrix and scales its height according to the
 * particle's age, in three phases: flat, rising, sinking. Render gives each particle its own slice
 * of the texture.
 */
#include "effect/classes/friggsongeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>

namespace friggsong {

constexpr int kFaces = 20;
constexpr int kFlatAges = 19;
constexpr int kRiseEnd = 140;

} // namespace friggsong

CFriggSongEffect::CFriggSongEffect()
{
    m_lifeTime = kScriptedDuration1059;
}

CFriggSongEffect::~CFriggSongEffect()
{
    CFriggSongEffect::Release();
}

void CFriggSongEffect::Init()
{
    using namespace friggsong;
    CRingBandStrip strip;
    for (int k = 0; k < kParticleCount; ++k) {
        auto* segment = AllocParticle<CParticle>(m_pos, 5);
        if (!segment) {
            continue;
        }
        segment->SetTexture("effect\\ring_blue.tga");
        segment->m_effectId = m_effectId;
        segment->m_index = k;
        segment->m_row = 0;
        segment->m_alpha = 50;
        segment->SetColor(50, 200, 50);
        // These fields feed both the edge below and Update: m_speed is the height given to the
        // edge here and later the amplitude of the rise.
        segment->m_iWork[kArc] = 360;
        segment->m_speed = 120.0f;
        segment->m_iWork[kTilt] = 90;
        segment->m_angle = float(segment->m_row * 10);
        segment->m_size = float(segment->m_row) * 0.5f + 2.5f;
        segment->m_fWork[kHeightFactor] = 0;
        segment->m_age = segment->m_row;
        const int phase = WholeDegrees(segment->m_angle);
        // Edges lie 360 / 20 = 18 degrees apart; edge 20 falls back on the starting angle and
        // closes the ring.
        const int angle = k == kFaces ? phase : (k * (segment->m_iWork[kArc] / kFaces) + phase) % 360;
        const CRingBandStrip::SEdge edge
            = CRingBandStrip::Edge(segment->m_size, angle, segment->m_speed, segment->m_iWork[kTilt]);
        // The first and last particles only carry the edge on; they keep the pool's corners.
        if (k >= 1 && k <= kFaces) {
            strip.AddSegment(segment->m_corners, edge, true);
        } else {
            std::array<D3DTLVERTEX, 4> unused {};
            strip.AddSegment(unused, edge, false);
        }
        m_particles.push_back(segment);
    }
}

void CFriggSongEffect::InitSound()
{
    // The sound belongs to the song; 1059 is the only id the registry makes this class for.
    if (m_effectId == 715 || m_effectId == 1059) {
        AddTimedEvent(0, "effect\\wm_frigg_song.wav", 0, 0);
    }
}

void CFriggSongEffect::Update()
{
    using namespace friggsong;
    for (CParticle* segment : m_particles) {
        segment->m_pos = m_pos;
        const int n = segment->m_age;
        float& factor = segment->m_fWork[kHeightFactor];
        if (n <= kFlatAges) {
            factor = 1;
        } else if (n <= kRiseEnd) {
            // The sine runs from 0 degrees at age 20 through its peak of 120 at age 110 to about
            // 104 at age 140.
            factor = std::max(0.0f, GetSin(n - 20) * segment->m_speed);
        } else {
            // m_speed is untouched until here, so the sink starts from 120: the first step gives
            // 120 - 0.5 - 1.2 = 118.3, and zero comes after about 122 steps.
            segment->m_speed = std::max(0.0f, segment->m_speed - 0.5f - segment->m_speed * 0.01f);
            factor = segment->m_speed;
        }
        segment->m_matrix.MakeYRotation(float(WholeDegrees(segment->m_angle) - n) * kDegreesToRadians);
        // Only Y is scaled, so the radius stays; the peak factor of 120 gives a scale of 1.32.
        segment->m_matrix.AppendScale(1, factor / 100 * 1.1f, 1);
        ++segment->m_age;
    }
}

void CFriggSongEffect::Render()
{
    constexpr float kStrips = 21.0f;
    for (CParticle* segment : m_particles) {
        const int k = segment->m_index;
        // Face k shows the k-th of 21 vertical strips of the texture.
        const CParticle::SQuadArgs strip { 0, 0, 1, float(k - 1) / kStrips, float(k) / kStrips, 0, 1 };
        segment->RenderQuad(strip);
    }
}

void CFriggSongEffect::Release()
{
    for (CParticle* segment : m_particles) {
        FreeParticle(segment);
    }
    m_particles.clear();
}
