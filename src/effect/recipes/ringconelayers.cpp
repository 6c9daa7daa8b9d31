/*
 * Builds target arcs, halos, veils, wall cones and beams by launching a band primitive and writing
 * its part records. Most routines name their launch frames to FollowAndLaunchAt or
 * FollowAndLaunchOn and return when no primitive comes back. RingOn or BandOn then switches a part
 * on before its own values are written, because both also set the arc. Several routines launch on
 * more than one frame and so need a call on each of them. The effect's m_launchVec is shared
 * state: SpawnTargetArc reads it and SpawnRisingBeams overwrites it.
 */
#include "effect/recipes/ringconelayers.h"

#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <cstddef>

namespace {

using recipe::PartOn;

// A closed band switched on from its first frame.
void RingOn(SPrimPart& part)
{
    // Unlike BandOn this makes no ClearSpokes call of its own; SpawnTintedRing adds one itself.
    PartOn(part);
    part.spin = 360;
}

// The fade frame of the veils that follow the duration: 90 frames before its end, at most
// 30000.
std::int16_t VeilFade(int duration)
{
    // A duration of 2000 gives 1910. The cap applies only above 30000, so 30000 itself still gives
    // 29910. The subtraction is done in 64 bits so that a very low duration cannot overflow it.
    const long long fade = duration > 30000 ? 30000 : static_cast<long long>(duration) - 90;
    // The field is 16 bits; only a duration set far below zero by a message leaves its range.
    return static_cast<std::int16_t>(fade);
}

struct SVeilInner {
    std::int8_t mode;
    std::int16_t alpha;
    std::int16_t fade; // -1: the duration rule
    float spoke;
};
// The modes come in pairs. The second of each has about half the alpha and a spoke 1.5 longer, and
// where the fade is fixed it comes 30 frames sooner.
constexpr std::array<SVeilInner, 6> kVeilInner { {
    { 0, 65, 2415, 12.5f },
    { 1, 32, 2385, 14.0f },
    { 10, 65, -1, 7.0f },
    { 11, 32, -1, 8.5f },
    { 20, 65, 2170, 7.0f },
    { 21, 32, 2140, 8.5f },
} };

struct SVeilOuter {
    float heightStep;
    float heightBase;
    float spoke;
};
// The base of the second mode in a pair is half a step, which puts its bands midway between those
// of the first: mode 0 has heights 0 and 53.2, mode 1 has 26.6 and 79.8. Modes 11 and 21 take the
// default, as does any unknown mode.
SVeilOuter VeilOuter(std::int8_t mode)
{
    switch (mode) {
    case 0: return { 53.2f, 0, 13.3f };
    case 1: return { 53.2f, 26.6f, 14.8f };
    case 10:
    case 20: return { 30.2f, 0, 7.8f };
    default: return { 30.2f, 15.1f, 9.3f };
    }
}

} // namespace

namespace recipe {

void SpawnTargetArc(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 98, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    SPrimPart& flash = prim->m_part[0];
    RingOn(flash);
    flash.param = 5;
    flash.alpha = 0;
    // The vector is copied at launch, so the caller must have set it before frame 0 is handled.
    flash.quad.p[0] = effect.m_launchVec;
    // This replaces the closed arc that RingOn has just set, so it must come after that call.
    flash.spin = std::int16_t(EffectRand(360));
    // The sum is wrapped to stay within one turn: a direction of 300 gives 390 and then 30.
    flash.shortParam = std::int16_t(Wrap360(float(DirToTarget(effect) + 90)));
    for (std::size_t i = 1; i < prim->m_part.size(); ++i) {
        prim->m_part[i].state = 0;
        prim->m_part[i].alpha = 0;
    }
}

void SpawnCloudRings(CQenEffect& effect, std::string_view texture)
{
    // Launches on frames 0 and 4, so one effect carries two sets of these rings.
    CEffectPrim* prim = FollowAndLaunchOn(effect, { 0, 4 }, 106, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 4;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        RingOn(part);
        part.size = 8;
        part.alpha = 0;
        part.param = 8;
        part.params[0] = 10;
        // Tilts go up by 45 and the second parameter by 22 per part, so part 2 gets 90 and 44.
        part.shortParam = std::int16_t(45 * i);
        part.params[1] = 22.0f * float(i);
    }
}

void SpawnScreenRings(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 105, texture);
    if (!prim) {
        return;
    }
    // The flags are assigned, not added, so those set by the launch are lost.
    prim->m_renderFlags = 0x201;
    prim->m_scale = 100;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        RingOn(part);
        part.size = 8;
        part.alpha = 0;
        part.param = 8;
        part.params[0] = 20;
        part.shortParam = std::int16_t(45 * i);
    }
}

