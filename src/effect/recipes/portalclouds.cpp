/*
 * Builds ring and cloud shapes by launching one band primitive per shape and filling in its part
 * records. The recipes take their timing from the effect's frame counter, so a recipe has to be
 * run step by step for all its pieces to appear, and nothing is remembered here between calls.
 * RingOn gives a part its starting state first, and the loops then overwrite what differs, so that
 * order matters. A launch that yields no primitive skips just that piece.
 */
#include "effect/recipes/portalclouds.h"

#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr const char* kCloud = "effect\\cloud11.tga";

// A ring part switched on over the full circle from its first frame, transparent at first.
SPrimPart& RingOn(CEffectPrim& prim, std::size_t i)
{
    // The reference is returned so that callers can go on setting the part. Age and alpha are
    // reset here, so a caller that wants a delayed or already visible band must write them
    // afterwards, as LaunchSmallRings and LaunchLevelTeleportRings do.
    SPrimPart& part = prim.m_part[i];
    recipe::BandOn(part, 360);
    part.age = 0;
    part.alpha = 0;
    return part;
}

// A band primitive with its scale; null without a world.
CEffectPrim* LaunchRings(CQenEffect& effect, int kind, std::string_view texture, float scale)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, kind, texture);
    // The null is passed on rather than handled, so every caller has to test the result before
    // touching a part.
    if (prim) {
        prim->m_scale = scale;
    }
    return prim;
}

void SetAllSpokes(SPrimPart& part, float length)
{
    // Fills the same 21 entries that recipe::ClearSpokes sets to zero; the two counts have to stay
    // equal.
    std::fill_n(part.params.begin(), 21, length);
}

void SetAllSpokeFlags(SPrimPart& part, std::uint8_t flag)
{
    std::fill_n(part.bytes.begin(), 21, flag);
}

// The portals' look by variant: red rings and clouds at scale 10 for variant 3, else violet or
// blue at scale 4.
struct SPortalLook {
    const char* bigRing;
    const char* smallRings;
    float scale;
};

SPortalLook PortalLook(std::int8_t variant)
{
    // Any variant but 3 lands on the second look, so no value is rejected.
    if (variant == 3) {
        return { "effect\\ring_red.tga", "effect\\ring_red.tga", 10 };
    }
    return { "effect\\magic_violet.tga", "effect\\ring_blue.tga", 4 };
}

// The wide ring of three bands (kind 60).
struct SBigRing {
    float size;
    std::array<float, 3> heights;
    std::int16_t mode;
    std::uint8_t spokeFlag;
};

void LaunchBigRing(CQenEffect& effect, const SPortalLook& look, const SBigRing& ring)
{
    CEffectPrim* prim = LaunchRings(effect, 60, look.bigRing, look.scale);
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SPrimPart& band = RingOn(*prim, i);
        band.size = ring.size;
        // The starting angle is drawn separately for each band, so the three do not line up in a
        // fixed pattern.
        band.index = std::int16_t(EffectRand(360));
        band.param = ring.heights[i];
        band.shortParam = 90;
        band.yaw = ring.mode;
        SetAllSpokeFlags(band, ring.spokeFlag);
    }
}

// Three small rising rings (kind 63): bands 0 to 2 in the given mode, each `delayStep` frames
// after the one before; band 3 off, carrying the kind's mode.
void LaunchSmallRings(CQenEffect& effect, std::string_view texture, float scale, std::int16_t bandMode, int delayStep,
    std::int16_t kindMode)
{
    CEffectPrim* prim = LaunchRings(effect, 63, texture, scale);
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SPrimPart& band = RingOn(*prim, i);
        // The marker size that lowers the band by 2.
        band.size = 6.001f;
        // The bands start at angles 0, 25 and 50.
        band.index = std::int16_t(25 * i);
        band.param = 0;
        band.shortParam = std::int16_t(2 + i);
        // A negative age holds a band back. With a delayStep of 10 the ages are 0, -10 and -20;
        // with 20 they are 0, -20 and -40. This replaces the 0 from RingOn, and the cast keeps the
        // product signed.
        band.age = -delayStep * int(i);
        band.yaw = bandMode;
        SetAllSpokeFlags(band, 1);
    }
    // Band 3 never passes through RingOn, so it is not switched on; its yaw is used only to hand
    // kindMode to the primitive.
    prim->m_part[3].yaw = kindMode;
    prim->m_part[3].age = 0;
}

