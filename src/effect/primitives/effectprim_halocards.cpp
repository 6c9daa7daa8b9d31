#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// A glowing camera-facing card beside the master whose opacity pulses without end, drawn as a
// grey halo slightly behind a white core (171), and the orbit launcher (151): each part's point
// circles the primitive on a widening circle while the part starts scripted effects on a
// target actor and hands them the point.

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace halocards {
constexpr int kHaloFlags = 5;
constexpr int kCoreFlags = 257;
// The halo's view is pushed this far away so that it lies behind the core.
constexpr float kHaloDepthShift = 0.01f;

// The orbit launcher's variants in bytes[0]: 0 the long life and effect 850; any other the
// short life and effect 932, with 1 also circling the other way.
constexpr int kLongLifeEffect = 850;
constexpr int kShortLifeEffect = 932;
constexpr int kLongLifeFadeAfter = 270;
constexpr int kShortLifeFadeAfter = 90;
constexpr int kLaunchAgeLimit = 300;
constexpr float kCircleHeight = -25.0f;

bool StepHaloCard(CEffectPrim& prim)
{
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    prim.StoreCameraAngles();
    float& falling = part.params[9];
    if (falling == 0) {
        part.alpha = std::int16_t(part.alpha + 4);
        if (part.alpha > 255) {
            part.alpha = 255;
            falling = 1;
        }
    } else {
        part.alpha = std::int16_t(part.alpha - 2);
        if (part.alpha < 0) {
            part.alpha = 0;
            falling = 0;
        }
    }
    const auto sine = [&part](std::size_t i) { return GetSin(WholeDegrees(part.params[i])); };
    const int around = WholeDegrees(part.params[6]);
    part.quad.p[0] = { sine(0) + 15 * GetSin(around), sine(4) + part.params[7], sine(2) + 15 * GetCos(around) };
    return true;
}

// The render flags travel with each queued triangle, so rewriting m_renderFlags here changes
// nothing else; they stay at the core's value after the draw.
void DrawHaloCard(CEffectPrim& prim, const CMatrix& view)
{
    const SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return;
    }
    const float r = part.param;
    const float pulse = 0.05f * r * GetSin(WholeDegrees(part.params[8]));
    const float haloR = r * (1 + 0.2f * float(part.alpha) / 255.0f) + pulse;
    prim.m_renderFlags = kHaloFlags;
    CMatrix haloView = view;
    const float shift[3] = { 0, 0, kHaloDepthShift };
    haloView.AppendTranslation(shift);
    prim.EmitQuad(FacingCard(prim, haloR, kFacingSquareAngles, part.quad.p[0]), haloView,
        PartLook(part.alpha, 180, 180, 180, kPartAdditive));
    prim.m_renderFlags = kCoreFlags;
    prim.EmitQuad(
        FacingCard(prim, r + pulse, kFacingSquareAngles, part.quad.p[0]), view, PartLook(255, 255, 255, 255, kPartAdditive));
}

bool StepOrbitLauncher(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state != 1 || ++part.age <= 0) {
            continue;
        }
        const int variant = SignedByte(part.bytes[0]);
        float& strength = part.params[13];
        if (part.age <= 10) {
            strength += 20;
        } else if (part.age > (variant >= 1 ? kShortLifeFadeAfter : kLongLifeFadeAfter)) {
            strength = std::max(strength - 5, 0.0f);
        }
        float& radius = prim.QuadValue(k, 3);
        radius += 0.05f;
        int m = part.age % 60;
        if (variant == 1) {
            m = 60 - m;
        }
        const float r = float(WholeDegrees(radius));
        part.quad.p[2] = { GetSin(6 * m) * r, kCircleHeight, GetCos(6 * m) * r };
    }
    return true;
}

// Draws nothing: while a part is young, strong and its point is above the primitive's plane, it
// asks for its effect on the target; the next OnProcess starts it, at most once per logic step.
void DrawOrbitLauncher(CEffectPrim& prim, const CMatrix&)
{
    for (int k = 0; k < kPrimPartCount; ++k) {
        const SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state != 1 || part.age <= 0) {
            continue;
        }
        const SPrimQuad card = FacingCard(prim, part.param, kFacingSquareAngles, part.quad.p[2]);
        if (card.p[0][1] > 0 || part.age >= kLaunchAgeLimit || WholeDegrees(part.params[13]) < 1) {
            continue;
        }
        if (!prim.PartTarget(k, part.params[10])) {
            continue;
        }
        SPrimLaunchRequest request;
        request.aid = prim.PartTargetAid(k, part.params[10]);
        request.effectId = part.bytes[0] != 0 ? kShortLifeEffect : kLongLifeEffect;
        request.target.v = part.quad.p[2];
        prim.RequestDrawLaunch(k, request);
    }
}
} // namespace halocards
} // namespace

void RegisterHaloCardKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 151, &halocards::StepOrbitLauncher, &halocards::DrawOrbitLauncher);
    FillPrimKind(rows, 171, &halocards::StepHaloCard, &halocards::DrawHaloCard);
}
