#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"

#include <algorithm>

// Twinkling sparks on a circle of radius 4 around the master, four per part: each flashes up,
// fades and comes back at a new angle, height and texture. Kind 35 draws each spark once; kind
// 99 three times as a glow.

namespace {
// Spark j's offset from m_pos lives in quad[kSkSparkSlot[j]].
constexpr std::array<std::size_t, 4> kSkSparkSlot { 2, 0, 3, 1 };
constexpr float kSkCircle = 4.0f;

// params[4j .. 4j + 3] of spark j: timer, brightness, texture slot, angle.
float& SkTimer(SPrimPart& part, std::size_t j) { return part.params[4 * j]; }
float& SkBrightness(SPrimPart& part, std::size_t j) { return part.params[4 * j + 1]; }
float& SkSlot(SPrimPart& part, std::size_t j) { return part.params[4 * j + 2]; }
float& SkAngle(SPrimPart& part, std::size_t j) { return part.params[4 * j + 3]; }

bool SkStepSparks(CEffectPrim& prim)
{
    FaceCameraAndFollow(prim);
    const auto owner = prim.Master() ? PrimEnv().ViewOf(prim.Master()->Owner()) : std::nullopt;
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        for (std::size_t j = 0; j < 4; ++j) {
            SkTimer(part, j) += 1.0f;
            if (SkTimer(part, j) < 10.0f) {
                SkBrightness(part, j) += 25.0f;
                continue;
            }
            SkBrightness(part, j) -= 12.0f;
            if (SkBrightness(part, j) < 12.0f) {
                SkTimer(part, j) = 0;
                SkBrightness(part, j) = 0;
                SkAngle(part, j) = float(EffectRand(360));
                SkSlot(part, j) = float(EffectRand(5));
                part.quad.p[kSkSparkSlot[j]][1] = float(-3 - EffectRand(8));
            }
        }
        if (owner) {
            part.params[20] = owner->mountHeight;
        }
    }
    return true;
}

// A spark within the facing yaw's front arc shows slots 0 and 2 straight and the others
// mirrored; behind it the other way round.
bool SkIsInFront(float angle, int facingYaw)
{
    const int d = WholeDegrees(angle - float(facingYaw));
    return (d > -80 && d < 70) || d < -270 || d > 270;
}

// Draws the four sparks of one part at a size factor; the alpha is capped by the part's age
// for the glow passes.
void SkDrawPart(CEffectPrim& prim, const CMatrix& view, SPrimPart& part, float factor,
    const std::array<int, 3>& rgb, bool capByAge)
{
    SPrimQuad corners = FlatCorners({ 45, 135, 225, 315 }, part.param * factor);
    TurnToCamera(prim, corners);
    for (std::size_t j = 0; j < 4; ++j) {
        auto& offset = part.quad.p[kSkSparkSlot[j]];
        const int angle = WholeDegrees(SkAngle(part, j));
        offset[0] = kSkCircle * GetCos(angle);
        offset[2] = kSkCircle * GetSin(angle);
    }
    for (std::size_t j = 0; j < 4; ++j) {
        const int slot = WholeDegrees(SkSlot(part, j));
        const bool straight = SkIsInFront(SkAngle(part, j), prim.m_part[0].yaw) == (slot == 0 || slot == 2);
        SPrimQuad quad = straight ? corners : MirroredOrder(corners);
        MoveQuad(quad, part.quad.p[kSkSparkSlot[j]]);
        MoveQuad(quad, { 0, -part.params[20], 0 });
        SQuadLook look;
        look.alpha = WholeDegrees(SkBrightness(part, j));
        if (capByAge) {
            look.alpha = std::min(look.alpha, part.age);
        }
        look.blendMode = 0;
        look.textureSlot = slot;
        look.red = rgb[0];
        look.green = rgb[1];
        look.blue = rgb[2];
        look.depthMode = 2;
        prim.EmitQuad(quad, view, look);
    }
}

// The red flag of a part turns it and every later part of the same draw red.
void SkDrawSparks(CEffectPrim& prim, const CMatrix& view)
{
    std::array<int, 3> rgb { 100, 100, 255 };
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        if (part.bytes[4] == 1) {
            rgb = { 255, 20, 20 };
        }
        SkDrawPart(prim, view, part, 1.0f, rgb, false);
    }
}

constexpr std::array<float, 3> kSkGlowSizes { 1.0f, 1.2f, 2.0f };

std::array<int, 3> SkGlowColor(int choice, std::size_t pass)
{
    if (choice == 0) {
        return pass == 0 ? std::array<int, 3> { 100, 100, 255 } : std::array<int, 3> { 0, 0, 120 };
    }
    if (choice == 1) {
        constexpr std::array<std::array<int, 3>, 3> kDim { { { 90, 90, 80 }, { 60, 60, 50 }, { 30, 30, 20 } } };
        return kDim[pass];
    }
    return pass == 0 ? std::array<int, 3> { 255, 100, 100 } : std::array<int, 3> { 120, 0, 0 };
}

void SkDrawSparkGlow(CEffectPrim& prim, const CMatrix& view)
{
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1) {
            continue;
        }
        for (std::size_t pass = 0; pass < kSkGlowSizes.size(); ++pass) {
            SkDrawPart(prim, view, part, kSkGlowSizes[pass], SkGlowColor(part.bytes[4], pass), true);
        }
    }
}
}

void RegisterSparkKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 35, &SkStepSparks, &SkDrawSparks);
    FillPrimKind(rows, 99, &SkStepSparks, &SkDrawSparkGlow);
}
