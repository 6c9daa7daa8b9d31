/*
 * Moves, sizes, turns and draws the plane quads. StepPlaneQuad takes the master's position as
 * base, applies deferred values at the key step, adds accelerations to speeds and speeds to offset
 * and size, and then lets OrientPlane build m_matrix2. The order matters, since ground test and
 * orientation use the position and angles just computed. Kind 15 is drawn through m_matrix2 and
 * kind 16 through m_matrix. Results also flow back to the master, as a tracked point or a ground
 * hit.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"

// One textured quad (15) or two quads crossed at right angles (16) that grow and move by one
// general step: a heading or an explicit vector, homing on the master's tracked point, camera
// facing, a scrolling texture, ground hits, a flipping height speed and colour cycling.

namespace {
constexpr std::uint32_t kPlaneScroll = 0x2;
constexpr std::uint32_t kPlaneGroundHit = 0x4;
// Puts the lower edge on the anchor by cutting off the lower half, so the quad is h tall rather
// than 2h.
constexpr std::uint32_t kPlaneBottomAtAnchor = 0x8;
constexpr std::uint32_t kPlaneWriteTrackedPoint = 0x10;
constexpr std::uint32_t kPlaneFlipHeight = 0x20;
constexpr std::uint32_t kPlaneFaceCamera = 0x40;
// Also puts the lower edge on the anchor but keeps the full height of 2h; it wins when both anchor
// flags are set.
constexpr std::uint32_t kPlaneStandOnAnchor = 0x80;
// Keeps m_vec as an explicit movement vector instead of rebuilding it from the heading; homing
// overrides this.
constexpr std::uint32_t kPlaneFreeVector = 0x100;
constexpr std::uint32_t kPlaneUpright = 0x200;
constexpr std::uint32_t kPlaneHoming = 0x400;
constexpr float kPlaneArrivalDistance = 3.0f;
constexpr int kPlaneGroundLinger = 25;
constexpr int kPlaneScrollSteps = 10;

// At the key step each deferred value that is not the marker becomes live once: afterwards
// all twelve hold the marker. The deferred vector speed is reset without being applied.
void ApplyPlanePending(CEffectPrim& prim)
{
    prim.m_modeFlag = 1;
    ApplyPending(prim.m_widthSpeed, prim.m_pendingWidthSpeed);
    ApplyPending(prim.m_heightSpeed, prim.m_pendingHeightSpeed);
    ApplyPending(prim.m_speed, prim.m_pendingSpeed);
    ApplyPending(prim.m_widthAccel, prim.m_pendingWidthAccel);
    ApplyPending(prim.m_heightAccel, prim.m_pendingHeightAccel);
    ApplyPending(prim.m_accel, prim.m_pendingAccel);
    ApplyPending(prim.m_vec, prim.m_pendingVec);
    // With the markers back in place, meeting the key step again changes nothing. That can happen,
    // because a ground hit sets m_counter and may move it back before m_keyFrame.
    for (float* pending : { &prim.m_pendingWidthSpeed, &prim.m_pendingHeightSpeed, &prim.m_pendingSpeed,
             &prim.m_pendingWidthAccel, &prim.m_pendingHeightAccel, &prim.m_pendingAccel }) {
        *pending = kPendingMarker;
    }
    prim.m_pendingVec.fill(kPendingMarker);
    prim.m_pendingVecSpeed.fill(kPendingMarker);
}

// m_matrix2 from the camera or the angles. The camera's pitch is in degrees and turned into
// radians for the upright facing as it is for the camera facing.
void OrientPlane(CEffectPrim& prim)
{
    float cameraYaw = 0;
    float cameraPitch = 0;
    PrimEnv().CameraAngles(cameraYaw, cameraPitch);
    float yaw = prim.m_angle;
    if (prim.m_flags & kPlaneUpright) {
        prim.m_matrix2.MakeZRotation(GetRadian(WholeDegrees(cameraPitch)));
        yaw = prim.m_dirAngle;
    } else if (prim.m_flags & kPlaneFaceCamera) {
        // Overwrites angle and roll on each call, so the angle speed added in StepPlaneQuad has no
        // lasting effect while facing the camera; m_pitch still counts.
        prim.m_angle = cameraYaw + 90.0f;
        prim.m_roll = cameraPitch;
        prim.m_matrix2.MakeXRotation(GetRadian(WholeDegrees(prim.m_pitch)));
        prim.m_matrix2.AppendZRotation(GetRadian(WholeDegrees(prim.m_roll)));
        yaw = prim.m_angle;
    } else {
        prim.m_matrix2.MakeZRotation(GetRadian(WholeDegrees(prim.m_roll)));
        prim.m_matrix2.AppendXRotation(GetRadian(WholeDegrees(prim.m_pitch)));
    }
    prim.m_matrix2.AppendYRotation(GetRadian(WholeDegrees(yaw)));
}

bool StepPlaneQuad(CEffectPrim& prim)
{
    IPrimMaster& master = *prim.Master();
    prim.m_base = VecSum(master.Position(), prim.m_baseOffset);
    // Runs before the accelerations are added, so a value that goes live here already moves in
    // this step: a width speed of 2 with an acceleration of 0.5 widens the quad by 2.5 at once.
    if (prim.m_counter == prim.m_keyFrame) {
        ApplyPlanePending(prim);
    }
    VecAdd(prim.m_vec, prim.m_vecSpeed);
    prim.m_widthSpeed += prim.m_widthAccel;
    prim.m_speed += prim.m_accel;
    prim.m_heightSpeed += prim.m_heightAccel;
    prim.m_angleSpeed += prim.m_angleAccel;
    prim.m_pitchSpeed += prim.m_pitchAccel;
    // Replaces the m_vec summed just above, so the vector and its speed count only with the free
    // vector flag set and homing off.
    if ((prim.m_flags & kPlaneFreeVector) == 0 || (prim.m_flags & kPlaneHoming)) {
        prim.m_vec = HeadingStep(prim.m_matrix, prim.m_speed);
    }
    VecAdd(prim.m_offset, prim.m_vec);
    if (prim.m_flags & kPlaneHoming) {
        // Once at the tracked point the quad stands there for the rest of its life.
        const auto target = master.TrackedPoint();
        // Compares x and z only; height plays no part in arrival. Returning here leaves m_pos,
        // size, orientation, colour and alpha as the previous step left them.
        if (prim.GetDistance(target[0], target[2]) <= kPlaneArrivalDistance) {
            prim.m_arrived = 1;
            return false;
        }
        // Restarts from the heading each step, so the angle speed added below shows as an offset
        // from it and does not accumulate in m_angle.
        prim.m_angle = prim.m_dirAngle;
    }
    prim.m_pos = VecSum(prim.m_base, prim.m_offset);
    prim.m_width += prim.m_widthSpeed;
    prim.m_height += prim.m_heightSpeed;
    prim.m_angle += prim.m_angleSpeed;
    prim.m_pitch += prim.m_pitchSpeed;
    // Stops growth without clamping: at height 9.5, speed 1 and maximum 10, the height ends at
    // 10.5 and stays there.
    if (prim.m_height > prim.m_heightMax) {
        prim.m_heightSpeed = 0;
        prim.m_heightAccel = 0;
    }
    OrientPlane(prim);
    if (prim.m_flags & kPlaneScroll) {
        const int n = prim.m_stepParam;
        // The two v values stay one apart, so a whole texture height is shown at each step. They
        // run from 0 and 1 up to 0.9 and 1.9, then start over, which loops smoothly on a repeating
        // texture.
        prim.m_v0 = float(n) / 10.0f;
        prim.m_v1 = float(n) / 10.0f + 1.0f;
        prim.m_stepParam = n + 1 == kPlaneScrollSteps ? 0 : n + 1;
    }
    if (prim.m_flags & kPlaneWriteTrackedPoint) {
        // The point is written relative to the master, without its position.
        master.SetTrackedPoint(VecSum(prim.m_baseOffset, prim.m_offset));
    }
    // Larger y is lower, so this is true once the quad is below the ground.
    if ((prim.m_flags & kPlaneGroundHit) && prim.m_pos[1] > PrimEnv().GroundHeight(prim.m_pos[0], prim.m_pos[2])) {
        // Clearing the flag makes the hit happen once; otherwise the next line would keep setting
        // the counter back to 25 before the duration while the quad stays below ground.
        prim.m_flags &= ~kPlaneGroundHit;
        prim.m_counter = prim.m_duration - kPlaneGroundLinger;
        prim.m_speed = 0;
        master.SetGroundHit();
    }
    if ((prim.m_flags & kPlaneFlipHeight) && IsDue(prim.m_counter, prim.m_flipPeriod)) {
        // Growth turns into shrinking and back; the height acceleration keeps its sign.
        prim.m_heightSpeed = -prim.m_heightSpeed;
    }
    StepPrimColor(prim);
    prim.UpdateAlpha();
    AdvanceTextureFrameHeld(prim);
    return true;
}

// m_width and m_height are half extents. With h at 5 the quad spans -5 to 5 by default, -5 to 0
// with its bottom at the anchor and -10 to 0 standing on it, negative y being up before rotation.
void DrawPlaneQuad(CEffectPrim& prim, const CMatrix& view)
{
    const float w = prim.m_width;
    const float h = prim.m_height;
    float top = -h;
    float bottom = h;
    if (prim.m_flags & kPlaneStandOnAnchor) {
        top = -2 * h;
        bottom = 0;
    } else if (prim.m_flags & kPlaneBottomAtAnchor) {
        bottom = 0;
    }
    const auto at = [&prim](float x, float y) {
        const float local[3] = { x, y, 0 };
        return VecSum(prim.m_matrix2.Apply(local), prim.m_pos);
    };
    const int textureSlot = prim.m_curMotion;
    const auto flags = std::uint32_t(prim.m_renderFlags);
    const SPrimCorner rightTop { at(w, top), 0, prim.m_v0 };
    const SPrimCorner leftTop { at(-w, top), 1, prim.m_v0 };
    const SPrimCorner rightBottom { at(w, bottom), 0, prim.m_v1 };
    const SPrimCorner leftBottom { at(-w, bottom), 1, prim.m_v1 };
    // The two triangles share the edge from left top to right bottom, and their corner order gives
    // both the same winding.
    EmitWorldTriangle(prim, view, { rightTop, leftTop, rightBottom }, textureSlot, prim.m_color, flags);
    EmitWorldTriangle(prim, view, { leftBottom, rightBottom, leftTop }, textureSlot, prim.m_color, flags);
}

// The quads cross along the local z axis, with w along it and h across it. They are centred on
// m_pos and turned by m_matrix, so the anchor flags, the scrolled v values and the m_matrix2 from
// OrientPlane do not affect them.
void DrawCrossedQuads(CEffectPrim& prim, const CMatrix& view)
{
    const float w = prim.m_width;
    const float h = prim.m_height;
    const auto at = [&prim](float x, float y, float z) {
        const float local[3] = { x, y, z };
        return VecSum(prim.m_matrix.Apply(local), prim.m_pos);
    };
    // Quad A lies in the local x-z plane, quad B in the y-z plane.
    const std::array<std::array<float, 3>, 4> quads[2] = {
        { { { -h, 0, w }, { -h, 0, -w }, { h, 0, w }, { h, 0, -w } } },
        { { { 0, -h, w }, { 0, -h, -w }, { 0, h, w }, { 0, h, -w } } },
    };
    const int textureSlot = prim.m_curMotion;
    for (const auto& q : quads) {
        const SPrimCorner c0 { at(q[0][0], q[0][1], q[0][2]), 0, 1 };
        const SPrimCorner c1 { at(q[1][0], q[1][1], q[1][2]), 1, 1 };
        const SPrimCorner c2 { at(q[2][0], q[2][1], q[2][2]), 0, 0 };
        const SPrimCorner c3 { at(q[3][0], q[3][1], q[3][2]), 1, 0 };
        // Render flags are fixed at 1 here, while DrawPlaneQuad passes m_renderFlags.
        EmitWorldTriangle(prim, view, { c0, c1, c2 }, textureSlot, prim.m_color, 1);
        EmitWorldTriangle(prim, view, { c3, c2, c1 }, textureSlot, prim.m_color, 1);
    }
}
}

// Both kinds share one step function, so a change to StepPlaneQuad reaches the crossed quads as
// well.
void RegisterPlaneQuadKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 15, &StepPlaneQuad, &DrawPlaneQuad);
    FillPrimKind(rows, 16, &StepPlaneQuad, &DrawCrossedQuads);
}
