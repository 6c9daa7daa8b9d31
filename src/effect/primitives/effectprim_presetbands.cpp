#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primownerheading.h"
#include "effect/primitives/primpartmath.h"
#include "effect/primitives/primringpoints.h"

#include <algorithm>

// Ring bands in the colour preset of m_scale: a flashing ring tilted up out of the ground (73),
// a ring drawn ten times with a width per point (74), rings in a tilted plane (77, and 91,
// which grows and wobbles) and an upright ring beside the master's owner (105). `spin` is the
// arc, `param` the radius; the start angle is `index`, for kind 105 `shortParam`.

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace presetbands {
using SPoint = std::array<float, 3>;

constexpr int kBandSegments = 20;
constexpr int kWidthSegments = 10;
constexpr int kWidthPasses = 10;
constexpr int kLastPoint = 20;
// Kind 73 starts no further part once this many triangle records are used.
constexpr int kFlashTriangleLimit = 256;

// The band of one part: point numbers continue from `number` (kind 74 keeps counting across
// its passes), widths and columns are held at the last point, and a segment joins every point
// to the one before it.
struct SBandWalk {
    CEffectPrim& prim;
    const CMatrix& view;
    const SPrimPart& part;
    int number = 0;
    SPoint previousInner {};
    SPoint previousOuter {};

    template <class Points> void Walk(int start, int segments, Points&& points)
    {
        WalkRingPoints(start, part.spin, segments, start, [&](int, int a) {
            const int i = std::min(number, kLastPoint);
            const auto [inner, outer] = points(a, i);
            if (number > 0) {
                prim.EmitPresetQuad(
                    i - 1, part.alpha, MakePrimQuad(previousInner, inner, outer, previousOuter), view, 0);
            }
            previousInner = inner;
            previousOuter = outer;
            ++number;
        });
    }
};

using SBandPoints = std::pair<SPoint, SPoint>;

// A band standing out from the ring at tilt t by width m, on a ring at height y.
SBandPoints TiltedBand(float radius, int a, int t, float m, float y)
{
    const SPoint inner { radius * GetCos(a), y, radius * GetSin(a) };
    const float out = GetCos(t) * m;
    return { inner, PointSum(inner, { out * GetCos(a), -(GetSin(t) * m), out * GetSin(a) }) };
}

bool StepFlashRings(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        part.shortParam = std::max<std::int16_t>(part.shortParam, 0);
        if (part.index >= 360) {
            part.index = std::int16_t(part.index - 360);
        }
        if (part.age < 9) {
            const bool strong = part.yaw == 0;
            RaisePartAlpha(part, strong ? 10 : 5, strong ? 80 : 40);
            return;
        }
        part.alpha = std::int16_t(part.alpha - 30);
        if (part.alpha < 0) {
            part.alpha = 0;
            part.state = 0;
        }
    });
    return true;
}

void DrawFlashRings(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (prim.TrianglesUsed() >= kFlashTriangleLimit) {
            return;
        }
        if (part.state != 1) {
            continue;
        }
        SBandWalk band { prim, view, part };
        band.Walk(part.index, kBandSegments,
            [&](int a, int) { return TiltedBand(part.param, a, part.shortParam, part.size, -3.0f); });
    }
}

bool StepWidthRings(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.age - 1 < 10 && part.alpha < 100) {
            ++part.alpha;
        }
    });
    return true;
}

void DrawWidthRings(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        SBandWalk band { prim, view, part };
        for (int pass = 0; pass < kWidthPasses; ++pass) {
            band.Walk(part.index, kWidthSegments, [&](int a, int i) {
                return TiltedBand(part.param, a, part.shortParam, part.params[std::size_t(i)], 0.0f);
            });
        }
    }
}

// The start angle advanced by params[1], truncated, less 360 at 360 or more.
void TurnStartAngle(SPrimPart& part)
{
    const int turned = WholeDegrees(float(part.index) + part.params[1]);
    part.index = Int16Sat(turned >= 360 ? turned - 360 : turned);
}

bool StepTiltedRings(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) { TurnStartAngle(part); });
    return true;
}

bool StepGrowingTiltedRings(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        if (part.age <= 25) {
            part.alpha = Int16Sat(part.alpha + 2);
        } else if (part.age > 70) {
            FadePartAlpha(part, 2);
        }
        part.param *= 1.01f;
        const int wobble = EffectRand() % 2 == 0 ? 2 : 1;
        part.shortParam = TurnDegrees(part.shortParam, wobble);
        TurnStartAngle(part);
    });
    return true;
}

void DrawTiltedRings(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const float cosT = GetCos(part.shortParam);
        const float sinT = GetSin(part.shortParam);
        const float m = part.size;
        const float h = part.params[0];
        SBandWalk band { prim, view, part };
        band.Walk(part.index, kBandSegments, [&](int a, int) {
            const float rc = part.param * GetCos(a);
            const float z = part.param * GetSin(a);
            return SBandPoints { { rc * cosT - m * sinT, rc * sinT + m * cosT + h, z },
                { rc * cosT + m * sinT, rc * sinT - m * cosT + h, z } };
        });
    }
}

bool StepSideRings(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int k) {
        if (part.age <= 0) {
            return;
        }
        if (k < 2) {
            part.shortParam = TurnDegrees(part.shortParam, 1);
        }
        part.index = std::int16_t(OwnerHeadingBehind(prim, part.index));
        part.quad.p[1][0] = -5.0f * GetSin(part.index);
        part.quad.p[1][2] = 5.0f * GetCos(part.index);
        if (part.alpha < 40) {
            part.alpha = std::int16_t(part.alpha + 5);
        }
    });
    return true;
}

void DrawSideRings(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const float cosF = GetCos(part.index);
        const float sinF = GetSin(part.index);
        const float ox = part.quad.p[1][0];
        const float oz = part.quad.p[1][2];
        const float w = part.params[0];
        const float c = part.size;
        const float r = part.param;
        const float r2 = r * (1.0f + 0.1f * w);
        SBandWalk band { prim, view, part };
        band.Walk(part.shortParam, kBandSegments, [&](int a, int) {
            return SBandPoints { { ox + r * GetSin(a) * cosF, r * GetCos(a) - c, oz + r * GetSin(a) * sinF },
                { r2 * GetSin(a) * cosF - w * ox, r2 * GetCos(a) - c, r2 * GetSin(a) * sinF - w * oz } };
        });
    }
}
} // namespace presetbands
} // namespace

void RegisterPresetBandKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 73, &presetbands::StepFlashRings, &presetbands::DrawFlashRings);
    FillPrimKind(rows, 74, &presetbands::StepWidthRings, &presetbands::DrawWidthRings);
    FillPrimKind(rows, 77, &presetbands::StepTiltedRings, &presetbands::DrawTiltedRings);
    FillPrimKind(rows, 91, &presetbands::StepGrowingTiltedRings, &presetbands::DrawTiltedRings);
    FillPrimKind(rows, 105, &presetbands::StepSideRings, &presetbands::DrawSideRings);
}
