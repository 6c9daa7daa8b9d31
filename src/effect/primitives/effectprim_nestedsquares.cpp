#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Ten nested camera-facing squares per part, hanging above the primitive, each with its own
// alpha in params[1..10]: kinds 68 and 147 (innermost first), which share the draw and differ
// in their fade steps, and kind 131 (outermost first), blue and growing as it fades.

namespace {
int NestedMode(const SPrimPart& part)
{
    return part.bytes[4];
}

float& NestedAlpha(SPrimPart& part, int square)
{
    return part.params[std::size_t(square)];
}

// Every square's alpha grows by `by` up to its own cap.
template <class Cap> void NestedRaise(SPrimPart& part, float by, Cap&& cap)
{
    for (int i = 1; i <= 10; ++i) {
        NestedAlpha(part, i) = std::min(NestedAlpha(part, i) + by, cap(i));
    }
}

void NestedFade(SPrimPart& part, int first, int last, float by)
{
    for (int i = first; i <= last; ++i) {
        NestedAlpha(part, i) = std::max(NestedAlpha(part, i) - by, 0.0f);
    }
}

// One square fades by 5; a fall that leaves it positive grows the base size by `growth`.
void NestedFadeGrowing(SPrimPart& part, int square, float growth)
{
    float& alpha = NestedAlpha(part, square);
    alpha -= 5.0f;
    if (alpha > 0) {
        part.param *= growth;
    }
    alpha = std::max(alpha, 0.0f);
}

// The step start of both kinds: camera angles, and mode 1 of part 0 follows the master.
template <class StepPart> bool NestedStep(CEffectPrim& prim, StepPart&& stepPart)
{
    prim.StoreCameraAngles();
    if (NestedMode(prim.m_part[0]) == 1) {
        prim.m_pos = prim.Master()->Position();
    }
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int) {
        if (part.age > 0) {
            stepPart(part);
        }
    });
    return true;
}

bool StepKind68(CEffectPrim& prim)
{
    return NestedStep(prim, [](SPrimPart& part) {
        const int mode = NestedMode(part);
        if (mode == 2) {
            if (part.age < 20) {
                NestedRaise(part, 13.0f, [](int i) { return float(10 + 23 * i); });
            } else {
                NestedFade(part, 1, 8, 2.0f);
                if (part.age > 100) {
                    NestedFadeGrowing(part, 9, 1.005f);
                    NestedFadeGrowing(part, 10, 1.005f);
                }
            }
            return;
        }
        if (part.age < 20) {
            NestedRaise(part, 13.0f, [](int i) { return float(50 + 20 * i); });
        } else {
            NestedFade(part, 1, 9, 5.0f);
            if (part.age > (mode == 4 ? 25 : 140)) {
                NestedFadeGrowing(part, 10, 1.01f);
            }
        }
        if (mode != 4 && part.age < 50) {
            part.param -= 0.1f;
        }
    });
}

bool StepKind147(CEffectPrim& prim)
{
    return NestedStep(prim, [](SPrimPart& part) {
        const int mode = NestedMode(part);
        if (part.age < 20) {
            NestedRaise(part, 10.0f, [](int i) { return float(50 + 20 * i); });
        } else {
            NestedFade(part, 1, 9, 4.0f);
            if ((mode == 6 || mode == 7) && part.age > 90) {
                NestedFadeGrowing(part, 10, 1.01f);
            }
        }
        if (part.age < 50) {
            part.param -= 0.2f;
        }
    });
}

// Flat corners at 45, 135, 225 and 315 degrees, offset sideways, turned to the camera and
// lowered; emitted in the order second, first, fourth, third.
SPrimQuad NestedFacing(const CEffectPrim& prim, const SPrimPart& part, SPrimQuad turned, float lower)
{
    for (auto& p : turned.p) {
        p[0] += part.params[0];
    }
    CEffectPrim::RotateQuad(turned, prim.m_part[0].yaw, prim.m_part[1].yaw);
    for (auto& p : turned.p) {
        p[1] -= lower;
    }
    return MakePrimQuad(turned.p[1], turned.p[0], turned.p[3], turned.p[2]);
}

