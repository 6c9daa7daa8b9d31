#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/facingcard.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"
#include "effect/primitives/primshared.h"

#include <algorithm>

// Kind 109: a blue camera-facing glow per part, 40 units above the master, travelling along the
// line of sight from 30 units on one side to 30 on the other while it bobs, and starting effect
// 506 on a target actor while it is young.

namespace {
constexpr int kTargetGlowEffect = 506;
// Steps during which a glow keeps starting effects on its target.
constexpr int kTargetGlowYouth = 180;

float& TargetGlowOpacity(SPrimPart& part)
{
    return part.params[13];
}

bool StepTargetGlows(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        const int n = part.age;
        if (n < 1) {
            return;
        }
        float& opacity = TargetGlowOpacity(part);
        if (n <= 10) {
            opacity += 20.0f;
        } else if (n > 170) {
            opacity = std::max(opacity - 5.0f, 0.0f);
        }
        float& theta = part.quad.p[1][0];
        theta = std::min(theta + float(n) / 30.0f, 359.0f);
        const int degrees = WholeDegrees(theta);
        part.quad.p[2] = { float(degrees) / 6.0f - 30.0f, -(GetSin(degrees) * 20.0f) - 40.0f, 0 };
    });
    return true;
}

// The target of part k: its exact id when set; else the player when the float id equals the
// own account id as a float, or the actor of the float id.
std::uint32_t TargetGlowAid(const CEffectPrim& prim, int k)
{
    const SPrimPart& part = prim.m_part[std::size_t(k)];
    const std::uint32_t ownId = PrimEnv().OwnAccountId();
    if (part.targetId == 0 && part.params[10] == float(ownId)) {
        return ownId;
    }
    return prim.PartTargetAid(k, part.params[10]);
}

void DrawTargetGlows(CEffectPrim& prim, const CMatrix& view)
{
    // The launches are asked for only in frames that ran a logic step, so a target receives at
    // most one effect per glow and step however fast the frames are drawn.
    const bool stepped = PrimStepsThisFrame() != 0;
    const int heading = prim.m_part[0].yaw;
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state != 1) {
            continue;
        }
        const float r = part.quad.p[2][0];
        const std::array<float, 3> offset { GetCos(heading) * r, part.quad.p[2][1], GetSin(heading) * r };
        const SPrimQuad glow = FacingCard(prim, part.param, kFacingSquareAngles, offset);
        if (glow.p[0][1] > 0) {
            continue;
        }
        if (stepped && part.age < kTargetGlowYouth) {
            const std::uint32_t aid = TargetGlowAid(prim, k);
            if (PrimEnv().ViewOfActor(aid)) {
                SPrimLaunchRequest request;
                request.aid = aid;
                request.effectId = kTargetGlowEffect;
                request.target.v = offset;
                prim.RequestDrawLaunch(k, request);
            }
        }
        prim.EmitQuad(glow, view, PartLook(WholeDegrees(TargetGlowOpacity(part)), 125, 125, 255, kPartAdditive));
    }
}
} // namespace

void RegisterTargetGlowKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 109, &StepTargetGlows, &DrawTargetGlows);
}
