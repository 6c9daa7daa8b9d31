/*
 * Runs quads through an endless round of growing, fading and restarting, each with its own age,
 * size and alpha. Init staggers the levels through negative ages and takes the colours from the
 * effect id, which must be set by then. Update reads the camera angle once and passes it to
 * StepShock, which rebuilds each matrix from scratch.
 */
#include "effect/classes/level150subeffect.h"

#include "effect/classes/level150effect.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

namespace level150sub {

constexpr std::int32_t kRenderFlags = 13;
constexpr int kStartAlpha = 200;
constexpr float kStartSize = 10;
// Not an upper limit: above this size a quad starts to fade, and it keeps growing while it does.
constexpr float kFullSize = 20;
constexpr float kLift = 10;
constexpr int kLevelDelay = 20;

// The work value that holds a quad's lift.
constexpr std::size_t kLiftWork = 0;

struct SLevelColours {
    int effectId;
    int rgb[CLevel150SubEffect::kLevels][3];
};

constexpr SLevelColours kColours[] = {
    { 979, { { 105, 105, 255 }, { 5, 5, 255 }, { 55, 55, 255 }, { 155, 155, 255 } } },
    { 1023, { { 255, 255, 105 }, { 255, 255, 5 }, { 255, 255, 55 }, { 255, 255, 155 } } },
    { 1227, { { 255, 105, 105 }, { 255, 5, 5 }, { 255, 55, 55 }, { 255, 155, 155 } } },
};

// The colours of the id by level; null for any other id, whose quads stay white.
const SLevelColours* ColoursOf(int effectId)
{
    for (const SLevelColours& colours : kColours) {
        if (colours.effectId == effectId) {
            return &colours;
        }
    }
    return nullptr;
}

} // namespace level150sub

CLevel150SubEffect::CLevel150SubEffect()
    : CEffect(-1)
{
}

CLevel150SubEffect::~CLevel150SubEffect()
{
    CLevel150SubEffect::Release();
}

void CLevel150SubEffect::Init()
{
    const level150sub::SLevelColours* colours = level150sub::ColoursOf(m_effectId);
    for (int level = 0; level < kLevels; ++level) {
        for (int i = 0; i < kQuadsPerLevel; ++i) {
            CParticle* shock = AllocParticle<CParticle>(m_pos, level150sub::kRenderFlags);
            if (!shock) {
                continue;
            }
            CParticle::ResetCorners(shock->m_corners);
            shock->m_index = i;
            shock->m_row = level;
            shock->SetTexture("effect\\emp shock.tga");
            shock->m_angle = float(EffectRand(360));
            shock->m_alpha = level150sub::kStartAlpha;
            shock->m_size = level150sub::kStartSize;
            shock->m_fWork[level150sub::kLiftWork] = level150sub::kLift;
            // The levels start at ages 0, -20, -40 and -60, and a quad moves only once its age is
            // above 0.
            shock->m_age = -level150sub::kLevelDelay * level;
            if (colours) {
                const int* rgb = colours->rgb[level];
                shock->SetColor(rgb[0], rgb[1], rgb[2]);
            }
            m_shocks.push_back(shock);
        }
    }
}

void CLevel150SubEffect::Update()
{
    const int longitude = EffectViewLongitude();
    for (CParticle* shock : m_shocks) {
        shock->m_pos = m_pos;
        StepShock(*shock, longitude);
    }
}

// From size 10, growth of 2 percent a step passes 20 on step 36. Alpha then falls from 200 by 3 a
// step to 2 on step 101, when the size is near 74, and step 102 starts the next round.
void CLevel150SubEffect::StepShock(CParticle& shock, int longitude)
{
    if (shock.m_age > 0) {
        float size = float(double(shock.m_size) * 1.02);
        if (size > level150sub::kFullSize) {
            if (shock.m_alpha - 3 > 0) {
                shock.m_alpha -= 3;
            } else {
                // Each quad draws its own angle, so the two of a level face different ways
                // although they restart together.
                shock.m_angle = float(EffectRand(360));
                shock.m_alpha = level150sub::kStartAlpha;
                size = level150sub::kStartSize;
            }
        }
        shock.m_size = size;
        // An upright quad facing the fixed world direction a; drawing adds the camera's yaw back.
        CMatrix scale;
        scale.MakeScale(size / 2, size / 2, 1);
        CMatrix turn;
        turn.MakeYRotation(
            float(WholeDegrees(shock.m_angle)) * kDegreesToRadians - float(longitude) * kDegreesToRadians);
        CMatrix lift;
        lift.MakeTranslation(0, -shock.m_fWork[level150sub::kLiftWork], 0);
        CMatrix scaled;
        scaled.Multiply(scale, turn);
        // The lift is applied last so that the scale does not multiply it; heights grow downward,
        // so its minus sign raises the quad by 10.
        shock.m_matrix.Multiply(scaled, lift);
    }
    // Counts outside the test, because this is what ends the wait of the later levels.
    ++shock.m_age;
}

void CLevel150SubEffect::Render()
{
    for (CParticle* shock : m_shocks) {
        shock->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CLevel150SubEffect::Release()
{
    for (CParticle* part : m_shocks) {
        FreeParticle(part);
    }
    m_shocks.clear();
}

void CLevel150SubEffect::SetColor(int red, int green, int blue)
{
    // Replaces the colours by level, so all quads end up alike.
    for (CParticle* part : m_shocks) {
        part->SetColor(red, green, blue);
    }
}

void CLevel150SubEffect::SetBlendMode(int mode)
{
    if (mode == -1) {
        return;
    }
    for (CParticle* part : m_shocks) {
        part->m_destBlend = mode;
    }
}
