#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"
#include "effect/primitives/primringpoints.h"

#include <algorithm>

// Ring walls with a height profile: on each live part's ring of radius `param` stands a wall
// tilted by `shortParam`, whose length at ring point i is params[i]. Kind 121 raises a dome
// over turning arcs, kind 144 runs a wave around widening rings that restart, kind 137 shoots
// a red wall up at step 100. `spin` is the arc, `index` its start angle and `size` the profile
// height H.

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace crownwalls {
using SPoint = std::array<float, 3>;

constexpr int kProfilePoints = 21;
constexpr int kFineSegments = 20;
constexpr int kCoarseSegments = 4;
constexpr int kGreyLook = 99;
constexpr float kLiftTwo = 6.001f;
constexpr float kLiftOne = 24.001f;

// The inner and outer point of a wall at angle a: the outer one stands p out at tilt t. A lift
// raises both edges.
struct SWallPoints {
    SPoint inner;
    SPoint outer;
};

SWallPoints WallPoints(const SPoint& centre, float radius, int a, float p, int tilt, float lift = 0)
{
    const float reach = radius + p * GetCos(tilt);
    return { { centre[0] + radius * GetCos(a), centre[1] + lift, centre[2] + radius * GetSin(a) },
        { centre[0] + reach * GetCos(a), centre[1] + lift - p * GetSin(tilt), centre[2] + reach * GetSin(a) } };
}

// Walks the wall's ring points; emit(i, previous, current) for every point after the first,
// with the point counter i held at `segments`.
template <class Emit>
void WalkWall(const SPrimPart& part, int start, int segments, int closeAngle, const SPoint& centre, float radius,
    float lift, Emit&& emit)
{
    SWallPoints previous {};
    WalkRingPoints(start, part.spin, segments, closeAngle, [&](int k, int a) {
        const int i = std::min(k, segments);
        const SWallPoints current = WallPoints(centre, radius, a, part.params[std::size_t(i)], part.shortParam, lift);
        if (i > 0) {
            emit(i, MakePrimQuad(previous.inner, current.inner, current.outer, previous.outer));
        }
        previous = current;
    });
}

bool StepDomeCrowns(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int k) {
        part.index = TurnDegrees(part.index, k + 3);
        const int n = part.age;
        if (n >= prim.m_duration - 40) {
            FadePartAlpha(part, 5);
        } else if (n < 40) {
            RaisePartAlpha(part, 5, 180);
        }
        if (prim.m_baseOffset[0] > 50.0f) {
            const int limit = WholeDegrees(200.0f - (prim.m_baseOffset[0] - 50.0f) * 5.0f);
            part.alpha = std::int16_t(std::max(std::min<int>(part.alpha, limit), 0));
        }
        for (int i = 0; i < kProfilePoints; ++i) {
            float& p = part.params[std::size_t(i)];
            std::uint8_t& done = part.bytes[std::size_t(i)];
            if (done != 0) {
                continue;
            }
            const float full = part.size * GetSin(9 * i);
            if (n <= 90) {
                p = full * GetSin(n);
            }
            if (p > full) {
                p = full;
                done = 1;
            }
            p = std::max(p, 0.0f);
        }
    });
    return true;
}

bool StepWaveCrowns(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int k) {
        if (part.age <= 0) {
            return;
        }
        part.shortParam = Int16Sat(part.shortParam - 1);
        part.param += 0.07f;
        int from = part.alpha;
        if (part.shortParam < 10) {
            part.shortParam = 10;
            from = 0;
        }
        if (part.param < 4.0f) {
            part.alpha = Int16Sat(from + 10);
        } else {
            part.alpha = Int16Sat(from - 3);
            if (part.alpha < 1) {
                part.alpha = 0;
                if (part.age < prim.m_duration - 30) {
                    part.param = 3.37f;
                    part.shortParam = 74;
                }
            }
        }
        const float wave = GetSin(WavePhase(part.age, k));
        for (int i = 0; i < kProfilePoints; ++i) {
            part.params[std::size_t(i)] = part.size + GetSin(9 * i) * part.size * 0.3f * wave;
        }
    });
    return true;
}

bool StepRisingWalls(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        part.index = TurnDegrees(part.index, 1);
        const int n = part.age;
        if (n > 124) {
            FadePartAlpha(part, 15);
            part.size = std::max(part.size - 5.0f, 0.0f);
        }
        float p = part.size;
        if (n < 100) {
            p = 0;
        } else if (n <= 115) {
            p = part.size * GetSin(6 * (n - 100));
        }
        part.params.fill(std::max(p, 0.0f));
    });
    return true;
}

void DrawCrownWalls(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        SQuadLook look = part.yaw == kGreyLook ? PartLook(part.alpha, 70, 70, 70, 99, true)
                                               : PartLook(part.alpha, 90, 90, 255, kPartAdditive, true);
        WalkWall(part, part.index, kFineSegments, part.index, prim.m_offset, part.param, 0,
            [&](int i, const SPrimQuad& quad) {
                look.u0 = float(i - 1) / 21.0f;
                look.u1 = float(i) / 21.0f;
                prim.EmitQuad(quad, view, look);
            });
    }
}

void DrawWaveCrowns(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        float lift = 0;
        if (part.size == kLiftTwo) {
            lift = -2;
        } else if (part.size == kLiftOne) {
            lift = -1;
        }
        const int frame = PosMod(part.age, prim.m_frameCount);
        WalkWall(part, part.index, kFineSegments, part.index, {}, part.param, lift,
            [&](int i, const SPrimQuad& quad) { prim.EmitPresetQuad(i - 1, part.alpha, quad, view, frame); });
    }
}

void DrawRisingWalls(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SPoint centre = PointSum(part.quad.p[0], part.quad.p[3]);
        const SQuadLook faint = PartLook(part.alpha / 5, 255, 10, 10, kPartAlphaBlend);
        WalkWall(part, part.index, kCoarseSegments, part.index, centre, part.param, 0,
            [&](int, const SPrimQuad& quad) { prim.EmitQuad(quad, view, faint); });
        // The textured wall is turned by 45 degrees, but a full ring still closes on the plain
        // start angle.
        WalkWall(part, part.index + 45, kCoarseSegments, part.index, centre, 1.5f * part.param, 0,
            [&](int i, const SPrimQuad& quad) { prim.EmitPresetQuad(i - 1, part.alpha, quad, view, 0); });
    }
}
} // namespace crownwalls
} // namespace

void RegisterCrownWallKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 121, &crownwalls::StepDomeCrowns, &crownwalls::DrawCrownWalls);
    FillPrimKind(rows, 137, &crownwalls::StepRisingWalls, &crownwalls::DrawRisingWalls);
    FillPrimKind(rows, 144, &crownwalls::StepWaveCrowns, &crownwalls::DrawWaveCrowns);
}
