/*
 * Moves and draws small cards that each keep their own position inside the part: quad point 0 for
 * flakes and darts, point 2 for hopping cards and wisps. Step functions advance age, alpha and
 * position, and the draws build a square around the stored point without changing the part. Up is
 * negative y. Kinds 86 and 92 share one step body and one draw, and differ just in whether the
 * heading is chosen at launch.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Particle cards, one small square per part on its own path: tumbling flakes that respawn
// above (78), flat darts flying outward (86 aims at m_offset, 92 keeps its direction),
// camera-facing cards hopping along a direction (94) and rising wisps drifting on two wander
// angles (96). None follows the master after launch.

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace particlecards {
using SPoint = std::array<float, 3>;

// A flake falls three times in all: it respawns while its count stays below this.
constexpr int kFlakeFalls = 3;
// Ninety steps at 2 degrees each take the hop's sine from 0 to 180, exactly one arc.
constexpr int kHopSteps = 90;

bool StepFlakes(CEffectPrim& prim)
{
    for (auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        // The tumble angle is in shortParam; spin is free to count the landings instead.
        part.shortParam = TurnDegrees(part.shortParam, 2);
        ++part.age;
        SPoint& at = part.quad.p[0];
        at[1] += part.param;
        // Within 10 units of the ground the flake fades by 10 a step while it goes on sinking.
        if (at[1] > -10.0f) {
            part.alpha = std::int16_t(part.alpha - 10);
            if (part.alpha < 0) {
                part.alpha = 0;
                // After the last fall this branch keeps running on each step with the alpha held
                // at 0, so the count has to saturate rather than wrap back below the limit.
                part.spin = Int16Sat(part.spin + 1);
                if (part.spin < kFlakeFalls) {
                    at[0] = float(EffectRand(101) - 50);
                    at[2] = float(EffectRand(101) - 50);
                    at[1] = float(-110 - EffectRand(50));
                    // Resetting the age reopens the 60-step fade-in below; without it a respawned
                    // flake would stay dark.
                    part.age = 0;
                }
            }
        }
        if (part.age < 60) {
            RaisePartAlpha(part, 5, 250);
        }
    }
    return true;
}

void DrawFlakes(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const float s = part.size;
        const float cosR = GetCos(part.shortParam);
        const float sinR = GetSin(part.shortParam);
        SPrimQuad quad;
        for (int q = 0; q < 4; ++q) {
            // Four corners 90 degrees apart form a square, tilted about the x axis by shortParam:
            // at 0 it stands upright, at 90 it lies flat.
            const int c = PosMod(part.index + 90 * q, 360);
            quad.p[std::size_t(q)]
                = PointSum(part.quad.p[0], { GetCos(c) * s, GetSin(c) * s * cosR, GetSin(c) * s * sinR });
        }
        prim.EmitQuad(quad, view,
            PartLook(part.alpha, WholeDegrees(part.params[0]), WholeDegrees(part.params[1]),
                WholeDegrees(part.params[2]), kPartAdditive));
    }
}

// The dart step of kinds 86 (aimed = true) and 92.
void StepDarts(CEffectPrim& prim, bool aimed)
{
    for (auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        // The phases go by the age before counting, so the launch branch runs once, on the step
        // that brings the age to 1. A negative start age delays it.
        const int before = part.age++;
        if (part.age <= 0) {
            continue;
        }
        if (before == 0) {
            if (aimed) {
                // The scatter is 5 degrees to either side for variant 1 and 15 for the rest.
                // PosMod brings a negative sum back into 0..359.
                const int spread = part.bytes[1] == 1 ? 5 : 15;
                const int bearing = GetDirAngle(prim.m_offset[0] - prim.m_pos[0], prim.m_offset[2] - prim.m_pos[2]);
                part.index = std::int16_t(PosMod(bearing + EffectRand(2 * spread + 1) - spread, 360));
            }
        } else if (before < 10) {
            // Nine steps of 10 add 90. From there the fade of 5 a step reaches 0 after 18 steps,
            // and the 19th goes negative and switches the part off.
            part.alpha = Int16Sat(part.alpha + 10);
            part.params[1] *= 1.02f;
        } else {
            part.alpha = std::int16_t(part.alpha - 5);
            // Speed compounds, 2 percent a step while brightening and 4 percent while fading, so
            // darts accelerate until they vanish.
            part.params[1] *= 1.04f;
            if (part.alpha < 0) {
                part.alpha = 0;
                part.state = 0;
            }
        }
        MoveAlongHeading(part.quad.p[0], part.index, part.params[1]);
    }
}

bool StepAimedDarts(CEffectPrim& prim)
{
    StepDarts(prim, true);
    return true;
}

bool StepStraightDarts(CEffectPrim& prim)
{
    StepDarts(prim, false);
    return true;
}

void DrawDarts(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        SQuadLook look = PartLook(part.alpha, 200, 200, 255, kPartAlphaBlend, true);
        if (part.bytes[1] == 1) {
            // Variant 1 shows texture slots 0 to 3 for six ages each, a loop of 24; the guard
            // keeps a delayed dart on slot 0.
            look = PartLook(part.alpha, 205, 205, 255, kPartAdditive, true, part.age < 1 ? 0 : PosMod(part.age / 6, 4));
        } else if (part.bytes[1] == 2) {
            look = PartLook(part.alpha, 0, 255, 0, kPartAlphaBlend, true);
        }
        SPrimQuad quad = FlatSquare(part.index + 45, part.param);
        MoveQuad(quad, part.quad.p[0]);
        prim.EmitQuad(quad, view, look);
    }
}

bool StepHoppingCards(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    for (auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const int n = ++part.age;
        if (n <= 0) {
            continue;
        }
        // After step 90 the position is no longer touched and the card rests where it came down.
        if (n <= kHopSteps) {
            const float v = part.size;
            SPoint& at = part.quad.p[2];
            at[0] += GetCos(part.shortParam) * v;
            at[2] += GetSin(part.shortParam) * v;
            // The height is computed afresh from the launch height in point 0, so no error builds
            // up. With size 0.2 the peak is 10 units at step 45, and the card travels 18 units in
            // total.
            at[1] = part.quad.p[0][1] - GetSin((2 * n) % 360) * v * 50.0f;
        }
        // Twenty-five steps of 2 add 50; the fade by 1 from step 71 uses that up at step 120.
        if (n <= 25) {
            part.alpha = Int16Sat(part.alpha + 2);
        } else if (n > 70) {
            FadePartAlpha(part, 1);
        }
    }
    return true;
}

bool StepRisingWisps(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    for (auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const int n = ++part.age;
        if (n <= 0) {
            continue;
        }
        // Steps 1 to 29 add 145 in all, which the fade by 2 uses up around step 102.
        if (n < 30) {
            part.alpha = Int16Sat(part.alpha + 5);
        } else {
            FadePartAlpha(part, 2);
        }
        CEffectPrim::StepWobble(part.params[0], part.params[1], 3, 2);
        CEffectPrim::StepWobble(part.params[2], part.params[3], 3, 2);
        SPoint& at = part.quad.p[2];
        // The sideways drift applies just above the ground; a wisp starting below it first rises
        // straight up.
        if (at[1] < 0) {
            at[0] += GetSin(WholeDegrees(part.params[0])) * 0.03f;
            at[2] += GetSin(WholeDegrees(part.params[2])) * 0.03f;
        }
        at[1] -= part.size;
    }
    return true;
}

void DrawHoppingCards(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        // The card turns to the camera around point 2, the moving position; point 0 remains the
        // launch height.
        const SPrimQuad quad = FacingCard(prim, part.param, kFacingSquareAngles, part.quad.p[2]);
        prim.EmitQuad(quad, view, PartLook(part.alpha, 255, 255, 255, kPartAlphaBlend));
    }
}

void DrawRisingWisps(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SPrimQuad quad = FacingCard(prim, part.param, kFacingSquareAngles, part.quad.p[2]);
        // Below the ground plane the wisp is hidden.
        if (quad.p[1][1] > 0) {
            continue;
        }
        // White unless bytes[0] picks the bluish (2) or dark grey (3) tint.
        int red = 255, green = 255, blue = 255;
        if (part.bytes[0] == 2) {
            red = green = 105;
            blue = 225;
        } else if (part.bytes[0] == 3) {
            red = green = blue = 55;
        }
        prim.EmitQuad(quad, view, PartLook(part.alpha, red, green, blue, kPartAdditive));
    }
}
} // namespace particlecards
} // namespace

void RegisterParticleCardKinds(PrimKindRows& rows)
{
    // Each row pairs a step with the draw that reads the same quad point, so the two must be
    // changed together.
    FillPrimKind(rows, 78, &particlecards::StepFlakes, &particlecards::DrawFlakes);
    FillPrimKind(rows, 86, &particlecards::StepAimedDarts, &particlecards::DrawDarts);
    FillPrimKind(rows, 92, &particlecards::StepStraightDarts, &particlecards::DrawDarts);
    FillPrimKind(rows, 94, &particlecards::StepHoppingCards, &particlecards::DrawHoppingCards);
    FillPrimKind(rows, 96, &particlecards::StepRisingWisps, &particlecards::DrawRisingWisps);
}
