/*
 * Moves, animates and draws textured square or rectangular cards, most of them turned to the
 * camera. A step function advances age, alpha, angles and texture slot in the parts; the draw
 * function builds corners around the origin, turns them, moves them to their place and hands them
 * to CdEmit. Four kinds share one draw function and differ only in their steps, so these must
 * agree on what each part field means. Part corners serve as stored positions: corner 0 is where
 * the card is, and others keep a height or earlier positions.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"

#include <algorithm>
#include <span>

// Cards: flying cards in eight looks (43), bursting embers with a trailing copy (52), and the
// spinning camera-facing cards in 33 looks that ride, flash, cycle or play out (82, 95, 128,
// 140).

namespace {
void CdLimitAlpha(SPrimPart& part)
{
    part.alpha = std::clamp<std::int16_t>(part.alpha, 0, 255);
}

// The look is marked absolute, so the corners must already be moved to their place in the world
// before this is called.
void CdEmit(CEffectPrim& prim, const CMatrix& view, const SPrimQuad& corners, int alpha, int slot,
    const std::array<int, 3>& rgb, int blendMode, int depthMode)
{
    SQuadLook look;
    look.alpha = alpha;
    look.blendMode = blendMode;
    look.textureSlot = slot;
    look.absolute = true;
    look.red = rgb[0];
    look.green = rgb[1];
    look.blue = rgb[2];
    look.depthMode = depthMode;
    prim.EmitQuad(corners, view, look);
}

bool CdStepFlyingCards(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        // A part can start with a negative age: it then waits without moving outwards, though its
        // angles turn already.
        if (part.age > 0) {
            part.param += part.params[0];
        }
        const int look = part.bytes[0];
        if (part.age >= 1 && part.age <= 10) {
            // Ten steps add 150 for look 0 and 250 for the others. The level then holds until step
            // 25, and from 250 the fade by 7 takes 36 steps.
            part.alpha = Int16Sat(part.alpha + (look != 0 ? 25 : 15));
        } else if (part.age > 25) {
            part.alpha = std::int16_t(std::max(part.alpha - 7, 0));
        }
        if (look == 2) {
            part.index = std::int16_t(part.index + 3);
        }
        part.index = std::int16_t(WrapTurn(int(part.index)));
        // A full turn takes 120 steps for look 2 and 72 for the others.
        part.params[2] = WrapTurn(part.params[2] + (look == 2 ? 3.0f : 5.0f));
    }
    return true;
}

struct SCdFlightLook {
    std::array<int, 3> rgb;
    int depthMode;
};
// Indexed directly by part.bytes[0]. The draw function skips values past the end, so a new look
// only needs a row here.
constexpr std::array<SCdFlightLook, 8> kCdFlightLooks { {
    { { 100, 150, 255 }, 0 },
    { { 250, 250, 155 }, 0 },
    { { 250, 100, 100 }, 0 },
    { { 50, 50, 255 }, 0 },
    { { 255, 50, 50 }, 0 },
    { { 50, 255, 50 }, 0 },
    { { 250, 100, 100 }, 1 },
    { { 5, 5, 255 }, 1 },
} };
constexpr int kCdFacingLook = 2;

void CdDrawFlyingCards(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0 || std::size_t(part.bytes[0]) >= kCdFlightLooks.size()) {
            continue;
        }
        const float rho = part.param;
        const float cosS = GetCos(part.spin);
        // The distance flown is turned into an offset, with part.spin as the elevation and
        // part.shortParam as the direction on the ground. The starting point in corner 0 is added
        // later and stays unchanged.
        const std::array<float, 3> flight { rho * cosS * GetCos(part.shortParam), rho * GetSin(part.spin),
            rho * cosS * GetSin(part.shortParam) };
        const float s = part.params[1];
        SPrimQuad corners;
        if (part.bytes[0] == kCdFacingLook) {
            corners = FlatSquare(part.index, s);
            TurnToCamera(prim, corners);
        } else {
            // A square standing in the vertical plane of direction w.
            const int w = WholeDegrees(part.params[2]);
            // The corners lie 90 degrees apart at distance s from the centre. With w = 0 the card
            // stands in the x-y plane, with w = 90 in the y-z plane.
            for (std::size_t k = 0; k < 4; ++k) {
                const int a = part.index + 90 * int(k);
                corners.p[k] = { GetCos(w) * s * GetCos(a), s * GetSin(a), GetSin(w) * s * GetCos(a) };
            }
        }
        // The moves come after the turn to the camera, so the card turns about its own centre and
        // its path is not turned with it.
        MoveQuad(corners, flight);
        MoveQuad(corners, part.quad.p[0]);
        const SCdFlightLook& look = kCdFlightLooks[part.bytes[0]];
        CdEmit(prim, view, corners, part.alpha, 0, look.rgb, 0, look.depthMode);
    }
}

constexpr int kCdBurstAge = 154;
constexpr int kCdEmberCycle = 2000;

bool CdStepEmbers(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        if (part.age <= 0) {
            continue;
        }
        if (IsDue(part.age, 3)) {
            // The history shifts from the oldest entry to the newest; in another order one
            // position would be copied through all of them. It is taken before this step's
            // movement, so corner 2, where the trailing copy is drawn, lies behind the ember.
            part.quad.p[3] = part.quad.p[1];
            part.quad.p[1] = part.quad.p[2];
            part.quad.p[2] = part.quad.p[0];
        }
        const int flashStart = SignedByte(part.bytes[2]);
        // Cleared on each step, so a flash lasts one step. With a flash start of 0, slot 1 shows
        // at ages 175 and 179 and slot 2 at 177.
        part.bytes[3] = 0;
        if (part.age >= flashStart + 160 && part.age <= flashStart + 180) {
            const int f = part.age % 20;
            part.bytes[3] = f == 15 || f == 19 ? 1 : f == 17 ? 2 : 0;
        }
        part.index = std::int16_t(WrapTurn(part.index + 5));
        // The burst switches to flying for the next step: the burst step shows alpha 250.
        if (part.bytes[1] == 0) {
            // The ember rises 0.25 a step. The change comes at age 155, so a start from age 0
            // gives a climb of 38.75 units before the burst.
            part.quad.p[0][1] -= 0.25f;
            if (part.age > kCdBurstAge) {
                part.bytes[1] = 1;
                part.alpha = 250;
            }
        } else if (part.bytes[1] == 1) {
            const float v = part.param;
            const float cosE = GetCos(part.spin);
            // The constant 0.02 pulls the ember slowly down, as height grows downwards.
            part.quad.p[0][1] += v * GetSin(part.spin) + 0.02f;
            part.quad.p[0][0] += v * cosE * GetCos(part.shortParam);
            part.quad.p[0][2] += v * cosE * GetSin(part.shortParam);
            // Losing 2 percent a step limits the whole flight to about 50 times the first speed,
            // so 0.4 carries the ember some 20 units.
            part.param = v * 0.98f;
            int alpha = part.alpha - 1;
            // The random extra point makes embers fade at different rates: 250 lasts between 125
            // and 250 steps.
            if (EffectRand() % 2 == 0) {
                alpha -= 1;
            }
            part.alpha = std::int16_t(std::max(alpha, 0));
        }
        if (part.age > kCdEmberCycle) {
            // The ember starts over near the primitive's current position with a new direction and
            // speed. Alpha has long faded to 0 and is not reset, so the ember is not drawn again
            // until the burst sets it to 250.
            part.age = 0;
            part.bytes[1] = 0;
            part.shortParam = std::int16_t(EffectRand(360));
            part.quad.p[0] = { prim.m_pos[0] - 15.0f, prim.m_pos[1], prim.m_pos[2] };
            part.param = 0.4f + 0.004f * float(EffectRand(100));
        }
    }
    return true;
}

std::array<int, 3> CdEmberTint(int tint)
{
    switch (tint) {
    case 0: return { 70, 70, 255 };
    case 1: return { 255, 70, 70 };
    case 2: return { 70, 255, 70 };
    case 3: return { 255, 255, 90 };
    default: return { 255, 70, 255 };
    }
}

// Each ember with a smaller, fainter copy where it was a few steps before.
void CdDrawEmbers(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            SPrimQuad corners = FlatSquare(part.index, i == 0 ? part.size : part.size - 0.5f);
            TurnToCamera(prim, corners);
            MoveQuad(corners, part.quad.p[i == 0 ? 0 : 2]);
            int alpha = part.alpha / (i + 1);
            if (part.bytes[3] == 0) {
                CdEmit(prim, view, corners, alpha, 0, CdEmberTint(part.bytes[0]), 0, 0);
            } else {
                // During a flash both copies are white and use a quarter of their alpha: 200 gives
                // 50 for the ember and 25 for the copy.
                alpha /= 4;
                CdEmit(prim, view, corners, alpha, part.bytes[3], { 255, 255, 255 }, 0, 0);
            }
        }
    }
}

// The spinning cards' modes (part 0's bytes[4], signed) for kind 82.
int CdRideAlpha(int mode, int n, int alpha)
{
    // Some modes ease alpha towards a limit and others return a constant, which overrides whatever
    // the part held. Modes 1 and 3 reach 220 within 22 steps, then lose 5 a step from step 200 and
    // are dark by step 243. A mode below 10 without its own case keeps its alpha.
    switch (mode) {
    case 1:
    case 3: return n < 200 ? std::min(alpha + 10, 220) : std::max(alpha - 5, 0);
    case 22: return std::min(alpha + 10, 220);
    case 0: return alpha + 1;
    case 20: return std::min(alpha + 5, 200);
    case 16:
    case 17:
    case 18: return 100;
    case 10:
    case 11:
    case 12: return 150;
    case 14: return 50;
    default: return mode >= 10 ? 250 : alpha;
    }
}

void CdRideMaster(CEffectPrim& prim, SPrimPart& part)
{
    // The card follows the primitive across the ground but keeps the height stored in corner 2, so
    // a change in the primitive's height does not move it.
    part.quad.p[0] = { prim.m_pos[0], part.quad.p[2][1], prim.m_pos[2] };
}

bool CdStepRidingCard(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    const int n = ++part.age;
    const int mode = SignedByte(part.bytes[4]);
    int alpha = part.alpha;
    // From step 300 on the mode no longer sets alpha; the modes below 10 then lose 1 a step,
    // starting at step 301.
    if (n < 300) {
        alpha = CdRideAlpha(mode, n, alpha);
    }
    if (mode == 2 && n > 40) {
        // Steps 41 to 61 add 168 in all and the next 21 steps take it away again, so a card
        // starting at 0 is dark at step 82. It grows by 0.7 on each step that leaves it visible.
        alpha += n < 62 ? 8 : -8;
        if (alpha > 0) {
            part.param += 0.7f;
        }
    }
    // Turning on even steps only gives one degree every two steps, a full turn in 720.
    const bool evenStep = n % 2 == 0;
    if (mode == 11 || mode == 12 || mode == 16 || mode == 17) {
        part.spin = std::int16_t(evenStep ? WrapTurn(part.spin - 1) : part.spin);
    } else if (mode == 10 || mode == 13 || mode == 14 || mode == 15 || mode == 19) {
        part.spin = std::int16_t(evenStep ? WrapTurn(part.spin + 1) : part.spin);
    } else if (mode < 10 && n > 300 && alpha > 0) {
        alpha -= 1;
    }
    part.alpha = std::int16_t(std::clamp(alpha, 0, 255));
    if (mode < 30) {
        // This is the phase of the size pulse in CdDrawSpinningCards, one pulse in 180 steps.
        // Modes from 30 up hold their size.
        part.params[8] = WrapTurn(part.params[8] + 2.0f);
    }
    CdRideMaster(prim, part);
    return true;
}

bool CdStepFlashCard(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    ++part.age;
    if (part.params[8] >= 360.0f) {
        part.params[8] -= 360.0f;
    }
    // From 0 the card reaches 255 at step 26, holds until step 30, then loses 3 a step and is dark
    // at step 115.
    if (part.age > 30) {
        part.alpha = std::int16_t(std::max(part.alpha - 3, 0));
    } else {
        part.alpha = std::int16_t(std::min(part.alpha + 10, 255));
    }
    // Only the height is restored. Unlike the riding and cycling cards, this one keeps its own x
    // and z.
    part.quad.p[0][1] = part.quad.p[2][1];
    return true;
}

// The texture slot wraps only over textures that exist: with none it just counts, and every
// slot then reads as no texture.
bool CdStepCyclingCard(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    ++part.age;
    if (IsDue(part.age, SignedByte(part.bytes[4]) != 0 ? 6 : 8)) {
        int slot = part.bytes[0] + 1;
        if (prim.m_frameCount > 0 && slot >= prim.m_frameCount) {
            slot = 0;
        }
        // The slot is stored in a byte, so without any textures the count goes from 255 back to 0.
        part.bytes[0] = std::uint8_t(slot);
    }
    CdLimitAlpha(part);
    CdRideMaster(prim, part);
    return true;
}

bool CdStepPlayedCards(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        if (IsDue(part.age, 3)) {
            const int slot = part.bytes[0] + 1;
            // After the last texture the slot stays there and each further due step takes 15 off
            // alpha, so 255 fades in 17 of them. With no textures the slot is held at 0 and the
            // fade begins at the first due step.
            if (slot >= prim.m_frameCount) {
                part.bytes[0] = std::uint8_t(std::max(prim.m_frameCount - 1, 0));
                part.alpha = Int16Sat(part.alpha - 15);
            } else {
                part.bytes[0] = std::uint8_t(slot);
            }
        }
        // The fade above can go below 0, so the limit has to follow it.
        CdLimitAlpha(part);
    }
    return true;
}

struct SCdLayer {
    std::array<int, 3> rgb;
    int blendMode; // 0 additive, 1 alpha blending
};
constexpr SCdLayer kCdWhiteAlpha { { 255, 255, 255 }, 1 };
// The additive stack that looks 2, 4, 5, 10, 12 and 15 draw a tail of.
constexpr std::array<SCdLayer, 6> kCdStack { {
    { { 130, 130, 250 }, 0 },
    { { 255, 255, 255 }, 0 },
    { { 125, 255, 125 }, 0 },
    { { 150, 150, 150 }, 0 },
    { { 50, 50, 50 }, 0 },
    { { 51, 153, 153 }, 0 },
} };
constexpr std::array<SCdLayer, 1> kCdWhiteAdd { { { { 255, 255, 255 }, 0 } } };
constexpr std::array<SCdLayer, 2> kCdBlue { { { { 5, 5, 255 }, 0 }, { { 155, 155, 255 }, 0 } } };
constexpr std::array<SCdLayer, 2> kCdGreen { { { { 5, 255, 5 }, 0 }, { { 155, 255, 155 }, 0 } } };
constexpr std::array<SCdLayer, 2> kCdRed { { { { 255, 5, 5 }, 0 }, { { 255, 155, 155 }, 0 } } };
constexpr std::array<SCdLayer, 1> kCdRedAdd { { { { 255, 5, 5 }, 0 } } };

// The returned spans point into constants that live as long as the program, so they can be kept
// without copying. A look without a case gives an empty span, which the draw function takes as
// nothing to draw.
std::span<const SCdLayer> CdLayers(int look)
{
    const std::span<const SCdLayer> stack(kCdStack);
    switch (look) {
    case 0:
    case 3:
    case 16: return { &kCdWhiteAlpha, 1 };
    case 2: return stack;
    // Each look drops layers from the front of the stack: look 4 draws five of the six, look 5
    // four, and look 15 only the last.
    case 4: return stack.subspan(1);
    case 5: return stack.subspan(2);
    case 10: return stack.subspan(3);
    case 12: return stack.subspan(4);
    case 15: return stack.subspan(5);
    case 17: return kCdWhiteAdd;
    case 18: return kCdBlue;
    case 19: return kCdGreen;
    case 20: return kCdRed;
    case 32: return kCdRedAdd;
    default: return {};
    }
}

// The layout must match exactly. The angle gaps are 90 degrees for 0, 60 and 120 for 1, and 130
// and 50 for 2; any other value puts all four corners on one point, leaving a card without area.
std::array<int, 4> CdLayoutAngles(float layout, int a)
{
    if (layout == 0.0f) {
        return { a, WrapTurn(a - 90), WrapTurn(a - 180), WrapTurn(a - 270) };
    }
    if (layout == 1.0f) {
        return { a, WrapTurn(a - 60), WrapTurn(a - 180), WrapTurn(a - 240) };
    }
    if (layout == 2.0f) {
        return { a, WrapTurn(a - 130), WrapTurn(a - 180), WrapTurn(a - 310) };
    }
    return { a, a, a, a };
}

void CdDrawSpinningCards(CEffectPrim& prim, const CMatrix& view)
{
    for (const SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const int look = part.bytes[2];
        const std::span<const SCdLayer> layers = CdLayers(look);
        if (layers.empty()) {
            continue;
        }
        // The pulse changes the size by 5 percent either way: 20 swings between 19 and 21.
        const float r = part.param + part.param * 0.05f * GetSin(WholeDegrees(part.params[8]));
        SPrimQuad corners = FlatCorners(CdLayoutAngles(part.params[10], part.spin), r);
        const float shiftX = look == 3 ? 3.1f : 0.0f;
        const float shiftZ = look == 3 || (look >= 17 && look <= 31) ? 6.0f : 0.0f;
        // This shift comes before the turn to the camera, so it moves the card within its own
        // frame. The move to corner 0 below is in world directions.
        MoveQuad(corners, { shiftX, 0, shiftZ });
        TurnToCamera(prim, corners);
        MoveQuad(corners, part.quad.p[0]);
        const SPrimQuad ordered = look == 0 || look == 3 ? corners : MirroredOrder(corners);
        const int depthMode = look == 16 ? 3 : 0;
        // All layers use the same corners, alpha and texture slot and differ only in colour and
        // blending, so additive layers build up brightness in one place.
        for (const SCdLayer& layer : layers) {
            CdEmit(prim, view, ordered, part.alpha, part.bytes[0], layer.rgb, layer.blendMode, depthMode);
        }
    }
}
}

void RegisterCardKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 43, &CdStepFlyingCards, &CdDrawFlyingCards);
    FillPrimKind(rows, 52, &CdStepEmbers, &CdDrawEmbers);
    // These four kinds share the draw function, which takes the look from bytes[2], the texture
    // slot from bytes[0] and the layout from params[10]. A step that used those fields for
    // something else would change the picture.
    FillPrimKind(rows, 82, &CdStepRidingCard, &CdDrawSpinningCards);
    FillPrimKind(rows, 95, &CdStepFlashCard, &CdDrawSpinningCards);
    FillPrimKind(rows, 128, &CdStepCyclingCard, &CdDrawSpinningCards);
    FillPrimKind(rows, 140, &CdStepPlayedCards, &CdDrawSpinningCards);
}