void SpawnRisingHalos(CQenEffect& effect, std::string_view texture, int step, std::int8_t mode)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 89, texture);
    if (!prim) {
        return;
    }
    // In the other modes every part starts at age -24, which holds the halo back for 24 frames.
    const bool startsAtOnce = mode == 2 || mode == 3 || mode == 6;
    const int turnPerStep = mode == 3 ? 7 : 22;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        RingOn(part);
        part.params[4] = float(mode);
        part.age = startsAtOnce ? 0 : -24;
        part.param = 2;
        // The caller's step turns the whole set while the parts stay a quarter turn apart. Step 2
        // gives 44, 134, 224 and 314, or 14, 104, 194 and 284 in mode 3. The sum is not wrapped,
        // so it may pass 360.
        part.shortParam = std::int16_t(turnPerStep * step + 90 * int(i));
        part.index = std::int16_t(EffectRand(360));
        part.alpha = 0;
        part.params[0] = -12;
    }
}

void SpawnBlackRingPair(CQenEffect& effect, std::string_view texture)
{
    // Frame 2 takes the second table; the only other launch, on frame 1, takes the first.
    const bool second = effect.m_frameCount == 2;
    CEffectPrim* prim = FollowAndLaunchOn(effect, { 1, 2 }, 107, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 12;
    struct SRing {
        std::int16_t start;
        float height;
        std::int16_t tilt;
    };
    constexpr std::array<SRing, 4> kFirst { { { 270, 2.5f, 53 }, { 0, 5, 60 }, { 90, 7.5f, 55 }, { 180, 10, 50 } } };
    // These are the first four rings turned by 1 degree, raised by 0.2 and tilted 1 less, so the
    // two sets lie close together without coinciding.
    constexpr std::array<SRing, 4> kSecond { { { 271, 2.7f, 52 }, { 1, 5.2f, 59 }, { 91, 7.7f, 54 }, { 181, 10.2f, 49 } } };
    const std::array<SRing, 4>& rings = second ? kSecond : kFirst;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, 360);
        part.age = 0;
        part.alpha = 0;
        part.index = rings[i].start;
        part.param = rings[i].height;
        part.shortParam = rings[i].tilt;
        // The size starts equal to the height, so it has to be set after param.
        part.size = part.param;
    }
}

void SpawnLayeredVeil(CQenEffect& effect, std::string_view texture, std::int8_t mode)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 90, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    LayersOff(*prim);
    const std::int16_t durationFade = VeilFade(effect.GetDuration());
    // The first mode of each pair gets sizes from 30 upward by part, the others from 20.
    const bool wide = mode == 0 || mode == 10 || mode == 20;
    // A mode without a row keeps this first row as its fallback.
    const SVeilInner* inner = &kVeilInner[0];
    for (const SVeilInner& row : kVeilInner) {
        if (row.mode == mode) {
            inner = &row;
        }
    }
    const SVeilOuter outer = VeilOuter(mode);
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        RingOn(part);
        part.size = float(i) + (wide ? 30.0f : 20.0f);
        part.params[4] = float(mode);
        // The first two parts are the inner layer, taken from the table; the rest form the outer
        // one, at a fixed alpha of 15.
        if (i < 2) {
            part.alpha = inner->alpha;
            // The negative marker must not reach the part, so it is swapped here for the fade
            // worked out from the duration.
            part.yaw = inner->fade < 0 ? durationFade : inner->fade;
            part.params[0] = 0.4f * float(i) + inner->spoke;
        } else {
            // Counting restarts at 0 for the outer layer, so part 2 sits at the base height and
            // part 3 one step above it.
            const float j = float(i - 2);
            part.alpha = 15;
            part.yaw = mode >= 20 ? 2170 : (mode == 10 || mode == 11 ? durationFade : 2415);
            part.params[3] = mode < 10 ? 26.6f : 18.6f;
            part.param = outer.heightStep * j + outer.heightBase;
            part.params[0] = outer.spoke;
        }
        // Both branches set the first parameter, so the copy is made after them.
        part.params[1] = part.params[0];
    }
}

