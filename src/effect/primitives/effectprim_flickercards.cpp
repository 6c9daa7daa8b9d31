#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Camera-facing cards that flicker and sparks that wander away: a card whose corners jitter in
// every draw, with four faint glow copies (156), and per part two small spark cards flying on
// steered headings, kept within 45 degrees of a base heading (155) or free to turn anywhere
// (170).

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace flickercards {
using SPoint = std::array<float, 3>;

// One steering unit of a spark: five consecutive params.
struct SSteering {
    float& base;
    float& target;
    float& heading;
    float& climbTarget;
    float& climb;
};

SSteering SteeringOf(SPrimPart& part, std::size_t first)
{
    auto& p = part.params;
    return { p[first], p[first + 1], p[first + 2], p[first + 3], p[first + 4] };
}

// Moves value toward target by `by` the short way round; true when it reached the target.
bool Chase(float& value, float target, float by)
{
    const float d = value - target;
    if (d >= 0 && d < 180) {
        value -= by;
        return target >= value;
    }
    if (d < -180) {
        value -= by;
        return target - 360 >= value;
    }
    value += by;
    return value >= target;
}

struct SSparkPace {
    int fadeInBelow;
    int fadeOutAbove;
    bool keepNearBase;
};
constexpr SSparkPace kBoundSparks { 10, 20, true };
constexpr SSparkPace kFreeSparks { 50, 60, false };

void Steer(SSteering unit, const SSparkPace& pace)
{
    if (Chase(unit.heading, unit.target, 2)) {
        unit.target = pace.keepNearBase ? unit.base - 45 + float(EffectRand(91)) : unit.base + float(EffectRand(360));
    }
    if (Chase(unit.climb, unit.climbTarget, 1)) {
        unit.climbTarget = float(175 + EffectRand(11));
    }
}

// Raises an opacity early in the part's life and lowers it late; false when it fell below 0.
bool StepOpacity(float& opacity, int age, const SSparkPace& pace)
{
    if (age < pace.fadeInBelow) {
        opacity = std::min(opacity + 25, 255.0f);
    }
    if (age > pace.fadeOutAbove) {
        opacity -= 3;
        if (opacity < 0) {
            opacity = 0;
            return false;
        }
    }
    return true;
}

void StepSparks(CEffectPrim& prim, const SSparkPace& pace)
{
    prim.StoreCameraAngles();
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&pace](SPrimPart& part, int) {
        Steer(SteeringOf(part, 0), pace);
        Steer(SteeringOf(part, 5), pace);
        for (std::size_t i = 0; i < 10; ++i) {
            part.params[i] = WrapTurn(part.params[i]);
        }
        const bool keepA = StepOpacity(part.params[12], part.age, pace);
        const bool keepB = StepOpacity(part.params[13], part.age, pace);
        if (!keepA || !keepB) {
            part.state = 0;
        }
        const float v = part.size;
        SPoint& a = part.quad.p[2];
        const int headingA = WholeDegrees(part.params[2]);
        a[0] += GetCos(headingA) * v;
        a[2] += GetSin(headingA) * v;
        a[1] -= GetSin(WholeDegrees(part.params[4])) * v;
        SPoint& b = part.quad.p[0];
        const int headingB = WholeDegrees(part.params[7]);
        b[0] += GetCos(headingB) * v;
        b[2] += GetSin(headingB) * v;
        b[1] += GetSin(WholeDegrees(part.params[9])) * v;
    });
}

bool StepBoundSparks(CEffectPrim& prim)
{
    StepSparks(prim, kBoundSparks);
    return true;
}

bool StepFreeSparks(CEffectPrim& prim)
{
    StepSparks(prim, kFreeSparks);
    return true;
}

