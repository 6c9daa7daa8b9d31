/*
 * Steps and draws thin shapes that fan out from the primitive, built from quads whose points come
 * from an angle and a distance. The step functions place the primitive at its master, then grow
 * the parts and raise or fade their alpha; the draw functions read the same fields and change
 * nothing in the parts. Points are given relative to the primitive, with negative heights lying
 * above it. A master is required, as the steps use it without a check.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

// Thin blades, light rays and needles pointing away from the primitive: kinds 75 (three
// travelling ground blades), 81 (a pulsing light ray) and 89 (a growing needle).

namespace {
using SBladePoint = std::array<float, 3>;

// The height is used as it is, so callers pass 0 for the ground edge and a negative value for an
// upper edge.
SBladePoint BladeOnGround(int degrees, float distance, float height)
{
    return { GetCos(degrees) * distance, height, GetSin(degrees) * distance };
}

bool StepKind75(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        // This one value is both a step counter and the distance of the blade's inner end, so
        // changing its rate would shift the start of the fade as well.
        part.params[0] += 1.0f;
        if (part.params[0] > 10.0f) {
            part.alpha = std::int16_t(part.alpha - 2);
        }
        // Alpha has to fall below 0 to end the part. At exactly 0 it is merely not drawn.
        if (part.alpha < 0) {
            part.alpha = 0;
            part.state = 0;
        }
        const bool slow = part.bytes[0] == 1;
        part.param += slow ? 1.0f : 2.0f;
        // Both variants need about ten steps from 0 to their full size, 0.2 a step up to 2 or 0.4
        // a step up to 4.
        if (part.size < (slow ? 2.0f : 4.0f)) {
            part.size += slow ? 0.2f : 0.4f;
        }
        if (part.age <= (slow ? 5 : 7)) {
            part.alpha = std::int16_t(part.alpha + 5);
        }
    });
    return true;
}

void DrawKind75(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float inner = part.params[0];
        const float outer = inner + part.param;
        for (int i = 0; i < 3; ++i) {
            // The three blades stand one degree apart around part.index. The middle one is the
            // tallest and has full alpha; its neighbours have 0.4 of its outer height and a third
            // of its alpha, which softens the edges.
            const int angle = PosMod(part.index - 1 + i, 360);
            const bool middle = i == 1;
            const float innerTop = -(middle ? 0.2f : 0.1f) * part.size;
            const float outerTop = -(middle ? 1.0f : 0.4f) * part.size;
            const SPrimQuad quad = MakePrimQuad(BladeOnGround(angle, inner, 0), BladeOnGround(angle, outer, 0),
                BladeOnGround(angle, outer, outerTop), BladeOnGround(angle, inner, innerTop));
            prim.EmitQuad(quad, view, PartLook(middle ? part.alpha : part.alpha / 3, 255, 255, 255, kPartAdditive));
        }
    }
}

bool StepKind81(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    for (SPrimPart& part : prim.m_part) {
        // Only state 0 is skipped here, while drawing asks for state 1, so a part in another state
        // would age unseen.
        if (part.state == 0) {
            continue;
        }
        ++part.age;
        // Growth is by a factor, so a length of 0 stays 0, and the last increase can end slightly
        // above 10, at most 10.2.
        if (part.param < 10.0f) {
            part.param *= 1.02f;
        }
        if (part.age > 500 && part.alpha > 0) {
            FadePartAlpha(part, 1);
        }
        // The phase is kept in whole degrees, so a fraction in part.size is not carried to the
        // next step. One subtraction is enough as long as size is at most 360.
        int phase = WholeDegrees(float(part.spin) + part.size);
        if (phase >= 360) {
            phase -= 360;
        }
        part.spin = std::int16_t(phase);
    }
    return true;
}

void DrawKind81(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        // The length swings between 0 and twice part.param: with 10 it is 20 at phase 90 and 0 at
        // phase 270.
        const float r = part.param + part.param * GetSin(part.spin);
        const float h = part.params[3];
        const float reach = GetCos(part.shortParam) * r;
        const SBladePoint tip { GetCos(part.index) * reach, GetSin(part.shortParam) * r - h,
            GetSin(part.index) * reach };
        const SQuadLook look = PartLook(part.alpha, WholeDegrees(part.params[0]), WholeDegrees(part.params[1]),
            WholeDegrees(part.params[2]), kPartAdditive);
        // The tip is given twice, which turns each quad into a triangle. The two triangles cross
        // at right angles at the base, so the ray keeps some width from different sides.
        prim.EmitQuad(MakePrimQuad({ 0.5f, -h, 0 }, tip, tip, { -0.5f, -h, 0 }), view, look);
        prim.EmitQuad(MakePrimQuad({ 0, -h, 0.5f }, tip, tip, { 0, -h, -0.5f }), view, look);
    }
}

// Only a whole number from 2 to 6 counts as a type; 2.5 or 7 gives 0, the default look.
int NeedleType(const SPrimPart& part)
{
    const int type = WholeDegrees(part.params[4]);
    return float(type) == part.params[4] && type >= 2 && type <= 6 ? type : 0;
}

bool StepKind89(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        const int n = part.age;
        // A part whose age is still 0 or negative is left untouched, which delays its start.
        if (n <= 0) {
            return;
        }
        const int type = NeedleType(part);
        if (type == 2 || type == 6 || type == 3) {
            const bool bright = type != 3;
            if (n <= 10) {
                part.alpha = std::int16_t(part.alpha + (bright ? 10 : 6));
            }
            if (n >= 12) {
                FadePartAlpha(part, bright ? 3 : 1);
            }
            // Types 2, 3 and 6 lengthen by a fixed amount, while the others multiply and so double
            // in about five steps. Those need a starting length above 0.
            part.param += 3.0f;
        } else {
            if (n <= 10) {
                part.alpha = std::int16_t(part.alpha + 20);
            }
            if (n >= 13) {
                FadePartAlpha(part, 15);
            }
            part.param *= 1.15f;
        }
        part.alpha = std::int16_t(std::max<int>(part.alpha, 0));
    });
    return true;
}

// Here d is the half width in degrees, so a layer widens as the needle gets longer: d = 5 at
// length 10 is about 1.7 units across.
struct SNeedleLayer {
    int d;
    int red, green, blue;
    int blendMode;
};
struct SNeedleLook {
    SNeedleLayer narrow;
    SNeedleLayer wide;
    int depthMode;
};

const SNeedleLook& NeedleLook(int type)
{
    static const SNeedleLook kLooks[] = {
        { { 2, 0, 250, 250, kPartAdditive }, { 5, 250, 0, 0, kPartAdditive }, 0 },
        { { 1, 0, 0, 250, kPartAdditive }, { 2, 250, 250, 0, kPartAdditive }, 0 },
        { { 2, 250, 250, 250, kPartAdditive }, { 5, 250, 250, 250, kPartAlphaBlend }, 0 },
        { { 2, 0, 0, 250, kPartAdditive }, { 5, 250, 250, 0, kPartAlphaBlend }, 0 },
        { { 2, 50, 50, 50, kPartAdditive }, { 5, 250, 250, 250, kPartAlphaBlend }, 0 },
        { { 2, 0, 0, 255, kPartAdditive }, { 5, 50, 50, 255, kPartAdditive }, 1 },
    };
    // Type 0 takes the first row and types 2 to 6 take rows 1 to 5. The index is not checked, so
    // the type must come from NeedleType.
    return kLooks[type == 0 ? 0 : type - 1];
}

void DrawKind89(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float height = part.params[0];
        const float length = part.param;
        const auto pointAt = [&](int tilt) -> SBladePoint {
            const float reach = GetCos(tilt) * length;
            // Unlike the ray of kind 81, part.index turns the needle in the upright x-y plane and
            // the tilt leans it along z.
            return { GetCos(part.index) * reach, GetSin(part.index) * reach + height, GetSin(tilt) * length };
        };
        const SBladePoint origin { 0, height, 0 };
        const SNeedleLook& look = NeedleLook(NeedleType(part));
        for (const SNeedleLayer& layer : { look.narrow, look.wide }) {
            // The origin is passed twice, so each layer is a triangle with its point at the
            // primitive.
            prim.EmitQuad(
                MakePrimQuad(pointAt(part.shortParam - layer.d), pointAt(part.shortParam + layer.d), origin, origin),
                view,
                PartLook(part.alpha, layer.red, layer.green, layer.blue, layer.blendMode, false, 0, look.depthMode));
        }
    }
}
} // namespace

void RegisterBladeKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 75, &StepKind75, &DrawKind75);
    FillPrimKind(rows, 81, &StepKind81, &DrawKind81);
    FillPrimKind(rows, 89, &StepKind89, &DrawKind89);
}
