#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Kind 141: a camera-facing bar per part that sweeps out from one end, across the centre, to
// its full length within 20 steps and then fades, drawn in front of the scene.

namespace {
// The progress that makes a full-length bar.
constexpr int kSweepFull = 100;

bool StepSweepBars(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&prim](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        part.index = std::int16_t(part.index + 5);
        if (part.index > kSweepFull) {
            part.index = kSweepFull;
            part.alpha = std::int16_t(part.alpha - 2);
        }
        part.alpha = std::int16_t(std::clamp<int>(part.alpha, 0, 255));
        part.quad.p[0] = { prim.m_pos[0], part.quad.p[2][1], prim.m_pos[2] };
    });
    return true;
}

// A point `distance` along the whole-degree direction in the flat plane.
std::array<float, 3> SweepPoint(int degrees, float distance)
{
    return { GetCos(degrees) * distance, 0, GetSin(degrees) * distance };
}

void DrawSweepBars(CEffectPrim& prim, const CMatrix& view)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const int a = part.spin;
        const float length = part.param;
        // The near end runs from L through the centre (at 50) to -L (at 100).
        const float near = length - float(part.index) * length / 50.0f;
        const auto from = SweepPoint(a, near);
        const auto to = SweepPoint(a, length);
        const auto left = SweepPoint(WrapTurn(a - 90), length / 2);
        const auto right = SweepPoint(WrapTurn(a + 90), length / 2);
        SPrimQuad bar
            = MakePrimQuad(PointSum(from, left), PointSum(from, right), PointSum(to, right), PointSum(to, left));
        TurnToCamera(prim, bar);
        MoveQuad(bar, part.quad.p[0]);
        prim.EmitQuad(bar, view, PartLook(part.alpha, 100, 100, 255, kPartAdditive, true, part.bytes[0], 1));
    }
}
} // namespace

void RegisterSweepBarKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 141, &StepSweepBars, &DrawSweepBars);
}
