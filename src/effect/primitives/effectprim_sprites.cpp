/*
 * Steps sprites through several motion models and draws their instances clip by clip. The moving
 * kinds add accelerations to speeds and speeds to an offset or radius, then place m_pos relative
 * to a base point that follows the master or, for one kind, stays fixed. Most state lives in
 * general-purpose members of the primitive whose meaning changes with the kind, so a member must
 * be read in the context of its step function. Steps normally finish in EndSpriteStep after m_pos
 * is final; drawing works from m_instances and not from m_pos directly.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/trigtables.h"
#include "appbase/soundmgr.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"
#include "effect/primitives/spriteclipquads.h"

#include <algorithm>
#include <cstdio>

// Sprite kinds moved by the general motion models: free flight (5, and 21 left behind at its
// launch anchor), the bouncing coin (6), the orbit with radius keys (7), the spiral about an
// axis (8) and the sprite at a set point (46, 51). All draw through DrawSprites.

namespace {
// Lets the sprite move along its heading at once, without waiting for m_counter to pass
// m_threshold.
constexpr std::uint32_t kSpriteKeepHeading = 0x1;
constexpr std::uint32_t kSpriteDrift = 0x2;
constexpr std::uint32_t kSpriteWander = 0x4;
constexpr std::uint32_t kSpriteSmallWander = 0x8;
constexpr std::uint32_t kSpriteFaceCamera = 0x20;
constexpr std::uint32_t kSpriteStopAtTrackedPoint = 0x100;
constexpr std::uint32_t kSpriteClipColor = 0x200;
// Moves by m_vec, accelerated by m_vecSpeed, instead of along the heading matrix; this too ignores
// the threshold.
constexpr std::uint32_t kSpriteFreeVector = 0x400;
constexpr float kSpriteArrivalDistance = 3.0f;

// The coin's bounce: two thirds of the speed, upward, with one of three clinks.
constexpr float kCoinBounce = -1.5f;
constexpr int kCoinWaves = 3;

// Rebuilds the matrix from which HeadingStep takes the flight direction. The order of the two
// rotations matters: when both angles are non-zero, SetHeadingPitchYaw gives a different heading
// for the same values.
void SetHeadingYawPitch(CEffectPrim& prim)
{
    prim.m_matrix.MakeYRotation(GetRadian(WholeDegrees(prim.m_angle)));
    prim.m_matrix.AppendXRotation(GetRadian(WholeDegrees(prim.m_pitch)));
}

void SetHeadingPitchYaw(CEffectPrim& prim)
{
    prim.m_matrix.MakeXRotation(GetRadian(WholeDegrees(prim.m_pitch)));
    prim.m_matrix.AppendYRotation(GetRadian(WholeDegrees(prim.m_angle)));
}

// Drift, wander and small wander of the free-flying kinds, each drawing its new values on its
// own period (which the earlier ones may just have changed).
void WanderFreeFlight(CEffectPrim& prim)
{
    if (prim.m_flags & kSpriteDrift) {
        if (IsDue(prim.m_counter, prim.m_stepParam)) {
            prim.m_stepParam = 12 + EffectRand(8);
            prim.m_jitter[0] = float(5 + EffectRand(5)) / 100.0f;
            if (EffectRand() % 2 == 0) {
                prim.m_jitter[0] = -prim.m_jitter[0];
            }
        }
        // Applied on every step, not only when a new drift is drawn, and also while the flight
        // itself still waits for its threshold.
        prim.m_offset[0] += prim.m_jitter[0];
    }
    if ((prim.m_flags & kSpriteWander) && IsDue(prim.m_counter, prim.m_stepParam)) {
        // Replaces the speed, so whatever m_accel had built up is lost at each wander. The step's
        // movement is already done by now, so the new speed and heading first show in the next
        // one.
        prim.m_speed = float(15 + EffectRand(35)) / 100.0f;
        prim.m_angle += float(EffectRand(80) - 40);
        prim.m_pitch += float(EffectRand(80) - 40);
        SetHeadingYawPitch(prim);
        prim.m_stepParam = 5 + EffectRand(10);
    }
    if ((prim.m_flags & kSpriteSmallWander) && IsDue(prim.m_counter, prim.m_stepParam)) {
        prim.m_angle += float(EffectRand(10) - 5);
        prim.m_pitch += float(EffectRand(10) - 5);
        SetHeadingPitchYaw(prim);
        prim.m_stepParam = 5 + EffectRand(15);
    }
}

// Kinds 5 and 21: kind 21 keeps the anchor of its launch and never stops at the tracked point.
bool StepSpriteFreeFlight(CEffectPrim& prim, bool leftBehind)
{
    if (!leftBehind) {
        prim.m_base = VecSum(prim.Master()->Position(), prim.m_baseOffset);
    }
    // The switch comes before the acceleration below, so the new vector already gets its own
    // m_vecSpeed in this step. Without the free-vector flag, m_vec is recomputed from the heading
    // whenever the sprite moves.
    if (prim.m_counter == prim.m_keyFrame) {
        prim.m_vec = prim.m_pendingVec;
        prim.m_vecSpeed = prim.m_pendingVecSpeed;
    }
    // Both rates also grow while the sprite waits for its threshold: ten waiting steps at an
    // acceleration of 0.1 have already added 1.0 to the speed when it sets off. m_floatParamA is
    // the change of scale per step and m_floatParamB the change of that rate.
    prim.m_speed += prim.m_accel;
    prim.m_floatParamA += prim.m_floatParamB;
    const bool freeVector = (prim.m_flags & kSpriteFreeVector) != 0;
    if (freeVector || (prim.m_flags & kSpriteKeepHeading) || prim.m_counter > prim.m_threshold) {
        if (freeVector) {
            VecAdd(prim.m_vec, prim.m_vecSpeed);
        } else {
            prim.m_vec = HeadingStep(prim.m_matrix, prim.m_speed);
        }
        VecAdd(prim.m_offset, prim.m_vec);
        prim.m_roll += prim.m_rollSpeed;
        prim.m_scale += prim.m_floatParamA;
    }
    WanderFreeFlight(prim);
    // For the following kind m_base already contains m_baseOffset; the anchor of the one left
    // behind does not get it above, so it is added here.
    prim.m_pos = leftBehind ? VecSum(VecSum(prim.m_base, prim.m_baseOffset), prim.m_offset)
                            : VecSum(prim.m_base, prim.m_offset);
    if (!leftBehind && (prim.m_flags & kSpriteStopAtTrackedPoint)) {
        const auto target = prim.Master()->TrackedPoint();
        // Only x and z are compared, so a difference in height does not prevent arrival. Returning
        // here skips the camera facing and EndSpriteStep for this step.
        if (prim.GetDistance(target[0], target[2]) <= kSpriteArrivalDistance) {
            return false;
        }
    }
    if (prim.m_flags & kSpriteFaceCamera) {
        FaceCamera(prim);
    }
    return EndSpriteStep(prim);
}

bool StepSpriteFlightLeftBehind(CEffectPrim& prim)
{
    return StepSpriteFreeFlight(prim, true);
}

// The clink of a bounce, placed relative to the player; nothing without a player.
void PlayCoinWave(const CEffectPrim& prim)
{
    char name[32];
    // The number is drawn before the player is looked up, so the random sequence advances even
    // when no sound is played.
    std::snprintf(name, sizeof name, "effect\\EF_Coin%d.wav", 1 + EffectRand(kCoinWaves));
    IPrimEnv& env = PrimEnv();
    if (const auto player = env.PlayerView()) {
        SWaveRequest request;
        request.waveName = name;
        request.x = prim.m_pos[0] - player->pos[0];
        request.z = prim.m_pos[2] - player->pos[2];
        env.PlayWave(request);
    }
}

bool StepSpriteCoin(CEffectPrim& prim)
{
    prim.m_base = VecSum(prim.Master()->Position(), prim.m_baseOffset);
    prim.m_valueA += prim.m_valueASpeed;
    // Held at 0 so that a negative acceleration brakes the coin to a stop instead of sending it
    // backwards.
    prim.m_speed = std::max(0.0f, prim.m_speed + prim.m_accel);
    prim.m_vec = HeadingStep(prim.m_matrix, prim.m_speed);
    prim.m_offset[0] += prim.m_vec[0];
    // The height follows its own speed m_valueA, with m_valueASpeed acting as gravity; the y part
    // of the heading step is left unused.
    prim.m_offset[1] += prim.m_valueA;
    prim.m_offset[2] += prim.m_vec[2];
    prim.m_pos = VecSum(prim.m_base, prim.m_offset);
    prim.m_scale += prim.m_floatParamA;
    // Falling (y grows downward) and below the ground: bounce.
    if (prim.m_valueA > 0 && prim.m_pos[1] > PrimEnv().GroundHeight(prim.m_pos[0], prim.m_pos[2])) {
        prim.m_valueA /= kCoinBounce;
        if (prim.m_intParam == 1) {
            PlayCoinWave(prim);
        }
    }
    return EndSpriteStep(prim);
}

bool StepSpriteOrbit(CEffectPrim& prim)
{
    prim.m_base = prim.Master()->Position();
    prim.m_radiusSpeed += prim.m_radiusAccel;
    prim.m_angleSpeed += prim.m_angleAccel;
    prim.m_valueA += prim.m_valueASpeed;
    prim.m_radius += prim.m_radiusSpeed;
    prim.m_angle += prim.m_angleSpeed;
    prim.m_baseOffset[1] += prim.m_valueA;
    VecAdd(prim.m_base, prim.m_baseOffset);
    prim.m_roll += prim.m_rollSpeed;
    // The height has already been advanced, so the pending vertical speed and acceleration take
    // effect from the next step.
    if (prim.m_counter == prim.m_keyFrame) {
        prim.m_valueA = prim.m_pendingSpeed;
        prim.m_valueASpeed = prim.m_pendingAccel;
    }
    if (prim.m_radiusKeys) {
        // The three lists are read in parallel, so only as many keys count as the shortest one
        // holds; if one is empty, no key is applied.
        const std::size_t keys = std::min({ prim.m_keyFrames.size(), prim.m_keyValues.size(), prim.m_keyValues2.size() });
        if (prim.m_keyIndex < 0 || std::size_t(prim.m_keyIndex) >= keys) {
            prim.m_keyIndex = 0;
        }
        const auto at = std::size_t(prim.m_keyIndex);
        // Keys are matched exactly and in order, one a step at most. A fractional frame never
        // matches the whole-numbered counter, and a key whose frame has already passed holds up
        // those behind it, so frames need to be whole and ascending.
        if (at < keys && float(prim.m_counter) == prim.m_keyFrames[at]) {
            prim.m_radiusSpeed = prim.m_keyValues[at];
            prim.m_radiusAccel = prim.m_keyValues2[at];
            ++prim.m_keyIndex;
        }
    }
    prim.m_matrix.MakeYRotation(GetRadian(WholeDegrees(prim.m_angle)));
    // The offset is computed afresh from radius and angle and not accumulated, so m_radius is the
    // full distance from the base at each step.
    prim.m_offset = HeadingStep(prim.m_matrix, prim.m_radius);
    prim.m_pos = VecSum(prim.m_base, prim.m_offset);
    prim.m_scale += prim.m_floatParamA;
    return EndSpriteStep(prim);
}

bool StepSpriteSpiral(CEffectPrim& prim)
{
    prim.m_base = VecSum(prim.Master()->Position(), prim.m_baseOffset);
    // m_pitch is the length of the spiral's arm here, not an angle. It grows before its speed
    // does: a speed of 1 with an acceleration of 0.5 lengthens the arm by 1, then 1.5, then 2.
    prim.m_pitch += prim.m_pitchSpeed;
    prim.m_pitchSpeed += prim.m_pitchAccel;
    prim.m_speed += prim.m_accel;
    prim.m_valueA += prim.m_valueASpeed;
    prim.m_vec = HeadingStep(prim.m_matrix, prim.m_speed - prim.m_valueA);
    prim.m_matrix2.MakeAxisRotation(prim.m_axis.data(), GetRadian(WholeDegrees(prim.m_roll)));
    const float arm[3] = { 0, prim.m_pitch, 0 };
    // The arm, laid along y and turned about m_axis by m_roll, is replaced each step and added
    // only to m_pos. Adding it to m_offset would pile up the turns instead of circling the line of
    // travel.
    prim.m_jitter = prim.m_matrix2.Apply(arm);
    prim.m_scale += prim.m_floatParamA;
    for (std::size_t i = 0; i < 3; ++i) {
        // Subtracted, so the sprite travels against its heading by the difference of the two
        // speeds: 5 and 2 give 3 units backwards.
        prim.m_offset[i] -= prim.m_vec[i];
    }
    prim.m_pos = VecSum(VecSum(prim.m_base, prim.m_offset), prim.m_jitter);
    return EndSpriteStep(prim);
}

bool StepSpriteAtSetPoint(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    if (prim.m_part[0].state == 1) {
        prim.m_offset = prim.m_part[0].quad.p[2];
    }
    // m_offset is an absolute point here. If part 0 is not live, it keeps its last value, so the
    // sprite does not jump to the master.
    prim.m_pos = prim.m_offset;
    if (prim.m_flags & kSpriteFaceCamera) {
        FaceCamera(prim);
    }
    return EndSpriteStep(prim);
}

bool StepSpriteAtMasterOrPoint(CEffectPrim& prim)
{
    prim.m_pos = prim.Master()->Position();
    SPrimPart& part = prim.m_part[0];
    if (part.state == 1) {
        ++part.age;
        // With byte 4 at 1 the sprite stays on the master; it also does so when part 0 is not
        // live, unlike StepSpriteAtSetPoint, which holds its last point.
        if (part.bytes[4] != 1) {
            prim.m_pos = part.quad.p[2];
        }
    }
    if (prim.m_flags & kSpriteFaceCamera) {
        FaceCamera(prim);
    }
    return EndSpriteStep(prim);
}

}

// Stands outside the unnamed namespace so that other sources can link to it, and fixes the second
// argument because a step function takes only the primitive.
bool StepSpriteFlight(CEffectPrim& prim)
{
    return StepSpriteFreeFlight(prim, false);
}

void CEffectPrim::DrawSprites(const CMatrix& view)
{
    const int count = ClampedInstanceCount();
    for (int i = 0; i < count; ++i) {
        const SPrimInstance& instance = m_instances[std::size_t(i)];
        ForEachSpriteClipQuad(*this, instance, view,
            [this, &instance](SSpriteQuad& quad, const CSprClip& clip, const std::uint32_t* palette) {
                // With the flag the clip's own colour replaces the instance's entirely, alpha
                // included. It is packed as ARGB: alpha 255, red 16, green 0 and blue 1 give
                // 0xFF100001. The casts come before the shifts because an alpha of 128 or more
                // would not fit a signed 32-bit int when shifted by 24.
                quad.color = (m_flags & kSpriteClipColor)
                    ? (std::uint32_t(clip.alpha) << 24) | (std::uint32_t(clip.red) << 16)
                        | (std::uint32_t(clip.green) << 8) | clip.blue
                    : instance.color;
                // The primitive's roll is added to the clip's own angle, so the layers of one
                // frame keep their angles to each other while the sprite turns.
                quad.angle = float(clip.angle) + m_roll;
                DrawSpriteQuad(quad, palette, std::uint32_t(m_renderFlags), 0, 0);
            });
    }
}

void RegisterSpriteKinds(PrimKindRows& rows)
{
    FillPrimKind(rows, 5, &StepSpriteFlight, &DrawSpritesOf);
    FillPrimKind(rows, 21, &StepSpriteFlightLeftBehind, &DrawSpritesOf);
    FillPrimKind(rows, 6, &StepSpriteCoin, &DrawSpritesOf);
    FillPrimKind(rows, 7, &StepSpriteOrbit, &DrawSpritesOf);
    FillPrimKind(rows, 8, &StepSpriteSpiral, &DrawSpritesOf);
    FillPrimKind(rows, 46, &StepSpriteAtSetPoint, &DrawSpritesOf);
    FillPrimKind(rows, 51, &StepSpriteAtMasterOrPoint, &DrawSpritesOf);
}
