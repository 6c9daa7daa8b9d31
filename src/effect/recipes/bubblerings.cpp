/*
 * Launches one primitive per call and writes the part records that shape it into rings, arcs or a
 * column. The Spawn routines read m_frameCount to find their launch frame, get the primitive
 * through LaunchSeriesPrim, directly or by way of LaunchOnFirstFrame, and then fill m_part, often
 * with FourRings. A null primitive ends a routine quietly. The effect's duration has to be settled
 * before the launch, because the primitive takes its own from it at that moment.
 */
#include "effect/recipes/bubblerings.h"

#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr std::string_view kShockRing = "effect\\ring_white.tga";
constexpr float kSpellWaveHeight = -100;

// Gives 27 names, from W_bubble01.tga to W_bubble27.tga.
std::vector<std::string> BubbleNames()
{
    return recipe::NumberedNames("effect\\W_bubble", ".tga", 1, 27);
}

// Lengthens but does not shorten: with atLeast 100, an effect of 80 frames becomes 100 and one of
// 150 keeps its 150.
void RaiseDuration(CQenEffect& effect, int atLeast)
{
    if (effect.GetDuration() < atLeast) {
        effect.SetDuration(atLeast);
    }
}

// Follows the master and, on frame 0 only, raises the duration and launches the series
// primitive with the tint preset 0.
CEffectPrim* LaunchOnFirstFrame(CQenEffect& effect, int kind, int minDuration, const std::vector<std::string>& textures)
{
    // Runs ahead of the frame test, so the effect keeps up with its master on later frames too,
    // when nothing is launched.
    recipe::Follow(effect);
    if (effect.m_frameCount != 0) {
        // Null stands both for a later frame and for a failed launch; the callers stop in either
        // case.
        return nullptr;
    }
    // Has to come before the launch, since LaunchSeriesPrim copies the effect's duration into the
    // primitive.
    RaiseDuration(effect, minDuration);
    CEffectPrim* prim = recipe::LaunchSeriesPrim(effect, kind, textures);
    if (prim) {
        // A default only: callers that want another tint preset overwrite m_scale after this
        // returns.
        prim->m_scale = 0;
    }
    return prim;
}

// The look of a ring set: the arrays are indexed by ring, while height and variant are shared by
// all four.
struct SFourRings {
    std::array<float, 4> radius;
    std::array<int, 4> alpha;
    std::array<int, 4> tilt;
    float height;
    std::int16_t variant;
};

// All four rings on, full circles starting at 180, 270, 0 and 90 degrees.
void FourRings(CEffectPrim& prim, const SFourRings& rings)
{
    constexpr std::array<std::int16_t, 4> kStarts { 180, 270, 0, 90 };
    // The loop is bounded by the part count but the arrays hold four entries, so the primitive may
    // not have more than four parts.
    for (std::size_t i = 0; i < prim.m_part.size(); ++i) {
        SPrimPart& part = prim.m_part[i];
        recipe::BandOn(part, 360);
        part.age = 0;
        part.index = kStarts[i];
        part.size = rings.radius[i];
        part.alpha = std::int16_t(rings.alpha[i]);
        part.shortParam = std::int16_t(rings.tilt[i]);
        part.param = rings.height;
        part.yaw = rings.variant;
    }
}

// Alphas fall by 45 from ring to ring, and the base is the faintest: 45 gives 180, 135, 90 and 45,
// while 25 gives 160, 115, 70 and 25.
std::array<int, 4> AlphaSteps(int alphaBase)
{
    return { alphaBase + 135, alphaBase + 90, alphaBase + 45, alphaBase };
}

// The first ring is both the largest and the most opaque; radius drops by 1 per ring and the tilt
// is 80 for all.
void WideningRings(CEffectPrim& prim, int alphaBase, std::int8_t variant, float height)
{
    FourRings(prim, { { 30, 29, 28, 27 }, AlphaSteps(alphaBase), { 80, 80, 80, 80 }, height, variant });
}

