/*
 * Animates and draws four kinds of ribbon shapes through a shared pair of helpers. RibbonStep
 * follows the master, advances the texture frame of each started part and then runs the kind's own
 * move; RibbonDrawLive passes visible parts to the kind's drawing code, which builds corners and
 * hands quads to RibbonEmit. Progress is kept in the part itself: params[1] is the frame, and the
 * moving kinds keep their offsets there too.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Blue additive shapes in a rolled plane that slide along a path and step a texture frame:
// kinds 163 (tilted blade), 164 (blade train), 165 (bending ribbon) and 166 (scrolling band).

namespace {
using SRibbonPoint = std::array<float, 3>;

// A point at angle a and distance d in the part's plane, rolled by `index`, at height params[0].
SRibbonPoint RibbonPlanePoint(const SPrimPart& part, int a, float d)
{
    const int angle = PosMod(a, 360);
    const float flat = GetCos(angle) * d;
    // Index 0 leaves the shape flat in x and z; index 90 turns its x extent into y, so it stands
    // upright.
    return { GetCos(part.index) * flat, GetSin(part.index) * flat + part.params[0], GetSin(angle) * d };
}

// Shifts a copy in x and z only, so the path stays level however far the shape is rolled.
SRibbonPoint RibbonShifted(SRibbonPoint p, float dx, float dz)
{
    p[0] += dx;
    p[2] += dz;
    return p;
}

// The texture slot of every quad: the low 8 bits of the frame.
int RibbonSlot(const SPrimPart& part)
{
    return WholeDegrees(part.params[1]) & 0xFF;
}

// `blue` sets red and green while the blue channel stays at 255, so a lower value gives a deeper
// blue.
void RibbonEmit(CEffectPrim& prim, const CMatrix& view, const SPrimPart& part, const SPrimQuad& quad, int blue,
    float u0 = 0, float u1 = 1)
{
    SQuadLook look = PartLook(part.alpha, blue, blue, 255, kPartAdditive, false, RibbonSlot(part));
    look.u0 = u0;
    look.u1 = u1;
    prim.EmitQuad(quad, view, look);
}

void RibbonAdvanceFrame(const CEffectPrim& prim, SPrimPart& part)
{
    // With 4 frames the values run 0, 1, 2, 3 and back to 0.
    part.params[1] += 1.0f;
    if (part.params[1] >= float(prim.m_frameCount)) {
        part.params[1] = 0;
    }
}

// Steps every live part whose age, after the increment, is above 0.
template <class Move> bool RibbonStep(CEffectPrim& prim, Move&& move)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int) {
        if (part.age > 0) {
            RibbonAdvanceFrame(prim, part);
            move(part);
        }
    });
    return true;
}

// Moves an offset toward 0 and wraps it by one spacing: 0.5 less 1 with spacing 10 becomes 9.5.
// Shapes stand one spacing apart, so after the wrap each takes the place due to the next and the
// row flows on. `by` must not exceed the spacing, which is added only once.
void RibbonSlide(float& offset, float by, float spacing)
{
    offset -= by;
    if (offset < 0) {
        offset += spacing;
    }
}

bool StepKind163(CEffectPrim& prim)
{
    return RibbonStep(prim, [](SPrimPart&) {});
}

bool StepKind164(CEffectPrim& prim)
{
    return RibbonStep(prim, [](SPrimPart& part) { RibbonSlide(part.param, 1.0f, part.size); });
}

bool StepKind165(CEffectPrim& prim)
{
    return RibbonStep(prim, [](SPrimPart& part) {
        part.alpha = std::int16_t(std::min(part.alpha + 2, 255));
        RibbonSlide(part.param, 0.66f, part.size);
        RibbonSlide(part.params[10], 1.0f, part.size);
    });
}

bool StepKind166(CEffectPrim& prim)
{
    return RibbonStep(prim, [](SPrimPart& part) {
        // params[9] stays below 1 as long as params[2] lies between 0 and 1; the draw uses it as a
        // share of the tile length.
        part.params[9] += part.params[2];
        if (part.params[9] >= 1.0f) {
            part.params[9] -= 1.0f;
        }
    });
}

template <class DrawPart> void RibbonDrawLive(CEffectPrim& prim, DrawPart&& drawPart)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state == 1 && part.alpha > 0) {
            drawPart(part);
        }
    }
}

void DrawKind163(CEffectPrim& prim, const CMatrix& view)
{
    RibbonDrawLive(prim, [&](const SPrimPart& part) {
        const int t = part.shortParam;
        // The base is 14 wide across the origin, and the tip corners lie 7 degrees either side of
        // the heading. With param 40 the tip is about 9.7 wide.
        const SPrimQuad quad
            = MakePrimQuad(RibbonPlanePoint(part, t - 90, 7), RibbonPlanePoint(part, t - 7, part.param),
                RibbonPlanePoint(part, t + 7, part.param), RibbonPlanePoint(part, t + 90, 7));
        RibbonEmit(prim, view, part, quad, 105);
    });
}

void DrawKind164(CEffectPrim& prim, const CMatrix& view)
{
    RibbonDrawLive(prim, [&](const SPrimPart& part) {
        const int t = part.shortParam;
        const float w = part.size;
        for (int i = 0; i < 6; ++i) {
            // With size 30 and param 5 the distances are 5, 35, 65, 95; the next, 125, passes the
            // limit and ends the loop, as a later one would lie farther still.
            const float d = float(i) * w + part.param;
            if (d > 100.0f) {
                break;
            }
            if (d <= 0) {
                continue;
            }
            const float dx = d * GetCos(PosMod(t, 360));
            const float dz = d * GetSin(PosMod(t, 360));
            const SPrimQuad quad = MakePrimQuad(RibbonShifted(RibbonPlanePoint(part, t - 160, w), dx, dz),
                RibbonShifted(RibbonPlanePoint(part, t - 20, w), dx, dz),
                RibbonShifted(RibbonPlanePoint(part, t + 20, w), dx, dz),
                RibbonShifted(RibbonPlanePoint(part, t + 160, w), dx, dz));
            RibbonEmit(prim, view, part, quad, 105);
        }
    });
}

// The ribbon's path: the lengths at which the heading bends by 5 degrees, the first piece 20
// units long.
constexpr float kRibbonBends[] = { 20, 33, 46, 59, 71, 84 };

// The end of the path of length l from heading h, and the heading in force there.
std::pair<SRibbonPoint, int> RibbonPathEnd(int h, float l)
{
    // For h = 0 and l = 40 the walk covers 20 units at 0 degrees, 13 at 5 and the last 7 at 10,
    // and returns heading 10. Beyond 84 the heading is h + 30.
    SRibbonPoint at {};
    float walked = 0;
    int heading = h;
    for (float bend : kRibbonBends) {
        if (bend >= l) {
            break;
        }
        const int angle = PosMod(heading, 360);
        at[0] += GetCos(angle) * (bend - walked);
        at[2] += GetSin(angle) * (bend - walked);
        walked = bend;
        heading += 5;
    }
    const int angle = PosMod(heading, 360);
    at[0] += GetCos(angle) * (l - walked);
    at[2] += GetSin(angle) * (l - walked);
    return { at, heading };
}

void DrawKind165(CEffectPrim& prim, const CMatrix& view)
{
    RibbonDrawLive(prim, [&](const SPrimPart& part) {
        const float g = part.size;
        for (const auto& [offset, blue] : { std::pair { part.param, 65 }, std::pair { part.params[10], 35 } }) {
            for (int i = 0; i < 7; ++i) {
                const float l = float(i) * g + offset;
                if (l > 100.0f) {
                    break;
                }
                if (l <= 0) {
                    continue;
                }
                // Each quad is turned to the heading at its own place on the path, which makes the
                // row follow the curve.
                const auto [at, b] = RibbonPathEnd(part.shortParam, l);
                const SPrimQuad quad = MakePrimQuad(RibbonShifted(RibbonPlanePoint(part, b - 165, g), at[0], at[2]),
                    RibbonShifted(RibbonPlanePoint(part, b - 15, g), at[0], at[2]),
                    RibbonShifted(RibbonPlanePoint(part, b + 15, g), at[0], at[2]),
                    RibbonShifted(RibbonPlanePoint(part, b + 165, g), at[0], at[2]));
                RibbonEmit(prim, view, part, quad, blue);
            }
        }
    });
}

// A negative length goes the opposite way, which gives the band's minus edge.
SRibbonPoint RibbonAlong(const SRibbonPoint& from, int degrees, float length)
{
    const int angle = PosMod(degrees, 360);
    return { from[0] + GetCos(angle) * length, from[1], from[2] + GetSin(angle) * length };
}

void DrawKind166(CEffectPrim& prim, const CMatrix& view)
{
    RibbonDrawLive(prim, [&](const SPrimPart& part) {
        const int blue = part.params[3] == 1.0f ? 30 : 155;
        const int a = part.shortParam;
        const float s = part.params[9];
        const SRibbonPoint centre { 0, part.params[0], 0 };
        // Near edge of the current tile: the +D side and the -D side.
        SRibbonPoint plus = RibbonAlong(centre, a, part.param);
        SRibbonPoint minus = RibbonAlong(centre, a, -part.param);
        struct STile {
            int heading;
            float plusLength;
            float minusLength;
        };
        // The heading turns 20 degrees a tile toward the plus side, so the plus edge is the inner
        // one of the bend and is shorter, 32 against 40.
        const STile tiles[] = { { a + 90, 24, 24 }, { a + 70, 32, 40 }, { a + 50, 32, 40 } };
        for (const STile& tile : tiles) {
            // The texture scrolls by cutting the tile at 1 - s of its length. With s = 0.25 the
            // 24-unit tile shows u 0.25 to 1 over 18 units and u 0 to 0.25 over the other 6. Both
            // ends of a tile thus have the same u, and the pattern runs on into the next.
            const SRibbonPoint plusSeam = RibbonAlong(plus, tile.heading, tile.plusLength * (1 - s));
            const SRibbonPoint minusSeam = RibbonAlong(minus, tile.heading, tile.minusLength * (1 - s));
            const SRibbonPoint plusFar = RibbonAlong(plus, tile.heading, tile.plusLength);
            const SRibbonPoint minusFar = RibbonAlong(minus, tile.heading, tile.minusLength);
            RibbonEmit(prim, view, part, MakePrimQuad(plus, plusSeam, minusSeam, minus), blue, s, 1);
            RibbonEmit(prim, view, part, MakePrimQuad(plusSeam, plusFar, minusFar, minusSeam), blue, 0, s);
            plus = plusFar;
            minus = minusFar;
        }
    });
}
} // namespace

// param is a sliding offset in 164 and 165, a blade length in 163 and half the band's width in
// 166, so a step cannot be swapped between kinds.
void RegisterRibbonKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 163, &StepKind163, &DrawKind163);
    FillPrimKind(rows, 164, &StepKind164, &DrawKind164);
    FillPrimKind(rows, 165, &StepKind165, &DrawKind165);
    FillPrimKind(rows, 166, &StepKind166, &DrawKind166);
}
