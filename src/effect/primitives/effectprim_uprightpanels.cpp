#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Upright panels that do not face the camera: a column of five tiles scrolling by one tile
// height (40 units) per period with its three texture frames (79), and a diamond standing in a
// vertical plane that grows while it flashes in and fades (98).

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace uprightpanels {
constexpr float kTileHeight = 40.0f;
constexpr int kColumnTiles = 5;

bool IsReversed(int direction)
{
    return direction == 1 || direction == 10;
}

bool StepTileColumn(CEffectPrim& prim)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state > 0) {
            ++part.age;
        }
    }
    return true;
}

// The scroll offset s (0..40) and the frame phase of a part's age; a period of 0 (or a
// negative one from a recipe) is one fixed tile at offset 40.
struct SScroll {
    int period = 1;
    float offset = kTileHeight;
    int phase = 0;
};

SScroll ScrollOf(const SPrimPart& part)
{
    SScroll scroll;
    const int period = WholeDegrees(part.size);
    if (period > 0) {
        scroll.period = period;
        scroll.phase = PosMod(part.age, 3 * period);
        scroll.offset = float(PosMod(part.age, period)) * kTileHeight / float(period);
    }
    return scroll;
}

void DrawTileColumn(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const SScroll scroll = ScrollOf(part);
        const int direction = part.bytes[1];
        const bool reversed = IsReversed(direction);
        const float s = reversed ? kTileHeight - scroll.offset : scroll.offset;
        const float e = s * 0.025f;
        const int frame = scroll.phase / scroll.period;
        const int heightScale = part.bytes[2];
        const float halfWidth = part.param / 2;
        const float depth = part.quad.p[0][2];
        const int tiles = scroll.period == 1 ? 1 : kColumnTiles;
        SQuadLook look = PartLook(part.alpha, 255, 255, 255, kPartAlphaBlend);
        if (direction == 1) {
            look = PartLook(part.alpha, 55, 55, 255, kPartAdditive);
        } else if (direction == 10) {
            look = PartLook(part.alpha, 255, 55, 255, kPartAdditive);
        }
        for (int i = 0; i < tiles; ++i) {
            float lower = s - part.params[std::size_t(i)];
            float upper = s - part.params[std::size_t(i + 1)];
            if (heightScale > 10) {
                lower *= 10.0f / float(heightScale);
                upper *= 10.0f / float(heightScale);
            }
            look.vA = 0;
            look.vB = 1;
            // The end tiles are trimmed so that the column keeps its extent while it scrolls.
            if (i == 0) {
                lower -= e * (lower - upper);
                look.vA = e;
            } else if (i == kColumnTiles - 1) {
                upper = lower - e * (lower - upper);
                look.vB = e;
            }
            // Slots stay in 0..2 whichever way the frames run.
            look.textureSlot = reversed ? PosMod(i % 3 - frame, 3) : PosMod(frame + i % 3, 3);
            SPrimQuad quad;
            if (part.bytes[0] == 1) {
                quad.p = { { { depth, upper, -halfWidth }, { depth, upper, halfWidth }, { depth, lower, halfWidth },
                    { depth, lower, -halfWidth } } };
            } else {
                quad.p = { { { -halfWidth, upper, depth }, { halfWidth, upper, depth }, { halfWidth, lower, depth },
                    { -halfWidth, lower, depth } } };
            }
            prim.EmitQuad(quad, view, look);
        }
    }
}

// Only part 0 grows and fades; the alpha's flash has no cap and is clamped when packed.
bool StepDiamond(CEffectPrim& prim)
{
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    ++part.age;
    if (part.age < 50) {
        part.param += 0.1f;
    }
    if (part.age <= 5) {
        part.alpha = Int16Sat(part.alpha + 50);
    } else {
        FadePartAlpha(part, 3);
    }
    return true;
}

void DrawDiamond(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float cosH = GetCos(part.shortParam);
        const float sinH = GetSin(part.shortParam);
        const float r = part.param;
        constexpr int kCornerAngles[] = { 90, 180, 270, 0 };
        SPrimQuad quad;
        for (std::size_t c = 0; c < 4; ++c) {
            const float across = GetCos(kCornerAngles[c]) * r;
            quad.p[c] = PointSum(part.quad.p[0], { cosH * across, GetSin(kCornerAngles[c]) * r, sinH * across });
        }
        prim.EmitQuad(quad, view, PartLook(part.alpha, 60, 60, 255, kPartAdditive, true));
    }
}
} // namespace uprightpanels
} // namespace

void RegisterUprightPanelKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 79, &uprightpanels::StepTileColumn, &uprightpanels::DrawTileColumn);
    FillPrimKind(rows, 98, &uprightpanels::StepDiamond, &uprightpanels::DrawDiamond);
}