// One spark by look: 2 and 3 a single additive quad shown mirrored, the others a faint
// alpha-blended card under a red (look 1) or blue glow.
void EmitSpark(CEffectPrim& prim, const CMatrix& view, const SPrimQuad& corners, int look, int alpha)
{
    if (look == 2 || look == 3) {
        prim.EmitQuad(MirroredOrder(corners), view, PartLook(alpha, 255, 255, 255, kPartAdditive, false, 0, 1));
        return;
    }
    prim.EmitQuad(corners, view, PartLook(alpha / 3, 255, 255, 255, kPartAlphaBlend, false, 0, 1));
    if (look == 1) {
        prim.EmitQuad(corners, view, PartLook(alpha, 255, 50, 50, kPartAdditive, false, 0, 1));
    } else {
        prim.EmitQuad(corners, view, PartLook(alpha, 50, 50, 255, kPartAdditive, false, 0, 1));
    }
}

void DrawSparks(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        SPrimQuad turned = FlatCorners(kFacingSquareAngles, part.param);
        TurnToCamera(prim, turned);
        const int look = part.bytes[0];
        SPrimQuad sparkA = turned;
        MoveQuad(sparkA, part.quad.p[2]);
        EmitSpark(prim, view, sparkA, look, std::max(WholeDegrees(part.params[12]), 0));
        if (look == 3) {
            continue;
        }
        SPrimQuad sparkB = turned;
        MoveQuad(sparkB, part.quad.p[0]);
        EmitSpark(prim, view, sparkB, look, std::max(WholeDegrees(part.params[13]), 0));
    }
}

// Only part 0 pulses and bobs; the other parts keep what the recipe set.
bool StepFlickerCard(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    part.params[8] += 5;
    if (part.params[8] >= 360) {
        part.params[8] -= 360;
    }
    ++part.index;
    if (part.index > 359) {
        part.index = std::int16_t(part.index - 360);
    }
    part.quad.p[0] = { prim.m_pos[0], prim.m_pos[1] - 6 + 3 * GetSin(part.index), prim.m_pos[2] };
    return true;
}

// The corners are new random angles in every draw, 85 to 100 degrees apart.
void DrawFlickerCards(CEffectPrim& prim, const CMatrix& view)
{
    const int look = prim.m_part[0].bytes[1];
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        if (part.params[8] >= 360 || part.params[8] < 0) {
            part.params[8] = 0;
        }
        const float s = part.param + part.param * 0.05f * GetSin(WholeDegrees(part.params[8]));
        std::array<int, 4> angles {};
        angles[0] = PosMod(part.spin, 360);
        for (std::size_t i = 1; i < 4; ++i) {
            angles[i] = PosMod(angles[i - 1] + 85 + EffectRand(16), 360);
        }
        SPrimQuad corners = FlatCorners(angles, s);
        TurnToCamera(prim, corners);
        MoveQuad(corners, part.quad.p[0]);
        corners = MirroredOrder(corners);
        const int slot = part.bytes[0];
        const int cardBlend = look == 2 ? kPartAdditive : kPartAlphaBlend;
        prim.EmitQuad(corners, view, PartLook(part.alpha, 255, 255, 255, cardBlend, true, slot));
        const int glowAlpha = part.alpha / 2;
        const int glowRedGreen = look == 1 ? 5 : 255;
        constexpr SPoint kGlowShifts[] = { { 0.2f, 0, 0 }, { -0.2f, 0, 0 }, { 0, 0, 0.2f }, { 0, 0, -0.2f } };
        for (const SPoint& shift : kGlowShifts) {
            SPrimQuad glow = corners;
            MoveQuad(glow, shift);
            prim.EmitQuad(glow, view, PartLook(glowAlpha, glowRedGreen, glowRedGreen, 255, kPartAdditive, true, slot));
        }
    }
}
} // namespace flickercards
} // namespace

void RegisterFlickerCardKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 155, &flickercards::StepBoundSparks, &flickercards::DrawSparks);
    FillPrimKind(rows, 156, &flickercards::StepFlickerCard, &flickercards::DrawFlickerCards);
    FillPrimKind(rows, 170, &flickercards::StepFreeSparks, &flickercards::DrawSparks);
}
