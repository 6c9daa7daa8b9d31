#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primownerheading.h"
#include "effect/primitives/primpartmath.h"
#include "effect/primitives/primringpoints.h"

#include <algorithm>

// Bands of segments: kind 106 sweeps a latitude band over a sphere beside the master's owner
// (params[1] the band's polar angle, `param` the radius, `size` the centre's height, quad
// point 1 the sphere's axis across the owner's heading); kind 129 draws breathing funnels
// between a wide circle about quad point 1 and a narrow one about point 3.

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace spherebands {
using SPoint = std::array<float, 3>;

constexpr int kBandSegments = 20;
constexpr int kFunnelSegments = 10;
constexpr int kTimedFadeMode = 11;

bool StepSphereBands(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        float& polar = part.params[1];
        if (polar < 90.0f) {
            polar += 1.0f;
            RaisePartAlpha(part, 10, 60);
        } else {
            part.alpha = 10;
            polar = 0;
        }
        if (part.age > 30) {
            const int limit = (45 - part.age) * 4;
            if (part.alpha >= limit) {
                part.alpha = std::int16_t(std::max(limit, 0));
            }
        }
        part.shortParam = TurnDegrees(part.shortParam, 1);
        part.index = std::int16_t(OwnerHeadingBehind(prim, part.index));
        part.quad.p[1][0] = GetCos(part.index + 90);
        part.quad.p[1][2] = GetCos(part.index);
    });
    return true;
}

// A point of the band at arc angle a and polar angle e, as an offset from m_pos.
SPoint SpherePoint(const SPrimPart& part, int a, int e)
{
    const float r1 = GetSin(e) * part.param;
    const float h = part.size;
    const float x = part.quad.p[1][0];
    const float z = part.quad.p[1][2];
    return { r1 * GetSin(a) * GetCos(part.index) + 3 * x + x * GetCos(e) * h, r1 * GetCos(a) - h,
        r1 * GetSin(a) * GetSin(part.index) + 3 * z + z * GetCos(e) * h };
}

void DrawSphereBands(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const int e = WholeDegrees(part.params[1]);
        const int e2 = std::min(e + 10, 90);
        SPoint previousInner {};
        SPoint previousOuter {};
        WalkRingPoints(part.shortParam, part.spin, kBandSegments, part.shortParam, [&](int k, int a) {
            const int i = std::min(k, kBandSegments);
            const SPoint inner = SpherePoint(part, a, e);
            const SPoint outer = SpherePoint(part, a, e2);
            if (i > 0) {
                // Emitted twice: the second pass doubles the brightness of an additive band.
                const SPrimQuad quad = MakePrimQuad(previousInner, inner, outer, previousOuter);
                prim.EmitPresetQuad(i - 1, part.alpha, quad, view, 0);
                prim.EmitPresetQuad(i - 1, part.alpha, quad, view, 0);
            }
            previousInner = inner;
            previousOuter = outer;
        });
    }
}

bool StepFunnelRings(CEffectPrim& prim)
{
    for (auto& part : prim.m_part) {
        if (part.state == 0) {
            continue;
        }
        const int n = ++part.age;
        if (part.index >= 360) {
            part.index = std::int16_t(part.index - 360);
        }
        if (part.bytes[0] == kTimedFadeMode) {
            if (n <= 40) {
                part.alpha = Int16Sat(part.alpha + 1);
            } else if (n > 140) {
                part.alpha = Int16Sat(part.alpha - 1);
            }
            if (part.alpha < 1) {
                part.alpha = 0;
            }
        }
        part.size = part.params[0] + 0.1f * GetSin(n % 360);
    }
    return true;
}

void DrawFunnelRings(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float f = part.size;
        const auto wide = [&](int i) {
            const int a = PosMod(part.index + 36 * i, 360);
            return PointSum(part.quad.p[1], { 4 * f * GetCos(a), 0, 4 * f * GetSin(a) });
        };
        const auto narrow = [&](int i) {
            const int a = PosMod(part.index + 36 * i, 360);
            return PointSum(part.quad.p[3], { f * GetCos(a), 0, f * GetSin(a) });
        };
        const SQuadLook look = PartLook(part.alpha, 230, 255, 230, kPartAdditive, true);
        for (int i = 1; i <= kFunnelSegments; ++i) {
            prim.EmitQuad(MakePrimQuad(wide(i - 1), wide(i), narrow(i), narrow(i - 1)), view, look);
        }
    }
}
} // namespace spherebands
} // namespace

void RegisterSphereBandKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 106, &spherebands::StepSphereBands, &spherebands::DrawSphereBands);
    FillPrimKind(rows, 129, &spherebands::StepFunnelRings, &spherebands::DrawFunnelRings);
}
