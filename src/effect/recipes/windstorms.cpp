/*
 * Sets up wind, slash and storm primitives at launch; their movement afterwards belongs to the
 * primitive's kind. LaunchWind is the usual path: follow the master, launch on frame 0, aim along
 * the launch vector, then place the parts with WindParts. The routines then write the kind's own
 * values into each part, which must come after WindParts because that resets state, alpha and
 * position. Staggered ages make the four parts trail one another. A null primitive means a wrong
 * frame or a failed launch, and each routine then stops.
 */
#include "effect/recipes/windstorms.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// The wind parts' start: on, transparent, at the effect 10 units up (plus r(5) with jitter).
// The primitive keeps scale 0.
void WindParts(CQenEffect& effect, CEffectPrim& prim, bool jitter)
{
    prim.m_scale = 0;
    for (SPrimPart& part : prim.m_part) {
        part.state = 1;
        part.alpha = 0;
        // Drawn per part, so with jitter the parts start 6 to 10 units above the effect, each at
        // its own height. Up is negative y.
        const float rise = jitter ? float(EffectRand(5)) : 0.0f;
        part.quad.p[0] = { effect.m_pos[0], effect.m_pos[1] - 10 + rise, effect.m_pos[2] };
    }
}

// A wind primitive aimed at the launch vector from the effect's place.
void AimWind(CQenEffect& effect, CEffectPrim& prim)
{
    // The offset carries the launch vector and the position is the effect's own, so this must run
    // after the follow has updated that position.
    prim.m_offset = effect.m_launchVec;
    prim.m_pos = effect.m_pos;
}

// A band primitive following the master on frame 0 only, with the wind parts set up.
CEffectPrim* LaunchWind(CQenEffect& effect, int kind, std::string_view texture, bool jitter)
{
    CEffectPrim* prim = recipe::FollowAndLaunchAt(effect, 0, kind, texture);
    if (prim) {
        AimWind(effect, *prim);
        WindParts(effect, *prim, jitter);
    }
    return prim;
}

// The kinds that circle or curve toward an actor read its account id from the offset's y; the
// exact id beside it is what they use when the launch carried one.
void AimPartsAtActor(CQenEffect& effect, CEffectPrim& prim)
{
    // All parts receive the same id, the y entry of the launch ids, matching the y of the offset
    // that AimWind stored.
    for (int i = 0; i < int(prim.m_part.size()); ++i) {
        prim.SetPartTargetId(i, effect.m_launchAid[1]);
    }
}

void LaunchCone(CQenEffect& effect, std::string_view texture, std::int16_t mode)
{
    // There is no follow here: the cone stays where its two vectors put it, so the frame test is
    // made directly.
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, 121, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 4;
    prim->m_offset = effect.m_launchVec;
    prim->m_baseOffset = effect.m_vecB;
    // The higher band set only when the second vector lies exactly at height 0.
    const bool level = effect.m_vecB[1] == 0.0f;
    // The bands narrow and turn from one to the next: sizes 13, 11, 9, start angles 0, 90, 180 and
    // short values 55, 50, 45. For a level vector param runs 3.4, 3.6, 3.8, otherwise 2.4, 2.6,
    // 2.8.
    for (std::size_t i = 0; i < 3; ++i) {
        SPrimPart& band = prim->m_part[i];
        recipe::BandOn(band, 315);
        band.age = 0;
        band.size = 13.0f - 2.0f * float(i);
        band.index = std::int16_t(90 * i);
        band.alpha = 0;
        band.param = (level ? 3.4f : 2.4f) + 0.2f * float(i);
        band.shortParam = std::int16_t(55 - 5 * int(i));
        band.yaw = mode;
    }
    // The cone uses three of the four parts; the last is switched off so it isn't drawn as a stray
    // band.
    prim->m_part[3].state = 0;
}

} // namespace

