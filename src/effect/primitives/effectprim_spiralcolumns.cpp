#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Kind 136: per part a column of 36 camera-facing squares climbing in a helix about the part's
// foot point quad[0], 2 units apart and 45 degrees further round each, the helix turning with
// the age; drawn once blended and once at twice the size as an additive glow.

namespace {
constexpr int kSpiralSquares = 36;

bool StepSpiralColumns(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        const int n = part.age;
        if (n <= 0) {
            return;
        }
        const int spin = part.spin - 10;
        part.spin = std::int16_t(spin < 0 ? spin + 360 : spin);
        if (n >= 2 && n <= 10) {
            part.alpha = std::int16_t(part.alpha + 10);
        }
        // A part is switched off once it has faded out; at 0 it would draw nothing anyway.
        if (n > 100 && --part.alpha <= 0) {
            part.alpha = 0;
            part.state = 0;
        }
    });
    return true;
}

// One column of part k at `scale` times its size, with the blending (0 additive, 1 alpha) and
// colour given; the records it cannot get (past the primitive's budget) are not drawn.
void DrawSpiralColumn(
    CEffectPrim& prim, const CMatrix& view, float scale, int k, int blend, int red, int green, int blue)
{
    const SPrimPart& part = prim.m_part[std::size_t(k)];
    const float size = part.param;
    const float s = scale * size + GetSin(WholeDegrees(part.params[8])) * size * 0.05f;
    SPrimQuad square = FlatSquare(part.spin, s);
    TurnToCamera(prim, square);
    MoveQuad(square, part.quad.p[0]);
    for (int j = 0; j < kSpiralSquares; ++j) {
        const int b = PosMod(45 * j + part.age, 360);
        SPrimQuad placed = square;
        MoveQuad(placed, { 10.0f * GetCos(b), -2.0f * float(j), 10.0f * GetSin(b) });
        prim.EmitQuad(placed, view, PartLook(part.alpha, red, green, blue, blend, true, part.bytes[0]));
    }
}

void DrawSpiralColumns(CEffectPrim& prim, const CMatrix& view)
{
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        if (part.params[8] >= 360.0f || part.params[8] < 0) {
            part.params[8] = 0;
        }
        DrawSpiralColumn(prim, view, 1.0f, k, kPartAlphaBlend, 55, 55, 255);
        DrawSpiralColumn(prim, view, 2.0f, k, kPartAdditive, 25, 25, 255);
    }
}
} // namespace

void RegisterSpiralColumnKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 136, &StepSpiralColumns, &DrawSpiralColumns);
}
