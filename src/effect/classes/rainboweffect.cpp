/*
 * Builds seven nested half rings once in Init, then only fades them. Each band's strip edges are
 * written into the segments' corners, so Update has just the position, alpha and age to change.
 * The bands share one flat list, which Render draws through DrawStripSegment and Release empties.
 */
#include "effect/classes/rainboweffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/bandring.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/classes/stripsegment.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>
#include <array>

namespace rainbow {

constexpr std::array<std::array<int, 3>, CRainbowEffect::kBands> kColors { { { 255, 0, 0 }, { 255, 126, 0 },
    { 255, 255, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 115, 50, 200 }, { 255, 0, 255 } } };
constexpr float kRadius = 50.0f;
constexpr float kBandWidth = 2.0f;
constexpr int kRiseAge = 180;
constexpr int kTopAlpha = 250;

} // namespace rainbow

CRainbowEffect::CRainbowEffect()
{
    m_lifeTime = 300;
}

CRainbowEffect::~CRainbowEffect()
{
    CRainbowEffect::Release();
}

void CRainbowEffect::Init()
{
    using namespace rainbow;
    for (int band = 0; band < kBands; ++band) {
        const auto& color = kColors[std::size_t(band)];
        std::vector<CParticle*> ring;
        MakeBandRing(ring, m_pos, "effect\\alpha_center.tga", { 0, color[0], color[1], color[2] }, band);
        // An upright half circle in the particle's own frame, which the draw turns toward the
        // camera's heading.
        CRingBandStrip strip;
        // Band 0 spans radius 48 to 50 and band 6 spans 36 to 38, so neighbouring bands meet
        // without a gap and red lies outermost.
        const float inner = kRadius - kBandWidth * float(band + 1);
        for (CParticle* segment : ring) {
            const int theta = 9 * segment->m_index;
            // Sine is negated because negative y is up; index 10 is at 90 degrees, the top of the
            // arch.
            const CRingBandStrip::SEdge edge { { inner * GetCos(theta), -inner * GetSin(theta), 0 },
                { (inner + kBandWidth) * GetCos(theta), -(inner + kBandWidth) * GetSin(theta), 0 } };
            strip.AddSegment(segment->m_corners, edge, segment->m_index > 0);
        }
        m_segments.insert(m_segments.end(), ring.begin(), ring.end());
    }
}

void CRainbowEffect::Update()
{
    using namespace rainbow;
    for (CParticle* segment : m_segments) {
        segment->m_pos = m_pos;
        // A segment starting at alpha 0 gains one point a step, stands at 180 at age 180 and is
        // down to 60 another 120 steps later.
        segment->m_alpha = segment->m_age < kRiseAge ? std::min(kTopAlpha, segment->m_alpha + 1)
                                                     : std::max(0, segment->m_alpha - 1);
        ++segment->m_age;
    }
}

void CRainbowEffect::Render()
{
    for (CParticle* segment : m_segments) {
        DrawStripSegment(*segment, 0, 1);
    }
}

void CRainbowEffect::Release()
{
    for (CParticle* segment : m_segments) {
        FreeParticle(segment);
    }
    m_segments.clear();
}