namespace recipe {

void LaunchWindCone(CQenEffect& effect, std::string_view texture)
{
    LaunchCone(effect, texture, 0);
}

void LaunchMarkedWindCone(CQenEffect& effect)
{
    LaunchCone(effect, "effect\\ring_blue.tga", 99);
}

void LaunchWindColumn(CQenEffect& effect, std::int8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 120);
    if (!prim) {
        return;
    }
    // Set by hand because this routine launches through LaunchPrim directly instead of LaunchWind.
    prim->m_duration = effect.GetDuration();
    // No texture: the slot count stays 0 and every look-up reads as none.
    prim->SetTextures({});
    AimWind(effect, *prim);
    WindParts(effect, *prim, true);
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& wind = prim->m_part[i];
        // Ages -3, -2, -1, 0: the last part leads and the others start one frame after each other.
        wind.age = int(i) - 3;
        wind.index = 0;
        wind.params[1] = 0.8f;
        wind.bytes[0] = static_cast<std::uint8_t>(variant);
    }
}

void LaunchWindSwirl(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = LaunchWind(effect, 122, texture, false);
    if (!prim) {
        return;
    }
    // Needed besides the aim in LaunchWind, because this kind circles an actor and the offset's y
    // alone holds its id as a float.
    AimPartsAtActor(effect, *prim);
    // Variants 0, 1, 4 and 5 get 25, variants 2, 3 and above 5 get 6, and a negative variant keeps
    // the launch value.
    const bool wide = variant == 0 || variant == 1 || variant == 4 || variant == 5;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& wind = prim->m_part[i];
        wind.age = 0;
        if (wide) {
            wind.param = 25;
        } else if (variant >= 2) {
            wind.param = 6;
        }
        // The order of the tests matters: 4 and 5 are taken out first, since they would also pass
        // the test for 2 and above.
        if (variant == 4 || variant == 5) {
            wind.bytes[3] = 3;
        } else if (variant >= 2) {
            wind.bytes[3] = 2;
        } else {
            wind.bytes[3] = 0;
        }
        wind.index = 0;
        wind.shortParam = std::int16_t(i);
        wind.params[1] = 2.0f;
        wind.bytes[0] = 0;
        wind.bytes[1] = 0;
        // The range test keeps negative variants out, as -1 % 2 is -1 and would be stored as 255.
        if (variant >= 0 && variant <= 5) {
            // The turning direction.
            wind.bytes[2] = std::uint8_t(variant % 2);
        }
        wind.bytes[4] = variant == 2 || variant == 3 ? 1 : 0;
    }
}

void LaunchWindGust(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = LaunchWind(effect, 125, texture, false);
    if (!prim) {
        return;
    }
    AimPartsAtActor(effect, *prim);
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& wind = prim->m_part[i];
        wind.age = 0;
        // Drawn per part: 10 to 15 in steps of 0.5 here, and 1.0 to 3.0 in steps of 0.1 for
        // params[1] below, so the four parts spread out instead of flying as one.
        wind.param = 10.0f + 0.5f * float(EffectRand(11));
        wind.index = 0;
        wind.shortParam = std::int16_t(i);
        wind.params[1] = 1.0f + 0.1f * float(EffectRand(21));
        wind.bytes[0] = 0;
        wind.bytes[1] = 0;
        if (variant == 0 || variant == 1) {
            wind.bytes[2] = std::uint8_t(variant);
        }
        wind.bytes[3] = 1;
    }
}

void LaunchWindGustsByLevel(CQenEffect& effect, std::string_view texture)
{
    // The cap bounds the number of primitives launched in one frame. A level of 3 gives variants
    // 0, 1, 0; a level of 0 skips the loop, the follow inside it included.
    const int count = std::min(effect.m_level, CQenEffect::kMaxLevel);
    for (int i = 0; i < count; ++i) {
        LaunchWindGust(effect, texture, std::int8_t(i % 2));
    }
}

