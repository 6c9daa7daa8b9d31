/*
 * Moves and draws small glow quads that are turned to the camera, with up negative in y and the
 * ground at 0. Each step function changes the particle centres in the part's four quad points, its
 * params and its bytes; the draw functions then build one set of corners around the origin and
 * shift it to each centre. Kinds 29 and 80 move their particles differently but share one drawing,
 * which picks colour and alpha from the mode in bytes[0] and from the height. The wisp uses part 0
 * alone and layers several quads on a single centre.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"

#include <algorithm>

// Small camera-facing glows: four per part orbiting the primitive above the ground (27), four
// per part rising, falling or drifting by a mode (29, 80), and one circling wisp of stacked
// glows (32).

namespace {
// The glow centres, in the order the glows are numbered: quad[2], quad[0], quad[3], quad[1].
constexpr std::array<std::size_t, 4> kGlParticleSlot { 2, 0, 3, 1 };
// The x and z signs of particle p.
constexpr std::array<std::array<float, 2>, 4> kGlSigns { { { 1, 1 }, { -1, -1 }, { 1, -1 }, { -1, 1 } } };

// The corners are relative to the origin, so one diamond serves all glows of a part, and the y of
// corner 0 can be added to a centre to get that corner's height.
SPrimQuad GlDiamond(const CEffectPrim& prim, float radius)
{
    SPrimQuad corners = FlatSquare(45, radius);
    TurnToCamera(prim, corners);
    return corners;
}

// Takes the corners by value, because MoveQuad shifts them in place and the caller uses the same
// set again for its next glow.
void GlEmit(CEffectPrim& prim, const CMatrix& view, SPrimQuad corners, const std::array<float, 3>& centre,
    int alpha, int blendMode, int red, int green, int blue)
{
    MoveQuad(corners, centre);
    SQuadLook look;
    look.alpha = alpha;
    look.blendMode = blendMode;
    look.red = red;
    look.green = green;
    look.blue = blue;
    prim.EmitQuad(corners, view, look);
}

// Params 0 to 3 are two wobble pairs whose first value is read as an angle, and params 4 to 7 are
// the orbit angles of the four glows. Only x and z are written here; the height of each centre
// stays as it was.
bool GlStepOrbitGlows(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        CEffectPrim::StepWobble(part.params[0], part.params[1], 1.0f, 1.0f);
        CEffectPrim::StepWobble(part.params[2], part.params[3], 1.0f, 1.0f);
        for (std::size_t g = 0; g < 4; ++g) {
            float& angle = part.params[4 + g];
            angle -= 1.0f;
            // Keeps the angle from 0 up to 360: 0.5 becomes -0.5 and then 359.5.
            if (angle < 0) {
                angle += 360.0f;
            }
            auto& centre = part.quad.p[kGlParticleSlot[g]];
            // x and z are set afresh from the orbit angle, so the wobble added below never piles
            // up from step to step.
            centre[0] = 20.0f * GetSin(WholeDegrees(angle));
            centre[2] = 20.0f * GetCos(WholeDegrees(angle));
        }
        const float w0 = 2.5f * GetSin(WholeDegrees(part.params[0]));
        const float w1 = 2.5f * GetSin(WholeDegrees(part.params[2]));
        const std::array<std::array<float, 2>, 4> wobble { { { w0, w1 }, { -w0, -w1 }, { w0, -w1 }, { -w0, w1 } } };
        for (std::size_t g = 0; g < 4; ++g) {
            auto& centre = part.quad.p[kGlParticleSlot[g]];
            // A glow on or below the ground keeps to the plain circle of radius 20; the wobble of
            // up to 2.5 units starts above it.
            if (centre[1] < 0) {
                centre[0] += wobble[g][0];
                centre[2] += wobble[g][1];
            }
        }
    }
    return true;
}

// A glow shows only at or above the ground (y <= 0, up is negative) and fades as it rises.
void GlDrawOrbitGlows(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SPrimQuad corners = GlDiamond(prim, part.param);
        const bool green = part.bytes[1] == 2;
        for (const std::size_t slot : kGlParticleSlot) {
            const auto& centre = part.quad.p[slot];
            const float y = centre[1] + corners.p[0][1];
            int alpha = green ? 150 : 130;
            // Fades by 4 for each unit above -1: y = -11 gives 90, and from y = -33.5 upwards
            // nothing is left. The 150 of the green look therefore holds only within one unit of
            // the ground.
            if (y < -1.0f) {
                alpha = std::max(WholeDegrees((y + 1.0f) * 4.0f + 130.0f), 0);
            }
            if (y <= 0) {
                GlEmit(prim, view, corners, centre, alpha, 0, green ? 155 : 255, 255, green ? 155 : 255);
            }
        }
    }
}

constexpr int kGlFallMode = 14;
constexpr int kGlDriftMode = 15;
constexpr int kGlCurtainMode = 16;
constexpr int kGlGreyMode = 11;

// One particle of kind 29 in mode m.
void GlMoveParticle(SPrimPart& part, std::size_t p, int mode)
{
    // Particle p owns params 4p to 4p + 3, two wobble pairs: the angle of the first drives x and
    // that of the second drives z. These shifts add up over the steps, unlike those of the
    // orbiting glows.
    auto& pt = part.quad.p[kGlParticleSlot[p]];
    const float wa = GetSin(WholeDegrees(part.params[4 * p]));
    const float wb = GetSin(WholeDegrees(part.params[4 * p + 2]));
    const float sx = kGlSigns[p][0];
    const float sz = kGlSigns[p][1];
    if (mode == kGlFallMode) {
        if (pt[1] > -40.0f) {
            const float turn = p == 3 ? -1.0f : 1.0f;
            pt[0] += turn * 0.1f * wa;
            pt[2] -= turn * 0.1f * wb;
        }
        // Past the ground the particle starts again in the middle at height 40 and falls by size
        // each step.
        if (pt[1] > 0) {
            pt = { 0, -40.0f, 0 };
        }
        pt[1] += part.size;
    } else if (mode == kGlCurtainMode) {
        if (pt[1] > 0) {
            // The new x is a whole number from -17 to 17 and z is 0, so the falling particles form
            // a flat curtain.
            pt = { float(EffectRand(35) - 17), -40.0f, 0 };
        }
        pt[1] += part.size;
    } else if (mode == kGlDriftMode) {
        pt[0] += sx * 0.1f * wa;
        pt[2] += sz * 0.1f * wb;
        const int ax = std::abs(WholeDegrees(pt[0]));
        const int d = ax >= 10 ? ax : std::abs(WholeDegrees(pt[2]));
        if (d > 10) {
            std::uint8_t& stray = part.bytes[1 + p];
            // Counts steps spent far from the middle. From 0, the 24th such step reaches 120 and
            // puts the particle back. GlParticleAlpha dims by twice this count, so alpha has
            // dropped to 25 at a count of 115 before the jump.
            stray = std::uint8_t(stray + 5);
            if (stray >= 120) {
                stray = 0;
                pt[0] = 0;
                pt[2] = 0;
            }
        }
    } else {
        if (pt[1] < 0) {
            pt[0] += sx * 0.15f * wa;
            pt[2] += sz * 0.15f * wb;
            // These limits match the fade in GlParticleAlpha, which reaches 0 at -50 for particle
            // 0 of mode 11 and at -30 for modes 0 and 1, so the jump back down is not seen.
            const float top = mode == kGlGreyMode && p == 0 ? -50.0f : -30.0f;
            if (pt[1] < top) {
                if (mode == kGlGreyMode) {
                    pt[0] = float(EffectRand(15) - 8);
                    pt[2] = float(EffectRand(15) - 8);
                } else {
                    pt[0] = 0;
                    pt[2] = 0;
                }
                // Restarts 0 to 99 units below the ground, where drawing skips the particle. The
                // random depth spreads out the moments at which particles come up again.
                pt[1] = float(EffectRand(100));
            }
        }
        pt[1] -= part.size;
    }
}

// Steps all eight wobble pairs in params 0 to 15, two for each of the four particles.
void GlWobbleParticles(SPrimPart& part, float up, float down)
{
    for (std::size_t i = 0; i < 8; ++i) {
        CEffectPrim::StepWobble(part.params[2 * i], part.params[2 * i + 1], up, down);
    }
}

bool GlStepModeParticles(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        GlWobbleParticles(part, 3.0f, 2.0f);
        for (std::size_t p = 0; p < 4; ++p) {
            GlMoveParticle(part, p, SignedByte(part.bytes[0]));
        }
    }
    return true;
}

bool GlStepRisingParticles(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        GlWobbleParticles(part, 1.0f, 1.0f);
        for (std::size_t p = 0; p < 4; ++p) {
            auto& pt = part.quad.p[kGlParticleSlot[p]];
            if (pt[1] < 0) {
                pt[0] += kGlSigns[p][0] * 0.01f * GetSin(WholeDegrees(part.params[4 * p]));
                pt[2] += kGlSigns[p][1] * 0.01f * GetSin(WholeDegrees(part.params[4 * p + 2]));
                if (pt[1] < -8.0f) {
                    // The strip is 45 positions wide, -22 to 22, or 25 wide, -12 to 12, when
                    // bytes[12] is set, and z covers -5 to 5. All three numbers are drawn before
                    // the turn is looked at, so swapping x and z does not alter the random
                    // sequence.
                    const int x = part.bytes[12] == 0 ? EffectRand(45) - 22 : EffectRand(25) - 12;
                    const int y = EffectRand(30);
                    const int z = EffectRand(11) - 5;
                    const bool turned = part.bytes[11] == 1;
                    pt = { float(turned ? z : x), float(y), float(turned ? x : z) };
                }
            }
            pt[1] -= part.size;
        }
    }
    return true;
}

// The alpha of particle p of a mode at height y (up is negative); 0 or more.
int GlParticleAlpha(int mode, std::size_t p, float y, const SPrimPart& part)
{
    int alpha = 0;
    if (mode == kGlGreyMode && p == 0) {
        alpha = y < -40.0f ? WholeDegrees((y + 40.0f) * 25.0f + 250.0f) : 250;
    } else if (mode <= 1 || mode == kGlGreyMode) {
        alpha = y < -20.0f ? WholeDegrees((y + 20.0f) * 25.0f + 250.0f) : 250;
    } else if (mode == kGlFallMode || mode == kGlCurtainMode) {
        // In the falling modes alpha is 100 from -40 to -10, then starts at 150 and drops by 15 a
        // unit to 0 at the ground: y = -4 gives 60.
        alpha = y > -10.0f ? WholeDegrees(150.0f - (y + 10.0f) * 15.0f) : y >= -40.0f ? 100 : 0;
    } else if (mode == kGlDriftMode) {
        alpha = 255 - 2 * part.bytes[1 + p];
    } else {
        // The low modes show 50 near the ground and fade out at about y = -7.3, just before kind
        // 80 restarts a particle above -8. Within half a unit of the ground alpha grows from 0 to
        // 50, so y = -0.2 gives 20 and nothing pops up.
        alpha = y < -4.0f ? WholeDegrees((y + 4.0f) * 15.0f + 50.0f) : 50;
        if (y > -0.5f) {
            alpha = WholeDegrees(-100.0f * y);
        }
    }
    return std::max(alpha, 0);
}

struct SGlModeLook {
    int red = 70;
    int green = 120;
    int blue = 100;
    // How often the same quad is emitted; 2 lays the glow over itself.
    int quads = 1; // 0: not drawn
};

SGlModeLook GlModeLook(int mode, std::size_t p, const SPrimPart& part)
{
    switch (mode) {
    case 0: return { 255, 255, 255, 2 };
    case 1: return { 80, 80, 255, 2 };
    case 3: return { 255, 255, 55, 1 };
    case 10:
    case kGlFallMode: return { 255, 255, 255, 1 };
    // All four particles move in this mode, but only particle 0 is drawn.
    case kGlGreyMode: return p == 0 ? SGlModeLook { 155, 155, 155, 1 } : SGlModeLook { 0, 0, 0, 0 };
    case kGlDriftMode:
        if (part.bytes[5] == 7) {
            return { 250, 70, 100, 1 };
        }
        if (part.bytes[5] == 8) {
            return { 250, 250, 10, 1 };
        }
        // The empty braces give the default colour of SGlModeLook with one quad, as for modes
        // without a case of their own.
        return {};
    default: return {};
    }
}

void GlDrawParticleGlows(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        const SPrimQuad corners = GlDiamond(prim, part.param);
        const int mode = SignedByte(part.bytes[0]);
        for (std::size_t p = 0; p < 4; ++p) {
            const auto& centre = part.quad.p[kGlParticleSlot[p]];
            const float y = centre[1] + corners.p[0][1];
            // Drifting particles are drawn at any height, as their mode does not change y; in the
            // other modes the ground hides whatever lies below it.
            if (mode != kGlDriftMode && y > 0) {
                continue;
            }
            const SGlModeLook look = GlModeLook(mode, p, part);
            const int alpha = GlParticleAlpha(mode, p, y, part);
            for (int q = 0; q < look.quads; ++q) {
                GlEmit(prim, view, corners, centre, alpha, 0, look.red, look.green, look.blue);
            }
        }
    }
}

constexpr int kGlWispFadeInSteps = 200;

// Params 0 to 5 are three wobble pairs for x, z and y, params[6] is the angle on the circle,
// params[7] the base height, params[8] the flicker angle and params[10] the switch to the small
// circle.
bool GlStepWisp(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    // Age is tested before it is raised, so a part starting at age 0 gains one alpha on each of
    // 200 steps.
    if (part.age++ < kGlWispFadeInSteps) {
        part.alpha = Int16Sat(part.alpha + 1);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        CEffectPrim::StepWobble(part.params[2 * i], part.params[2 * i + 1], 1.0f, 1.0f);
    }
    const int variant = SignedByte(part.bytes[0]);
    float circle = part.params[6];
    if (variant == 0 || variant >= 20) {
        circle += 1.0f;
    } else if (variant >= 10 && variant <= 19) {
        // The variant also sets the pace: IsDue gets 1 for variant 10, 2 for variant 11 and so on
        // up to 10 for variant 19.
        const bool due = IsDue(part.age, variant - 9);
        if (prim.m_launchState == 0) {
            circle += due ? 1.0f : 0.0f;
            part.param = 6.0f;
            part.params[7] = -15.0f;
        } else if (prim.m_launchState == 1) {
            // After the launch the wisp circles 15 degrees per due step, climbs from -15 to -30 in
            // about 150 steps and grows from 6 to 10 in about 200. In launch states other than 0
            // and 1, angle, height and size stay put.
            circle += due ? 15.0f : 0.0f;
            part.params[7] = std::max(part.params[7] - 0.1f, -30.0f);
            part.param = std::min(part.param + 0.02f, 10.0f);
        }
    } else if (IsDue(part.age, 2)) {
        circle += 1.0f;
    }
    // One subtraction is enough, since a step adds at most 15 degrees to an angle below 360.
    if (circle >= 360.0f) {
        circle -= 360.0f;
    }
    part.params[6] = circle;
    const bool small = part.params[10] == 1.0f;
    const float k = small ? 0.7f : (variant == 0 || variant >= 20) ? 1.0f : 0.5f;
    const float radius = small ? 5.5f : 7.0f;
    const int c = WholeDegrees(circle);
    auto& centre = part.quad.p[0];
    centre[0] = k * GetSin(WholeDegrees(part.params[0])) + radius * GetSin(c);
    centre[1] = k * GetSin(WholeDegrees(part.params[4])) + part.params[7];
    centre[2] = k * GetSin(WholeDegrees(part.params[2])) + radius * GetCos(c);
    // Advances by a random 5 to 9 degrees, which keeps the flicker in GlDrawWisp from running at
    // an even speed.
    part.params[8] = WrapTurn(part.params[8] + float(5 + EffectRand(5)));
    return true;
}

struct SGlWispColors {
    std::array<int, 3> body;
    std::array<int, 3> core;
};

SGlWispColors GlWispColors(int variant)
{
    switch (variant) {
    case 1: return { { 68, 42, 30 }, { 255, 255, 255 } };
    case 10: return { { 255, 50, 50 }, { 255, 50, 50 } };
    case 11: return { { 200, 200, 50 }, { 200, 200, 50 } };
    case 12: return { { 50, 50, 255 }, { 50, 50, 255 } };
    case 13: return { { 255, 255, 255 }, { 100, 150, 100 } };
    case 20: return { { 40, 40, 255 }, { 150, 150, 255 } };
    case 21: return { { 40, 40, 255 }, { 250, 250, 255 } };
    default: return { { 0, 0, 255 }, { 255, 255, 0 } };
    }
}

void GlDrawWisp(CEffectPrim& prim, const CMatrix& view)
{
    const SPrimPart& part = prim.m_part[0];
    if (part.state != 1 || part.alpha <= 0) {
        return;
    }
    // The flicker is added to the factor and not multiplied with it, so every layer changes by the
    // same amount: with a param of 6 that is up to 0.3 either way, which shows most on the small
    // core.
    const float flicker = 0.05f * GetSin(WholeDegrees(part.params[8]));
    const auto glow = [&](float factor, int alpha, const std::array<int, 3>& rgb, int blendMode) {
        SPrimQuad corners = FlatSquare(0, part.param * (factor + flicker));
        TurnToCamera(prim, corners);
        GlEmit(prim, view, corners, part.quad.p[0], alpha, blendMode, rgb[0], rgb[1], rgb[2]);
    };
    const int variant = SignedByte(part.bytes[0]);
    const std::array<int, 3> halo { 0, 0, 255 };
    if (variant == 21) {
        glow(3.0f, part.alpha / 2, halo, 0);
        glow(1.7f, part.alpha, halo, 0);
    } else if (variant == 20) {
        glow(1.3f, part.alpha, halo, 0);
    }
    const SGlWispColors colors = GlWispColors(variant);
    // The opaque body replaces what is behind it (source one, destination zero).
    const bool opaque = variant >= 10 && variant <= 13 && prim.m_launchState != 1;
    glow(1.0f, part.alpha, colors.body, opaque ? 10 : 0);
    glow(0.5f, part.alpha, colors.core, 0);
}
}

// Kinds 29 and 80 share GlDrawParticleGlows, so bytes 0 to 5 must mean the same in both; the extra
// switches of kind 80 sit apart in bytes 11 and 12.
void RegisterGlowKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 27, &GlStepOrbitGlows, &GlDrawOrbitGlows);
    FillPrimKind(rows, 29, &GlStepModeParticles, &GlDrawParticleGlows);
    FillPrimKind(rows, 80, &GlStepRisingParticles, &GlDrawParticleGlows);
    FillPrimKind(rows, 32, &GlStepWisp, &GlDrawWisp);
}
