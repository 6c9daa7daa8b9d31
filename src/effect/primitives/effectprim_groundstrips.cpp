/*
 * Fades, moves and draws four kinds of flat quad. For each kind a step function changes the parts'
 * alpha and distances inside a StepLiveParts callback, and the matching draw function only reads
 * them, works out corners relative to the primitive and passes them to EmitQuad. Parts that are
 * not in state 1 or have no alpha left are not drawn. The same part fields mean different things
 * from kind to kind, so a step and its draw belong together.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Flat quads about m_pos, one per live part: the ground plate (55), the sliding strip (56),
// the two light rays (54) and the blade (44).

namespace {
using SPoint = std::array<float, 3>;

// A point in the ground plane from its parts along the direction t and the side n.
SPoint GroundPoint(float alongN, const SPoint& n, float alongT, const SPoint& t, float y)
{
    // The y parts of n and t are ignored; the height comes from y alone.
    return { alongN * n[0] + alongT * t[0], y, alongN * n[2] + alongT * t[2] };
}

// Gives a unit vector in the ground plane: 0 degrees is +x and 90 is +z. The draws take their side
// vector as the angle minus 90, which for 0 degrees is -z.
SPoint Direction(int degrees)
{
    return { GetCos(degrees), 0, GetSin(degrees) };
}

// Ages 1 to 20 add 4 each, 80 in all; the alpha then holds until age 50 and fades after that.
bool StepKind55(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    // Copied on every step, so the plate follows the master; the other three kinds leave m_pos
    // alone.
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        if (part.age <= 20) {
            part.alpha = std::int16_t(part.alpha + 4);
        }
        if (part.age > 50) {
            FadePartAlpha(part, 2);
        }
    });
    return true;
}

// size is half the width, param half the length and params[0] the shift to the side. With angle 0,
// shift 10, size 2 and param 5, the plate covers x from -5 to 5 and z from -12 to -8.
void DrawKind55(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const SPoint t = Direction(part.shortParam);
        const SPoint n = Direction(part.shortParam - 90);
        const float g = part.params[0];
        const float f = part.size;
        const float o = part.param;
        prim.EmitQuad(MakePrimQuad(GroundPoint(g - f, n, o, t, 0), GroundPoint(g - f, n, -o, t, 0),
                          GroundPoint(g + f, n, -o, t, 0), GroundPoint(g + f, n, o, t, 0)),
            view, PartLook(part.alpha, 255, 255, 255, kPartAlphaBlend));
    }
}

// Looks 10 and above slide faster and fade in and out quicker.
bool StepKind56(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        const bool fast = part.bytes[0] >= 10;
        // True for ages up to 10, so ten steps bring a fast look to 200 and the others to 120.
        if (part.age - 1 < 10) {
            part.alpha = std::int16_t(part.alpha + (fast ? 20 : 12));
        }
        // The speed itself grows, so a fast strip accelerates for as long as it lives.
        if (fast) {
            part.params[3] += 0.05f;
        }
        part.params[1] += part.params[3];
        // Wraps the slide by subtracting, which keeps the overshoot: 199 plus a speed of 3 becomes
        // 2, not 0.
        if (part.params[1] >= 200.0f) {
            part.params[1] -= 200.0f;
        }
        if (part.age > 20) {
            FadePartAlpha(part, fast ? 2 : 4);
        }
    });
    return true;
}

void DrawKind56(CEffectPrim& prim, const CMatrix& view)
{
    struct SStripLook {
        int red, green, blue;
    };
    // Rows of three tints for looks 0-2, 10-12, 20-22 and 30-32; look 30 and up is additive
    // and drawn in front.
    constexpr SStripLook kTints[4][3] = {
        { { 225, 225, 255 }, { 205, 205, 255 }, { 185, 185, 255 } },
        { { 255, 255, 225 }, { 255, 255, 205 }, { 255, 255, 185 } },
        { { 225, 255, 225 }, { 205, 255, 205 }, { 185, 255, 185 } },
        { { 105, 105, 255 }, { 65, 65, 255 }, { 25, 25, 255 } },
    };
    for (const auto& part : prim.m_part) {
        const int look = part.bytes[0];
        // The look is checked before it indexes kTints: 21 picks row 2, column 1, while 13 and 40
        // have no entry and draw nothing.
        if (part.state != 1 || part.alpha <= 0 || look / 10 > 3 || look % 10 > 2) {
            continue;
        }
        const auto& tint = kTints[look / 10][look % 10];
        const bool front = look >= 30;
        const SPoint t = Direction(part.shortParam);
        const SPoint n = Direction(part.shortParam - 90);
        const float o = part.params[0];
        const float s = part.size;
        // The strip is params[2] long and param shifts the whole track back. A slide of 150,
        // length 40 and param 100 give a strip from 50 to 90 along t.
        const float e1 = part.params[1] - part.param;
        const float e2 = part.params[1] + part.params[2] - part.param;
        constexpr float y = -6.0f;
        prim.EmitQuad(MakePrimQuad(GroundPoint(o - s, n, e2, t, y), GroundPoint(o - s, n, e1, t, y),
                          GroundPoint(o + s, n, e1, t, y), GroundPoint(o + s, n, e2, t, y)),
            view,
            PartLook(part.alpha, tint.red, tint.green, tint.blue, front ? kPartAdditive : kPartAlphaBlend, false, 0,
                front ? 1 : 0));
    }
}

bool StepKind54(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    StepLiveParts(prim, 0, 3, [](SPrimPart& part, int) {
        if (part.age <= 10) {
            part.alpha = std::int16_t(part.alpha + 18);
        }
        if (part.age > 20) {
            FadePartAlpha(part, 15);
        }
    });
    return true;
}

// Two thin rays from the centre, turned to face the camera: a white inner one at half alpha
// and a wider blue outer one.
void DrawKind54(CEffectPrim& prim, const CMatrix& view)
{
    // One pair of angles serves every part: the yaw fields of parts 0 and 1 hold yaw and pitch,
    // whatever state those two parts are in.
    const int yaw = prim.m_part[0].yaw;
    const int pitch = prim.m_part[1].yaw;
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha < 1) {
            continue;
        }
        const int d = part.shortParam;
        const float r = part.param;
        const auto ray = [&](int halfWidth, const SQuadLook& look) {
            const SPoint origin {};
            const SPoint a { r * GetCos(d - halfWidth), 0, r * GetSin(d - halfWidth) };
            const SPoint b { r * GetCos(d + halfWidth), 0, r * GetSin(d + halfWidth) };
            // The first and last corners are both the centre, so the quad collapses to a triangle.
            // A half width of 3 degrees at direction 90 spans 87 to 93.
            SPrimQuad quad = MakePrimQuad(origin, a, b, origin);
            CEffectPrim::RotateQuad(quad, yaw, pitch);
            prim.EmitQuad(quad, view, look);
        };
        ray(3, PartLook(WholeDegrees(float(part.alpha) * 0.5f), 255, 255, 255, kPartAdditive));
        ray(5, PartLook(part.alpha, 130, 130, 255, kPartAdditive));
    }
}

// The blade moves outward by params[0] a step; invisible for its first 10 steps unless the
// recipe gave it alpha.
bool StepKind44(CEffectPrim& prim)
{
    const bool effectsShown = PrimEnv().EffectsShown();
    StepLiveParts(prim, 0, 3, [&](SPrimPart& part, int) {
        // A part whose age is not yet above 0 stays where it is.
        if (part.age > 0) {
            part.param += part.params[0];
        }
        // Ten steps add 150, or 80 for the gentle case. The else branch also covers the ages
        // before 11, so alpha given by the recipe already fades during them.
        if (part.age >= 11 && part.age <= 20) {
            const bool gentle = SignedByte(part.bytes[1]) == 24 && effectsShown;
            part.alpha = std::int16_t(part.alpha + (gentle ? 8 : 15));
        } else {
            FadePartAlpha(part, 5);
        }
    });
    return true;
}

void DrawKind44(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float e = part.params[1];
        // k is the blade's length to width ratio. With e 2, k 24 and param 50 the blade runs from
        // 2 to 98 and is 4 wide.
        const float k = float(SignedByte(part.bytes[1]));
        const float outer = part.param + k * e;
        const float inner = part.param - k * e;
        const float cosSpin = GetCos(part.spin);
        const float sinSpin = GetSin(part.spin);
        const float cosPlane = GetCos(part.shortParam);
        const float sinPlane = GetSin(part.shortParam);
        // (r, w) in the blade's plane, turned by the spin, stood up in the plane's direction.
        const auto corner = [&](float r, float w) {
            // With a spin of 90, r 10 and w 2 become x -2 and y 10, so the length then runs along
            // the vertical axis.
            const float x = r * cosSpin - w * sinSpin;
            const float y = r * sinSpin + w * cosSpin;
            return SPoint { x * cosPlane, y, x * sinPlane };
        };
        // This look stays for every bytes[0] other than 0, 1 and 2, and is the only one here that
        // is not additive.
        SQuadLook look = PartLook(part.alpha, 200, 200, 255, kPartAlphaBlend);
        switch (part.bytes[0]) {
        case 0:
            look = PartLook(part.alpha, 225, 225, 80, kPartAdditive);
            break;
        case 1:
            look = PartLook(part.alpha, 255, 255, 255, kPartAdditive);
            break;
        case 2:
            look = PartLook(part.alpha, 65, 184, 240, kPartAdditive, false, 0, 1);
            break;
        default:
            break;
        }
        prim.EmitQuad(
            MakePrimQuad(corner(outer, -e), corner(outer, e), corner(inner, e), corner(inner, -e)), view, look);
    }
}
} // namespace

void RegisterGroundStripKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 55, &StepKind55, &DrawKind55);
    FillPrimKind(rows, 56, &StepKind56, &DrawKind56);
    FillPrimKind(rows, 54, &StepKind54, &DrawKind54);
    FillPrimKind(rows, 44, &StepKind44, &DrawKind44);
}