void LaunchWindBurst(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchOn(effect, { 0, 1, 2, 3, 4 }, 126, texture);
    if (!prim) {
        return;
    }
    AimWind(effect, *prim);
    WindParts(effect, *prim, true);
    // The heads start 5 units apart, one to each side.
    constexpr std::array<std::array<float, 2>, 5> kShift { { { 0, 0 }, { 5, 0 }, { -5, 0 }, { 0, 5 }, { 0, -5 } } };
    // The frame counter is the row index. It stays inside the table because a launch happens on
    // frames 0 to 4 alone, so a frame added to that list needs a row here too.
    const auto& shift = kShift[std::size_t(effect.m_frameCount)];
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& head = prim->m_part[i];
        // Added on top of the place WindParts wrote, so the order can't be swapped. On frame 3 the
        // shift is 5 units along z.
        head.quad.p[0][0] += shift[0];
        head.quad.p[0][2] += shift[1];
        head.age = int(i) - 3;
        head.param = 20;
        // Drawn per part, so the heads of one primitive begin at unrelated angles.
        head.index = std::int16_t(EffectRand(360));
        head.shortParam = std::int16_t(i);
        head.params[1] = 1.5f;
        head.bytes[0] = 0;
        head.bytes[3] = 1;
    }
}

void LaunchWindTrail(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = LaunchWind(effect, 119, texture, true);
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& head = prim->m_part[i];
        // The part of age 0 starts at once and the other three follow one, two and three frames
        // later, which makes the trail.
        head.age = int(i) - 3;
        head.param = 20;
        head.index = 0;
        head.shortParam = std::int16_t(i);
        head.params[1] = 0.8f;
        head.bytes[0] = 0;
        head.bytes[3] = 0;
    }
}

void LaunchPurpleSlash(CQenEffect& effect, std::int16_t angle)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 92, "effect\\purpleslash.tga");
    if (!prim) {
        return;
    }
    // Drawn once for all four parts so they stay one frame apart: a draw of 4 gives ages -32, -31,
    // -30, -29.
    const int delay = -28 - EffectRand(6);
    WindParts(effect, *prim, true);
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& slash = prim->m_part[i];
        slash.age = delay + int(i);
        slash.param = 20;
        slash.index = angle;
        slash.params[1] = 0.8f;
        slash.bytes[0] = 0;
        slash.bytes[1] = 0;
    }
}

void LaunchSonicWave(CQenEffect& effect, std::int8_t variant)
{
    CEffectPrim* prim = LaunchWind(effect, 86, "effect\\purpleslash.tga", true);
    if (!prim) {
        return;
    }
    // Replaces the single texture given at launch, so it has to follow LaunchWind.
    if (variant == 1) {
        SetPrimTextures(*prim,
            { "effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga", "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga" });
    }
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& wave = prim->m_part[i];
        // Ages -28 to -25, a fixed wait, unlike the purple slash with its random one.
        wave.age = int(i) - 28;
        wave.param = 20;
        wave.index = 0;
        wave.params[1] = 0.8f;
        wave.bytes[0] = 0;
        wave.bytes[1] = static_cast<std::uint8_t>(variant);
    }
}

void LaunchStormVortex(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 103, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    // All parts go off first and then the first one on, leaving a single live part.
    LayersOff(*prim);
    SPrimPart& vortex = prim->m_part[0];
    PartOn(vortex);
    vortex.alpha = 0;
    vortex.index = std::int16_t(EffectRand(360));
    vortex.size = 40;
    vortex.param = 2;
    vortex.params[0] = 50;
    vortex.params[1] = 5;
    vortex.bytes[0] = 10;
    vortex.bytes[4] = static_cast<std::uint8_t>(variant);
    vortex.bytes[5] = 0;
    // Variant 10 overwrites the defaults above, so this block must stay below them. Size drops
    // from 40 to 14 while params[0] rises from 50 to 70. Variant 2 changes one byte, and other
    // variants keep the defaults.
    if (variant == 10) {
        vortex.size = 14;
        vortex.params[0] = 70;
        vortex.bytes[0] = 14;
        vortex.param = 0;
        vortex.bytes[5] = 1;
    } else if (variant == 2) {
        vortex.bytes[5] = 10;
    }
}

} // namespace recipe