// Three delayed shock rings; every flag of their parts is 1, the fourth part stays off with its
// variant as the tint's look.
void LaunchShockRings(CQenEffect& effect, float scale, std::int16_t lastVariant)
{
    // There is no Follow here, so each set of rings appears wherever the effect is on the frame
    // that is due.
    if (!IsDue(effect.m_frameCount, 100)) {
        return;
    }
    // The kind ends once its rings are all off, so the effect's own duration bounds it.
    CEffectPrim* prim = recipe::LaunchSeriesPrim(effect, 63, { std::string(kShockRing) });
    if (!prim) {
        return;
    }
    prim->m_scale = scale;
    for (std::size_t i = 0; i < 3; ++i) {
        SPrimPart& part = prim->m_part[i];
        part.state = 1;
        part.alpha = 0;
        part.spin = 360;
        part.size = 6.001f;
        // Ages come out as 0, -10 and -20, so the rings start ten frames apart. The cast keeps the
        // product signed; with the unsigned index it would wrap to a huge number.
        part.age = -10 * int(i);
        // Start angles are 0, 25 and 50 degrees, which keeps the rings from lining up.
        part.index = std::int16_t(25 * i);
        part.param = 0;
        part.shortParam = std::int16_t(2 + i);
        part.yaw = 100;
        part.quad.p[0][1] = 0;
        std::fill(part.bytes.begin(), part.bytes.begin() + 21, std::uint8_t(1));
    }
    SPrimPart& last = prim->m_part[3];
    last.state = 0;
    last.age = 0;
    last.yaw = lastVariant;
}

// Picks the value for m_scale. Only variant 12 depends on toTarget: it draws one of three presets
// when there is no target and takes 1 when there is.
float BurstScale(int variant, bool toTarget)
{
    switch (variant) {
    case 2: return 7;
    case 3: return 6;
    // Gives a whole number from 4 to 8.
    case 10: return 4.0f + float(EffectRand(5));
    case 11: return 5;
    case 12:
        if (!toTarget) {
            constexpr std::array<float, 3> kTints { 4, 40, 41 };
            return kTints[std::size_t(EffectRand(3))];
        }
        return 1;
    // Variants 0, 1 and below get 4; the unlisted ones above, such as 5, get 1.
    default: return variant < 2 ? 4.0f : 1.0f;
    }
}

void LaunchRingBurst(CQenEffect& effect, std::string_view texture, int variant, bool toTarget)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    // Placed where the master stands as it opens; it stays there after.
    recipe::Follow(effect);
    CEffectPrim* prim = recipe::LaunchSeriesPrim(effect, 137, { std::string(texture) });
    if (!prim) {
        return;
    }
    prim->m_scale = BurstScale(variant, toTarget);
    recipe::LayersOff(*prim);
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = prim->m_part[k];
        const int step = int(k);
        recipe::BandOn(part, 360);
        // The four rings start at 0, 90, 180 and 270 degrees.
        part.index = std::int16_t(90 * k);
        if (variant == 11) {
            part.alpha = 50;
            // Radii grow with the part number: 60, 80, 100 and 120 here, and 30, 60, 90 and 120
            // for variant 12.
            part.size = 60.0f + 20.0f * float(step);
        } else if (variant == 12) {
            part.alpha = 130;
            part.size = 30.0f + 30.0f * float(step);
        } else {
            part.alpha = 150;
            part.size = 120;
        }
        // Distance of the ring's centre from the effect. It stays 5 unless a variant widens it: up
        // to 40 for variant 10, up to 16 for variant 12, and 6.0 to 9.0 for variant 11.
        float spread = 5;
        if (variant == 10) {
            // Each ring draws its own age, so the four are out of step: 0 to 99 here, 50 to 99 for
            // variant 12, 60 to 99 for the rest.
            part.age = EffectRand(100);
            spread = float(EffectRand(41));
        } else if (variant == 12) {
            part.age = 50 + EffectRand(50);
            spread = float(EffectRand(17));
        } else {
            part.age = 60 + EffectRand(40);
            if (variant == 11) {
                spread = 6.0f + 0.1f * float(EffectRand(31));
            }
        }
        // A random direction and the spread are turned into an x and z offset: a spread of 5 at 90
        // degrees gives x near 0 and z near 5.
        const int angle = EffectRand(360);
        part.quad.p[0][0] = spread * GetCos(angle);
        part.quad.p[0][2] = spread * GetSin(angle);
        // Lies between 0.15 and 0.30 in steps of 0.015.
        part.param = 0.15f + 0.015f * float(EffectRand(11));
        part.yaw = 0;
        part.shortParam = 90;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // The vector from the effect to the target point, so it relies on Follow having placed
            // the effect first: a target x of 50 seen from 20 gives 30. Without a target it is
            // zeroed.
            part.quad.p[3][axis] = toTarget ? effect.m_launchVec[axis] - effect.m_pos[axis] : 0.0f;
        }
    }
}

} // namespace

