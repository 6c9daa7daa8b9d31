/*
 * The step functions tie a solid to its master, advance its rates and leave a position, sizes and
 * usually a matrix behind; the draw functions build corners from these and pass them with the view
 * matrix to EmitWorldTriangle. Travel gathers in m_offset on top of m_base, so a travelling solid
 * keeps moving with its master. The ribbon and the disc ring call PushTrail once their geometry is
 * set and are drawn from m_instances, so several past states can show at once. The round shapes
 * are walked in whole segments, and RegisterSolidKinds binds the pairs to kind numbers.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"

#include <algorithm>

// Textured solids built each frame from the primitive's fields: the spike (9, 117), the spiral
// ribbon (10, 11), the disc ring (12), the cone band (13) and the sphere (14). The disc ring and
// the sphere stop at the last triangle record when their segments ask for more.

namespace {
// Clears speed and acceleration at step m_stepParam.
constexpr std::uint32_t kSpikeStop = 0x1;
// Switches to a second speed 30 steps before the end and leaves out the alpha update.
constexpr std::uint32_t kSpikeMoveOff = 0x2;
constexpr std::uint32_t kDiscFull = 0x1;
// Starts shrinking the top radius at m_fadeOutFrame.
constexpr std::uint32_t kConeCloseTop = 0x1;
constexpr std::uint8_t kSpikeFlickerLook = 3;
constexpr std::uint32_t kSolidBlendOne = 2;
constexpr std::uint32_t kSolidAdditiveFlags = 5;
// Kind 117 thrusts in a six-step rhythm until this step.
constexpr int kThrustSteps = 550;
// Fixed values for the fast part of the rhythm; the slow part uses the primitive's pending speed
// and acceleration.
constexpr float kThrustSpeed = 1.18f;
constexpr float kThrustAccel = 0.01f;
// Segment angles below a degree would take hundreds of segments or never end.
constexpr float kSmallestSolidSegment = 1.0f;

using SolidPoint = std::array<float, 3>;

SolidPoint SolidScaled(const SolidPoint& v, float f)
{
    return { v[0] * f, v[1] * f, v[2] * f };
}

SolidPoint SolidRow(const CMatrix& matrix, int row)
{
    // Rows are three floats wide: rows 0 to 2 are the turned axes and row 3, at m[9] to m[11], is
    // the translation.
    const auto at = std::size_t(row * 3);
    return { matrix.m[at], matrix.m[at + 1], matrix.m[at + 2] };
}

void AdvanceSolidAlongHeading(CEffectPrim& prim)
{
    // Reads m_matrix and m_base, so both must be up to date before the call. The travel is summed
    // in m_offset rather than in m_pos, because m_base is taken afresh from the master on each
    // step.
    prim.m_vec = HeadingStep(prim.m_matrix, prim.m_speed);
    VecAdd(prim.m_offset, prim.m_vec);
    prim.m_pos = VecSum(prim.m_base, prim.m_offset);
}

void AnchorSolidAtMaster(CEffectPrim& prim)
{
    // Needs a master, and must run before anything that derives m_pos from m_base.
    prim.m_base = VecSum(prim.Master()->Position(), prim.m_baseOffset);
}

// On the key frame the pending speed and acceleration take over, the speed already a step
// ahead; on any other step the speed grows by the acceleration.
void StepSolidSpeed(const CEffectPrim& prim, float& speed, float& accel)
{
    // With pending speed 2 and acceleration 0.5, the key frame gives 2.5 and the next step 3. The
    // caller chooses which pair is driven: travel for the spike, radius for the disc ring.
    if (prim.m_counter == prim.m_keyFrame) {
        accel = prim.m_pendingAccel;
        speed = prim.m_pendingSpeed + prim.m_pendingAccel;
    } else {
        speed += accel;
    }
}

void SetSolidPitchYaw(CEffectPrim& prim)
{
    // The order matters: the solid is pitched about x first and the tilted result is then turned
    // about y. Swapping the two would tilt it about an axis that no longer follows the yaw.
    prim.m_matrix.MakeXRotation(GetRadian(WholeDegrees(prim.m_pitch)));
    prim.m_matrix.AppendYRotation(GetRadian(WholeDegrees(prim.m_angle)));
}

bool StepSpike(CEffectPrim& prim)
{
    AnchorSolidAtMaster(prim);
    StepSolidSpeed(prim, prim.m_speed, prim.m_accel);
    AdvanceSolidAlongHeading(prim);
    // Comes after the move, so step m_stepParam still travels at the old speed and the spike rests
    // from the next one. The test is for equality, so a later key frame can set it going again.
    if ((prim.m_flags & kSpikeStop) && prim.m_counter == prim.m_stepParam) {
        prim.m_speed = 0;
        prim.m_accel = 0;
    }
    if (prim.m_flags & kSpikeMoveOff) {
        // A spike that moves off keeps its alpha and colour.
        if (prim.m_counter == prim.m_duration - 30) {
            prim.m_speed = prim.m_pendingVec[1];
            prim.m_accel = prim.m_pendingVecSpeed[1];
        }
        return true;
    }
    prim.UpdateAlpha();
    return true;
}

bool StepThrustingSpike(CEffectPrim& prim)
{
    AnchorSolidAtMaster(prim);
    const int c = prim.m_counter;
    // Steps 2, 8, 14 and so on restore the pending speed, steps 5, 11, 17 and so on set the fast
    // one. The last fast thrust starts at step 545; step 550 restores the pending values once
    // more, and from then on the speed simply accelerates.
    if ((c < kThrustSteps && c % 6 == 2) || c == kThrustSteps) {
        prim.m_speed = prim.m_pendingSpeed;
        prim.m_accel = prim.m_pendingAccel;
    } else if (c < kThrustSteps && c % 6 == 5) {
        prim.m_speed = kThrustSpeed;
        prim.m_accel = kThrustAccel;
    }
    // The acceleration is added in the same step, so a thrust starts at 1.18 + 0.01 = 1.19.
    prim.m_speed += prim.m_accel;
    AdvanceSolidAlongHeading(prim);
    prim.UpdateAlpha();
    return true;
}

void DrawPyramid(CEffectPrim& prim, const CMatrix& view)
{
    const float s = prim.m_scale;
    // The shape is turned by m_matrix2, while the travel follows m_matrix, so a spike can point
    // one way and move another.
    const auto at = [&prim](float x, float y, float z) {
        const float local[3] = { x, y, z };
        return VecSum(prim.m_matrix2.Apply(local), prim.m_pos);
    };
    // The base is a square of half side m_scale at local z 0, with the tip m_height along z. Just
    // the four sides are drawn, not the base.
    const SolidPoint apex = at(0, 0, prim.m_height);
    const float edges[4][2][2] = { { { -s, -s }, { s, -s } }, { { -s, -s }, { -s, s } }, { { -s, s }, { s, s } },
        { { s, s }, { s, -s } } };
    std::uint32_t flags = 1;
    std::uint32_t destBlend = 6;
    // This look picks a new bluish colour on each draw and overwrites m_color, alpha included, so
    // the colour from the step has no effect on it.
    if (prim.m_part[0].bytes[0] == kSpikeFlickerLook) {
        const int red = 40 + EffectRand(11);
        const int green = 40 + EffectRand(11);
        prim.m_color = PackArgb(255, red, green, 255);
        flags = kSolidAdditiveFlags;
        destBlend = kSolidBlendOne;
    }
    constexpr int textureSlot = 0;
    for (int t = 0; t < 4; ++t) {
        // The sides take neighbouring strips of the texture, 0.2 wide: the last runs from u 0.6 to
        // 0.8.
        const float u = 0.2f * float(t);
        const auto& edge = edges[t];
        EmitWorldTriangle(prim, view,
            { SPrimCorner { at(edge[0][0], edge[0][1], 0), u, 1 }, SPrimCorner { apex, u, 0 },
                SPrimCorner { at(edge[1][0], edge[1][1], 0), u + 0.2f, 1 } },
            textureSlot, prim.m_color, flags, destBlend);
    }
}

// Builds one segment of the spiral, from the current angle to the next. With angle 0, angle speed
// 10 and height speed 1 it spans 0 to 10 degrees and y rises by 1.
bool StepRibbon(CEffectPrim& prim)
{
    AnchorSolidAtMaster(prim);
    const auto& base = prim.m_base;
    const float r = prim.m_radius;
    const int a = WholeDegrees(prim.m_angle);
    const int b = WholeDegrees(prim.m_angle + prim.m_angleSpeed);
    const float h = prim.m_heightSpeed;
    const float s = prim.m_scale;
    auto& p = prim.m_quad.p;
    p[0] = { base[0] + GetSin(a) * r, base[1], base[2] - GetCos(a) * r };
    p[1] = { base[0] + GetSin(b) * r, base[1] + h, base[2] - GetCos(b) * r };
    p[2] = { p[0][0], base[1] - s, p[0][2] };
    p[3] = { p[1][0], base[1] + h - s, p[1][2] };
    prim.UpdateAlpha();
    // Must follow the writing of m_quad and come before the angle moves on, so that the trail
    // receives the segment just built.
    prim.PushTrail();
    // Angle and height move on by what the segment spanned, so the next one starts where this one
    // ended as long as the master stands still. m_baseOffset itself is changed, so it no longer
    // holds its starting height.
    prim.m_angle += prim.m_angleSpeed;
    prim.m_baseOffset[1] += prim.m_heightSpeed;
    return true;
}

void DrawRibbon(CEffectPrim& prim, const CMatrix& view)
{
    constexpr int textureSlot = 0;
    // At least one instance is drawn even for a count of zero, and the upper limit keeps the index
    // within the trail.
    const int count = std::clamp(prim.m_instanceCount, 1, kPrimInstanceCount);
    for (int i = 0; i < count; ++i) {
        const SPrimInstance& instance = prim.m_instances[std::size_t(i)];
        const auto& p = instance.quad.p;
        // The two triangles share the diagonal from p[1] to p[2]. Colour is taken from the
        // instance, so older segments can differ from the newest.
        EmitWorldTriangle(prim, view, { SPrimCorner { p[0], 0, 1 }, SPrimCorner { p[1], 1, 1 }, SPrimCorner { p[2], 0, 0 } },
            textureSlot, instance.color, 1);
        EmitWorldTriangle(prim, view, { SPrimCorner { p[3], 1, 0 }, SPrimCorner { p[2], 0, 0 }, SPrimCorner { p[1], 1, 1 } },
            textureSlot, instance.color, 1);
    }
}

bool StepDiscRing(CEffectPrim& prim)
{
    AnchorSolidAtMaster(prim);
    // Here the pending speed and acceleration go to the radius; the travel speed has no key frame
    // and just accelerates.
    StepSolidSpeed(prim, prim.m_radiusSpeed, prim.m_radiusAccel);
    prim.m_radius += prim.m_radiusSpeed;
    prim.m_speed += prim.m_accel;
    prim.m_angleSpeed += prim.m_angleAccel;
    prim.m_angle += prim.m_angleSpeed;
    prim.m_valueBSpeed += prim.m_valueBAccel;
    prim.m_valueB += prim.m_valueBSpeed;
    // The matrix has to be rebuilt before the advance, which takes its heading from it.
    SetSolidPitchYaw(prim);
    AdvanceSolidAlongHeading(prim);
    // The band's thickness, capped at the radius so that the inner edge stops at the centre:
    // thickness 8 at radius 5 becomes 5.
    prim.m_scale = (prim.m_flags & kDiscFull) ? prim.m_radius : std::min(prim.m_valueB, prim.m_radius);
    prim.UpdateAlpha();
    prim.PushTrail();
    return true;
}

// Visits the segments [a, a + step] of a full circle in whole degrees, with the texture u of
// each segment's two edges (the texture repeats every four segments). Nothing for a step below
// a degree; the visitor's false stops the walk.
template <class Visit> void ForEachSolidSegment(float step, Visit&& visit)
{
    // The negated test also turns away NaN.
    if (!(step >= kSmallestSolidSegment)) {
        return;
    }
    float u = 0;
    // A step of 45 visits 8 segments and runs the texture round twice. A step that does not divide
    // 360 leaves a gap: 50 stops after 7 segments, at 350 degrees.
    for (float a = 0; a <= 360.0f - step; a += step) {
        const float next = u + 0.25f;
        if (!visit(WholeDegrees(a), WholeDegrees(a + step), u, next)) {
            return;
        }
        u = next >= 1.0f ? 0.0f : next;
    }
}

bool SolidRecordsLeft(CEffectPrim& prim)
{
    // The segment walks ask this after a pair of triangles rather than after each one, so the
    // second of a pair may find the records full.
    return prim.Triangles().Used() < kPrimTriangleCount;
}

void DrawDiscRing(CEffectPrim& prim, const CMatrix& view)
{
    // Rows 0 and 1 span the disc's plane, so it faces along its local z axis.
    const SolidPoint row0 = SolidRow(prim.m_matrix, 0);
    const SolidPoint row1 = SolidRow(prim.m_matrix, 1);
    const SolidPoint origin = SolidRow(prim.m_matrix, 3);
    constexpr int textureSlot = 0;
    const auto flags = std::uint32_t(prim.m_renderFlags);
    const int count = std::clamp(prim.m_instanceCount, 1, kPrimInstanceCount);
    for (int i = 0; i < count && SolidRecordsLeft(prim); ++i) {
        const SPrimInstance& instance = prim.m_instances[std::size_t(i)];
        // Radius, position and colour belong to the instance, but thickness and orientation come
        // from the primitive's current state and are shared by the whole trail.
        const float outer = instance.radius;
        const float inner = instance.radius - prim.m_scale;
        const auto at = [&](float r, int degrees) {
            return VecSum(VecSum(VecSum(SolidScaled(row0, r * GetCos(degrees)), SolidScaled(row1, r * GetSin(degrees))), origin),
                instance.pos);
        };
        ForEachSolidSegment(prim.m_segmentAngle, [&](int a, int b, float u, float next) {
            EmitWorldTriangle(prim, view,
                { SPrimCorner { at(inner, a), u, 1 }, SPrimCorner { at(inner, b), next, 1 },
                    SPrimCorner { at(outer, a), u, 0 } },
                textureSlot, instance.color, flags);
            EmitWorldTriangle(prim, view,
                { SPrimCorner { at(outer, b), next, 0 }, SPrimCorner { at(outer, a), u, 0 },
                    SPrimCorner { at(inner, b), next, 1 } },
                textureSlot, instance.color, flags);
            // False ends this instance's walk, and the outer loop's own test then skips the
            // remaining instances.
            return SolidRecordsLeft(prim);
        });
    }
}

bool StepConeBand(CEffectPrim& prim)
{
    AnchorSolidAtMaster(prim);
    prim.m_pitchSpeed += prim.m_pitchAccel;
    prim.m_pitch += prim.m_pitchSpeed;
    prim.m_speed += prim.m_accel;
    prim.m_heightSpeed += prim.m_heightAccel;
    prim.m_valueCSpeed += prim.m_valueCAccel;
    prim.m_valueBSpeed += prim.m_valueBAccel;
    prim.m_angleSpeed += prim.m_angleAccel;
    prim.m_angle += prim.m_angleSpeed;
    SetSolidPitchYaw(prim);
    // The band moves along its local -x axis.
    const float back[3] = { -prim.m_speed, 0, 0 };
    prim.m_vec = prim.m_matrix.Apply(back);
    VecAdd(prim.m_offset, prim.m_vec);
    prim.m_pos = VecSum(prim.m_base, prim.m_offset);
    prim.m_angle += prim.m_angleSpeed;
    prim.m_valueC += prim.m_valueCSpeed;
    prim.m_valueB += prim.m_valueBSpeed;
    // Growth stops at m_heightMax, though m_heightSpeed itself keeps accumulating.
    prim.m_height = std::min(prim.m_height + prim.m_heightSpeed, prim.m_heightMax);
    const int remaining = prim.m_duration - prim.m_counter + 1;
    // Spreads the current top radius over the steps that are left: duration 100 at step 81 leaves
    // 20, so a radius of 10 gets a speed of -0.5. Testing remaining first avoids dividing by zero.
    // The radius has already moved in this step, so the new speed shows from the next.
    if ((prim.m_flags & kConeCloseTop) && prim.m_counter == prim.m_fadeOutFrame && remaining > 0) {
        prim.m_valueCSpeed = -prim.m_valueC / float(remaining);
    }
    prim.UpdateAlpha();
    AdvanceTextureFrameHeld(prim);
    return true;
}

void DrawConeBand(CEffectPrim& prim, const CMatrix& view)
{
    const SolidPoint row0 = SolidRow(prim.m_matrix, 0);
    const SolidPoint row1 = SolidRow(prim.m_matrix, 1);
    const SolidPoint row2 = SolidRow(prim.m_matrix, 2);
    const SolidPoint origin = VecSum(SolidRow(prim.m_matrix, 3), prim.m_pos);
    // The top circle is shifted by the height against the local y axis. m_valueB is the bottom
    // radius and m_valueC the top one; with m_valueC at 0 the band closes into a cone.
    const SolidPoint lift = SolidScaled(row1, -prim.m_height);
    const auto bottom = [&](int t) {
        return VecSum(VecSum(SolidScaled(row0, prim.m_valueB * GetCos(t)), SolidScaled(row2, prim.m_valueB * GetSin(t))), origin);
    };
    const auto top = [&](int t) {
        return VecSum(
            VecSum(VecSum(SolidScaled(row0, prim.m_valueC * GetCos(t)), lift), SolidScaled(row2, prim.m_valueC * GetSin(t))),
            origin);
    };
    // The band uses the current animation frame as its texture slot, where the other solids here
    // stay on slot 0.
    const int textureSlot = prim.m_curMotion;
    ForEachSolidSegment(prim.m_segmentAngle, [&](int a, int b, float u, float next) {
        EmitWorldTriangle(prim, view,
            { SPrimCorner { bottom(a), u, 1 }, SPrimCorner { top(a), u, 0 }, SPrimCorner { bottom(b), next, 1 } },
            textureSlot, prim.m_color, 1);
        EmitWorldTriangle(prim, view,
            { SPrimCorner { bottom(b), next, 1 }, SPrimCorner { top(a), u, 0 }, SPrimCorner { top(b), next, 0 } },
            textureSlot, prim.m_color, 1);
        return SolidRecordsLeft(prim);
    });
}

bool StepSphere(CEffectPrim& prim)
{
    // The sphere has no travel of its own: it sits on the anchor, while its radius accelerates and
    // its spin runs at a constant rate.
    AnchorSolidAtMaster(prim);
    prim.m_pos = prim.m_base;
    prim.m_radiusSpeed += prim.m_radiusAccel;
    prim.m_radius += prim.m_radiusSpeed;
    prim.m_angle += prim.m_angleSpeed;
    prim.UpdateAlpha();
    return true;
}

void DrawSphere(CEffectPrim& prim, const CMatrix& view)
{
    const float step = prim.m_segmentAngle;
    if (!(step >= kSmallestSolidSegment)) {
        return;
    }
    // A surface point is this vector along z, tipped about x by the latitude and then swung about
    // y by the longitude. In the other order the y turn would come first and the rings would not
    // lie level.
    const float radius[3] = { 0, 0, prim.m_radius };
    const auto at = [&](int latitude, int longitude) {
        CMatrix turn;
        turn.MakeXRotation(GetRadian(latitude));
        turn.AppendYRotation(GetRadian(longitude));
        return VecSum(turn.Apply(radius), prim.m_pos);
    };
    constexpr int textureSlot = 0;
    // These come to step / 180 and step / 360, so the texture wraps the sphere once. A step of 30
    // gives 6 bands of 12 patches, 144 triangles in all.
    const float dv = 1.0f / (180.0f / step);
    const float du = 1.0f / (360.0f / step);
    float m = 0;
    // Both loops test the records, so running out ends the bands as well as the current ring.
    for (float a = -90.0f; a <= 90.0f - step && SolidRecordsLeft(prim); a += step) {
        const int a1 = WholeDegrees(a);
        const int a2 = WholeDegrees(a + step);
        float t = 0;
        for (float phi = 0; phi <= 360.0f - step && SolidRecordsLeft(prim); phi += step) {
            // The spin is added to the longitude but not to t, so the texture turns with the
            // sphere.
            const int b1 = WholeDegrees(prim.m_angle + phi);
            const int b2 = WholeDegrees(phi + step + 0.25f + prim.m_angle);
            const SPrimCorner cornerA { at(a1, b1), t, m };
            const SPrimCorner cornerB { at(a2, b1), t, m + dv };
            const SPrimCorner cornerC { at(a1, b2), t + du, m };
            const SPrimCorner cornerD { at(a2, b2), t + du, m + dv };
            EmitWorldTriangle(prim, view, { cornerA, cornerB, cornerC }, textureSlot, prim.m_color, 1);
            EmitWorldTriangle(prim, view, { cornerD, cornerC, cornerB }, textureSlot, prim.m_color, 1);
            t += du;
        }
        m += dv;
    }
}
}

// Kinds 9 and 117 differ just in how they move, and 10 and 11 are bound to the same pair, so a
// change to the ribbon affects both.
void RegisterSolidKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 9, &StepSpike, &DrawPyramid);
    FillPrimKind(rows, 117, &StepThrustingSpike, &DrawPyramid);
    FillPrimKind(rows, 10, &StepRibbon, &DrawRibbon);
    FillPrimKind(rows, 11, &StepRibbon, &DrawRibbon);
    FillPrimKind(rows, 12, &StepDiscRing, &DrawDiscRing);
    FillPrimKind(rows, 13, &StepConeBand, &DrawConeBand);
    FillPrimKind(rows, 14, &StepSphere, &DrawSphere);
}
