/*
 * Launches a single primitive at a set frame of the effect and shapes it through its first part
 * alone. The routines run on each step: the effect follows its master, and nothing more happens
 * until the launch frame comes. Then the primitive is created, OnlyFirstPart darkens all parts but
 * part 0, and the routine fills that part with fixed, variant-based or random values. A null
 * primitive ends the routine early.
 */
#include "effect/recipes/discswirls.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <cstddef>

namespace {

// Part 0 switched on from its first frame, the others off.
SPrimPart& OnlyFirstPart(CEffectPrim& prim)
{
    // The order matters: LayersOff after PartOn would turn part 0 off again.
    recipe::LayersOff(prim);
    recipe::PartOn(prim.m_part[0]);
    return prim.m_part[0];
}

// One row of swirl settings; SpawnVariantSwirl copies them to the part's param and alpha and to
// the primitive's m_scale.
struct SSwirlLook {
    float height;
    std::int16_t alpha;
    float preset;
};
// Variants 10 to 12 are the tallest and share alpha and preset. A variant without a row, such as 0
// or 1, gets the default and is not refused.
SSwirlLook SwirlLook(std::uint8_t variant)
{
    switch (variant) {
    case 2: return { 12, 100, 5 };
    case 3: return { 10, 250, 111 };
    case 4: return { 12, 200, 4 };
    case 10: return { 30, 200, 10 };
    case 11: return { 28, 200, 10 };
    case 12: return { 20, 200, 10 };
    default: return { 7, 100, 5 };
    }
}

} // namespace

namespace recipe {

void SpawnLightPillar(CQenEffect& effect, std::uint8_t grade)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // Raised after Follow, which would otherwise put the effect back on its master, and before the
    // launch, so that the primitive is created from the raised effect.
    RaiseEffect(effect, 9);
    CEffectPrim* prim = LaunchPrim(effect, 71);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5 | 0x200;
    prim->m_duration = effect.GetDuration();
    SetPrimTextures(*prim, { "effect\\fullb.tga", "effect\\white02.bmp" });
    SPrimPart& pillar = OnlyFirstPart(*prim);
    pillar.alpha = 0;
    // The height falls as the grade rises: grade 1 gives 130 and grade 10 gives 40, while grade 0
    // stands apart at 65. Grade 14 would reach zero, so callers have to keep to the range 0 to 10.
    pillar.param = grade == 0 ? 65.0f : 140.0f - 10.0f * float(grade);
    pillar.bytes[0] = grade == 0 ? 0 : 1;
}

void SpawnFreezeCard(CQenEffect& effect, std::string_view texture)
{
    // The second argument is the launch frame; on other frames the result is null.
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 131, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    SPrimPart& card = OnlyFirstPart(*prim);
    card.param = 24;
    card.alpha = 0;
    std::fill_n(card.params.begin(), 11, 0.0f);
    card.bytes[0] = 0;
    card.bytes[4] = 1;
}

void SpawnSpinningFlake(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 114, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 5;
    SPrimPart& flake = OnlyFirstPart(*prim);
    flake.param = 1.6f;
    flake.shortParam = std::int16_t(EffectRand(360));
    flake.index = std::int16_t(EffectRand(360));
    flake.alpha = 0;
    flake.params[0] = -12;
    flake.bytes[0] = std::uint8_t(EffectRand(31));
}

void SpawnVariantSwirl(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 39, texture);
    if (!prim) {
        return;
    }
    const SSwirlLook look = SwirlLook(variant);
    const bool upright = variant >= 10 && variant <= 12;
    SPrimPart& swirl = OnlyFirstPart(*prim);
    swirl.param = look.height;
    swirl.alpha = look.alpha;
    prim->m_scale = look.preset;
    swirl.index = variant == 3 ? 225 : 0;
    // Drawn before the variant is considered, so every variant uses up the same number of random
    // values; the upright ones then discard it for 360.
    const std::int16_t tilt = std::int16_t(EffectRand(360));
    swirl.shortParam = upright ? std::int16_t(360) : tilt;
    swirl.params[0] = -2;
    swirl.params[4] = float(variant);
}

void SpawnTwirlCone(CQenEffect& effect, std::string_view texture, std::int8_t tint)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 50, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = float(tint);
    SPrimPart& cone = OnlyFirstPart(*prim);
    BandOn(cone, 315);
    // Size lies between 25 and 34, and alpha below between 41 and 50.
    cone.size = 25.0f + float(EffectRand(10));
    cone.index = std::int16_t(EffectRand(360));
    cone.alpha = std::int16_t(50 - EffectRand(10));
    cone.shortParam = 90;
    cone.yaw = std::int16_t(EffectRand(360));
}

void SpawnGlowDisc(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 64, texture);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5;
    prim->m_scale = 1;
    SPrimPart& disc = OnlyFirstPart(*prim);
    disc.spin = std::int16_t(EffectRand(360));
    disc.index = 0;
    switch (variant) {
    case 0: disc.size = SimplifiedEffects() ? 10.0f : 50.0f; break;
    case 1:
    case 3:
    case 4: disc.size = 16; break;
    case 2: disc.size = 32; break;
    default: break;
    }
    // Variant 3 has a size above but no case here, so its alpha and yaw stay as the launched part
    // had them. A variant above 4 keeps its size as well.
    switch (variant) {
    case 0:
        disc.alpha = 30;
        disc.yaw = 864;
        break;
    case 1:
    case 4:
        disc.alpha = 120;
        disc.yaw = 1880;
        break;
    case 2:
        disc.alpha = 30;
        disc.yaw = 29999;
        break;
    default: break;
    }
    disc.params[0] = disc.params[1] = variant == 0 ? 5.0f : 2.5f;
    disc.params[2] = 0;
    disc.params[3] = float(variant);
    if (variant == 4) {
        disc.params[4] = float(EffectRand(50));
    }
    disc.params[5] = disc.params[6] = 0;
}

// An effect that ends before its frame 100 does not show the disc at all, so its duration must
// reach past that.
void SpawnFlatDisc(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    if (effect.m_frameCount != 100) {
        return;
    }
    RaiseEffect(effect, 10);
    CEffectPrim* prim = LaunchBandPrim(effect, 74, texture);
    if (!prim) {
        return;
    }
    SPrimPart& disc = OnlyFirstPart(*prim);
    disc.param = 8;
    disc.alpha = 0;
    disc.spin = 360;
}

} // namespace recipe