// Four cloud arcs of 30 degrees a quarter turn apart (kind 62).
struct SCloudArcs {
    float scale;
    std::array<float, 4> sizes;
    std::array<float, 4> heights;
    std::int16_t mode;
};

void LaunchCloudArcs(CQenEffect& effect, const SCloudArcs& arcs)
{
    CEffectPrim* prim = LaunchRings(effect, 62, kCloud, arcs.scale);
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        SPrimPart& arc = RingOn(*prim, i);
        // The width of the arc in degrees, written after RingOn has switched the part on with a
        // full 360.
        arc.spin = 30;
        arc.size = arcs.sizes[i];
        arc.index = std::int16_t(90 * i);
        arc.param = arcs.heights[i];
        arc.shortParam = 90;
        arc.yaw = arcs.mode;
        SetAllSpokes(arc, 1.5f);
    }
}

// One set of the fountain's rising rings (kind 65): each band's height is also its size.
struct SFountainRings {
    std::array<std::int16_t, 4> angles;
    std::array<float, 4> heights;
    std::array<std::int16_t, 4> tilts;
};

// The second set repeats the first with each angle 1 degree further, each height 0.2 greater and
// each tilt 1 less, so the two sets lie close together without coinciding.
constexpr SFountainRings kFountainFirst { { 270, 0, 90, 180 }, { 2.5f, 5, 7.5f, 10 }, { 53, 60, 55, 50 } };
constexpr SFountainRings kFountainSecond { { 271, 1, 91, 181 }, { 2.7f, 5.2f, 7.7f, 10.2f }, { 52, 59, 54, 49 } };

void LaunchFountainRings(CQenEffect& effect, std::string_view texture, float scale, const SFountainRings& rings)
{
    CEffectPrim* prim = LaunchRings(effect, 65, texture, scale);
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        SPrimPart& band = RingOn(*prim, i);
        band.index = rings.angles[i];
        band.param = rings.heights[i];
        band.size = rings.heights[i];
        band.shortParam = rings.tilts[i];
    }
}

// The fountain's glow column (kind 12), lasting for good and fading in to half strength.
void LaunchGlowColumn(CQenEffect& effect)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 12);
    if (!prim) {
        return;
    }
    prim->m_duration = 99999999;
    prim->m_flags |= 1;
    prim->m_radius = 15;
    prim->m_baseOffset[1] -= 1.5f;
    prim->m_pitch = 90;
    prim->m_alpha = 0;
    prim->m_alphaMax = 128;
    // 128 / 12.8 makes the rise to the maximum alpha ten steps long.
    prim->m_alphaSpeed = 12.8f;
    // Derived from the duration, which therefore has to be set above. The result is 99999989, ten
    // frames before the end.
    prim->m_fadeOutFrame = prim->m_duration - 10;
    prim->SetupInstances();
    recipe::SetPrimTextures(*prim, { "effect\\alpha_down.tga" });
}

