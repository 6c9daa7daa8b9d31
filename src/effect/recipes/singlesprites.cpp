/*
 * Launches animated sprite primitives, at most one per call, with the frame counter deciding
 * whether a call launches. LaunchSprite creates the primitive and turns on part 0, the launcher
 * fills in the sprite, position and fade values, and StartSprite finishes the setup. The launchers
 * keep nothing between calls, so a stream of sprites comes from repeated calls on successive
 * frames.
 */
#include "effect/recipes/singlesprites.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <cstddef>
#include <string>

namespace {

// A sprite primitive of the kind lasting as the effect does, part 0 on from its first frame.
CEffectPrim* LaunchSprite(CQenEffect& effect, int kind)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (prim) {
        prim->m_duration = effect.GetDuration();
        recipe::PartOn(prim->m_part[0]);
    }
    return prim;
}

// The action start, the instance records, and the other parts off.
void StartSprite(CEffectPrim& prim, int action, int ignored, int playMode)
{
    // The launchers call this last, once the sprite, the frame delay and part 0 are filled in.
    prim.SetMotionDelay(action, ignored, playMode);
    prim.SetupInstances();
    // Starts at 1 because LaunchSprite has already turned part 0 on.
    for (std::size_t i = 1; i < prim.m_part.size(); ++i) {
        prim.m_part[i].state = 0;
    }
}

} // namespace

namespace recipe {

void LaunchDemonstrationSprite(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    Follow(effect);
    CEffectPrim* prim = LaunchSprite(effect, 51);
    if (!prim) {
        return;
    }
    SetPrimSprite(*prim, "이팩트\\데몬스트레이션.spr");
    SPrimPart& sprite = prim->m_part[0];
    sprite.size = 0;
    prim->m_scale = 1.2f;
    sprite.quad.p[2] = { effect.m_pos[0], effect.m_pos[1] - 1, effect.m_pos[2] };
    sprite.bytes[4] = 0;
    prim->m_alpha = 200;
    prim->m_frameDelay = 4;
    StartSprite(*prim, 0, 16, 0);
}

void LaunchGhostBatSprites(CQenEffect& effect, std::int8_t variant)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame < 0 || frame > 9) {
        return;
    }
    CEffectPrim* prim = LaunchSprite(effect, 84);
    if (!prim) {
        return;
    }
    if (variant == 0) {
        SetPrimSprite(*prim, "이팩트\\유령.spr");
    } else if (variant > 0) {
        SetPrimSprite(*prim, "이팩트\\박쥐.spr");
    }
    prim->m_scale = 1.5f;
    SPrimPart& sprite = prim->m_part[0];
    sprite.quad.p[0] = effect.m_pos;
    sprite.index = 0;
    sprite.shortParam = 0;
    sprite.bytes[0] = variant == 2 ? 2 : 1;
    // Later sprites get smaller values, 30 on frame 0 down to 3 on frame 9. Only the first sprite
    // of variant 2 departs from this, with 250.
    sprite.params[1] = variant == 2 && frame == 0 ? 250.0f : 3.0f * float(10 - frame);
    // The variant is kept as the byte it came in.
    sprite.bytes[2] = static_cast<std::uint8_t>(variant);
    sprite.param = 16;
    sprite.size = 4;
    prim->m_alpha = 0;
    prim->m_frameDelay = 2;
    prim->m_renderFlags |= 0x200;
    StartSprite(*prim, 0, 16, 1);
}

void LaunchSakuraPetals(CQenEffect& effect)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame >= 12 && frame <= 15) {
        // The wave is handled before the petal and does not depend on its launch. The draw picks
        // file 1, 2 or 3.
        PlayWaveAtEffect(effect, "effect\\EF_FireArrow" + std::to_string(1 + EffectRand(3)) + ".wav");
    }
    if (frame < 0 || frame > 19) {
        return;
    }
    CEffectPrim* prim = LaunchSprite(effect, 124);
    if (!prim) {
        return;
    }
    SetPrimSprite(*prim, "이팩트\\sakura01.spr");
    SPrimPart& petal = prim->m_part[0];
    // Gives 0.30, 0.45 or 0.60.
    petal.size = 0.15f * float(2 + EffectRand(3));
    prim->m_scale = float(22 + EffectRand(6)) / 70.0f;
    const int angle = EffectRand(360);
    // One angle serves both axes, which keeps every petal exactly 8 units from the effect in the
    // horizontal plane.
    petal.quad.p[2] = { effect.m_pos[0] + 8.0f * GetCos(angle), effect.m_pos[1], effect.m_pos[2] + 8.0f * GetSin(angle) };
    for (std::size_t j = 0; j < 4; ++j) {
        petal.params[j] = float(EffectRand(360));
    }
    prim->m_alpha = 250;
    // The first argument is random, so petals start in one of three sprite actions.
    StartSprite(*prim, EffectRand(3), 36, 0);
}

} // namespace recipe