namespace recipe {

// Pads numbers below 10 with one zero, so 0 becomes 00 and 7 becomes 07, while 100 would keep its
// three digits. From 2 to 26 by 2 gives 13 names. A last below first gives an empty list; step
// must be above zero for the loop to end.
std::vector<std::string> NumberedNames(std::string_view prefix, std::string_view suffix, int first, int last, int step)
{
    std::vector<std::string> names;
    for (int number = first; number <= last; number += step) {
        std::string name(prefix);
        if (number < 10) {
            name += '0';
        }
        name += std::to_string(number);
        name += suffix;
        names.push_back(std::move(name));
    }
    return names;
}

CEffectPrim* LaunchSeriesPrim(CQenEffect& effect, int kind, const std::vector<std::string>& textures)
{
    CEffectPrim* prim = LaunchPrim(effect, kind);
    if (!prim) {
        return nullptr;
    }
    prim->m_renderFlags = 5;
    // Taken once at launch, so raising the effect's duration afterwards does not lengthen this
    // primitive.
    prim->m_duration = effect.GetDuration();
    std::vector<CTexture*> loaded;
    loaded.reserve(textures.size());
    for (const std::string& name : textures) {
        // The order of the names is kept, because parts and animations refer to textures by
        // position.
        loaded.push_back(g_TexMgr.GetTexture(name, false, false));
    }
    prim->SetTextures(loaded);
    return prim;
}

void SpawnBubbleRings(CQenEffect& effect, int alphaBase, std::string_view, std::int8_t variant)
{
    CEffectPrim* prim = LaunchOnFirstFrame(effect, 158, 100, BubbleNames());
    if (!prim) {
        return;
    }
    // Replaces the 0 left by LaunchOnFirstFrame: variant 1 takes preset 4, the others keep 0.
    prim->m_scale = variant == 1 ? 4.0f : 0.0f;
    WideningRings(*prim, alphaBase, variant, 3.5f);
}

void SpawnWaterTopRings(CQenEffect& effect, int alphaBase, std::string_view, std::int8_t variant)
{
    if (variant < 0 || variant > 3) {
        // An unsupported variant launches nothing but still moves the effect with its master.
        Follow(effect);
        return;
    }
    // The variant combines two choices. 0 and 1 use the bubble textures, 2 and 3 the 29 top
    // textures; the odd ones take tint preset 4 and the even ones 0.
    const bool top = variant >= 2;
    CEffectPrim* prim =
        LaunchOnFirstFrame(effect, 144, 100, top ? NumberedNames("effect\\W_A_top", ".tga", 1, 29) : BubbleNames());
    if (!prim) {
        return;
    }
    prim->m_scale = variant == 1 || variant == 3 ? 4.0f : 0.0f;
    WideningRings(*prim, alphaBase, variant, 4.1f);
}

void SpawnDoubleWaterTopRings(CQenEffect& effect)
{
    // Testing the frame out here also skips the Follow inside the two calls later on, so the
    // effect stays where it opened.
    if (effect.m_frameCount != 0) {
        return;
    }
    // The sets overlap on the same frame and differ only in alpha: 180 down to 45, then 160 down
    // to 25.
    SpawnWaterTopRings(effect, 45, {}, 0);
    SpawnWaterTopRings(effect, 25, {}, 0);
}

void SpawnSpellRings(CQenEffect& effect, int, std::string_view, std::int8_t variant)
{
    // Comes before the wave so that the sound is played from the master's position;
    // LaunchOnFirstFrame follows again, but too late for that.
    Follow(effect);
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, recipe::kBeginSpell, kSpellWaveHeight);
    }
    CEffectPrim* prim = LaunchOnFirstFrame(effect, 149, 120,
        variant == 10 ? NumberedNames("effect\\YBfire_", ".bmp", 1, 4) : BubbleNames());
    if (!prim) {
        return;
    }
    // The radii are equal, so only the tilts, from 75 down to 40, and the start angles set the
    // rings apart. Alpha begins at 0.
    FourRings(*prim, { { 23, 23, 23, 23 }, { 0, 0, 0, 0 }, { 75, 63, 52, 40 }, 4.3f, variant });
}