// One particle sprite circling up about the effect (kind 7).
void LaunchFountainParticle(CQenEffect& effect)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 7);
    if (!prim) {
        return;
    }
    prim->m_radius = EffectRand(200) >= 100 ? 5.25f : 4.5f;
    prim->m_radiusSpeed = 0.0005f;
    prim->m_duration = 70;
    prim->m_angle = float(EffectRand(360));
    // A draw of 4 gives 2.5 - 0.4 = 2.1 degrees; the next draw only picks the sense of the turn.
    const float turn = 2.5f - 0.1f * float(EffectRand(11));
    prim->m_angleSpeed = EffectRand(2) != 0 ? -turn : turn;
    prim->m_valueA = -0.3f;
    // The two negative signs cancel, giving about 0.00286. Added once a frame for 70 frames that
    // makes 0.2, which would bring m_valueA from -0.3 to -0.1 without changing its sign. The 70
    // here repeats m_duration and should change with it.
    prim->m_valueASpeed = -0.3f / 70.0f / -1.5f;
    recipe::SetHeading(*prim, prim->m_angle);
    recipe::OffsetTurned(*prim, { 0, 0, prim->m_radius });
    prim->m_scale = 0.7f;
    // Needs m_duration to be set already: 70 / 3 is 23 in whole numbers, so the fade starts at
    // frame 47.
    recipe::FadeFrom(*prim, 3);
    recipe::SetPrimSprite(*prim, "이팩트\\particle1.spr");
    prim->SetupInstances();
}

} // namespace

namespace recipe {

void LaunchSummonPortal(CQenEffect& effect, std::int8_t variant)
{
    // Runs on every call, before the switch, so each piece is launched from the master's latest
    // position.
    Follow(effect);
    const SPortalLook look = PortalLook(variant);
    switch (effect.m_frameCount) {
    case 0:
        LaunchBigRing(effect, look, { 50, { 4, 3, 2 }, 1400, 1 });
        break;
    case 1:
        // The variant is used twice: to pick the delay between rings and, unchanged, as the mode
        // stored in band 3.
        LaunchSmallRings(effect, look.smallRings, look.scale, 0, variant == 3 ? 20 : 10, variant);
        break;
    case 2:
        LaunchCloudArcs(effect, { look.scale, { 1.5f, 3.5f, 5.5f, 7.5f }, { 9, 7.5f, 6, 4.5f }, 0 });
        break;
    default:
        break;
    }
}

void LaunchWidePortal(CQenEffect& effect, std::int8_t variant)
{
    const SPortalLook look = PortalLook(variant);
    if (effect.m_frameCount == 0) {
        // Variant 1 differs from the others only in the mode of this ring, -1 in place of 1400;
        // its look is the common one.
        LaunchBigRing(effect, look, { 80, { 7, 5.5f, 4 }, std::int16_t(variant == 1 ? -1 : 1400), 3 });
    } else if (effect.m_frameCount == 2) {
        LaunchCloudArcs(effect, { look.scale, { 2.5f, 5, 7.5f, 10 }, { 13, 11, 9, 8 }, 3 });
    }
}

void LaunchCloudRings(CQenEffect& effect, std::int8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchRings(effect, 62, kCloud, variant == 1 ? 8.0f : 5.0f);
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const float fi = float(i);
        SPrimPart& arc = RingOn(*prim, i);
        arc.spin = 30;
        arc.index = std::int16_t(90 * i);
        // Sizes for i from 0 to 3 run 3, 5, 7, 9 for variant 1; 48, 43, 38, 33 for variant 2; 28,
        // 23, 18, 13 for variant 3; and 5, 7, 9, 11 otherwise. Variants 2 and 3 also lower the
        // height from arc to arc, while the other two draw it at random.
        switch (variant) {
        case 1:
            arc.size = 2 * fi + 3;
            arc.param = 2.5f + 0.01f * float(EffectRand(101));
            break;
        case 2:
            arc.size = 48 - 5 * fi;
            arc.param = 14 - 2 * fi;
            break;
        case 3:
            arc.size = 28 - 5 * fi;
            arc.param = 6 - fi;
            break;
        default:
            arc.size = 2 * fi + 5;
            arc.param = 4.5f + 0.03f * float(EffectRand(101));
            break;
        }
        // A variant above 3 takes the default sizes from the switch but still gets mode 2 here.
        arc.yaw = variant >= 2 ? 2 : 1;
        arc.shortParam = std::int16_t(80 + EffectRand(21));
        SetAllSpokes(arc, 1.0f);
    }
}

