/*
 * Throws stone chunks, spikes and ice arrows from a running effect. The stone routines launch
 * primitives of one kind, fill in placement, motion and lifetime, and end with FinishChunk, which
 * orients and textures the chunk. The frost path is the one with state of its own: m_vecB holds
 * the step, m_vecC the current point and m_stateFlag the arrival. The ice routines leave most of
 * the work to shared helpers.
 */
#include "effect/recipes/chunks.h"

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/recipes/arrowrain.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/recipes/standingwall.h"

#include <array>

namespace {

constexpr int kChunkKind = 9;
constexpr int kPathPeriod = 3;
constexpr float kArrived = 2.5f;
constexpr const char* kStone = "effect\\stone.bmp";

// Called last, once the chunk's angle, pitch and scale have been set.
void FinishChunk(CEffectPrim& prim)
{
    recipe::OrientChunk(prim);
    recipe::SetPrimTextures(prim, { kStone });
}

// Moves the path point against the step vector, one step per call.
void SubtractStep(CQenEffect& effect)
{
    for (std::size_t axis = 0; axis < 3; ++axis) {
        effect.m_vecC[axis] -= effect.m_vecB[axis];
    }
}

} // namespace

namespace recipe {

void ProcessFrostDiverPath(CQenEffect& effect)
{
    const float targetX = effect.m_launchVec[0];
    const float targetZ = effect.m_launchVec[2];
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_FrostDiver.wav");
        effect.LookAt(targetX, targetZ);
        CMatrix turn;
        turn.MakeYRotation(GetRadian(WholeDegrees(-effect.m_dirAngle)));
        // The step is 2 units long and level, turned by the effect's direction in whole degrees.
        TransformPoint(effect.m_vecB, { 0, 0, 2 }, turn);
        // Frame 0 steps here and again at the end of the routine, so its chunk already lies 2
        // units along the path. Later chunks are three steps, or 6 units, apart.
        SubtractStep(effect);
    }
    if (effect.m_stateFlag != 0) {
        return;
    }
    if (IsDue(effect.m_frameCount, kPathPeriod)) {
        // Arrival is tested only on due frames. The flag is set before the launch, so that frame
        // still gets its chunk, and later calls return at the check above.
        if (effect.GetDistance(targetX, targetZ) <= kArrived) {
            effect.m_stateFlag = 1;
        }
        if (CEffectPrim* chunk = LaunchPrim(effect, kChunkKind)) {
            chunk->m_flags |= 1;
            chunk->m_duration = 40;
            for (std::size_t axis = 0; axis < 3; ++axis) {
                // Only the y axis gets the extra 20.
                chunk->m_baseOffset[axis] = effect.m_vecC[axis] + (axis == 1 ? 20.0f : 0.0f);
            }
            // Gives a scale from 0.60 to 0.99.
            chunk->m_scale = float(EffectRand(40) + 60) / 100;
            chunk->m_height = 10;
            chunk->m_angle = float(EffectRand(360));
            chunk->m_pitch = float(EffectRand(30) + 75);
            chunk->m_speed = 3;
            // Works out to 3 / 40 * -2 = -0.15. Over 40 frames that adds up to -6, twice the
            // starting speed and opposite to it. Speed and duration must be set first.
            chunk->m_accel = chunk->m_speed / float(chunk->m_duration) * -2;
            chunk->m_stepParam = 6;
            chunk->m_fadeOutFrame = chunk->m_duration - 10;
            FinishChunk(*chunk);
        }
    }
    SubtractStep(effect);
}

void ProcessOrbitingStones(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    constexpr std::array<std::array<float, 3>, 3> kOffsets { { { 0, 40, -12 }, { 12, 40, 6 }, { -12, 40, 6 } } };
    for (int i = 0; i < 3; ++i) {
        CEffectPrim* stone = LaunchPrim(effect, kChunkKind);
        if (!stone) {
            // A failed launch gives up on the remaining stones as well.
            return;
        }
        stone->m_flags |= 1;
        stone->m_renderFlags |= 0x200;
        // Set only after a launch has succeeded, so an effect without stones keeps its own
        // duration.
        effect.SetDuration(1000);
        stone->m_duration = 1000;
        stone->m_baseOffset = kOffsets[std::size_t(i)];
        stone->m_scale = 0.9f;
        stone->m_height = 25;
        // Angles of 720, 600 and 480 are 120 degrees apart, which spaces the stones evenly around
        // the circle.
        stone->m_angle = float(720 - 120 * i);
        stone->m_pitch = 75;
        stone->m_speed = 3.5f;
        stone->m_accel = 0.001f;
        stone->m_stepParam = 10;
        stone->m_fadeOutFrame = stone->m_duration - 10;
        FinishChunk(*stone);
    }
}

void ProcessEarthSpike(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\wizard_earthspike.wav");
    ShakeCamera(effect);
    // Extended before the loop because the spikes derive their lifetime from it: 100 becomes 150,
    // and each spike then lasts 140 to 169 frames.
    effect.SetDuration(effect.GetDuration() + 50);
    // Covers a 5 by 5 grid from -10 to 10 in steps of 5, which makes 25 spikes.
    for (int z = -10; z <= 10; z += 5) {
        for (int x = -10; x <= 10; x += 5) {
            CEffectPrim* spike = LaunchPrim(effect, kChunkKind);
            if (!spike) {
                return;
            }
            spike->m_duration = EffectRand(30) + effect.GetDuration() - 10;
            // Assigned rather than added, so flags set by the launch are replaced, unlike in the
            // other chunk routines.
            spike->m_flags = 3;
            spike->m_baseOffset = { float(x), 10, float(z) };
            spike->m_scale = float(EffectRand(50) + 300) / 100;
            // Ranges from 9.1 to 15.0.
            spike->m_height = float(EffectRand(60) + 1) / 10 + 9;
            spike->m_angle = float(EffectRand(360));
            spike->m_pitch = float(EffectRand(20) + 80);
            spike->m_pendingVec[1] = -1.0f;
            spike->m_pendingVecSpeed[1] = -0.01f;
            spike->m_speed = 1.0f;
            spike->m_accel = 0.01f;
            spike->m_keyFrame = 11;
            spike->m_pendingSpeed = -1.2f;
            spike->m_pendingAccel = 0;
            spike->m_stepParam = 14;
            FinishChunk(*spike);
        }
    }
}

void ProcessIceArrows(CQenEffect& effect)
{
    Follow(effect);
    if (ArrowRainDue(effect, "effect\\EF_IceArrow")) {
        // The arrow starts 25 to 34 along x and 15 to 24 along z, and aims within -2 to 1 on both
        // axes, so the shots scatter a little.
        const float startX = float(EffectRand(10) + 25);
        const float startZ = float(EffectRand(10) + 15);
        const float aimX = float(EffectRand(4) - 2);
        const float aimZ = float(EffectRand(4) - 2);
        if (CEffectPrim* arrow = LaunchRainArrow(effect, { startX, -60, startZ }, aimX, aimZ)) {
            arrow->m_width = 11.5f;
            arrow->m_height = 3.8f;
            SetPrimTextures(*arrow, { "effect\\icearrow.tga" });
            arrow->m_part[0].state = 0;
        }
    }
    // Stands outside the launch test so that it also runs on frames that launch no arrow.
    RingWhereArrowLanded(effect, "effect\\ring_blue.tga");
}

void ProcessIceWallBlocks(CQenEffect& effect)
{
    RaiseStandingWall(effect, "effect\\wizard_icewall.wav", "effect\\ice.tga", false);
}

} // namespace recipe
