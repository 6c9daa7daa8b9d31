/*
 * Moves small groups of glow points step by step and draws each as an additive card turned to the
 * camera. The registered functions only forward to the CEffectPrim methods, where a step moves
 * m_pos to the master, shifts the offsets and updates each glow's alpha for the draw to read.
 * Kinds 111 and 115 keep alphas in params 12 to 14 and a look in params 15, which lets them share
 * one draw. Kind 130 needs all sixteen of those params for its wandering, so its alphas and
 * flicker counters live in bytes.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Camera-facing glows that wander about the primitive: three drifting glows per part (kind
// 111), three glows flying off (kind 115) and four glows wandering in a square (kind 130).
// The glow points are offsets from m_pos held in the part's quad: G0 in point 2, G1 in point
// 0, G2 in point 3, G3 in point 1.

namespace {
constexpr std::size_t kGlowPoint[4] = { 2, 0, 3, 1 };

// Returns a reference, so the steps move the stored offset itself, and steps and draws agree on
// which quad point belongs to which glow.
std::array<float, 3>& GlowPoint(SPrimPart& part, int glow)
{
    return part.quad.p[kGlowPoint[glow]];
}

float GlowSin(float degrees)
{
    return GetSin(WholeDegrees(degrees));
}

float GlowCos(float degrees)
{
    return GetCos(WholeDegrees(degrees));
}

// Wander pairs advance by 3 up and 2 down.
void GlowWander(SPrimPart& part, int pairs)
{
    // Pair i occupies params 2i and 2i + 1. Six pairs end at params 11, just below the triplet
    // alphas; eight pairs use params 0 to 15.
    for (int i = 0; i < pairs; ++i) {
        CEffectPrim::StepWobble(part.params[std::size_t(2 * i)], part.params[std::size_t(2 * i + 1)], 3.0f, 2.0f);
    }
}

int GlowByte(const SPrimPart& part, int index)
{
    return SignedByte(part.bytes[std::size_t(index)]);
}

void SetGlowByte(SPrimPart& part, int index, int value)
{
    // Values are stored modulo 256, so -1 is held as 255. Alphas and counters peak at 120, which
    // still fits a signed byte.
    part.bytes[std::size_t(index)] = std::uint8_t(value);
}

// The box and flicker rule of one kind-130 glow (alpha byte 11 + glow, flicker counter byte
// 7 + glow); true when it faded out of the box (the caller restarts it).
bool GlowBoxAndFlicker(SPrimPart& part, int glow, bool outside, int flickerChance)
{
    int alpha = GlowByte(part, 11 + glow);
    int counter = GlowByte(part, 7 + glow);
    // Outside the box the flicker counter stands still and the alpha drops by 2. The caller has
    // already added 1 if it was below 120, so the net loss is usually 1 a step. True comes back
    // once the result is below 2.
    if (outside) {
        SetGlowByte(part, 11 + glow, alpha - 2);
        return alpha - 2 < 2;
    }
    // The random draw comes first in the condition, so one is used for each glow inside the box
    // even when its alpha is too low to flicker.
    if (EffectRand(flickerChance) == 0 && alpha > 100 && counter == 0) {
        counter = 1;
    }
    if (counter > 0) {
        // A flicker dims by 6 a step until the counter reaches 91, then brightens by 4 up to 120,
        // and at 120 the counter returns to 0 so that another may start. The caller's added 1
        // makes the net change about 5 a step.
        ++counter;
        if (counter < 91) {
            alpha = std::max(alpha - 6, 0);
        } else if (counter < 120) {
            alpha = std::min(alpha + 4, 120);
        } else {
            counter = 0;
        }
    }
    SetGlowByte(part, 11 + glow, alpha);
    SetGlowByte(part, 7 + glow, counter);
    return false;
}

bool GlowOutsideBox(const std::array<float, 3>& point)
{
    // Only x and z are tested, each on its own, so the area is a square and height never takes a
    // glow out of it.
    return std::abs(WholeDegrees(point[0])) >= 30 || std::abs(WholeDegrees(point[2])) >= 30;
}

void GlowRespawn(std::array<float, 3>& point)
{
    // Draws a new x and z near the centre and leaves the height alone.
    point[0] = float(EffectRand(31) - 15);
    point[2] = float(EffectRand(31) - 15);
}

struct SGlowColor {
    int red, green, blue;
};

// The three glows' colours of a triplet look; false for a look that draws nothing.
bool GlowTripletColors(float look, std::array<SGlowColor, 3>& colors)
{
    static const SGlowColor kLooks[4] = { { 80, 80, 255 }, { 255, 200, 200 }, { 255, 160, 160 }, { 255, 120, 120 } };
    const int whole = WholeDegrees(look);
    // Accepts only the exact whole numbers 0 to 4; a look of 2.5 fails because its whole value
    // differs from it. Look 4 is handled before the table is indexed, as the table has four rows.
    if (float(whole) != look || whole < 0 || whole > 4) {
        return false;
    }
    if (whole == 4) {
        colors = { SGlowColor { 40, 40, 255 }, SGlowColor { 10, 10, 255 }, SGlowColor { 70, 70, 255 } };
    } else {
        colors.fill(kLooks[whole]);
    }
    return true;
}

bool StepGlowKind111(CEffectPrim& prim)
{
    prim.StepDriftingTriplets();
    return true;
}

bool StepGlowKind115(CEffectPrim& prim)
{
    prim.StepFlyingTriplets();
    return true;
}

bool StepGlowKind130(CEffectPrim& prim)
{
    prim.StepWanderingQuartets();
    return true;
}

void DrawGlowKind111(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawGlowTriplets(view);
}

void DrawGlowKind130(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawGlowQuartets(view);
}
} // namespace

void CEffectPrim::StepDriftingTriplets()
{
    StoreCameraAngles();
    m_pos = m_master->Position();
    StepLiveParts(*this, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        GlowWander(part, 6);
        for (int g = 0; g < 3; ++g) {
            // Each alpha gains 20 a step below age 10, holds through age 30, then loses 3 a step
            // down to 0.
            float& alpha = part.params[std::size_t(12 + g)];
            if (part.age < 10) {
                alpha += 20.0f;
            }
            if (part.age > 30) {
                alpha = std::max(alpha - 3.0f, 0.0f);
            }
        }
        const float s = part.size;
        const auto c = [&](int pair) { return GlowSin(part.params[std::size_t(2 * pair)]); };
        auto& g0 = GlowPoint(part, 0);
        // Glow 0 rises by s a step and sways only while above the base, where y is negative. Glow
        // 1 sinks at the same rate and stops swaying once it reaches the base, and glow 2 keeps
        // its height with a sway 1.2 times as wide.
        if (g0[1] < 0) {
            g0[0] += c(0) * s;
            g0[2] += c(1) * s;
        }
        g0[1] -= s;
        auto& g1 = GlowPoint(part, 1);
        if (g1[1] < 0) {
            g1[0] -= c(2) * s;
            g1[2] -= c(3) * s;
        }
        g1[1] += s;
        auto& g2 = GlowPoint(part, 2);
        if (g2[1] < 0) {
            g2[0] += c(4) * s * 1.2f;
            g2[2] -= c(5) * s * 1.2f;
        }
    });
}

void CEffectPrim::StepFlyingTriplets()
{
    StoreCameraAngles();
    m_pos = m_master->Position();
    StepLiveParts(*this, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        const float s = part.size;
        for (int g = 0; g < 3; ++g) {
            const float yaw = part.params[std::size_t(4 * g)];
            const float pitch = part.params[std::size_t(4 * g + 2)];
            auto& point = GlowPoint(part, g);
            // Yaw and pitch give a direction, and the glow moves s along it: at pitch 30 with s =
            // 2 it rises by 1 and covers about 1.73 on the ground. A yaw of 0 points along +z.
            point[1] -= GlowSin(pitch) * s;
            const float h = GlowCos(pitch) * s;
            point[0] += GlowSin(yaw) * h;
            point[2] += GlowCos(yaw) * h;
        }
        if (part.age > 25) {
            // The speed drops by a tenth a step after age 25, from 1 to 0.9 to 0.81. The moves
            // above used the earlier value, so the slowdown shows from the next step on.
            part.size *= 0.9f;
            for (int g = 0; g < 3; ++g) {
                float& alpha = part.params[std::size_t(12 + g)];
                alpha = std::max(alpha - 6.0f, 0.0f);
            }
        }
    });
}

void CEffectPrim::StepWanderingQuartets()
{
    StoreCameraAngles();
    m_pos = m_master->Position();
    for (SPrimPart& part : m_part) {
        ++part.age;
        if (part.state != 1) {
            continue;
        }
        // In bobbing mode only glow 0 is moved and brightened, and it goes up and down instead of
        // across.
        const bool bobbing = part.bytes[0] == 1;
        for (int g = 0; g < (bobbing ? 1 : 4); ++g) {
            const int alpha = GlowByte(part, 11 + g);
            if (alpha < 120) {
                SetGlowByte(part, 11 + g, alpha + 1);
            }
        }
        // The sine is scaled by f, so a glow moves at most 0.03 or 0.05 along an axis in one step.
        const float f = bobbing ? 0.03f : 0.05f;
        GlowWander(part, 8);
        const auto c = [&](int pair) { return GlowSin(part.params[std::size_t(2 * pair)]) * f; };
        auto& g0 = GlowPoint(part, 0);
        if (bobbing) {
            g0[1] += c(0);
        } else {
            g0[0] += c(0);
            g0[2] += c(1);
        }
        // Bobbing leaves x and z unchanged, so the age limit of 3000 is what sends that glow into
        // its fade. When the fade ends, the age and the offset start again from zero.
        const bool outside = GlowOutsideBox(g0) || (bobbing && part.age > 3000);
        if (GlowBoxAndFlicker(part, 0, outside, bobbing ? 20 : 125)) {
            if (bobbing) {
                part.age = 0;
                g0 = {};
            } else {
                GlowRespawn(g0);
            }
        }
        if (bobbing) {
            // The single live part of this mode ends the step; later parts are not even aged.
            return;
        }
        // Glow g takes pairs 2g and 2g + 1, so glow 3 reads params 12 and 14. With glow 0 moving
        // by (+, +), the four sign pairs all differ.
        constexpr float kMoves[3][2] = { { -1, -1 }, { 1, -1 }, { -1, 1 } };
        for (int g = 1; g < 4; ++g) {
            auto& point = GlowPoint(part, g);
            point[0] += kMoves[g - 1][0] * c(2 * g);
            point[2] += kMoves[g - 1][1] * c(2 * g + 1);
            if (GlowBoxAndFlicker(part, g, GlowOutsideBox(point), 125)) {
                GlowRespawn(point);
            }
        }
    }
}

void CEffectPrim::DrawGlowTriplets(const CMatrix& view)
{
    for (SPrimPart& part : m_part) {
        std::array<SGlowColor, 3> colors {};
        if (part.state != 1 || !GlowTripletColors(part.params[15], colors)) {
            continue;
        }
        for (int g = 0; g < 3; ++g) {
            const SPrimQuad card = FacingCard(*this, part.param, kFacingSquareAngles, GlowPoint(part, g));
            // The glow does not show below the primitive's base.
            if (card.p[0][1] > 0) {
                continue;
            }
            // Only negative alphas are raised to 0 here; no upper limit is applied before
            // PartLook.
            const int alpha = std::max(WholeDegrees(part.params[std::size_t(12 + g)]), 0);
            const SGlowColor& color = colors[std::size_t(g)];
            EmitQuad(card, view, PartLook(alpha, color.red, color.green, color.blue, kPartAdditive));
        }
    }
}

void CEffectPrim::DrawGlowQuartets(const CMatrix& view)
{
    for (SPrimPart& part : m_part) {
        if (part.state != 1) {
            continue;
        }
        const int look = part.bytes[5];
        const SGlowColor color = look == 7 ? SGlowColor { 250, 70, 100 }
            : look == 8                    ? SGlowColor { 250, 250, 10 }
            : look == 10                   ? SGlowColor { 250, 250, 250 }
                                           : SGlowColor { 70, 120, 100 };
        for (int g = 0; g < 4; ++g) {
            // The stored alpha is doubled, so its peak of 120 draws as 240 and a stored -1 draws
            // as 0. All four glows are emitted even in bobbing mode, where the step leaves the
            // alphas of glows 1 to 3 as they were.
            const int alpha = std::max(2 * GlowByte(part, 11 + g), 0);
            const SPrimQuad card = FacingCard(*this, part.param, kFacingSquareAngles, GlowPoint(part, g));
            EmitQuad(card, view, PartLook(alpha, color.red, color.green, color.blue, kPartAdditive));
        }
    }
}

void RegisterWanderingGlowKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 111, &StepGlowKind111, &DrawGlowKind111);
    // Kind 115 uses the draw of kind 111, so both steps must keep alphas and look in the same
    // params.
    FillPrimKind(rows, 115, &StepGlowKind115, &DrawGlowKind111);
    FillPrimKind(rows, 130, &StepGlowKind130, &DrawGlowKind130);
}
