/*
 * Animates and draws effect parts built of four-cornered faces, one step and one draw function per
 * kind. A step ages the live parts and writes alpha, angles or end points into them; the draw
 * reads those fields without changing them and turns them into corners for EmitQuad. Kinds 104 and
 * 69 also copy the master's position first, so they need a master.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Small solids built of flat quads: kinds 103 (a rising, narrowing vortex of squares), 104 (a
// band of a dome turning with the master's owner) and 69 (a pentagonal beam between two points,
// drawn as a core and a glow).

namespace {
using SSolidPoint = std::array<float, 3>;

// Alpha gains 1 a step at ages 1 to 40. A part starting at alpha 0 then holds 40 until after age
// 60, or after 120 when bytes[5] is 1, and is gone 40 steps later; with bytes[5] at 10 it does not
// fade here.
bool StepKind103(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.age <= 0) {
            return;
        }
        part.index = std::int16_t(PosMod(part.index + 3 + EffectRand(3), 360));
        const int fadeMode = part.bytes[5];
        if ((fadeMode == 1 && part.age > 120) || (fadeMode != 1 && fadeMode != 10 && part.age > 60)) {
            part.alpha = std::int16_t(part.alpha - 1);
        }
        if (part.age <= 40) {
            part.alpha = std::int16_t(part.alpha + 1);
        }
        part.alpha = std::int16_t(std::max<int>(part.alpha, 0));
    });
    return true;
}

struct SVortexLook {
    int red, green, blue;
    int blendMode;
    int alphaDivisor;
};

void DrawKind103(CEffectPrim& prim, const CMatrix& view)
{
    // bytes[4] is the row number itself, so rows cannot be reordered, and the bound of 11 tested
    // below must follow the table's length.
    static const SVortexLook kLooks[] = {
        { 50, 50, 255, kPartAdditive, 1 },
        { 164, 136, 55, kPartAlphaBlend, 1 },
        { 155, 255, 155, kPartAlphaBlend, 1 },
        { 130, 130, 255, kPartAlphaBlend, 1 },
        { 255, 50, 50, kPartAlphaBlend, 1 },
        { 5, 5, 5, kPartAlphaBlend, 1 },
        { 255, 255, 255, kPartAlphaBlend, 1 },
        { 255, 125, 255, kPartAlphaBlend, 1 },
        { 225, 225, 255, kPartAlphaBlend, 10 },
        { 0, 0, 0, kPartAlphaBlend, 1 },
        { 125, 125, 255, kPartAdditive, 1 },
        { 255, 255, 255, kPartAlphaBlend, 3 },
    };
    for (const SPrimPart& part : prim.m_part) {
        const int look = part.bytes[4];
        if (part.state != 1 || part.alpha <= 0 || look > 11 || look == 9) {
            continue;
        }
        const int count = SignedByte(part.bytes[0]);
        float v = -part.params[0];
        float w = part.size;
        for (int e = 0; e < count; ++e) {
            if (e > 0) {
                v += part.params[1];
                // The loss shrinks from square to square: 2.0, 1.8, then 1.6 times param. With
                // size 20 and param 1 the corner distances run 20, 18, 16.2, 14.6.
                w -= (2.2f - 0.2f * float(e)) * part.param;
            }
            const int a = PosMod(part.index + 45 * e, 360);
            const auto corner = [&](int by, float y) -> SSolidPoint {
                const int angle = PosMod(a + by, 360);
                return { GetCos(angle) * w, y, GetSin(angle) * w };
            };
            const SPrimQuad quad = MakePrimQuad(corner(0, v - 1), corner(90, v - 1), corner(180, v), corner(270, v));
            const SVortexLook& row = kLooks[look];
            prim.EmitQuad(
                quad, view, PartLook(part.alpha / row.alphaDivisor, row.red, row.green, row.blue, row.blendMode));
            // Row 11 is drawn twice: white at a third of the alpha, then red added over it at full
            // alpha.
            if (look == 11) {
                prim.EmitQuad(quad, view, PartLook(part.alpha, 255, 55, 55, kPartAdditive));
            }
        }
    }
}

bool StepKind104(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    // Without an owner the facing and the offset stay as they were.
    const auto owner = PrimEnv().ViewOf(prim.Master()->Owner());
    StepLiveParts(prim, 0, kPrimPartCount - 1, [&](SPrimPart& part, int) {
        if (owner) {
            // Facing 200 gives 380, less 360 is 20. The offset is 5 units at right angles to that
            // heading, here about (-1.7, 4.7) in x and z.
            int facing = WholeDegrees(owner->facingDegrees + 180.0f);
            if (facing >= 360) {
                facing -= 360;
            }
            part.index = std::int16_t(facing);
            part.quad.p[1][0] = -5.0f * GetSin(facing);
            part.quad.p[1][2] = 5.0f * GetCos(facing);
        }
        if (part.age - 1 < 50 && part.alpha < 120) {
            part.alpha = std::int16_t(part.alpha + 5);
        }
    });
    return true;
}

void DrawKind104(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        // A span below 10 degrees would step by 0 degrees: nothing is drawn and no loop runs.
        const int span = part.spin;
        const int step = span / 10;
        if (part.state != 1 || span < 0 || step <= 0) {
            continue;
        }
        const float r = part.param;
        const float lift = part.size;
        const auto& offset = part.quad.p[1];
        const auto point = [&](int p, int a) -> SSolidPoint {
            return { GetSin(p) * r * GetCos(a) + offset[0], r * GetCos(p) - lift,
                GetSin(p) * r * GetSin(a) + offset[2] };
        };
        // p is the angle from the y axis, so ten belts of 18 degrees run from pole to pole; at
        // either pole one edge of the quad shrinks to a point.
        for (int p = 0; p <= 162; p += 18) {
            int previous = -1;
            ArcWalk(part.index, span, step, [&](int longitude) {
                const int a = PosMod(longitude, 360);
                // The first longitude only supplies a starting edge. PosMod leaves no negative
                // angle, so -1 cannot be mistaken for one.
                if (previous >= 0) {
                    const SPrimQuad quad
                        = MakePrimQuad(point(p, previous), point(p, a), point(p + 18, a), point(p + 18, previous));
                    prim.EmitQuad(quad, view, PartLook(part.alpha, 250, 250, 255, kPartAlphaBlend));
                }
                previous = a;
            });
        }
    }
}

int BeamType(const SPrimPart& part)
{
    // Whole values 2 to 5 count: 3.0 gives 3, while 3.5 or 6.0 gives 0. The result can thus index
    // the beam table directly.
    const int type = WholeDegrees(part.params[4]);
    return float(type) == part.params[4] && type >= 2 && type <= 5 ? type : 0;
}

bool StepKind69(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    for (SPrimPart& part : prim.m_part) {
        if (part.state == 0) {
            continue;
        }
        const int n = ++part.age;
        if (n <= 0) {
            continue;
        }
        const int type = BeamType(part);
        // From alpha 0, type 5 climbs to 160 in 20 steps and is back at 0 at step 100. Type 2
        // peaks at 10 and the rest at 40, both at step 5, and they reach 0 at step 15.
        if (type == 5) {
            part.alpha = std::int16_t(part.alpha + (n <= 20 ? 8 : -2));
        } else if (n <= 5) {
            part.alpha = std::int16_t(part.alpha + (type == 2 ? 2 : 8));
        } else {
            part.alpha = std::int16_t(part.alpha - (type == 2 ? 1 : 4));
        }
        part.alpha = std::int16_t(std::max<int>(part.alpha, 0));
        const int d = PosMod(part.index, 360);
        // The far end is rebuilt from the near end at each step, so a change to index or param
        // swings or stretches the beam; its y is left alone.
        part.quad.p[1][0] = part.quad.p[0][0] + GetCos(d) * part.param;
        part.quad.p[1][2] = part.quad.p[0][2] + GetSin(d) * part.param;
    }
    return true;
}

struct SBeamLook {
    int core[3];
    int glow[3];
    int depthMode;
};

void DrawKind69(CEffectPrim& prim, const CMatrix& view)
{
    static const SBeamLook kLooks[] = {
        { { 255, 255, 55 }, { 255, 255, 200 }, 0 },
        { { 0, 0, 0 }, { 0, 0, 0 }, 0 },
        { { 255, 255, 255 }, { 255, 255, 255 }, 0 },
        { { 255, 89, 182 }, { 255, 89, 182 }, 0 },
        { { 55, 55, 255 }, { 55, 55, 255 }, 1 },
        { { 55, 55, 55 }, { 55, 55, 55 }, 1 },
    };
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const int type = BeamType(part);
        const SBeamLook& look = kLooks[type];
        // The pentagon is spanned by this sideways direction and the y axis, so it stands square
        // to the beam's heading.
        const int s = PosMod(part.index + 90, 360);
        const float lift = part.params[0];
        const float radii[2] = { part.size, type == 3 ? 2 * part.size : part.size + 0.25f };
        for (int pass = 0; pass < 2; ++pass) {
            const float r = radii[pass];
            const int* color = pass == 0 ? look.core : look.glow;
            const auto offset = [&](int g) -> SSolidPoint {
                return { GetCos(s) * GetCos(g) * r, GetSin(g) * r - lift, GetSin(s) * GetCos(g) * r };
            };
            // Each face joins corner g - 72 to corner g, and g = 360 closes the ring. The beam's
            // ends stay open.
            for (int g = 72; g <= 360; g += 72) {
                const SPrimQuad quad
                    = MakePrimQuad(PointSum(part.quad.p[0], offset(g - 72)), PointSum(part.quad.p[0], offset(g)),
                        PointSum(part.quad.p[1], offset(g)), PointSum(part.quad.p[1], offset(g - 72)));
                prim.EmitQuad(quad, view,
                    PartLook(part.alpha, color[0], color[1], color[2], pass == 0 ? kPartAlphaBlend : kPartAdditive,
                        true, 0, look.depthMode));
            }
        }
    }
}
} // namespace

// Each step must stay paired with its draw, because fields change meaning by kind: size is a
// corner distance in 103, a shift in y in 104 and the core radius in 69.
void RegisterQuadSolidKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 69, &StepKind69, &DrawKind69);
    FillPrimKind(rows, 103, &StepKind103, &DrawKind103);
    FillPrimKind(rows, 104, &StepKind104, &DrawKind104);
}
