/*
 * Supplies the step and draw functions for four effect kinds and enters them in the kind table as
 * pairs. The step functions carry the changing state in each part (its alpha, angles, size, centre
 * and phase), and the draw functions only read it, working out every corner afresh from angles and
 * lengths. Drawing skips a part unless its state is 1; three of the kinds also skip it at zero
 * alpha. Corners are relative to the effect's own position, which three of the step functions
 * first update through FollowMaster; the flat blades do not.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/floatmath.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>

// Quads in fixed planes, one shape per part, all relative to m_pos: a flat square cross-fading
// between two textures (148), a thin blue triangle from the centre (162), two flat blades
// beside a direction (154) and a needle that flies in and swirls (159).

// The batched build puts several sources in one unit, so this file's own names live in a
// namespace of their own.
namespace {
namespace crossfades {
using SPoint = std::array<float, 3>;

// Kind 159's flight phases in bytes[0]: flying in, swirling, turning slowly.
constexpr std::uint8_t kFlyingIn = 0;
constexpr std::uint8_t kSwirling = 1;
constexpr std::uint8_t kTurning = 2;
constexpr int kSwirlSteps = 10;

// A point in the plane rolled by r about the z axis, at angle a and distance d.
SPoint RolledPoint(int r, int a, float d)
{
    // The result always lies at distance d from the origin. With r = 0 the plane is the flat x-z
    // one; with r = 90 the x extent becomes height, giving the y-z plane.
    return { GetCos(r) * GetCos(a) * d, GetSin(r) * GetCos(a) * d, GetSin(a) * d };
}

bool StepCrossFades(CEffectPrim& prim)
{
    FollowMaster(prim);
    // The callback is empty because the fade is worked out from the part's age at draw time; the
    // part's alpha plays no role in this kind.
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart&, int) {});
    return true;
}

bool StepBlueTriangles(CEffectPrim& prim)
{
    FollowMaster(prim);
    return true;
}

// The cross-fade level at an age: a triangle wave over 256 steps, 0, 2, ..., 254, 255, 253,
// ..., 1.
int CrossFadeLevel(int age)
{
    // Age 127 gives 254, 128 gives 255, 129 gives 253, and 256 starts again at 0. The age must not
    // be negative, as % keeps the sign and the level would drop below 0.
    const int m = age % 256;
    return 2 * m < 255 ? 2 * m : 511 - 2 * m;
}

void DrawCrossFades(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const double sizeR = double(part.param);
        // The half size lies between 0.8 and 1.0 of param, by the sine of shortParam: for param 10
        // it is 8 at sine -1, 9 at 0 and 10 at 1.
        const auto s = float(0.8 * sizeR + (double(GetSin(part.shortParam)) + 1.0) * 0.1 * sizeR);
        SPrimQuad quad = FlatSquare(part.index, s);
        MoveQuad(quad, { 0, part.params[0], 0 });
        const int level = CrossFadeLevel(part.age);
        // Both layers share one quad and their alphas add up to 255: at age 32 they are 64 and
        // 191.
        prim.EmitQuad(quad, view, PartLook(level, 255, 255, 255, kPartAlphaBlend, false, 0));
        prim.EmitQuad(quad, view, PartLook(255 - level, 255, 255, 255, kPartAlphaBlend, false, 1));
    }
}

void DrawBlueTriangles(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const SPoint base { 0, part.params[0], 0 };
        const SPoint p1 = PointSum(RolledPoint(part.index, part.shortParam - 5, part.param), base);
        const SPoint p2 = PointSum(RolledPoint(part.index, part.shortParam + 5, part.param), base);
        // The apex is passed twice, so the quad collapses to a triangle 10 degrees wide at the
        // apex.
        prim.EmitQuad(
            MakePrimQuad(p1, p2, base, base), view, PartLook(part.alpha, 0, 0, 255, kPartAdditive, false, 0, 1));
    }
}

bool StepFlatBlades(CEffectPrim& prim)
{
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        if (part.age - 1 < 15) {
            RaisePartAlpha(part, 13, 255);
        } else if (part.age > 20) {
            // A hold from age 16 to 20 comes before this fade. The part ends only when alpha would
            // go below 0, so one that lands exactly on 0 stays live, though undrawn, for another
            // step.
            part.alpha = std::int16_t(part.alpha - 3);
            if (part.alpha < 0) {
                part.alpha = 0;
                part.state = 0;
            }
        }
    });
    return true;
}

void DrawFlatBlades(CEffectPrim& prim, const CMatrix& view)
{
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const int look = part.bytes[0];
        // The glow is the same shape at a quarter of the alpha, emitted before the additive blade.
        // Looks other than 1 and 2 keep the blue blade over a white glow.
        const SQuadLook glow = look == 1 ? PartLook(part.alpha / 4, 255, 89, 182, kPartAlphaBlend, false, 0, 1)
                                         : PartLook(part.alpha / 4, 255, 255, 255, kPartAlphaBlend, false, 0, 1);
        SQuadLook blade = PartLook(part.alpha, 25, 25, 255, kPartAdditive, false, 0, 1);
        if (look == 1) {
            blade.green = blade.blue = 25;
            blade.red = 255;
        } else if (look == 2) {
            blade.red = blade.green = blade.blue = 255;
        }
        const SPoint centre { 0, -6, 0 };
        for (const int a : { part.shortParam - 25, part.shortParam + 25 }) {
            const SPoint tip { GetCos(a) * part.params[0], -6, GetSin(a) * part.params[0] };
            // The edge point is set off from the tip at a right angle to the blade. For a = 0,
            // length 10 and size 2 the tip is at x 10, z 0 and the edge at x 10, z -2. Both blades
            // widen to the same rotational side, so they are not mirror images.
            const SPoint edge = PointSum(tip, { GetCos(a - 90) * part.size, 0, GetSin(a - 90) * part.size });
            const SPrimQuad quad = MakePrimQuad(centre, edge, tip, centre);
            prim.EmitQuad(quad, view, glow);
            prim.EmitQuad(quad, view, blade);
        }
    }
}

void WrapUp(std::int16_t& degrees)
{
    degrees = std::int16_t(PosMod(degrees, 360));
}

bool StepSwirlingNeedles(CEffectPrim& prim)
{
    FollowMaster(prim);
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        const int n = part.age;
        if (n <= 0) {
            return;
        }
        if (n < 20) {
            RaisePartAlpha(part, 5, 255);
        }
        SPoint& centre = part.quad.p[0];
        std::uint8_t& phase = part.bytes[0];
        const float d = SqrtF(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]);
        // The distance is measured before this step's move. From 50 units out at speed 2, twenty
        // moves bring the centre to 10, so the next step starts the swirl. The phase never goes
        // back, so passing near the origin again has no effect.
        if (phase == kFlyingIn && d < 12.0f) {
            phase = kSwirling;
            part.bytes[1] = 0;
        }
        if (phase == kSwirling) {
            part.shortParam = Int16Sat(part.shortParam + 9);
            WrapUp(part.shortParam);
            WrapUp(part.index);
            // Ten steps of 9 degrees make a quarter turn. The tenth also runs the turning block
            // below, since that tests the phase just set, so its net turn is 6 degrees.
            if (++part.bytes[1] >= kSwirlSteps) {
                phase = kTurning;
            }
            FadePartAlpha(part, 2);
            part.param *= 0.99f;
        }
        if (phase == kTurning) {
            part.shortParam = Int16Sat(part.shortParam - 3);
            part.index = Int16Sat(part.index + 1);
            WrapUp(part.shortParam);
            WrapUp(part.index);
            if (n > 300) {
                FadePartAlpha(part, 1);
                part.param *= 0.99f;
            }
        }
        const float v = part.params[1];
        const int r = part.index;
        const int t = part.shortParam;
        // The centre moves against the direction RolledPoint gives for the same angles, so one
        // placed along that direction flies straight at the origin. The move runs in every phase,
        // and the changing angles bend the path.
        centre[0] -= GetCos(r) * GetCos(t) * v;
        centre[1] -= GetSin(r) * GetCos(t) * v;
        centre[2] -= GetSin(t) * v;
    });
    return true;
}

void DrawSwirlingNeedles(CEffectPrim& prim, const CMatrix& view)
{
    struct SNeedleLook {
        int needle[3];
        int wide[3];
    };
    constexpr SNeedleLook kLooks[] = { { { 0, 250, 250 }, { 250, 0, 0 } }, { { 250, 250, 250 }, { 250, 250, 0 } },
        { { 250, 100, 100 }, { 255, 166, 210 } }, { { 200, 200, 255 }, { 5, 5, 255 } } };
    for (const auto& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0 || part.bytes[2] >= std::size(kLooks)) {
            continue;
        }
        const SNeedleLook& look = kLooks[part.bytes[2]];
        const SPoint centre = PointSum(part.quad.p[0], { 0, part.params[0], 0 });
        const auto needle = [&](int near, int far) {
            const int t = part.shortParam;
            // The corners lie in opposite pairs on a circle of radius param, forming a thin
            // rectangle through the centre. For param 10, near 2 and far 178 give a half width of
            // about 0.35, and 8 and 172 about 1.39. The far angle must be 180 minus the near one
            // to keep the sides parallel.
            SPrimQuad quad = MakePrimQuad(RolledPoint(part.index, t - near, part.param),
                RolledPoint(part.index, t + near, part.param), RolledPoint(part.index, t + far, part.param),
                RolledPoint(part.index, t + 360 - far, part.param));
            MoveQuad(quad, centre);
            return quad;
        };
        prim.EmitQuad(
            needle(2, 178), view, PartLook(part.alpha, look.needle[0], look.needle[1], look.needle[2], kPartAdditive));
        prim.EmitQuad(
            needle(8, 172), view, PartLook(part.alpha, look.wide[0], look.wide[1], look.wide[2], kPartAdditive));
    }
}
} // namespace crossfades
} // namespace

void RegisterCrossFadeKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 148, &crossfades::StepCrossFades, &crossfades::DrawCrossFades);
    FillPrimKind(rows, 154, &crossfades::StepFlatBlades, &crossfades::DrawFlatBlades);
    FillPrimKind(rows, 159, &crossfades::StepSwirlingNeedles, &crossfades::DrawSwirlingNeedles);
    FillPrimKind(rows, 162, &crossfades::StepBlueTriangles, &crossfades::DrawBlueTriangles);
}
