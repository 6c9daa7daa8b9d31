#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Squares lying in the ground plane at the master, turning about the vertical and breathing in
// size: kind 114, a box of two faces and four blue-shaded sides that bobs as it turns, and
// kind 143, one flat square with an animated texture.

namespace {
// The flat square's corners P0..P3 at the turn angle and a, a + 90, a + 180 and a + 270 at
// height y, with a half-diagonal breathing between 0.8 and 1.0 times `param`; they are also
// stored in quad[2], quad[0], quad[1] and quad[3].
SPrimQuad TurningSquare(SPrimPart& part, float y)
{
    const float size = part.param;
    const float r = (GetSin(part.shortParam) + 1.0f) * size * 0.1f + size * 0.8f;
    SPrimQuad corners = FlatSquare(part.index, r);
    for (auto& p : corners.p) {
        p[1] = y;
    }
    part.quad.p[2] = corners.p[0];
    part.quad.p[0] = corners.p[1];
    part.quad.p[1] = corners.p[2];
    part.quad.p[3] = corners.p[3];
    return corners;
}

bool StepTurningBox(CEffectPrim& prim)
{
    FollowMaster(prim);
    SPrimPart& part = prim.m_part[0];
    if (part.alpha < 140) {
        part.alpha = std::int16_t(part.alpha + 2);
    }
    part.shortParam = TurnDegrees(part.shortParam, 1);
    part.index = TurnDegrees(part.index, 1);
    return true;
}

bool IsStillSquare(const SPrimPart& part)
{
    return part.params[2] != 0;
}

bool StepFlatSquares(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&prim](SPrimPart& part, int) {
        if (!IsStillSquare(part)) {
            part.index = TurnDegrees(part.index, 6);
            part.shortParam = TurnDegrees(part.shortParam, 3);
        }
        if (IsDue(part.age, 4)) {
            part.params[1] += 1.0f;
        }
        if (part.params[1] >= float(prim.m_frameCount)) {
            part.params[1] -= float(prim.m_frameCount);
        }
    });
    return true;
}

void DrawTurningBoxes(CEffectPrim& prim, const CMatrix& view)
{
    struct SFace {
        int corners[4]; // 0..3 the face P, 4..7 the face Q one box height higher
        int blue;
    };
    static constexpr SFace kFaces[] = {
        { { 0, 1, 2, 3 }, 250 },
        { { 0, 1, 5, 4 }, 220 },
        { { 1, 2, 6, 5 }, 190 },
        { { 2, 3, 7, 6 }, 130 },
        { { 3, 0, 4, 7 }, 160 },
        { { 4, 5, 6, 7 }, 250 },
    };
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SPrimQuad faceP = TurningSquare(part, part.params[0] + 2.0f * GetSin(part.index));
        std::array<std::array<float, 3>, 8> points {};
        for (std::size_t c = 0; c < 4; ++c) {
            points[c] = faceP.p[c];
            points[c + 4] = { faceP.p[c][0], faceP.p[c][1] - part.param, faceP.p[c][2] };
        }
        const int shade = part.bytes[0];
        for (const SFace& face : kFaces) {
            const auto& c = face.corners;
            prim.EmitQuad(MakePrimQuad(points[std::size_t(c[0])], points[std::size_t(c[1])], points[std::size_t(c[2])],
                              points[std::size_t(c[3])]),
                view, PartLook(part.alpha, shade, shade, face.blue, kPartAdditive));
        }
    }
}

void DrawFlatSquares(CEffectPrim& prim, const CMatrix& view)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SPrimQuad square = TurningSquare(part, part.params[0]);
        const int blend = part.params[2] == 1.0f ? kPartAlphaBlend : kPartAdditive;
        prim.EmitQuad(square, view, PartLook(part.alpha, 255, 255, 255, blend, false, WholeDegrees(part.params[1])));
    }
}
} // namespace

void RegisterTurningBoxKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 114, &StepTurningBox, &DrawTurningBoxes);
    FillPrimKind(rows, 143, &StepFlatSquares, &DrawFlatSquares);
}
