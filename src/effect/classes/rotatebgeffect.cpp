/*
 * Swirls two rings of patches upward while four cloud bands turn around the effect's position.
 * Init makes both groups at alpha 0, Update sets place, angle and alpha afresh from m_frameCount,
 * so no error builds up over time, and Render draws the patches before the bands.
 */
#include "effect/classes/rotatebgeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/bandring.h"
#include "effect/classes/facingquad.h"
#include "effect/classes/stripsegment.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>

namespace rotatebg {

constexpr int kRings = 2;
constexpr int kPerRing = 10;
constexpr int kLayers = 4;
constexpr int kFadeIn = 40;
constexpr int kTopAlpha = 200;
constexpr int kSwirlStep = 6;
constexpr float kRiseStep = 0.3f;
constexpr float kPatchSize = 6.0f;

int FadeAlpha(int age)
{
    // In whole numbers age 0 gives 200 / 40 = 5, age 19 gives 100 and age 39 gives 200, where the
    // minimum then holds it.
    return std::min(kTopAlpha, kTopAlpha * (age + 1) / kFadeIn);
}

} // namespace rotatebg

CRotateBgEffect::~CRotateBgEffect()
{
    CRotateBgEffect::Release();
}

void CRotateBgEffect::Init()
{
    using namespace rotatebg;
    for (int n = 0; n < kRings * kPerRing; ++n) {
        auto* patch = AllocParticle<CParticle>(m_pos, 5);
        if (!patch) {
            continue;
        }
        patch->m_index = n % kPerRing;
        patch->m_row = n / kPerRing;
        patch->SetTexture("effect\\storm2.tga");
        patch->SetColor(50, 50, 255);
        patch->m_alpha = 0;
        CParticle::ResetCorners(patch->m_corners);
        m_patches.push_back(patch);
    }
    for (int layer = 0; layer < kLayers; ++layer) {
        std::vector<CParticle*> ring;
        MakeBandRing(ring, m_pos, "effect\\cloud11.tga", { 0, 255, 255, 255 }, layer);
        // A ring is added even if it holds no segments, since Update takes the layer number from
        // its place in m_clouds.
        m_clouds.push_back(std::move(ring));
    }
}

void CRotateBgEffect::Update()
{
    using namespace rotatebg;
    const int age = m_frameCount;
    for (CParticle* patch : m_patches) {
        // Patches sit 36 degrees apart, and the outer ring is set 18 further so that its patches
        // fall between the inner ones. Patch 3 of row 1 at age 10 is at 108 + 18 + 60 = 186
        // degrees.
        const int angle = PosMod(36 * patch->m_index + 18 * patch->m_row + kSwirlStep * age, 360);
        const float radius = 8.0f + 4.0f * float(patch->m_row);
        // y points down, so the subtraction lifts the patches, by 3 units in 10 steps.
        patch->m_pos
            = { m_pos[0] + radius * GetCos(angle), m_pos[1] - kRiseStep * float(age), m_pos[2] + radius * GetSin(angle) };
        patch->m_alpha = FadeAlpha(age);
        MakeFacingQuadMatrix(patch->m_matrix, kPatchSize);
        ++patch->m_age;
    }
    for (std::size_t layer = 0; layer < m_clouds.size(); ++layer) {
        const int l = int(layer);
        // The layers start a quarter turn apart and move on 4 degrees a step, slower than the 6 of
        // the patches.
        ShapeBandRing(m_clouds[layer], 6.0f + 3.0f * float(l), 5.0f, 60, PosMod(4 * age + 90 * l, 360), 300);
        for (CParticle* segment : m_clouds[layer]) {
            segment->m_pos = m_pos;
            segment->m_alpha = FadeAlpha(age);
            ++segment->m_age;
        }
    }
}

void CRotateBgEffect::Render()
{
    for (CParticle* patch : m_patches) {
        patch->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
    for (const auto& layer : m_clouds) {
        for (CParticle* segment : layer) {
            DrawStripSegment(*segment, 0, 1);
        }
    }
}

void CRotateBgEffect::Release()
{
    for (CParticle* patch : m_patches) {
        FreeParticle(patch);
    }
    for (const auto& layer : m_clouds) {
        for (CParticle* segment : layer) {
            FreeParticle(segment);
        }
    }
    // Emptied once the particles are freed, so that the Release in the destructor finds nothing to
    // free a second time.
    m_patches.clear();
    m_clouds.clear();
}
