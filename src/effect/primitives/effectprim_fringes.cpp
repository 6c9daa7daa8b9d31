#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Bands of quads per live part: the arc fringes (62, 34), laid out in texture columns through
// the preset emitter, and the five-sided tube (66).

namespace {
using SPoint = std::array<float, 3>;

constexpr int kFringeLastPoint = 20;

struct SFringeShape {
    int divisor; // the sweep over this is the angular step
    bool raised; // the inner edge at y = -size (62) or on the ground (34)
    bool leaning; // the fringe leans sideways (34) instead of outward (62)
};

// The points of the arc from `index` over `spin` degrees; each pair of neighbours is one
// segment. A sweep too small for a whole-degree step draws nothing for that part.
void DrawFringe(CEffectPrim& prim, const CMatrix& view, const SFringeShape& shape)
{
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        const int sweep = part.spin;
        const int step = sweep / shape.divisor;
        if (part.state != 1 || sweep <= 0 || step <= 0) {
            continue;
        }
        const float y0 = shape.raised ? -part.size : 0.0f;
        const float cosTilt = GetCos(part.shortParam);
        const float sinTilt = GetSin(part.shortParam);
        const SPoint shift = shape.leaning
            ? SPoint { float(SignedByte(part.bytes[0])), 0, float(SignedByte(part.bytes[1])) }
            : SPoint {};
        const int lean = k % 2 == 0 ? 90 : 270;
        int i = 0;
        for (int c = 0; c < sweep; c += step) {
            // The ring closes exactly on its start.
            const int a = (sweep == 360 && i == kFringeLastPoint) ? int(part.index) : part.index + c;
            const int towards = shape.leaning ? lean - a : a;
            const float w = part.params[std::size_t(i)];
            const SPoint inner { part.param * GetCos(a), y0, part.param * GetSin(a) };
            const SPoint outer { inner[0] + w * cosTilt * GetCos(towards), inner[1] - w * sinTilt,
                inner[2] + w * cosTilt * GetSin(towards) };
            part.quad.p[0] = inner;
            part.quad.p[1] = outer;
            if (i > 0) {
                prim.EmitPresetQuad(i - 1, part.alpha,
                    MakePrimQuad(PointSum(part.quad.p[2], shift), PointSum(inner, shift), PointSum(outer, shift),
                        PointSum(part.quad.p[3], shift)),
                    view, 0);
            }
            part.quad.p[2] = inner;
            part.quad.p[3] = outer;
            i = std::min(i + 1, kFringeLastPoint);
        }
    }
}

void DrawKind62(CEffectPrim& prim, const CMatrix& view)
{
    DrawFringe(prim, view, { 21, true, false });
}

void DrawKind34(CEffectPrim& prim, const CMatrix& view)
{
    DrawFringe(prim, view, { 9, false, true });
}

// yaw is the mode: 2 opens to 180 degrees and fades late, 1 fades and widens after age 20,
// 3 never fades after age 1400.
bool StepKind62(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        const int mode = part.yaw;
        part.index = TurnDegrees(part.index, 5);
        part.spin = std::int16_t(std::min(part.spin + 3, mode == 2 ? 180 : 120));
        if (mode == 2) {
            if (part.age > 50) {
                FadePartAlpha(part, 1);
            }
            if (part.age > 12) {
                part.param += 0.1f;
            }
        } else if (mode == 1 && part.age > 20) {
            FadePartAlpha(part, 2);
            part.param += 0.1f;
        }
        if (part.age > 1400) {
            FadePartAlpha(part, mode != 3 ? 3 : 0);
        }
        if (part.age < 12) {
            if (mode == 2) {
                ++part.alpha;
            } else {
                RaisePartAlpha(part, 10, 250);
            }
        }
    });
    return true;
}

// Each time the alpha runs out the radius and the tilt jump back; after age 30 the part ends.
bool StepKind34(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        part.param -= 0.01f;
        if (part.age >= 10) {
            part.alpha = std::int16_t(part.alpha - 1);
            if (part.alpha <= 0) {
                part.alpha = 0;
                part.param = 20.0f;
                part.shortParam = 90;
                if (part.age > 30) {
                    part.state = 0;
                }
            }
        } else {
            part.alpha = std::int16_t(part.alpha + 10);
        }
        part.params.fill(GetSin(part.age) * part.size);
    });
    return true;
}

// Parts with any positive state step; bytes[0] is the mode (13: blue, fades in only).
bool StepKind66(CEffectPrim& prim)
{
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state == 0) {
            continue;
        }
        ++part.age;
        part.index = TurnDegrees(part.index, 0);
        const int mode = part.bytes[0];
        if (mode >= 11) {
            if (part.age <= 40) {
                ++part.alpha;
            }
            if (mode != 13 && part.age > 140) {
                --part.alpha;
            }
            FadePartAlpha(part, 0);
        }
        if (k % 2 == 1) {
            part.size = part.params[0] + 0.5f * GetSin((part.age % 720) / 2);
        }
    }
    return true;
}

void DrawKind66(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float r = part.size;
        const SPoint& top = part.quad.p[1];
        const SPoint& bottom = part.quad.p[3];
        const SQuadLook look = part.bytes[0] == 13 ? PartLook(part.alpha, 80, 80, 255, kPartAdditive, true)
                                                   : PartLook(part.alpha, 230, 255, 230, kPartAdditive, true);
        const auto rim = [&](int i) {
            const int g = part.index + 72 * i;
            return SPoint { r * GetCos(g), 0, r * GetSin(g) };
        };
        for (int i = 1; i <= 5; ++i) {
            const SPoint before = rim(i - 1);
            const SPoint here = rim(i);
            prim.EmitQuad(MakePrimQuad(PointSum(top, before), PointSum(top, here), PointSum(bottom, here),
                              PointSum(bottom, before)),
                view, look);
        }
    }
}
} // namespace

void RegisterFringeKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 62, &StepKind62, &DrawKind62);
    FillPrimKind(rows, 34, &StepKind34, &DrawKind34);
    FillPrimKind(rows, 66, &StepKind66, &DrawKind66);
}
