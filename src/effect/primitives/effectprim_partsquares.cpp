/*
 * Steps and draws flat squares centred on the master. The step functions copy the master's
 * position, then change the parts' own fields: index as turn angle, shortParam as the phase of a
 * size pulse, param as base size, and age and alpha for fading. DrawPartSquares later turns those
 * fields into corners and picks colour and blending from m_scale, so step and draw meet only in
 * the prim's state. RegisterPartSquareKinds ties each step function to the shared draw.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Flat squares lying on the ground in colour looks: kinds 26, 28, 39, 67, 88 and 161, all
// drawn by DrawPartSquares.

namespace {
// One row of the colour table: the m_scale value that selects it, and the values DrawPartSquares
// hands to PartLook and its emit loop.
struct SSquareLook {
    float look; // m_scale, compared exactly
    int red, green, blue;
    int blendMode;
    int depthMode;
    int quads; // additive looks drawn twice show brighter
};

// Each look value appears once, so the order of the rows has no effect on the result.
constexpr SSquareLook kSquareLooks[] = {
    { 100.0f, 255, 255, 255, kPartAdditive, 0, 2 },
    { 101.0f, 255, 0, 0, kPartAdditive, 0, 2 },
    { 102.0f, 255, 255, 0, kPartAdditive, 0, 1 },
    { 110.0f, 255, 255, 255, kPartAlphaBlend, 0, 1 },
    { 111.0f, 55, 55, 255, kPartAdditive, 0, 1 },
    { 112.0f, 105, 225, 105, kPartAdditive, 0, 1 },
    { 113.0f, 5, 5, 255, kPartAdditive, 1, 1 },
    { 114.0f, 155, 5, 5, kPartAdditive, 1, 1 },
    { 15.0f, 35, 255, 35, kPartAdditive, 0, 1 },
    { 17.0f, 105, 105, 255, kPartAdditive, 0, 1 },
    { 18.0f, 35, 35, 255, kPartAdditive, 0, 1 },
    { 0.0f, 255, 255, 255, kPartAlphaBlend, 0, 1 },
};
// Reached only as the fallback, never by its own look value. Looks 4 and 10, which UsesOwnAngle
// names, have no row above and are drawn with this one.
constexpr SSquareLook kOtherSquareLook { -1.0f, 255, 255, 255, kPartAdditive, 0, 1 };

const SSquareLook& SquareLook(float look)
{
    for (const auto& row : kSquareLooks) {
        // The match is exact, so a scale of 100.5 does not pick the row for 100 but falls through
        // to white additive.
        if (row.look == look) {
            return row;
        }
    }
    return kOtherSquareLook;
}

// Looks that turn each square by its own index; the others lay the parts 23 degrees apart.
bool UsesOwnAngle(float look, const SPrimPart& part)
{
    // Where this is false the angle is fixed by the part's place in the array, so steps that
    // change index do not turn the square on screen.
    return look == 100.0f || look == 10.0f || look == 0.0f || look >= 110.0f
        || (look == 4.0f && part.params[4] == 4.0f);
}

void AdvanceSquareFrame(CEffectPrim& prim)
{
    // The squares always draw slot 0; the frame only counts for the recipes.
    prim.AdvanceTextureFrame();
}

bool StepKind26(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    SPrimPart& part = prim.m_part[0];
    if (part.params[4] == 14.0f) {
        // Turning backwards wraps by hand to keep index in 0 to 359: from 0 it goes to -1 and then
        // to 359.
        part.index = std::int16_t(part.index - 1 < 0 ? part.index - 1 + 360 : part.index - 1);
    } else {
        part.index = TurnDegrees(part.index, 1);
    }
    AdvanceSquareFrame(prim);
    return true;
}

bool StepKind28(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    for (int k = 0; k < 2; ++k) {
        auto& part = prim.m_part[std::size_t(k)];
        // The phase feeds the sine in DrawPartSquares, so 3 degrees a step gives one full pulse in
        // 120 steps.
        part.shortParam = TurnDegrees(part.shortParam, 3);
    }
    AdvanceSquareFrame(prim);
    return true;
}

// params[4] chooses the motion of each live part. Mode 4 turns by 6 and pulses by 3, mode 2 only
// pulses, by 1, and modes 11 and 12 only turn, by 3. Mode 10 turns by 3 and changes its base size;
// other values pulse by 3 without turning.
bool StepKind39(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    for (int k = 0; k < 2; ++k) {
        auto& part = prim.m_part[std::size_t(k)];
        if (part.state != 1) {
            continue;
        }
        const float mode = part.params[4];
        const bool wide = mode == 10.0f || mode == 11.0f || mode == 12.0f;
        if (mode == 4.0f) {
            part.index = TurnDegrees(part.index, 6);
        } else if (wide) {
            part.index = TurnDegrees(part.index, 3);
        }
        if (mode == 2.0f) {
            ++part.shortParam;
        } else if (mode == 10.0f) {
            // The turn angle doubles as a clock for the size: it shrinks while index is at most
            // 180 and grows beyond that.
            part.param += part.index > 180 ? 0.3f : -0.3f;
        } else if (!wide) {
            part.shortParam = std::int16_t(part.shortParam + 3);
        }
        // Adding 0 degrees only brings the phase back into range after the plain additions above.
        part.shortParam = TurnDegrees(part.shortParam, 0);
    }
    return true;
}

bool StepKind67(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    SPrimPart& part = prim.m_part[0];
    ++part.age;
    // Fades on odd ages only, so alpha drops every second step; an age that starts below zero
    // delays the fade.
    if (part.age > 0 && part.age % 2 == 1) {
        FadePartAlpha(part, 1);
    }
    part.alpha = std::int16_t(std::max<int>(part.alpha, 0));
    return true;
}

// Parts whose state reads as a positive signed byte step; only state 1 is drawn.
bool StepKind88(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    for (auto& part : prim.m_part) {
        if (SignedByte(part.state) <= 0) {
            continue;
        }
        ++part.age;
        // A negative starting age works as a delay: until age passes zero the part neither
        // brightens nor grows.
        if (part.age <= 0) {
            continue;
        }
        if (part.age <= 10) {
            // Ten brightening steps add 20 to alpha in total, or 60 for look 113, before the slow
            // fade takes over.
            part.alpha = std::int16_t(part.alpha + (prim.m_scale == 113.0f ? 6 : 2));
        } else {
            FadePartAlpha(part, 1);
        }
        // Growth compounds, so the size nearly doubles in ten steps (1.07 to the tenth is about
        // 1.97).
        part.param *= 1.07f;
    }
    return true;
}

// Both squares fade in the last 25 steps whether or not they are live.
bool StepKind161(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    for (int k = 0; k < 2; ++k) {
        auto& part = prim.m_part[std::size_t(k)];
        ++part.age;
        part.shortParam = TurnDegrees(part.shortParam, 3);
        // With a duration of 100 the first fade comes when age reaches 76.
        if (part.age > prim.m_duration - 25) {
            FadePartAlpha(part, 8);
        }
    }
    return true;
}

// A free function with the signature FillPrimKind is given, passing the call on to the member.
void DrawSquares(CEffectPrim& prim, const CMatrix& view)
{
    prim.DrawPartSquares(view);
}
} // namespace

void CEffectPrim::DrawPartSquares(const CMatrix& view)
{
    const SSquareLook& look = SquareLook(m_scale);
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = m_part[std::size_t(k)];
        if (part.state != 1) {
            continue;
        }
        const int a = UsesOwnAngle(m_scale, part) ? int(part.index) : 23 * k;
        // h is the distance from centre to corner, not half a side. The sine moves it between 0.8
        // and 1.0 times param: with param 10, phase 0 gives 9, phase 90 gives 10 and phase 270
        // gives 8.
        const double h
            = (double(GetSin(part.shortParam)) + 1.0) * (double(part.param) * 0.1) + double(part.param) * 0.8;
        const float y = part.params[0];
        // All four corners share one y, which keeps the square level. They are relative to the
        // centre; m_pos is not added here.
        const auto corner = [&](int angle) {
            const int phi = TurnDegrees(angle, 0);
            return std::array<float, 3> { float(GetCos(phi) * h), y, float(GetSin(phi) * h) };
        };
        // Slots 2, 0, 1, 3 take the corners in turning order, and MakePrimQuad below receives them
        // in that same slot order, so both must change together.
        part.quad.p[2] = corner(a);
        part.quad.p[0] = corner(a + 90);
        part.quad.p[1] = corner(a + 180);
        part.quad.p[3] = corner(a + 270);
        const SPrimQuad square = MakePrimQuad(part.quad.p[2], part.quad.p[0], part.quad.p[1], part.quad.p[3]);
        const SQuadLook quadLook
            = PartLook(part.alpha, look.red, look.green, look.blue, look.blendMode, false, 0, look.depthMode);
        for (int q = 0; q < look.quads; ++q) {
            EmitQuad(square, view, quadLook);
        }
    }
}

void RegisterPartSquareKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 26, &StepKind26, &DrawSquares);
    FillPrimKind(rows, 28, &StepKind28, &DrawSquares);
    FillPrimKind(rows, 39, &StepKind39, &DrawSquares);
    FillPrimKind(rows, 67, &StepKind67, &DrawSquares);
    FillPrimKind(rows, 88, &StepKind88, &DrawSquares);
    FillPrimKind(rows, 161, &StepKind161, &DrawSquares);
}
