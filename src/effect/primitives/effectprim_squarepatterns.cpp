#include "effect/primitives/effectprim.h"

#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Flat patterns of axis-aligned quads turned to face the camera, all relative to m_pos: a dark
// square of four mirrored quadrants framed by four pinwheel strips (71), a veil of 10 x 6 tiles
// (72) and one large veil in the primitive's colour (172).

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace squarepatterns {
using SPoint = std::array<float, 3>;

// The veils lie 10 units towards the camera from the primitive.
constexpr float kVeilHeight = -10.0f;
constexpr float kTileOffsetWrap = 30.0f;
constexpr int kFadeInAndOut = 1;

// A quad of (x, z) corners at height y.
SPrimQuad PlaneQuad(const std::array<std::array<float, 2>, 4>& xz, float y)
{
    SPrimQuad quad;
    for (std::size_t c = 0; c < 4; ++c) {
        quad.p[c] = { xz[c][0], y, xz[c][1] };
    }
    return quad;
}

void EmitTurned(CEffectPrim& prim, const CMatrix& view, SPrimQuad quad, const SQuadLook& look)
{
    TurnToCamera(prim, quad);
    prim.EmitQuad(quad, view, look);
}

bool StepDarkSquare(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.alpha < 255) {
            ++part.alpha;
        }
    });
    return true;
}

// Kinds 72 and 172: fade mode 1 fades in over the first steps and out after step 65; any other
// mode settles at the first alpha above 45.
bool StepVeil(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.size >= kTileOffsetWrap) {
            part.size -= kTileOffsetWrap;
        }
        if (part.bytes[10] == kFadeInAndOut) {
            if (part.age < 10 && part.alpha <= 45) {
                part.alpha = std::int16_t(part.alpha + 10);
            }
            if (part.age > 65 && part.alpha >= 10) {
                part.alpha = std::int16_t(part.alpha - 10);
            }
        } else if (part.alpha <= 45) {
            part.alpha = std::int16_t(part.alpha + 5);
        }
    });
    return true;
}

void DrawDarkSquare(CEffectPrim& prim, const CMatrix& view)
{
    int grey = 10;
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        // From the first lighter part on, every later part is lighter too.
        if (part.bytes[0] == 1) {
            grey = 30;
        }
        const float s = part.param;
        const float q = s + 100.0f;
        // The quadrants start at the centre, so the texture is mirrored into all four.
        const std::array<std::array<std::array<float, 2>, 4>, 4> quadrants { {
            { { { 0, 0 }, { 0, s }, { s, s }, { s, 0 } } },
            { { { 0, 0 }, { 0, -s }, { s, -s }, { s, 0 } } },
            { { { 0, 0 }, { 0, s }, { -s, s }, { -s, 0 } } },
            { { { 0, 0 }, { 0, -s }, { -s, -s }, { -s, 0 } } },
        } };
        const std::array<std::array<std::array<float, 2>, 4>, 4> strips { {
            { { { s, -s }, { q, -s }, { q, q }, { s, q } } },
            { { { s, s }, { s, q }, { -q, q }, { -q, s } } },
            { { { -s, s }, { -q, s }, { -q, -q }, { -s, -q } } },
            { { { -s, -s }, { -s, -q }, { q, -q }, { q, -s } } },
        } };
        for (const auto& xz : quadrants) {
            EmitTurned(prim, view, PlaneQuad(xz, 0), PartLook(part.alpha, grey, grey, grey, kPartAlphaBlend, false, 0));
        }
        for (const auto& xz : strips) {
            EmitTurned(prim, view, PlaneQuad(xz, 0), PartLook(part.alpha, grey, grey, grey, kPartAlphaBlend, false, 1));
        }
    }
}

void DrawTiledVeil(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha < 1) {
            continue;
        }
        const float o = part.size;
        const float c = part.param;
        const int look = part.bytes[10];
        const int red = look == 0 || look == 3 || look == 1 ? 255 : 0;
        const int green = look == 0 || look == 3 ? 255 : 0;
        const int blue = look == 1 ? 0 : 255;
        for (int b = -150; b <= 120; b += 30) {
            for (int w = -90; w <= 60; w += 30) {
                const float x = o + float(b);
                const float z = o + float(w);
                EmitTurned(prim, view, PlaneQuad({ { { x, z }, { x + c, z }, { x + c, z + c }, { x, z + c } } }, kVeilHeight),
                    PartLook(part.alpha, red, green, blue, kPartAlphaBlend));
            }
        }
    }
}

// The colour keeps the byte order the recipes were tuned against: red from the low byte of
// m_color, blue from the third, the reverse of the packed ARGB form.
void DrawFullVeil(CEffectPrim& prim, const CMatrix& view)
{
    const SPrimPart& part = prim.m_part[0];
    if (part.state != 1 || part.alpha < 1) {
        return;
    }
    const int red = int(prim.m_color & 0xFFu);
    const int green = int((prim.m_color >> 8) & 0xFFu);
    const int blue = int((prim.m_color >> 16) & 0xFFu);
    EmitTurned(prim, view,
        PlaneQuad({ { { -200, -200 }, { 200, -200 }, { 200, 200 }, { -200, 200 } } }, kVeilHeight),
        PartLook(part.alpha, red, green, blue, kPartAlphaBlend));
}
} // namespace squarepatterns
} // namespace

void RegisterSquarePatternKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 71, &squarepatterns::StepDarkSquare, &squarepatterns::DrawDarkSquare);
    FillPrimKind(rows, 72, &squarepatterns::StepVeil, &squarepatterns::DrawTiledVeil);
    FillPrimKind(rows, 172, &squarepatterns::StepVeil, &squarepatterns::DrawFullVeil);
}
