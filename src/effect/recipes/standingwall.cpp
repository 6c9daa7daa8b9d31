/*
 * Sets up three textured blocks in one pass; calls on later frames return at once, so each block
 * gets its full motion and fade values here.
 */
#include "effect/recipes/standingwall.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

namespace recipe {

void RaiseStandingWall(CQenEffect& effect, std::string_view wave, std::string_view texture, bool unusedDraw)
{
    constexpr int kWallFrames = 9999;
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, wave);
    effect.SetDuration(kWallFrames);
    for (const int i : { -2, 0, 2 }) {
        CEffectPrim* block = LaunchPrim(effect, 9);
        if (!block) {
            return;
        }
        block->m_duration = kWallFrames;
        block->m_flags |= 1;
        const int b = EffectRand(360);
        // The angle is drawn per block, so the outer two lie at most 2 units off along z, the
        // middle one at 0.
        block->m_baseOffset = { 0, 30, -float(i) * GetCos(b) };
        block->m_scale = 2.5f;
        if (unusedDraw) {
            EffectRand();
        }
        block->m_height = float(300 + EffectRand(100)) / 10;
        block->m_angle = float(EffectRand(360));
        block->m_pitch = float(87 + EffectRand(6));
        block->m_stepParam = 20;
        block->m_alpha = 200;
        block->m_speed = 3;
        // This is -0.15, which would use up the speed of 3 in 20 steps, the number in m_stepParam.
        block->m_accel = 3.0f / 40 * -2;
        OrientChunk(*block);
        block->m_fadeOutFrame = block->m_duration - 10;
        SetPrimTextures(*block, { texture });
    }
}

} // namespace recipe
