#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"
#include "effect/primitives/primringpoints.h"

#include <algorithm>
#include <optional>

// Crown and fan strips: twenty preset-coloured segments per live part between a circle of
// radius `param` and an outer edge standing out at tilt `shortParam`, whose length at point j
// is params[j]. Kind 149 turns and draws up to two passes by its style (`yaw`), kind 173 turns
// slowly to a capped alpha, kind 158 pulses, and kind 146 opens a drifting fan that shrinks
// after every pulse. `spin` is the arc and `index` its start angle.

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace crownstrips {
using SPoint = std::array<float, 3>;

constexpr int kStripSegments = 20;
constexpr int kEdgePoints = 21;
constexpr int kFrameByThirdsStyle = 10;
// quad values of kind 146: the fan's drift in x and z, and the part's colour preset.
constexpr int kDriftX = 3;
constexpr int kDriftZ = 5;
constexpr int kFanPreset = 9;

enum class EStrip { Turning, SlowTurning, Pulsing, Fan };

void WaveEdges(SPrimPart& part, int k, float depth)
{
    const float wave = GetSin(WavePhase(part.age, k));
    for (int j = 0; j < kEdgePoints; ++j) {
        part.params[std::size_t(j)] = part.size + depth * part.size * GetSin(9 * j) * wave;
    }
}

// Kinds 149 and 173: the crown turns by `turn`, fades in to `cap` and out in the last steps.
void StepTurningCrowns(CEffectPrim& prim, int turn, int rise, int cap, int fall)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int k) {
        const int n = part.age;
        if (n <= 0) {
            return;
        }
        part.index = TurnDegrees(part.index, turn);
        if (n < 30) {
            RaisePartAlpha(part, rise, cap);
        }
        if (n > prim.m_duration - 46) {
            FadePartAlpha(part, fall);
        }
        WaveEdges(part, k, 0.3f);
    });
}

bool StepStyledCrowns(CEffectPrim& prim)
{
    StepTurningCrowns(prim, 3, 3, 100, 2);
    return true;
}

bool StepCappedCrowns(CEffectPrim& prim)
{
    StepTurningCrowns(prim, 1, 5, PrimEnv().SimplifiedEffects() ? 80 : 150, 4);
    return true;
}

bool StepPulsingCrowns(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int k) {
        if (part.age <= 0) {
            return;
        }
        part.param += 0.07f;
        part.shortParam = Int16Sat(part.shortParam - 1);
        int from = part.alpha;
        if (part.shortParam < 10) {
            part.shortParam = 10;
            from = 0;
        }
        if (part.param >= 3.5f) {
            part.alpha = Int16Sat(from - 3);
            if (part.alpha <= 0) {
                part.alpha = 0;
                part.param = 2.87f;
                part.shortParam = 74;
            }
        } else {
            part.alpha = Int16Sat(from + 10);
        }
        WaveEdges(part, k, 0.15f);
    });
    return true;
}

// The fan's taper toward its ends, by point: 0.4 at both ends rising by 0.1 per point to 1.
float FanTaper(int j)
{
    constexpr float kTaper[] = { 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f };
    const int fromEnd = std::min(j, kEdgePoints - 1 - j);
    return fromEnd < int(std::size(kTaper)) ? kTaper[fromEnd] : 1.0f;
}

bool StepOpeningFans(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int k) {
        if (part.age <= 0) {
            return;
        }
        const int a = PosMod(part.index - 15, 360);
        prim.QuadValue(k, kDriftX) += GetCos(a);
        prim.QuadValue(k, kDriftZ) += GetSin(a);
        if (part.index >= 360) {
            part.index = std::int16_t(part.index - 360);
        }
        if (part.age < 10) {
            RaisePartAlpha(part, 25, 250);
        } else {
            part.alpha = std::int16_t(part.alpha - 10);
            if (part.alpha < 0) {
                part.param -= 0.4f;
                part.shortParam = Int16Sat(part.shortParam - 20);
                part.alpha = 0;
                part.age = 0;
                if (part.shortParam <= 40) {
                    part.state = 0;
                    part.shortParam = 40;
                }
            }
        }
        const float grow = part.age <= 15 ? GetSin(6 * part.age) : 1.0f;
        for (int j = 0; j < kEdgePoints; ++j) {
            part.params[std::size_t(j)] = std::max(part.size * FanTaper(j) * grow, 0.0f);
        }
    });
    return true;
}

// The second pass of kind 149 by style: its colour preset and alpha factor.
struct SStylePass {
    int preset;
    int factor;
};