void LaunchReadyPortal(CQenEffect& effect)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    // The test for 0 or more is needed because a negative multiple, such as -14, also leaves a
    // remainder of 0.
    if (frame >= 0 && frame % 14 == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_ReadyPortal.wav");
    }
    if (frame == 0) {
        LaunchSmallRings(effect, "effect\\ring_blue.tga", 5, 100, 10, 1);
    }
}

void LaunchPulseRings(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    // Each launch makes a new primitive, on frames 0, 100, 200 and so on.
    if (frame >= 0 && frame % 100 == 0) {
        LaunchSmallRings(effect, "effect\\ring_white.tga", 16, 100, 10, 1);
    }
}

void LaunchLevelTeleportRings(CQenEffect& effect, std::string_view texture, std::int16_t level)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_Teleportation.wav");
    CEffectPrim* prim = LaunchRings(effect, 57, texture, 4);
    if (!prim) {
        return;
    }
    constexpr std::array<float, 4> kSizes { 100, 70, 40, 15 };
    constexpr std::array<std::int16_t, 4> kAngles { 180, 270, 0, 90 };
    constexpr std::array<std::int16_t, 4> kAlphas { 100, 80, 60, 40 };
    constexpr std::array<float, 4> kHeights { 1.5f, 3, 4, 5 };
    const float grow = float(level);
    for (std::size_t i = 0; i < 4; ++i) {
        SPrimPart& ring = RingOn(*prim, i);
        // At level 1 the sizes are 160, 130, 100 and 75, and the heights below are -0.5, 1, 2 and
        // 3: a higher level widens the rings and lowers them.
        ring.size = 60 * grow + kSizes[i];
        ring.index = kAngles[i];
        // Replaces the alpha of 0 from RingOn, so these rings start out visible.
        ring.alpha = kAlphas[i];
        ring.param = kHeights[i] - 2 * grow;
        ring.shortParam = std::int16_t(90 - int(i));
        ring.bytes[0] = 0;
        // The size as a whole number, kept as its low byte.
        ring.bytes[1] = static_cast<std::uint8_t>(WholeDegrees(ring.size));
    }
}

void LaunchHealClouds(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "_heal_effect.wav");
    CEffectPrim* prim = LaunchRings(effect, 62, kCloud, 4);
    if (!prim) {
        return;
    }
    constexpr std::array<std::int16_t, 4> kArcs { 90, 70, 50, 30 };
    constexpr std::array<float, 4> kSpokes { 3, 2.5f, 2, 1.5f };
    for (std::size_t i = 0; i < 4; ++i) {
        SPrimPart& arc = RingOn(*prim, i);
        arc.spin = kArcs[i];
        arc.size = 8;
        // The angle moves on by 10 while the width falls by 20: angles 0, 10, 20, 30 go with
        // widths 90, 70, 50, 30.
        arc.index = std::int16_t(10 * i);
        arc.param = 3.0f + 0.2f * float(i);
        arc.shortParam = 90;
        arc.yaw = 0;
        SetAllSpokes(arc, kSpokes[i]);
    }
}

void LaunchParticleFountain(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    // Has to come before the counter is read: at the wrap the same call then sees frame 0 and
    // launches the column and a particle again.
    WindBack(effect, 99999998);
    const int frame = effect.m_frameCount;
    // The position is taken over on these two frames only; later particles start from wherever the
    // effect was left.
    if (frame == 1 || frame == 2) {
        Follow(effect);
    }
    if (frame == 0) {
        LaunchGlowColumn(effect);
    }
    if (frame >= 0 && frame % 10 == 0) {
        LaunchFountainParticle(effect);
    }
    if (frame == 1) {
        LaunchFountainRings(effect, texture, variant == 1 ? 18.0f : 11.0f, kFountainFirst);
    } else if (frame == 2) {
        // Variant 1 keeps scale 18 for both sets, while other variants drop from 11 to 4.
        LaunchFountainRings(effect, texture, variant == 1 ? 18.0f : 4.0f, kFountainSecond);
    }
}

} // namespace recipe