void DrawNestedDiamonds(CEffectPrim& prim, const CMatrix& view)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const int mode = NestedMode(part);
        const bool flat = mode == 6 || mode == 7;
        const float step = mode == 2 || mode == 4 || mode == 5 ? 1.0f : 3.0f;
        const float lower = mode == 2 || mode == 4 || flat ? 40.0f : 30.0f;
        const std::array<int, 4> angles
            = flat ? std::array<int, 4> { 35, 145, 215, 325 } : std::array<int, 4> { 45, 135, 225, 315 };
        int red = 255;
        int blendMode = flat ? kPartAdditive : kPartAlphaBlend;
        if (mode == 0 || mode == 3) {
            red = mode == 0 ? 0 : 10;
        }
        const int slot = part.bytes[0];
        for (int i = 10; i >= 1; --i) {
            const float r = part.param + float(10 - i) * step;
            for (std::size_t c = 0; c < 4; ++c) {
                part.quad.p[c] = { GetCos(angles[c]) * r, 0, GetSin(angles[c]) * r };
            }
            const int alpha = WholeDegrees(NestedAlpha(part, i));
            if (alpha < 1) {
                continue;
            }
            const SPrimQuad square = NestedFacing(prim, part, part.quad, lower);
            if (mode == 3 && i == 10) {
                prim.EmitQuad(square, view, PartLook(alpha / 2, red, red, red, blendMode, false, slot));
            }
            prim.EmitQuad(square, view, PartLook(alpha, red, red, red, blendMode, false, slot));
            if (mode == 5 || flat) {
                for (auto& p : part.quad.p) {
                    p = PointScaled(p, 1.1f);
                }
                const SPrimQuad tinted = NestedFacing(prim, part, part.quad, mode == 5 ? 30.0f : 40.0f);
                const bool redTint = mode == 7;
                prim.EmitQuad(
                    tinted, view, PartLook(alpha, redTint ? 255 : 5, 5, redTint ? 5 : 255, kPartAdditive, false, slot));
            }
        }
    }
}

// Kind 131: the ten alphas rise in a cascade to caps of 70 (outermost) .. 250 (innermost), the
// outer nine fade from age 20 and the innermost after 100, while the set grows by 1 % a step.
bool StepNestedSquares(CEffectPrim& prim)
{
    return NestedStep(prim, [](SPrimPart& part) {
        if (part.age < 20) {
            NestedRaise(part, 13.0f, [](int i) { return float(50 + 20 * i); });
        } else {
            NestedFade(part, 1, 9, 5.0f);
            if (part.age > 100) {
                NestedFadeGrowing(part, 10, 1.01f);
            }
        }
        part.param *= 1.01f;
    });
}

// Kind 131, innermost square first; the corners of each square are stored in quad[2], quad[0],
// quad[1] and quad[3] even when its alpha leaves it undrawn.
void DrawNestedSquares(CEffectPrim& prim, const CMatrix& view)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const bool close = NestedMode(part) == 2;
        const float lower = close ? 40.0f : 30.0f;
        for (int j = 10; j >= 1; --j) {
            const int k = 10 - j;
            const SPrimQuad flat = FlatCorners(kFacingSquareAngles, part.param + float(close ? k : 3 * k));
            part.quad.p = { flat.p[1], flat.p[2], flat.p[0], flat.p[3] };
            const int alpha = WholeDegrees(NestedAlpha(part, j));
            if (alpha <= 0) {
                continue;
            }
            const int tint = k == 0 ? 55 : 5;
            prim.EmitQuad(NestedFacing(prim, part, flat, lower), view,
                PartLook(alpha, tint, tint, 255, kPartAdditive, false, part.bytes[0]));
        }
    }
}
} // namespace

void RegisterNestedSquareKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 68, &StepKind68, &DrawNestedDiamonds);
    FillPrimKind(rows, 147, &StepKind147, &DrawNestedDiamonds);
    FillPrimKind(rows, 131, &StepNestedSquares, &DrawNestedSquares);
}