std::optional<SStylePass> SecondPass(int style)
{
    constexpr SStylePass kPasses[] = { { 18, 3 }, { 19, 2 }, { 20, 2 }, { 5, 2 }, { 21, 2 }, { 22, 2 }, { 30, 2 } };
    if (style <= 2) {
        return SStylePass { 17, 3 };
    }
    if (style <= 9) {
        return kPasses[style - 3];
    }
    // Styles above 10 have no second pass.
    return std::nullopt;
}

void DrawStrips(CEffectPrim& prim, const CMatrix& view, EStrip strip)
{
    const SPoint fanDrift { prim.QuadValue(0, kDriftX), 0, prim.QuadValue(0, kDriftZ) };
    for (int p = 0; p < kPrimPartCount; ++p) {
        const SPrimPart& part = prim.m_part[std::size_t(p)];
        if (part.state != 1 || (strip != EStrip::Turning && part.age <= 0)) {
            continue;
        }
        const float rho = strip == EStrip::Turning ? part.param + GetSin(part.index) : part.param;
        const float yIn = strip == EStrip::Turning || strip == EStrip::Fan ? 0.0f : 5.0f;
        const bool byThirds = strip == EStrip::Turning && part.yaw == kFrameByThirdsStyle;
        const int frame = PosMod(byThirds ? part.age / 3 : part.age, prim.m_frameCount);
        const float cosT = GetCos(part.shortParam);
        const float sinT = GetSin(part.shortParam);
        SPoint previousInner {};
        SPoint previousOuter {};
        WalkRingPoints(part.index, part.spin, kStripSegments, PosMod(part.index, 360), [&](int k, int angle) {
            const int j = std::min(k, kStripSegments);
            const float w = part.params[std::size_t(j)];
            const float reach = rho + cosT * w;
            SPoint inner { GetCos(angle) * rho, yIn, GetSin(angle) * rho };
            SPoint outer { GetCos(angle) * reach, yIn - sinT * w, GetSin(angle) * reach };
            if (strip == EStrip::Fan) {
                // The outer edge trails the inner one.
                inner = PointSum(inner, PointScaled(fanDrift, -0.75f));
                outer = PointSum(outer, PointScaled(fanDrift, -1.0f));
            }
            if (k > 0) {
                const SPrimQuad quad = MakePrimQuad(previousInner, inner, outer, previousOuter);
                if (strip == EStrip::Fan) {
                    prim.m_scale = prim.QuadValue(p, kFanPreset);
                }
                if (strip != EStrip::Turning) {
                    prim.EmitPresetQuad(j - 1, part.alpha, quad, view, frame);
                } else if (part.yaw == kFrameByThirdsStyle) {
                    prim.m_scale = 6;
                    prim.EmitPresetQuad(j - 1, std::min(part.alpha * 3, 255), quad, view, frame);
                } else {
                    prim.m_scale = 0;
                    prim.EmitPresetQuad(j - 1, part.alpha, quad, view, frame);
                    if (const auto second = SecondPass(part.yaw)) {
                        prim.m_scale = float(second->preset);
                        prim.EmitPresetQuad(j - 1, std::min(part.alpha * second->factor, 255), quad, view, frame);
                    }
                }
            }
            previousInner = inner;
            previousOuter = outer;
        });
    }
}

void DrawStyledCrowns(CEffectPrim& prim, const CMatrix& view)
{
    DrawStrips(prim, view, EStrip::Turning);
}

void DrawCappedCrowns(CEffectPrim& prim, const CMatrix& view)
{
    DrawStrips(prim, view, EStrip::SlowTurning);
}

void DrawPulsingCrowns(CEffectPrim& prim, const CMatrix& view)
{
    DrawStrips(prim, view, EStrip::Pulsing);
}

void DrawOpeningFans(CEffectPrim& prim, const CMatrix& view)
{
    DrawStrips(prim, view, EStrip::Fan);
}
} // namespace crownstrips
} // namespace

void RegisterCrownStripKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 146, &crownstrips::StepOpeningFans, &crownstrips::DrawOpeningFans);
    FillPrimKind(rows, 149, &crownstrips::StepStyledCrowns, &crownstrips::DrawStyledCrowns);
    FillPrimKind(rows, 158, &crownstrips::StepPulsingCrowns, &crownstrips::DrawPulsingCrowns);
    FillPrimKind(rows, 173, &crownstrips::StepCappedCrowns, &crownstrips::DrawCappedCrowns);
}
