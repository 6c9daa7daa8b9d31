/*
 * Runs a looping firework made of pooled quads. Init gives each spark a random colour, start delay
 * and burst direction; from then on StepSpark works out the spark's place, alpha and picture
 * afresh from its age, so no motion is accumulated between steps. Update steps the sparks and
 * Render draws those with alpha above 0. Release hands the particles back.
 */
#include "effect/classes/pokjukeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/facingquad.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>
#include <array>

namespace pokjuk {

constexpr std::array<std::array<int, 3>, 5> kColors { { { 255, 90, 90 }, { 255, 240, 90 }, { 90, 255, 120 },
    { 90, 170, 255 }, { 240, 110, 255 } } };
constexpr const char* kPictures[] = { "effect\\pok1.tga", "effect\\pok2.tga", "effect\\pok3.tga" };
constexpr int kLatestStart = 1500;
constexpr int kRiseSteps = 60;
constexpr int kBurstSteps = 60;
constexpr float kRiseSpeed = 0.8f;
constexpr float kBurstSpeed = 0.5f;
constexpr float kSparkSize = 1.5f;

} // namespace pokjuk

CPokJukEffect::~CPokJukEffect()
{
    CPokJukEffect::Release();
}

void CPokJukEffect::Init()
{
    using namespace pokjuk;
    for (int n = 0; n < kSparkCount; ++n) {
        auto* spark = AllocParticle<CParticle>(m_pos, 5);
        // When no particle is to be had the spark is skipped, so the list may hold fewer than
        // kSparkCount entries.
        if (!spark) {
            continue;
        }
        spark->m_index = n;
        const auto& color = kColors[std::size_t(EffectRand(int(kColors.size())))];
        spark->SetColor(color[0], color[1], color[2]);
        spark->m_iWork[kDelay] = EffectRand(kLatestStart);
        spark->m_iWork[kDirection] = EffectRand(360);
        // No picture has index -1, so the first visible step is sure to set a texture.
        spark->m_iWork[kPicture] = -1;
        spark->m_alpha = 0;
        CParticle::ResetCorners(spark->m_corners);
        m_sparks.push_back(spark);
    }
}

void CPokJukEffect::StepSpark(CParticle& spark) const
{
    using namespace pokjuk;
    // The longest delay, 1499, ends its burst at 1499 + 120 = 1619, before the cycle of 2000
    // wraps, so no flight is cut short.
    const int t = spark.m_age % kCycle - spark.m_iWork[kDelay];
    if (t < 0 || t >= kRiseSteps + kBurstSteps) {
        spark.m_alpha = 0;
        return;
    }
    const float rise = kRiseSpeed * float(std::min(t, kRiseSteps));
    const float burst = kBurstSpeed * float(std::max(t - kRiseSteps, 0));
    const int direction = spark.m_iWork[kDirection];
    spark.m_pos = { m_pos[0] + burst * GetCos(direction), m_pos[1] - rise, m_pos[2] + burst * GetSin(direction) };
    // The burst fades from 255 at t = 60 to 19 at t = 119; the range check above hides it from t =
    // 120.
    spark.m_alpha = t < kRiseSteps ? 200 : 255 - 4 * (t - kRiseSteps);
    const int picture = t < kRiseSteps ? 0 : (t / 4) % 3;
    if (picture != spark.m_iWork[kPicture]) {
        spark.m_iWork[kPicture] = picture;
        spark.SetTexture(kPictures[picture]);
    }
    MakeFacingQuadMatrix(spark.m_matrix, kSparkSize);
}

void CPokJukEffect::Update()
{
    for (CParticle* spark : m_sparks) {
        StepSpark(*spark);
        ++spark->m_age;
    }
}

void CPokJukEffect::Render()
{
    for (CParticle* spark : m_sparks) {
        if (spark->m_alpha > 0) {
            spark->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }
}

void CPokJukEffect::Release()
{
    for (CParticle* spark : m_sparks) {
        FreeParticle(spark);
    }
    m_sparks.clear();
}
