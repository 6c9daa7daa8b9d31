#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Kind 142: a small standing structure per part of four panels playing frame animations from
// the texture list (slots 0..116): a lower and an upper front panel, a roof reaching back from
// the top and a narrower panel one unit behind the front at the bottom.

namespace {
bool StepPanelAges(CEffectPrim& prim)
{
    for (SPrimPart& part : prim.m_part) {
        if (SignedByte(part.state) > 0) {
            ++part.age;
        }
    }
    return true;
}

// across * u + back * v at height y.
std::array<float, 3> PanelPoint(
    const std::array<float, 3>& u, const std::array<float, 3>& v, float across, float back, float y)
{
    return { u[0] * across + v[0] * back, y, u[2] * across + v[2] * back };
}

// A slot past the texture list (fewer than 117 textures) leaves its panel undrawn; a negative
// age counts its frames from the end of each cycle.
void DrawPanelStructure(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const int a = part.index;
        const float w = part.param;
        const std::array<float, 3> u { GetCos(a), 0, GetSin(a) };
        const std::array<float, 3> v { -GetSin(a), 0, GetCos(a) };
        const int frame = PosMod(part.age, 30);
        const auto panel = [&](const SPrimQuad& corners, int slot) {
            prim.EmitQuad(corners, view, PartLook(part.alpha, 255, 255, 255, kPartAlphaBlend, false, slot));
        };
        const auto front = [&](float bottom, float top) {
            return MakePrimQuad(PanelPoint(u, v, 0.5f * w, 0, bottom), PanelPoint(u, v, -0.5f * w, 0, bottom),
                PanelPoint(u, v, -0.5f * w, 0, top), PanelPoint(u, v, 0.5f * w, 0, top));
        };
        panel(MakePrimQuad(PanelPoint(u, v, 0.5f * w, 0, -2 * w), PanelPoint(u, v, -0.5f * w, 0, -2 * w),
                  PanelPoint(u, v, -0.5f * w, w, -2 * w), PanelPoint(u, v, 0.5f * w, w, -2 * w)),
            87 + frame);
        panel(front(0, -w), frame);
        panel(front(-w, -2 * w), 30 + frame);
        panel(MakePrimQuad(PanelPoint(u, v, 0.47f * w, -1, 0), PanelPoint(u, v, -0.47f * w, -1, 0),
                  PanelPoint(u, v, -0.47f * w, -1, -0.6f * w), PanelPoint(u, v, 0.47f * w, -1, -0.6f * w)),
            60 + PosMod(part.age, 27));
    }
}
} // namespace

void RegisterPanelKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 142, &StepPanelAges, &DrawPanelStructure);
}
