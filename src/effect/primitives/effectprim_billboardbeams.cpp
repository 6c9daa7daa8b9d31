#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primfacing.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primpartmath.h"

#include <algorithm>
#include <cmath>

// Camera-facing shapes laid along a line on the ground plane from the primitive toward the
// part's target point, 12 units up: kind 133, a fixed beam of 14 growing shapes with an
// animated texture, and kind 134, five shapes racing to the target with a fading tail.

namespace {
void HoldBeamAlpha(SPrimPart& part)
{
    part.alpha = std::int16_t(std::clamp<int>(part.alpha, 0, 255));
}

// The four corners of a shape around its centre: a square, two rectangles, or (any other
// shape number) all four at the first angle.
SPrimQuad BeamShapeCorners(const CEffectPrim& prim, const SPrimPart& part, float size)
{
    const int a0 = part.spin;
    std::array<int, 4> angles { a0, a0, a0, a0 };
    switch (WholeDegrees(part.params[10])) {
    case 0:
        angles = { a0, a0 - 90, a0 - 180, a0 - 270 };
        break;
    case 1:
        angles = { a0, a0 - 60, a0 - 180, a0 - 240 };
        break;
    case 2:
        angles = { a0, a0 - 130, a0 - 180, a0 - 310 };
        break;
    default:
        break;
    }
    SPrimQuad corners = FlatCorners(angles, size);
    TurnToCamera(prim, corners);
    return corners;
}

// The distance in the ground plane from the primitive to the part's target point.
float BeamLength(const CEffectPrim& prim, const SPrimPart& part)
{
    const auto& target = part.quad.p[0];
    return std::hypot(target[0] - prim.m_pos[0], target[2] - prim.m_pos[2]);
}

// The shape's corners centred `along` units down the part's line.
SPrimQuad BeamShapeAt(const CEffectPrim& prim, const SPrimPart& part, const SPrimQuad& corners, float along)
{
    SPrimQuad placed = corners;
    MoveQuad(placed,
        { prim.m_pos[0] + GetCos(part.shortParam) * along, prim.m_pos[1] - 12.0f,
            prim.m_pos[2] + GetSin(part.shortParam) * along });
    return placed;
}

float BeamPulse(const SPrimPart& part, float size)
{
    return GetSin(WholeDegrees(part.params[8])) * size * 0.05f;
}

bool StepBeamFrames(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    SPrimPart& part = prim.m_part[0];
    if (part.state != 1) {
        return true;
    }
    ++part.age;
    if (IsDue(part.age, 4)) {
        // The frame is a signed byte; one at or past the frame count starts over.
        const int frame = SignedByte(part.bytes[0]) + 1;
        part.bytes[0] = std::uint8_t(frame >= prim.m_frameCount ? 0 : frame);
    }
    if (part.age < 30) {
        part.alpha = std::int16_t(part.alpha + 10);
    }
    if (part.age > 80) {
        part.alpha = std::int16_t(part.alpha - 3);
    }
    HoldBeamAlpha(part);
    return true;
}

bool StepTravellingShapes(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    StepLiveParts(prim, 0, kPrimPartCount - 1, [](SPrimPart& part, int) {
        part.spin = TurnDegrees(part.spin, 1);
        if (part.age < 10) {
            part.alpha = std::int16_t(part.alpha + 25);
        }
        if (part.age > 40) {
            part.alpha = std::int16_t(part.alpha - 5);
        }
        HoldBeamAlpha(part);
    });
    return true;
}

void DrawGrowingBeam(CEffectPrim& prim, const CMatrix& view)
{
    const int look = prim.m_part[0].bytes[2];
    if (look != 0 && look != 3 && look != 4) {
        return;
    }
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float length = BeamLength(prim, part);
        const float size = part.param;
        const int frame = SignedByte(part.bytes[0]);
        for (int i = 4; i <= 17; ++i) {
            const float s = float(i) * size / 14.0f * float(i + 46) / 50.0f + BeamPulse(part, size);
            const SPrimQuad shape = BeamShapeAt(prim, part, BeamShapeCorners(prim, part, s), length / 12.0f * float(i));
            if (look == 4) {
                prim.EmitQuad(MirroredOrder(shape), view,
                    PartLook(part.alpha, 255, 150, 150, kPartAdditive, true, PosMod(frame + i, prim.m_frameCount)));
            } else {
                prim.EmitQuad(shape, view, PartLook(part.alpha, 255, 255, 255, kPartAlphaBlend, true, frame));
            }
        }
    }
}

void DrawTravellingShapes(CEffectPrim& prim, const CMatrix& view)
{
    static constexpr int kLookGreens[] = { 55, 105, 75, 85 };
    const int look = prim.m_part[0].bytes[2];
    // A flight time of 0 or less has no speed: nothing is drawn rather than shapes at an
    // infinite or undefined distance.
    const int flight = SignedByte(prim.m_part[0].bytes[5]);
    if (look < 0 || look > 3 || flight <= 0) {
        return;
    }
    const int tint = kLookGreens[look];
    for (SPrimPart& part : prim.m_part) {
        if (part.state != 1 || part.alpha <= 0) {
            continue;
        }
        const float length = BeamLength(prim, part);
        const SPrimQuad corners = MirroredOrder(BeamShapeCorners(prim, part, part.param + BeamPulse(part, part.param)));
        for (int i = 0; i < 5; ++i) {
            const float along = std::max(length / float(flight) * float(part.age) - 2.0f * float(i), 0.0f);
            const int alpha = i == 0 ? part.alpha : std::max(part.alpha - 20 * (5 + i), 0);
            prim.EmitQuad(BeamShapeAt(prim, part, corners, along), view,
                PartLook(alpha, tint, tint, 255, kPartAdditive, true, SignedByte(part.bytes[0])));
        }
    }
}
} // namespace

void RegisterBillboardBeamKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 133, &StepBeamFrames, &DrawGrowingBeam);
    FillPrimKind(rows, 134, &StepTravellingShapes, &DrawTravellingShapes);
}
