#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"
#include "effect/primitives/primshared.h"

#include <algorithm>

// Kind 93: a rainbow per live part, seven concentric bands along an arc in a plane that can be
// tilted, turning slowly while it fades in over 180 steps and out over the next 180. The bands
// go through their own segment emitter, which takes an explicit colour and blend choice.

namespace {
// Segments a band is cut into; the texture's v runs over 21 columns.
constexpr int kRainbowSegments = 20;

struct SRainbowBand {
    int red, green, blue;
};
constexpr SRainbowBand kRainbowBands[] = {
    { 255, 0, 0 },
    { 255, 126, 0 },
    { 255, 255, 0 },
    { 0, 255, 0 },
    { 0, 0, 255 },
    { 115, 50, 200 },
    { 255, 0, 255 },
};

// One band segment as two triangles over the first texture (untextured when there is none), the
// points relative to m_pos: P1 and P2 on the texture's u = 1 side, P3 and P4 on u = 0, v from
// column s to s + 1 of 21. The master's colour and blend overrides win; a blend choice of 0 adds,
// any other blends by alpha. Nothing is added once the primitive's records are full.
void EmitColorQuad(CEffectPrim& prim, int column, int alpha, const SPrimQuad& points, const CMatrix& view,
    int blendChoice, int red, int green, int blue)
{
    if (prim.TrianglesUsed() >= kPrimQuadLimit) {
        return;
    }
    if (const IPrimMaster* master = prim.Master()) {
        const IPrimMaster::SColorOverride colour = master->ColorOverride();
        red = colour.red != -1 ? colour.red : red;
        green = colour.green != -1 ? colour.green : green;
        blue = colour.blue != -1 ? colour.blue : blue;
        blendChoice = colour.destBlend != -1 ? colour.destBlend : blendChoice;
    }
    const std::uint32_t argb = PackArgb(alpha, red, green, blue);
    const std::uint32_t destBlend = blendChoice != 0 ? 6 : 2;
    const float v0 = float(column) / 21.0f;
    const float v1 = float(column + 1) / 21.0f;
    const auto at = [&](int corner, float u, float v) {
        return SPrimCorner { VecSum(points.p[std::size_t(corner)], prim.m_pos), u, v };
    };
    const auto flags = std::uint32_t(prim.m_renderFlags);
    EmitWorldTriangle(prim, view, { at(0, 1, v0), at(1, 1, v1), at(2, 0, v1) }, 0, argb, flags, destBlend);
    EmitWorldTriangle(prim, view, { at(3, 0, v0), at(2, 0, v1), at(0, 1, v0) }, 0, argb, flags, destBlend);
}

bool StepRainbow(CEffectPrim& prim)
{
    for (SPrimPart& part : prim.m_part) {
        if (SignedByte(part.state) <= 0) {
            continue;
        }
        const int before = part.age++;
        if (before < 180) {
            ++part.alpha;
            ++part.index;
        } else if (part.age <= 360) {
            --part.alpha;
            ++part.index;
        }
        part.alpha = std::int16_t(std::clamp<int>(part.alpha, 0, 250));
        if (part.shortParam >= 360) {
            part.shortParam = std::int16_t(part.shortParam - 360);
        }
    }
    return true;
}

// The point at factor k of radius R and arc angle a, in the arc's plane tilted by u; the arch is
// twice as high as it is wide.
std::array<float, 3> RainbowPoint(float k, float radius, int a, int u)
{
    const float across = k * radius * GetCos(a);
    return { across * GetCos(u), 2.0f * k * radius * GetSin(a), across * GetSin(u) };
}

int RainbowAngle(int degrees)
{
    return degrees >= 360 ? degrees - 360 : degrees;
}

// Spans below 20 degrees (and negative ones) have no whole-degree step and draw nothing.
void DrawRainbow(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const int span = part.spin;
        const int step = span / kRainbowSegments;
        for (int i = 0; i < 7; ++i) {
            const float outer = 1.0f - 0.05f * float(i);
            const float inner = 1.0f - 0.05f * float(i + 1);
            const SRainbowBand& band = kRainbowBands[i];
            int column = 0;
            ArcWalk(part.index, span, step, [&](int start) {
                const int a = RainbowAngle(start);
                const int b = RainbowAngle(start + step);
                const SPrimQuad segment = MakePrimQuad(RainbowPoint(outer, part.param, b, part.shortParam),
                    RainbowPoint(inner, part.param, b, part.shortParam),
                    RainbowPoint(inner, part.param, a, part.shortParam),
                    RainbowPoint(outer, part.param, a, part.shortParam));
                EmitColorQuad(prim, column, part.alpha, segment, view, 0, band.red, band.green, band.blue);
                column = std::min(column + 1, kRainbowSegments);
            });
        }
    }
}
} // namespace

void RegisterRainbowKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 93, &StepRainbow, &DrawRainbow);
}