void SpawnFireWallCones(CQenEffect& effect, std::string_view texture, int)
{
    // The sound and the launch each test for frame 0 on their own, so a failed launch does not
    // silence the sound.
    FollowAndWaveAt(effect, 0, "effect\\EF_FireWall.wav");
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 118, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 13;
    struct SCone {
        std::int16_t arc;
        float spokeLength;
        std::int16_t start;
        float height;
        std::int16_t tilt;
    };
    // Three open cones get shorter, taller and lower in tilt from row to row, and a closed band
    // with tilt 90 stands around them with the longest spokes.
    constexpr std::array<SCone, 4> kCones { {
        { 315, 25, 0, 2.4f, 70 },
        { 315, 22, 90, 2.7f, 57 },
        { 315, 19, 180, 3.0f, 45 },
        { 360, 30, 0, 2.2f, 90 },
    } };
    for (std::size_t i = 0; i < kCones.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, kCones[i].arc);
        part.age = 0;
        part.size = kCones[i].spokeLength;
        part.index = kCones[i].start;
        part.alpha = 0;
        part.param = kCones[i].height;
        part.shortParam = kCones[i].tilt;
    }
}

void SpawnPulsingHalo(CQenEffect& effect, std::string_view texture, std::int8_t tint)
{
    const int frame = effect.m_frameCount;
    // One primitive is launched on each of the first four frames. The frame number goes into the
    // heights below, so the effect has to be called on all four to get the full stack.
    CEffectPrim* prim = FollowAndLaunchOn(effect, { 0, 1, 2, 3 }, 169, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = float(tint);
    LayersOff(*prim);
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        BandOn(part, 360);
        part.age = 0;
        part.size = 15.0f + float(i);
        part.index = std::int16_t(EffectRand(360));
        part.alpha = std::int16_t(EffectRand(100));
        part.shortParam = 80;
        // Frame 0 gives 0.5, 1, 1.5 and 2, frame 1 goes on with 2.5 to 4, and frame 3 ends at 8,
        // so the launches stack at an even spacing of 0.5.
        part.param = 2.0f * float(frame) + 0.5f + 0.5f * float(i);
        // Keeps the even height before the loop below shifts param.
        part.quad.p[1][0] = part.param;
    }
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        const float change = 0.1f * float(EffectRand(21));
        // Even parts are moved down and odd ones up, each by its own random number of tenths.
        prim->m_part[i].param += i % 2 == 0 ? -change : change;
    }
}

void SpawnTintedRing(CQenEffect& effect, std::string_view texture, std::int8_t tint)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 36, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = float(tint);
    SPrimPart& ring = prim->m_part[0];
    RingOn(ring);
    ring.size = 15;
    ring.index = std::int16_t(EffectRand(360));
    ring.alpha = std::int16_t(EffectRand(100));
    ring.param = 2.6f;
    ring.shortParam = 80;
    // RingOn does not do this, so it is called here for the one ring in use.
    ClearSpokes(ring);
    for (std::size_t i = 1; i < prim->m_part.size(); ++i) {
        prim->m_part[i].state = 0;
    }
}

void SpawnShockwaveCross(CQenEffect& effect, int tiltBase)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // The raise stands after the frame test so that it is done once, and before the launch so that
    // the effect is already raised when the primitive is made.
    RaiseEffect(effect, 9);
    CEffectPrim* prim = LaunchBandPrim(effect, 54, "effect\\shockwave_c.bmp");
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        RingOn(part);
        part.param = 100;
        // The parts are a quarter turn apart in tilt: a base of 10 gives 10, 100, 190 and 280.
        part.shortParam = std::int16_t(tiltBase + 90 * int(i));
        part.alpha = 0;
    }
}

void SpawnRisingBeams(CQenEffect& effect, std::string_view texture, std::int8_t beamMode)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 129, texture);
    if (!prim) {
        return;
    }
    // Only parts 0 to 2 are used below, so this keeps the rest off.
    LayersOff(*prim);
    std::array<float, 3> top = effect.m_pos;
    top[1] -= 40;
    for (std::size_t e = 0; e < 3; ++e) {
        SPrimPart& beam = prim->m_part[e];
        RingOn(beam);
        beam.alpha = 30;
        beam.param = 0;
        // The beams are 3, 3.5 and 4 wide, and the next line keeps a copy of that starting size.
        beam.size = 3.0f + 0.5f * float(e);
        beam.params[0] = beam.size;
        beam.index = std::int16_t(25 * e);
        // The mode is a byte field of the part.
        beam.bytes[0] = static_cast<std::uint8_t>(beamMode);
        // All three beams share the same two end points: the effect's position and the point 40
        // less in y.
        beam.quad.p[1] = effect.m_pos;
        beam.quad.p[3] = top;
    }
    // This is reached only after a successful launch; otherwise the vector keeps its earlier
    // value.
    effect.m_launchVec = top;
}

} // namespace recipe
