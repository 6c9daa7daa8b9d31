#include "effect/recipes/sparklescloaking.h"

#include "3dlib/trigtables.h"
#include "actor/abletomakeeffect.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/castingcones.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <string_view>

namespace {

// A sparkle lasting 50 frames about the master, moving along the vertical with that
// acceleration after starting `drop` below its offset; it fades in over 20 frames and out over
// its last 20. Null on odd frames or without a world.
CEffectPrim* LaunchSparkle(CQenEffect& effect, float drop, float accel)
{
    recipe::RefreshScreenAnchor(effect);
    recipe::Follow(effect);
    if (effect.m_frameCount % 2 != 0) {
        return nullptr;
    }
    CEffectPrim* prim = recipe::LaunchPrim(effect, 16);
    if (!prim) {
        return nullptr;
    }
    prim->m_duration = 50;
    prim->m_matrix.MakeYRotation(GetRadian(EffectRand(360)));
    const float out[3] = { 0, 0, float(3 + EffectRand(7)) };
    prim->m_baseOffset = prim->m_matrix.Apply(out);
    prim->m_baseOffset[1] -= drop;
    prim->m_matrix.MakeXRotation(GetRadian(-90));
    prim->m_accel = accel;
    prim->m_width = float(30 + EffectRand(60)) / 10.0f;
    prim->m_height = 0.18f;
    recipe::FadeIn(*prim, 200, 20);
    prim->m_fadeOutFrame = prim->m_duration - 20;
    recipe::SetPrimTextures(*prim, { "effect\\ac_center2.tga" });
    prim->m_part[0].state = 0;
    return prim;
}

} // namespace

namespace recipe {

void SpawnRisingSparkles(CQenEffect& effect, int)
{
    CEffectPrim* prim = LaunchSparkle(effect, 20, 0.015f);
    if (!prim) {
        return;
    }
    // Each channel white one time in three, else pastel.
    prim->m_red = EffectRand(3) == 0 ? 255 : 140;
    prim->m_green = EffectRand(3) == 0 ? 255 : 140;
    prim->m_blue = EffectRand(3) == 0 ? 255 : 140;
}

void SpawnFallingSparkles(CQenEffect& effect, int variant)
{
    CEffectPrim* prim = LaunchSparkle(effect, 5, -0.015f);
    if (!prim) {
        return;
    }
    const int shade = EffectRand(256);
    if (variant == 2) {
        SetPrimColor(*prim, { shade, shade, 255 });
    } else {
        SetPrimColor(*prim, { 255, shade, shade });
    }
}

void ProcessCloaking(CQenEffect& effect)
{
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, "effect\\assasin_cloaking.wav");
    }
    if (CAbleToMakeEffect* master = effect.Master()) {
        master->SetColor(50, 0, 0, 0);
    }
}

bool ProcessStrLayerOnly(CQenEffect& effect)
{
    return LayerStep(effect);
}

void CastRingWave(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, recipe::kBeginSpell, -100);
    }
    LaunchRingWave(effect, 45, "effect\\ring_white.tga", 15);
}

void CastYellowFireCones(CQenEffect& effect)
{
    Follow(effect);
    // The cone launcher launches on every call, so the opener calls it on its first frame only.
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, recipe::kBeginSpell);
        SpawnCastingCones(effect, "effect\\YBfire_01.bmp", 6);
    }
}

} // namespace recipe
