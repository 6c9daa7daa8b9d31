/*
 * Launches rings of textured bands on an effect's frame 0 and fills their part records once; no
 * code here moves them afterwards. LaunchBandPrim makes the primitive and copies the effect's
 * duration, then the routine picks a preset through m_scale, and BandOn readies each part it uses
 * before the angles, lengths and tilt are written. The routines are meant to be called while the
 * frame count is still 0, and on later frames they launch nothing. All of them but
 * LaunchGrowingRings still follow the master on those later calls.
 */
#include "effect/recipes/ringbands.h"

#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <array>

namespace {

// This lies below kShortRingWave, so an effect raised to this length also gets the staggered
// start.
constexpr int kRingWaveMinDuration = 56;
// Effects up to this long start the ring-wave's rings one after the other.
constexpr int kShortRingWave = 60;

struct SWaveTint {
    std::int8_t variant;
    float preset;
};
// The ring wave's tint preset by variant; any other variant draws with preset 5.
constexpr std::array<SWaveTint, 10> kWaveTints { {
    { 1, 8 }, { 3, 10 }, { 4, 11 }, { 5, 4 }, { 6, 12 }, { 15, 7 }, { 20, 24 }, { 21, 25 }, { 22, 26 }, { 23, 27 },
} };
constexpr float kDefaultWaveTint = 5;

float WaveTint(std::int8_t variant)
{
    // The table is searched from the front: variant 6 gives 12, while variant 2 matches no row and
    // falls through to 5.
    for (const SWaveTint& tint : kWaveTints) {
        if (tint.variant == variant) {
            return tint.preset;
        }
    }
    return kDefaultWaveTint;
}

// The longest band of the wave, the others one shorter each.
float WaveSpokeLength(std::int8_t variant)
{
    // LaunchRingWave takes one off per part, so the default gives bands of 20, 19, 18 and 17, and
    // variant 22 gives 15, 14, 13 and 12.
    switch (variant) {
    case 2: return 25;
    case 22: return 15;
    default: return 20;
    }
}

// Common to the routines that launch on frame 0 only, having followed the master first.
CEffectPrim* FollowAndLaunchOnFirstFrame(CQenEffect& effect, int kind, std::string_view texture)
{
    // The follow comes before the frame test so that the effect keeps to its master on later
    // frames too. A null result means either a later frame or a failed launch, and callers return
    // on both alike.
    recipe::Follow(effect);
    if (effect.m_frameCount != 0) {
        return nullptr;
    }
    return recipe::LaunchBandPrim(effect, kind, texture);
}

// Four bands a quarter turn apart from each other, at the given yaw (variant), alpha and tilt.
void QuarterTurnBands(CEffectPrim& prim, std::int16_t variant, std::int16_t alpha, float spokeLength, std::int16_t tilt)
{
    // The four parts start at 0, 90, 180 and 270 degrees with inner radii 1, 2, 3 and 4.
    for (std::size_t i = 0; i < prim.m_part.size(); ++i) {
        SPrimPart& part = prim.m_part[i];
        recipe::BandOn(part, 360);
        part.age = 0;
        part.size = spokeLength;
        part.index = std::int16_t(90 * i);
        part.alpha = alpha;
        part.shortParam = tilt;
        part.param = 1.0f + float(i);
        part.yaw = variant;
    }
}

} // namespace