void SpawnMusicCylinder(CQenEffect& effect, int, std::string_view, std::int8_t variant, float height)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, recipe::kBeginSpell, kSpellWaveHeight);
    }
    CEffectPrim* prim = LaunchOnFirstFrame(effect, 173, 120,
        NumberedNames("effect\\new_severerainstorm\\new_severerainstorm_cylinder\\music_", ".tga", 1, 9));
    if (!prim) {
        return;
    }
    constexpr std::array<std::int16_t, 4> kTilts { 60, 55, 65, 70 };
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, 120);
        part.age = 0;
        part.alpha = 0;
        part.size = 20;
        // Arcs of 120 degrees that start 90 degrees apart overlap their neighbours by 30, which
        // leaves no gap around the circle.
        part.index = std::int16_t(90 * i);
        part.param = height;
        part.shortParam = kTilts[i];
        part.yaw = variant;
    }
}

void SpawnPulseRings(CQenEffect& effect, int alphaBase, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = LaunchOnFirstFrame(effect, 139, 56, { std::string(texture) });
    if (!prim) {
        return;
    }
    prim->m_scale = 4;
    // Radius of the first ring, each further one being 1 smaller: variant 22 gives 15, 14, 13 and
    // 12.
    const float longest = variant == 2 ? 25.0f : variant == 22 ? 15.0f : 20.0f;
    FourRings(*prim,
        { { longest, longest - 1, longest - 2, longest - 3 }, AlphaSteps(alphaBase), { 80, 80, 80, 80 }, 4.1f, variant });
    // The duration has already been raised to at least 56, so an effect of 40 frames lands here as
    // 56, while one of 61 keeps the alphas and ages from FourRings. The loop overwrites those
    // values and therefore has to follow it.
    if (effect.GetDuration() <= 60) {
        for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
            prim->m_part[i].alpha = 0;
            // Ages of 0, -5, -10 and -15 start the rings five frames apart.
            prim->m_part[i].age = -5 * int(i);
        }
    }
}

void SpawnBubbleArcs(CQenEffect& effect, std::string_view, int flag)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    // Placed where the master stands as it opens; it stays there after.
    Follow(effect);
    // Takes every second bubble texture, 02 to 26. The launch is direct, so no minimum duration
    // applies.
    CEffectPrim* prim = LaunchSeriesPrim(effect, 146, NumberedNames("effect\\W_bubble", ".tga", 2, 26, 2));
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    // One start angle serves all four arcs. A single turn is taken off below, which is enough
    // while the direction is under 525: 200 gives 395 and then 35, while 100 gives 295.
    const int start = DirToTarget(effect) + 195;
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = prim->m_part[k];
        const int step = int(k);
        part.state = 1;
        part.alpha = 0;
        part.age = -8 * step;
        part.size = 30;
        // An arc of 315 degrees leaves a 45-degree opening.
        part.spin = 315;
        part.index = std::int16_t(start >= 360 ? start - 360 : start);
        part.param = 3.0f - 0.1f * float(step);
        // Later arcs lie flatter in number and start later: tilts 70, 65, 60 and 55 with ages 0,
        // -8, -16 and -24.
        part.shortParam = std::int16_t(70 - 5 * step);
        part.quad.p[0][1] = 0;
        part.quad.p[1][0] = 0;
        part.quad.p[1][2] = 0;
        part.quad.p[3][0] = flag == 1 ? 7.0f : 0.0f;
    }
}

