/*
 * Draws eight arched bands as rings of strip segments, each ring one petal. Init builds the rings,
 * and Update reshapes every one from its petal index and the frame count, so position, pulse and
 * alpha follow the effect without rebuilding particles. Release gives the segments back and
 * empties the list, which makes the destructor's later call harmless.
 */
#include "effect/classes/flowercastingeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/bandring.h"
#include "effect/classes/stripsegment.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>

namespace flowercasting {

constexpr int kLayers = 2;
constexpr int kPerLayer = 4;
constexpr int kArc = 300;
constexpr int kTilt = 80;
constexpr int kFadeIn = 20;
constexpr int kFadeOutAge = 110;
constexpr int kTopAlpha = 160;

float Radius(int petal)
{
    // The index holds slot (modulo 4) and layer (division by 4): petal 6 is slot 2 of layer 1,
    // with radius 4.5 + 1 + 0.5 = 6.
    return 4.5f + 0.5f * float(petal % kPerLayer) + 0.5f * float(petal / kPerLayer);
}

float Height(int petal)
{
    return 27.0f + float(petal % kPerLayer);
}

} // namespace flowercasting

CFlowerCastingEffect::CFlowerCastingEffect()
{
    m_lifeTime = 400;
}

CFlowerCastingEffect::~CFlowerCastingEffect()
{
    CFlowerCastingEffect::Release();
}

void CFlowerCastingEffect::Init()
{
    using namespace flowercasting;
    for (int petal = 0; petal < kLayers * kPerLayer; ++petal) {
        std::vector<CParticle*> ring;
        MakeBandRing(ring, m_pos, "effect\\ring_blue.tga", { 0, 100, 100, 255 }, petal);
        m_petals.push_back(std::move(ring));
    }
}

void CFlowerCastingEffect::InitSound()
{
    AddTimedEvent(0, "effect\\T_안락한마법.wav", 0, 0);
}

void CFlowerCastingEffect::Update()
{
    using namespace flowercasting;
    const int age = m_frameCount;
    for (std::size_t petal = 0; petal < m_petals.size(); ++petal) {
        const int p = int(petal);
        // The factor swings between 0.8 and 1, and neighbouring petals are 45 degrees apart in
        // phase.
        const float height = Height(p) * (0.9f + 0.1f * GetSin(age * 3 + 45 * p));
        ShapeBandRing(m_petals[petal], Radius(p), height, kTilt, 90 * (p % kPerLayer) + 45 * (p / kPerLayer), kArc);
        for (CParticle* segment : m_petals[petal]) {
            segment->m_pos = m_pos;
            if (age < kFadeIn) {
                // Multiplying before the integer division keeps the ramp: 8 at age 0, 160 at age
                // 19.
                segment->m_alpha = kTopAlpha * (age + 1) / kFadeIn;
            } else if (age > kFadeOutAge) {
                // From age 111 one unit goes per step, so 160 reaches 0 at age 270.
                segment->m_alpha = std::max(0, segment->m_alpha - 1);
            }
            ++segment->m_age;
        }
    }
}

void CFlowerCastingEffect::Render()
{
    for (const auto& petal : m_petals) {
        for (CParticle* segment : petal) {
            DrawStripSegment(*segment, 0, 1);
        }
    }
}

void CFlowerCastingEffect::Release()
{
    for (const auto& petal : m_petals) {
        for (CParticle* segment : petal) {
            FreeParticle(segment);
        }
    }
    m_petals.clear();
}
