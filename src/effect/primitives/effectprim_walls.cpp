/*
 * Animates and draws upright panels in pairs of functions: a step updates numbers in the parts,
 * and the matching draw turns them into quads. The height is the main link between the two, held
 * in params[2] for kinds 37, 64 and 90 and in size for kind 48. The draws take ground corners from
 * the part's quad or from a walk along the border and pass them to EmitWall two at a time. Kinds
 * 37, 64 and 90 fill the quad anew on each draw, while kind 48 uses the corners already stored
 * there.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <cmath>

// Upright shapes on the ground around m_pos: the glowing boxes (37, 64), the wall panel (48)
// and the square area outline with its running band (90). Heights are negative y.

namespace {
using SPoint = std::array<float, 3>;

// Takes x and z from the point and replaces its height, so the y = -1 stored in footprint corners
// has no effect on a wall's bottom or top.
SPoint At(const SPoint& point, float y)
{
    return { point[0], y, point[2] };
}

// One wall from a to b: both bottom corners first, then the tops back towards a.
void EmitWall(CEffectPrim& prim, const CMatrix& view, const SPoint& a, const SPoint& b, float bottom, float top,
    const SQuadLook& look)
{
    prim.EmitQuad(MakePrimQuad(At(a, bottom), At(b, bottom), At(b, top), At(a, top)), view, look);
}

// The box footprint turned by the part's index, stored in its quad with y = -1.
void StoreFootprint(SPrimPart& part)
{
    // params[0] and params[1] are half extents. With 20 and 10 at index 0 the corners are (20,
    // -10), (-20, -10), (20, 10) and (-20, 10), so points 1 and 2 are opposite corners, not
    // neighbours.
    const float a = part.params[0];
    const float b = part.params[1];
    const float c = GetCos(part.index);
    const float s = GetSin(part.index);
    const auto rot = [&](float u, float v) { return SPoint { u * c - v * s, -1.0f, u * s + v * c }; };
    part.quad.p[0] = rot(a, -b);
    part.quad.p[1] = rot(-a, -b);
    part.quad.p[2] = rot(a, b);
    part.quad.p[3] = rot(-a, b);
}

// The four box walls along the rectangle's edges (corners 2, 0, 1, 3).
void EmitBoxWalls(CEffectPrim& prim, const CMatrix& view, const SPrimPart& part, float top, const SQuadLook& look)
{
    // Walking the points in the order 2, 0, 1, 3 follows the outline; plain numeric order would
    // cut across the middle between points 1 and 2. StoreFootprint has to run first, since the
    // corners are read from the quad.
    constexpr int kEdges[4][2] = { { 2, 0 }, { 0, 1 }, { 1, 3 }, { 3, 2 } };
    for (const auto& edge : kEdges) {
        EmitWall(prim, view, part.quad.p[std::size_t(edge[0])], part.quad.p[std::size_t(edge[1])], -1.0f, top, look);
    }
}

bool StepKind37(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        // Alpha gains 9 a step below age 10, then loses 1 a step. A part that reaches 0 early
        // stays live until it is older than 30.
        if (part.age >= 10) {
            part.alpha = std::int16_t(part.alpha - 1);
            if (part.alpha <= 0) {
                part.alpha = 0;
                if (part.age > 30) {
                    part.state = 0;
                }
            }
        } else {
            part.alpha = std::int16_t(part.alpha + 9);
        }
        // Both half extents grow at the same rate, so the box widens by 0.01 a step along each
        // axis while it lives.
        part.params[1] += 0.005f;
        part.params[0] += 0.005f;
        // The height follows a sine of the age: half of size at age 30, all of it at 90, and lower
        // again after that.
        part.params[2] = GetSin(part.age) * part.size;
    });
    return true;
}

void DrawKind37(CEffectPrim& prim, const CMatrix& view)
{
    for (auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        StoreFootprint(part);
        const float top = -1.0f - part.params[2];
        EmitBoxWalls(prim, view, part, top, PartLook(part.alpha, 255, 255, 255, kPartAlphaBlend));
        // The floor in both windings, so that it shows from either side.
        const auto& p = part.quad.p;
        // The floor takes half the wall alpha and is emitted twice with additive blending.
        const SQuadLook floor = PartLook(part.alpha / 2, 255, 255, 255, kPartAdditive);
        prim.EmitQuad(MakePrimQuad(p[2], p[0], p[1], p[3]), view, floor);
        prim.EmitQuad(MakePrimQuad(p[3], p[1], p[0], p[2]), view, floor);
    }
}

bool StepKind64(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        part.spin = TurnDegrees(part.spin, 1);
        // index is the age after which fading starts, and StoreFootprint also uses it as the turn
        // of the box, so a change to it affects both.
        if (part.age > part.index) {
            FadePartAlpha(part, 2);
        }
        // The height swings between 0.3 and 1.0 times size, since the sine term adds or removes up
        // to 0.35 around 0.65.
        part.params[2] = part.size * (0.65f + 0.35f * GetSin(part.spin));
        // The opening ramp multiplies the swing by the sine of the age. That factor reaches 1 at
        // 90, so dropping it from then on causes no jump.
        if (part.age < 90) {
            part.params[2] *= GetSin(part.age);
        }
        if (part.params[3] == 4.0f) {
            // The blue ramp of mode 4 runs 0 .. 200 .. 0.
            if (part.params[6] == 0.0f) {
                // params[6] is the direction of the ramp, 0 for up and 1 for down. The value is
                // set back to the limit when it passes one, so 201 becomes 200 and the next step
                // gives 199.
                part.params[5] += 1.0f;
                if (part.params[5] > 200.0f) {
                    part.params[6] = 1.0f;
                    part.params[5] = 200.0f;
                }
            } else if (part.params[6] == 1.0f) {
                part.params[5] -= 1.0f;
                if (part.params[5] < 0.0f) {
                    part.params[6] = 0.0f;
                    part.params[5] = 0.0f;
                }
            }
        }
    });
    return true;
}

// Kind 64's colour mode; a mode without a colour of its own draws as mode 0.
SQuadLook BoxLook(const SPrimPart& part)
{
    const float mode = part.params[3];
    if (mode == 1.0f) {
        return PartLook(part.alpha, 235, 255, 235, kPartAlphaBlend);
    }
    if (mode == 2.0f) {
        return PartLook(part.alpha, 80, 80, 80, kPartAlphaBlend);
    }
    if (mode == 4.0f) {
        // params[4] is the base of the blue and params[5] the moving part. The mask keeps the low
        // byte, so a sum of 300 gives 44 rather than 255.
        return PartLook(part.alpha, 255, 255, WholeDegrees(part.params[4] + part.params[5]) & 0xFF, kPartAlphaBlend);
    }
    return PartLook(part.alpha, 255, 255, 255, kPartAdditive);
}

void DrawKind64(CEffectPrim& prim, const CMatrix& view)
{
    for (auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        StoreFootprint(part);
        const float top = -1.0f - part.params[2];
        SQuadLook look = BoxLook(part);
        EmitBoxWalls(prim, view, part, top, look);
        if (part.params[3] == 2.0f) {
            // Mode 2 adds two walls along the diagonals, from point 2 to 1 and from 0 to 3, at
            // twice the box alpha with a limit of 255: 100 gives 200, and 150 gives 255.
            look.alpha = std::min(2 * part.alpha, 255);
            EmitWall(prim, view, part.quad.p[2], part.quad.p[1], -1.0f, top, look);
            EmitWall(prim, view, part.quad.p[0], part.quad.p[3], -1.0f, top, look);
        }
    }
}

bool StepKind48(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        // The height pulses between 10 and 30. A full turn takes 90 steps for look 1 and 180 for
        // the others.
        part.spin = TurnDegrees(part.spin, part.params[0] == 1.0f ? 4 : 2);
        part.size = 20.0f + 10.0f * GetSin(part.spin);
    });
    return true;
}

void DrawKind48(CEffectPrim& prim, const CMatrix& view)
{
    struct SPanelLook {
        float look;
        int red, green, blue, blendMode;
    };
    constexpr SPanelLook kLooks[] = {
        { 1.0f, 255, 155, 155, kPartAlphaBlend },
        { 2.0f, 155, 255, 155, kPartAlphaBlend },
        { 3.0f, 255, 255, 100, kPartAdditive },
        { 4.0f, 255, 150, 150, kPartAdditive },
    };
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        // White additive is the default, kept when params[0] equals none of the table's values
        // exactly.
        SPanelLook look { 0, 255, 255, 255, kPartAdditive };
        for (const auto& row : kLooks) {
            if (row.look == part.params[0]) {
                look = row;
            }
        }
        EmitWall(prim, view, part.quad.p[0], part.quad.p[2], 0.0f, -part.size,
            PartLook(part.alpha, look.red, look.green, look.blue, look.blendMode));
    }
}

// Kind 90: parts 0 and 1 are the walls of the area, parts 2 and 3 bands running round its
// border. yaw is the step at which the fade-out started; above 2000 it has not.
constexpr int kAreaAgeLimit = 29000;
constexpr int kAreaFadeNotStarted = 2000;

bool StepKind90(CEffectPrim& prim)
{
    const auto master = prim.Master()->Position();
    // The comparison needs the position from the previous step, which is why m_pos is updated only
    // after the parts have been stepped. Height is left out, so moving straight up or down does
    // not count.
    const bool masterMoved = prim.m_pos[0] != master[0] || prim.m_pos[2] != master[2];
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int k) {
        // The cap keeps the age within 16 bits, as it may be stored in yaw below.
        part.age = std::min(part.age, kAreaAgeLimit);
        if (part.age <= 0) {
            return;
        }
        const int age = part.age;
        if (k >= 2) {
            part.param += 0.5f;
            // The border is 8 half sizes long, four sides of two each. Subtracting that length
            // instead of resetting to 0 keeps the fraction: at a half size of 10, 80.0 becomes
            // 0.0.
            const float border = 8.0f * part.params[0];
            if (part.param > border) {
                part.param -= border;
            }
        }
        const float type = part.params[4];
        // For types from 20 up, a move of the master after age 200 starts the fade at the current
        // age. The height is still full in that step, because the age has to exceed the start.
        if (type >= 20.0f && age > 200 && masterMoved && part.yaw > kAreaFadeNotStarted) {
            part.yaw = std::int16_t(age);
        }
        const int fadeStart = part.yaw;
        if (age > fadeStart) {
            int i = 0;
            if (type >= 20.0f) {
                // i is an angle whose sine scales the height, so 90 is full and 0 is flat. Types
                // from 20 up sink in 18 steps and types from 10 up in 90. The others count to a
                // fixed age: type 0 starts to sink after 2415 and is flat at 2505, the rest 30
                // steps sooner. The clamp holds full height before that and flat afterwards.
                i = 90 - 5 * (age - fadeStart);
            } else if (type >= 10.0f) {
                i = 90 - (age - fadeStart);
            } else if (type == 0.0f) {
                i = 2505 - age;
            } else {
                i = 2475 - age;
            }
            part.params[2] = GetSin(std::clamp(i, 0, 90)) * part.size;
        } else {
            part.params[2] = age < 90 ? GetSin(age) * part.size : part.size;
        }
    });
    prim.m_pos = master;
    return true;
}

// A point at `position` along the border, walked from the corner (+s, +sz) clockwise in
// units of the half size s; `side` says which side's line it is taken on.
SPoint BorderPoint(int side, float position, float s, float sz)
{
    // With s and sz both 10, position 25 lies on side 1 at x = 5, z = -10. Sides are 2s long, so
    // the corners fall at 20, 40, 60 and 80. The sides meet only when sz equals s.
    switch (side) {
    case 0:
        return { s, -1.0f, sz - position };
    case 1:
        return { 3.0f * s - position, -1.0f, -sz };
    case 2:
        return { -s, -1.0f, position - 4.0f * s - sz };
    default:
        return { position - 7.0f * s, -1.0f, sz };
    }
}

// A band on the side that holds its start; where it passes the next corner the rest goes on
// the next side as a second quad.
void DrawAreaBand(CEffectPrim& prim, const CMatrix& view, const SPrimPart& part, const SQuadLook& look)
{
    const float s = part.params[0];
    const float sz = part.params[1];
    // Written as a negation so that NaN is refused along with zero and negative sizes, before the
    // division by the side length.
    if (!(s > 0.0f) || !std::isfinite(s)) {
        return; // no border to run on
    }
    const float top = -1.0f - part.params[2];
    const float start = part.param;
    const float end = start + part.params[3];
    // For s = 10, a start of 75 gives side 3 and a corner at 80. The clamp keeps the side valid if
    // the start reaches the full border length.
    const int side = std::clamp(WholeDegrees(std::floor(start / (2.0f * s))), 0, 3);
    const float corner = 2.0f * s * float(side + 1);
    if (end <= corner) {
        EmitWall(prim, view, BorderPoint(side, start, s, sz), BorderPoint(side, end, s, sz), -1.0f, top, look);
        return;
    }
    EmitWall(prim, view, BorderPoint(side, start, s, sz), BorderPoint(side, corner, s, sz), -1.0f, top, look);
    // Past the last corner the walk starts again at position 0.
    const int next = (side + 1) % 4;
    // Continuing that example, a band 10 long ends at 85. The first quad covers 75 to 80, and
    // subtracting 80 makes the second run from 0 to 5 on side 0. One split is enough for a band no
    // longer than a side.
    const float wrap = next == 0 ? 8.0f * s : 0.0f;
    EmitWall(
        prim, view, BorderPoint(next, corner - wrap, s, sz), BorderPoint(next, end - wrap, s, sz), -1.0f, top, look);
}

void DrawKind90(CEffectPrim& prim, const CMatrix& view)
{
    for (int k = 0; k < kPrimPartCount; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const bool highType = part.params[4] >= 10.0f;
        if (k >= 2) {
            DrawAreaBand(prim, view, part,
                highType ? PartLook(part.alpha, 50, 50, 250, kPartAdditive)
                         : PartLook(part.alpha, 150, 250, 150, kPartAdditive));
            continue;
        }
        const float sx = part.params[0];
        const float sz = part.params[1];
        // These corners go round the outline in order, unlike those of StoreFootprint, so each
        // wall joins a point to the next and the last returns to point 0.
        part.quad.p = { { { sx, -1, sz }, { sx, -1, -sz }, { -sx, -1, -sz }, { -sx, -1, sz } } };
        const float top = -1.0f - part.params[2];
        const SQuadLook look = highType ? PartLook(part.alpha, 100, 100, 250, kPartAdditive)
                                        : PartLook(part.alpha, 200, 250, 200, kPartAdditive);
        for (int edge = 0; edge < 4; ++edge) {
            EmitWall(
                prim, view, part.quad.p[std::size_t(edge)], part.quad.p[std::size_t((edge + 1) % 4)], -1.0f, top, look);
        }
    }
}
} // namespace

void RegisterWallKinds(PrimKindRows& rows)
{
    // A step and its draw have to be registered together, because the draw relies on the meaning
    // its own step gives to the shared params.
    FillPrimKind(rows, 37, &StepKind37, &DrawKind37);
    FillPrimKind(rows, 64, &StepKind64, &DrawKind64);
    FillPrimKind(rows, 48, &StepKind48, &DrawKind48);
    FillPrimKind(rows, 90, &StepKind90, &DrawKind90);
}
