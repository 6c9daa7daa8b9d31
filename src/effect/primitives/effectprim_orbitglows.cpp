/*
 * Steps and draws three primitive kinds: a glow that orbits its master, that glow with bubbles
 * around it, and bubbles alone. Registration hands out small wrappers that forward to CEffectPrim
 * members. A step refreshes the position from the master and stores its results in the parts: the
 * glow centre in quad point 0, and a bubble's height in params[12] (kind 145) or params[2] (kind
 * 132). The matching draw turns those values into quads, so a step has to run before the first
 * draw.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// A camera-facing glow circling the master (kind 138; part 0), the same glow with four bubbles
// around it (kind 145) and four upright bubbles rising on the master (kind 132). The glow's
// centre, an offset from m_pos, is part 0's quad point 0.

namespace {
float OrbitSin(float degrees)
{
    return GetSin(WholeDegrees(degrees));
}

// Angles wrap once: 360 or more loses 360.
void OrbitTurn(float& angle, float by)
{
    angle += by;
    // One subtraction is enough as long as the angle starts below 360 and the turn is below 360
    // too; 359 + 5 gives 4.
    if (angle >= 360.0f) {
        angle -= 360.0f;
    }
}

// The glow step both kinds share: alpha, wander, orbit and pulse; `kind138` chooses the alpha
// cap and the orbit rule.
void OrbitGlowStep(CEffectPrim& prim, bool kind138)
{
    SPrimPart& part = prim.m_part[0];
    // The ramps test the age before counting. From age 0 and alpha 0, both kinds reach 200: 100
    // steps of 2 for kind 138, 200 steps of 1 for kind 145.
    const int before = part.age++;
    if (kind138 && before < 100) {
        part.alpha = std::int16_t(std::min(part.alpha + 2, 255));
    } else if (!kind138 && before < 200) {
        // No upper bound: the packed alpha saturates at 255.
        part.alpha = std::int16_t(std::min(part.alpha + 1, 32767));
    }
    // Params 0 to 5 are three pairs for StepWobble; the first value of each pair is used below as
    // the phase for x, z and y.
    for (int i = 0; i < 3; ++i) {
        CEffectPrim::StepWobble(part.params[std::size_t(2 * i)], part.params[std::size_t(2 * i + 1)], 1.0f, 1.0f);
    }
    const int mode = SignedByte(part.bytes[0]);
    // The orbit moves one degree on even ages by default, so a circle takes 720 steps. Kind 138
    // moves on each step in mode 0, and in modes from 10 up on each (mode - 9)th age: mode 12
    // needs 1080 steps. The divisor is at least 1 there.
    bool orbits = part.age % 2 == 0;
    if (kind138 && mode == 0) {
        orbits = true;
    } else if (kind138 && mode >= 10) {
        orbits = part.age % (mode - 9) == 0;
    }
    if (orbits) {
        OrbitTurn(part.params[6], 1.0f);
    }
    // The small variant belongs to kind 138 alone and takes precedence over the mode when the
    // jitter is chosen.
    const bool small = kind138 && part.params[10] == 1.0f;
    const float jitter = small ? 0.7f : mode == 0 ? 1.0f : 0.5f;
    const float radius = small ? 5.5f : 7.0f;
    const float orbit = part.params[6];
    auto& centre = part.quad.p[0];
    // Circle plus jitter in x and z; the height is params[7] plus jitter, so the orbit itself
    // stays level.
    centre[0] = OrbitSin(part.params[0]) * jitter + OrbitSin(orbit) * radius;
    centre[2] = OrbitSin(part.params[2]) * jitter + GetCos(WholeDegrees(orbit)) * radius;
    centre[1] = OrbitSin(part.params[4]) * jitter + part.params[7];
    OrbitTurn(part.params[8], float(5 + EffectRand(5)));
}

// The rise of one bubble after its age was counted: bob, growth, fade and restart; its height
// goes to `height`.
void OrbitBubbleStep(SPrimPart& part, float limit, std::int16_t& opacity, float& height, bool kind132)
{
    // A start age of 0 or below delays the bubble, and the stored height is left as it was
    // meanwhile.
    if (part.age <= 0) {
        return;
    }
    part.spin = std::int16_t(part.spin + 1 > 359 ? part.spin + 1 - 360 : part.spin + 1);
    // Growth goes on during the fade. From 10 with limit 20, or from 3 with limit 6, the limit is
    // first passed on the 36th step, which is also the first fading step.
    part.size *= 1.02f;
    if (part.size > limit) {
        opacity = std::int16_t(opacity - 3);
        // An opacity of 200 falling by 3 drops below 1 on the 67th fading step; one of 100 does so
        // on the 34th.
        if (opacity < 1) {
            // The age limit is tested only when a fade ends, so a bubble older than 300 finishes
            // its current cycle before it is switched off.
            if (kind132 && part.params[5] >= 2.0f && part.age >= 301) {
                part.state = 0;
                opacity = 0;
            } else {
                part.size = kind132 ? 10.0f : 3.0f;
                part.index = std::int16_t(EffectRand(360));
                opacity = std::int16_t(kind132 && part.params[5] >= 2.0f ? 100 : 200);
            }
        }
    }
    // The bob keeps the height between 80 and 100 percent of the size: a size of 10 gives 8 to 10.
    height = std::max(GetSin(part.spin) * part.size * 0.1f + part.size * 0.9f, 0.0f);
}

// The upright bubble square of side `height` facing `index`, base corners U1 and U2 returned
// through `u1` and `u2`.
SPrimQuad OrbitBubbleQuad(const SPrimPart& part, float height, const std::array<float, 3>& base, float y,
    std::array<float, 3>& u1, std::array<float, 3>& u2)
{
    const float h = height / 2;
    const int a = PosMod(part.index, 360);
    const int b = PosMod(a + 180, 360);
    // The base corners lie half a side from the base point in opposite directions. Up is negative
    // y, so the upper corners subtract the height.
    u1 = { base[0] + GetCos(a) * h, base[1] + y, base[2] + GetSin(a) * h };
    u2 = { base[0] + GetCos(b) * h, base[1] + y, base[2] + GetSin(b) * h };
    return MakePrimQuad(u1, u2, { u2[0], u2[1] - height, u2[2] }, { u1[0], u1[1] - height, u1[2] });
}

// The pulse on a glow radius: sin(phase) x L x 0.05.
float OrbitPulse(const SPrimPart& part)
{
    return OrbitSin(part.params[8]) * part.param * 0.05f;
}

// This wrapper and the five after it give the member functions the plain form that FillPrimKind
// takes.
bool StepOrbitKind138(CEffectPrim& prim)
{
    prim.StepOrbitingGlow();
    // The glow lives as long as the primitive.
    return true;
}

bool StepOrbitKind145(CEffectPrim& prim)
{
    prim.StepOrbitingGlowBubbles();
    return true;
}

bool StepOrbitKind132(CEffectPrim& prim)
{
    prim.StepRisingBubbles();
    return true;
}

void DrawOrbitKind138(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawOrbitingGlow(view);
}

void DrawOrbitKind145(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawOrbitingGlowBubbles(view);
}

void DrawOrbitKind132(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawRisingBubbles(view);
}
} // namespace

void CEffectPrim::StepOrbitingGlow()
{
    // The camera angles are refreshed before the state test, even when part 0 is off.
    StoreCameraAngles();
    m_pos = m_master->Position();
    if (m_part[0].state == 1) {
        OrbitGlowStep(*this, true);
    }
}

void CEffectPrim::StepOrbitingGlowBubbles()
{
    StoreCameraAngles();
    m_pos = m_master->Position();
    if (m_part[0].state != 1) {
        return;
    }
    // The glow step has already counted part 0's age, so the loop below ages just the other parts.
    // Part 0 serves twice: the glow uses alpha and param, its bubble uses shortParam and size.
    OrbitGlowStep(*this, false);
    for (std::size_t k = 0; k < m_part.size(); ++k) {
        SPrimPart& part = m_part[k];
        if (k > 0) {
            ++part.age;
        }
        OrbitBubbleStep(part, 6.0f, part.shortParam, part.params[12], false);
    }
}

void CEffectPrim::StepRisingBubbles()
{
    // No camera angles are stored here, because these bubbles stand upright at their own angle
    // instead of turning to the camera.
    m_pos = m_master->Position();
    StepLiveParts(*this, 0, kPrimPartCount - 1,
        [](SPrimPart& part, int) { OrbitBubbleStep(part, 20.0f, part.alpha, part.params[2], true); });
}

void CEffectPrim::DrawOrbitingGlow(const CMatrix& view)
{
    SPrimPart& part = m_part[0];
    if (part.state != 1 || part.alpha <= 0) {
        return;
    }
    struct SOrbitLook {
        int red, green, blue, blendMode, slot;
    };
    // Default look, a blue core in a yellow halo; the modes below replace both.
    SOrbitLook core { 0, 0, 255, kPartAdditive, 0 };
    SOrbitLook halo { 255, 255, 0, kPartAdditive, 0 };
    switch (SignedByte(part.bytes[0])) {
    case 10:
        core = { 255, 255, 255, kPartAlphaBlend, 0 };
        halo = { 255, 20, 20, kPartAdditive, 1 };
        break;
    case 11:
        core = halo = { 200, 200, 50, kPartAdditive, 0 };
        break;
    case 12:
        core = halo = { 50, 50, 255, kPartAdditive, 0 };
        break;
    case 13:
        core = halo = { 100, 150, 100, kPartAdditive, 0 };
        break;
    default:
        break;
    }
    // The card spins 2 degrees a step, a full turn in 180 steps.
    const int a = PosMod(2 * part.age, 360);
    const std::array<int, 4> angles { a, a + 90, a + 180, a + 270 };
    const float pulse = OrbitPulse(part);
    // The halo swells from 1 to almost 3 times the radius over 18 steps, then snaps back, since 5
    // x age wraps at 90.
    const float haloScale = 2 * GetSin(PosMod(5 * part.age, 90)) + 1;
    const std::pair<float, const SOrbitLook*> passes[2]
        = { { part.param + pulse, &core }, { haloScale * part.param + pulse, &halo } };
    for (const auto& [r, look] : passes) {
        EmitQuad(FacingCard(*this, r, angles, part.quad.p[0]), view,
            PartLook(part.alpha, look->red, look->green, look->blue, look->blendMode, false, look->slot));
    }
}

void CEffectPrim::DrawOrbitingGlowBubbles(const CMatrix& view)
{
    SPrimPart& glow = m_part[0];
    if (glow.state != 1 || glow.alpha <= 0) {
        return;
    }
    constexpr std::array<int, 4> kCross { 0, 90, 180, 270 };
    const float pulse = OrbitPulse(glow);
    EmitQuad(FacingCard(*this, glow.param + pulse, kCross, glow.quad.p[0]), view,
        PartLook(glow.alpha, 68, 42, 255, kPartAdditive));
    // The inner layer has half the radius but the same absolute pulse, so it throbs more strongly
    // in proportion.
    EmitQuad(FacingCard(*this, 0.5f * glow.param + pulse, kCross, glow.quad.p[0]), view,
        PartLook(glow.alpha, 155, 155, 255, kPartAdditive));
    constexpr int kBubbleTint[4] = { 105, 35, 75, 5 };
    const std::array<float, 3> centre = glow.quad.p[0];
    for (std::size_t i = 0; i < m_part.size(); ++i) {
        SPrimPart& part = m_part[i];
        const float height = part.params[12];
        if (height <= 0) {
            continue;
        }
        // A base half a height below the centre puts the middle of the bubble on the glow. Writing
        // the corners to points 3 and 1 leaves part 0's point 0, the glow centre, intact.
        const SPrimQuad quad = OrbitBubbleQuad(part, height, centre, height / 2, part.quad.p[3], part.quad.p[1]);
        const int c = kBubbleTint[i];
        EmitQuad(quad, view, PartLook(part.shortParam, c, c, 255, kPartAdditive, false, 1));
    }
}

void CEffectPrim::DrawRisingBubbles(const CMatrix& view)
{
    constexpr int kTints[4] = { 105, 5, 55, 155 };
    for (SPrimPart& part : m_part) {
        const float height = part.params[2];
        // The age test matters because a delayed bubble may still hold an old height.
        if (part.state != 1 || part.alpha <= 0 || part.age <= 0 || height <= 0) {
            continue;
        }
        // A colour index outside 0..3 counts as 0.
        const int index = WholeDegrees(part.params[3]);
        const int c = kTints[index >= 0 && index <= 3 ? index : 0];
        const float mode = part.params[5];
        // The tint c fills the channels a mode does not set to 255: mode 2 gives green, 4 yellow,
        // 5 red, 6 magenta, 7 cyan. Mode 8 is grey, or white for index 3, and other values stay
        // blue.
        int red = c, green = c, blue = 255;
        if (mode == 2.0f) {
            green = 255;
            blue = c;
        } else if (mode == 4.0f) {
            red = green = 255;
            blue = c;
        } else if (mode == 5.0f) {
            red = 255;
            blue = c;
        } else if (mode == 6.0f) {
            red = 255;
        } else if (mode == 7.0f) {
            green = 255;
        } else if (mode == 8.0f) {
            red = green = blue = index == 3 ? 255 : c;
        }
        const bool inFront = mode == 2.0f || mode == 3.0f || mode == 4.0f || mode == 5.0f || mode == 6.0f
            || mode == 7.0f || mode == 8.0f;
        // The empty base leaves the quad relative to the primitive, with its middle params[4]
        // above the origin.
        const SPrimQuad quad
            = OrbitBubbleQuad(part, height, {}, height / 2 - part.params[4], part.quad.p[2], part.quad.p[0]);
        EmitQuad(quad, view, PartLook(part.alpha, red, green, blue, kPartAdditive, false, 0, inFront ? 1 : 0));
    }
}

void RegisterOrbitGlowKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 132, &StepOrbitKind132, &DrawOrbitKind132);
    FillPrimKind(rows, 138, &StepOrbitKind138, &DrawOrbitKind138);
    FillPrimKind(rows, 145, &StepOrbitKind145, &DrawOrbitKind145);
}