void SpawnHaloRings(CQenEffect& effect, std::string_view texture)
{
    // A minimum of 0 leaves the effect's own duration in force.
    CEffectPrim* prim = LaunchOnFirstFrame(effect, 60, 0, { std::string(texture) });
    if (!prim) {
        return;
    }
    prim->m_scale = 16;
    constexpr std::array<float, 3> kRadii { 74, 77, 80 };
    constexpr std::array<float, 3> kHeights { 1.3f, 1.0f, 0.7f };
    for (std::size_t i = 0; i < kRadii.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, 360);
        part.age = 0;
        part.alpha = 0;
        part.size = kRadii[i];
        // A random start angle per ring keeps the three from showing the same part of the texture
        // side by side.
        part.index = std::int16_t(EffectRand(360));
        part.param = kHeights[i];
        part.shortParam = 90;
        part.yaw = 3080;
    }
    // The loop fills three parts only, so the fourth is switched off explicitly.
    prim->m_part[3].state = 0;
}

void SpawnRepeatingShockRings(CQenEffect& effect, int variant)
{
    // Variant 1 takes tint preset 8, variant 2 takes 6 and the others 4.
    LaunchShockRings(effect, variant == 1 ? 8.0f : variant == 2 ? 6.0f : 4.0f, 4);
}

void SpawnSizedShockRings(CQenEffect& effect, int size)
{
    // The size serves as the tint preset, not as a radius, and 29 alone changes the look stored in
    // the fourth part.
    LaunchShockRings(effect, float(size), size == 29 ? 5 : 1);
}

void SpawnRingBurst(CQenEffect& effect, std::string_view texture, int variant)
{
    LaunchRingBurst(effect, texture, variant, false);
}

void SpawnRingBurstToTarget(CQenEffect& effect, std::string_view texture, int variant)
{
    LaunchRingBurst(effect, texture, variant, true);
}

void SpawnWaterColumn(CQenEffect& effect, int)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    // Placed where the master stands as it opens; it stays there after.
    Follow(effect);
    // The order of the four series matters, since the primitive sees one flat list: 30 C, 30 B, 27
    // bubble and 30 A textures, 117 together.
    std::vector<std::string> names = NumberedNames("effect\\W_C_water_", ".tga", 0, 29);
    for (std::vector<std::string> more : { NumberedNames("effect\\W_B_water_", ".tga", 0, 29), BubbleNames(),
             NumberedNames("effect\\W_A_water_", ".tga", 0, 29) }) {
        names.insert(names.end(), more.begin(), more.end());
    }
    CEffectPrim* prim = LaunchSeriesPrim(effect, 142, names);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    SPrimPart& part = prim->m_part[0];
    part.state = 1;
    part.age = 0;
    part.alpha = 230;
    part.quad.p[0][2] = 0;
    // A height below 20 is replaced by 40, so 15 becomes 40 while 20 stays 20.
    part.param = effect.m_msgParam[0] < 20 ? 40.0f : effect.m_msgParam[0];
    // The map's start angle, cut to whole degrees; a turn or more starts at 0.
    part.index = std::int16_t(effect.m_msgParam[1] >= 360 ? 0 : WholeDegrees(effect.m_msgParam[1]));
}

} // namespace recipe