namespace recipe {

CEffectPrim* LaunchBandPrim(CQenEffect& effect, int kind, std::string_view texture)
{
    CEffectPrim* prim = LaunchPrim(effect, kind);
    if (!prim) {
        return nullptr;
    }
    prim->m_renderFlags = 5;
    // The duration is copied here once, so a routine that changes the effect's duration has to do
    // it before this call.
    prim->m_duration = effect.GetDuration();
    SetPrimTextures(*prim, { texture });
    return prim;
}

void BandOn(SPrimPart& part, std::int16_t arc)
{
    // Only the state, the arc and the spokes are set here. Age, alpha, size and the rest keep
    // their old values until the caller writes them.
    part.state = 1;
    part.spin = arc;
    ClearSpokes(part);
}

void LaunchRingWave(CQenEffect& effect, int alphaBase, std::string_view texture, std::int8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // The raise must come before the launch, or the primitive would be given the shorter duration.
    if (effect.GetDuration() < kRingWaveMinDuration) {
        effect.SetDuration(kRingWaveMinDuration);
    }
    CEffectPrim* prim = LaunchBandPrim(effect, 30, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = WaveTint(variant);
    // This is read after the raise above. Without the stagger a base of 45 gives alphas 180, 135,
    // 90 and 45, and a base of 25 gives 160, 115, 70 and 25; with it the base is not used.
    const bool staggered = effect.GetDuration() <= kShortRingWave;
    constexpr std::array<std::int16_t, 4> kStarts { 180, 270, 0, 90 };
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        const int step = int(i);
        BandOn(part, 360);
        // Alpha bases come from the recipes: 25 and 45.
        part.alpha = std::int16_t(staggered ? 0 : alphaBase + 135 - 45 * step);
        part.yaw = variant;
        part.index = kStarts[i];
        part.shortParam = 80;
        part.param = 4.1f;
        // Staggered rings get start ages 0, -5, -10 and -15, so each begins five frames after the
        // one before.
        part.age = staggered ? -5 * step : 0;
        part.size = WaveSpokeLength(variant) - float(step);
    }
}

void LaunchGrowingRings(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    // This return comes before the follow, so here the master is followed on frame 0 only.
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = FollowAndLaunchOnFirstFrame(effect, 41, texture);
    if (!prim) {
        return;
    }
    // Variants outside 0 to 3 keep the preset the launch left.
    switch (variant) {
    case 0:
    case 1: prim->m_scale = 4; break;
    case 2: prim->m_scale = 7; break;
    case 3: prim->m_scale = 6; break;
    default: break;
    }
    // Variant 1 gets inner radii 11, 11.5, 12 and 12.5 at alpha 70; the others get 2, 2.5, 3 and
    // 3.5 at alpha 50.
    const bool wide = variant == 1;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, 360);
        part.age = 30 * int(i);
        part.size = 120;
        part.index = std::int16_t(90 * i);
        part.yaw = 0;
        part.shortParam = 89;
        part.alpha = wide ? 70 : 50;
        part.param = (wide ? 11.0f : 2.0f) + 0.5f * float(i);
    }
}

void LaunchFadingRingSet(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchOnFirstFrame(effect, 41, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 5;
    // The preset is already set at this point, so it holds for every variant.
    if (variant != 0) {
        return;
    }
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, 360);
        part.age = 200;
        part.size = 120;
        part.index = std::int16_t(90 * i);
        part.alpha = 40;
        part.param = 6.0f + 0.5f * float(i);
        part.shortParam = std::int16_t(83 - int(i));
        part.yaw = 1;
    }
}

void LaunchTripleRingCone(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchOnFirstFrame(effect, 23, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    struct SCone {
        float spokeLength;
        std::int16_t start;
        float innerRadius;
        std::int16_t tilt;
    };
    // Each cone is 2 shorter, a quarter turn further round, 0.2 wider inside and 5 lower in tilt
    // than the one before.
    constexpr std::array<SCone, 3> kCones { { { 15, 0, 12.9f, 55 }, { 13, 90, 13.1f, 50 }, { 11, 180, 13.3f, 45 } } };
    for (std::size_t i = 0; i < kCones.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, 315);
        part.age = 0;
        part.alpha = 50;
        part.yaw = 1;
        part.size = kCones[i].spokeLength;
        part.index = kCones[i].start;
        part.param = kCones[i].innerRadius;
        part.shortParam = kCones[i].tilt;
    }
    // The table fills parts 0 to 2 only, so the last one is switched off by hand.
    prim->m_part[3].state = 0;
}

void LaunchSlowTurningRings(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchOnFirstFrame(effect, 31, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    // For variants other than 2 and 3 this field is all that differs from LaunchTurningRings,
    // which leaves it as launched.
    prim->m_accel = 99;
    QuarterTurnBands(*prim, variant, 0, 25, 80);
}

void LaunchTurningRings(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchOnFirstFrame(effect, 31, texture);
    if (!prim) {
        return;
    }
    // Variant 3 changes only the preset and variant 2 only the length and tilt; the variant also
    // goes into each part's yaw.
    prim->m_scale = variant == 3 ? 17.0f : 0.0f;
    const bool narrow = variant == 2;
    QuarterTurnBands(*prim, variant, 0, narrow ? 15.0f : 25.0f, narrow ? std::int16_t(70) : std::int16_t(80));
}

} // namespace recipe
