/*
 * Launches solid spikes of primitive kind 9 out of the ground, and leaves the ice wall to
 * RaiseStandingWall. The frost and earth recipes do their work on frame 0 and return at once on
 * later frames. The ice bolt runs over many frames: frame 0 aims it, then each call adds a spike
 * and moves a point kept in the effect's own vectors until that point nears the target. The spikes
 * built here are filled in field by field and completed by FinishSpike, which relies on the values
 * set before it.
 */
#include "effect/recipes/spikes.h"

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/recipes/standingwall.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr int kSpikeKind = 9;
constexpr const char* kStone = "effect\\stone.bmp";
constexpr const char* kIce = "effect\\ice.tga";
// The line advances 2 units a frame, so a straight run at the target cannot jump over this circle,
// which is 5 units across.
constexpr float kArrived = 2.5f;

// The spike's turn from its pitch and heading, kept twice (the kind draws with the copy), its
// fade over the last ten frames and its texture.
void FinishSpike(CEffectPrim& prim, std::string_view texture)
{
    // Duration, pitch and heading must be set before this call, since the turn and the fade are
    // worked out from them: a duration of 40 starts the fade at frame 30, one of 240 at frame 230.
    recipe::OrientChunk(prim);
    prim.m_fadeOutFrame = prim.m_duration - 10;
    recipe::SetPrimTextures(prim, { texture });
}

// A point on a circle of `radius` about the master at a whole-degree angle, `depth` below it.
std::array<float, 3> AroundMaster(float radius, int degrees, float depth)
{
    return { radius * GetSin(degrees), depth, -radius * GetCos(degrees) };
}

} // namespace

namespace recipe {

void ProcessIceWall(CQenEffect& effect)
{
    RaiseStandingWall(effect, "effect\\wizard_icewall.wav", kStone, true);
}

void ProcessFrostDiver(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_FrostDiver2.wav");
    for (int i = 0; i < 8; ++i) {
        CEffectPrim* spike = LaunchPrim(effect, kSpikeKind);
        if (!spike) {
            return;
        }
        spike->m_duration = 40;
        spike->m_flags |= 1;
        const int b = EffectRand(360);
        const int c = EffectRand(4);
        // The draw of 0 to 3 becomes a radius of 0.1 to 0.4, so the eight spikes share nearly one
        // root and differ mainly by heading, pitch and size.
        spike->m_baseOffset = AroundMaster(float(c + 1) / 10, b, 30);
        spike->m_scale = float(100 + EffectRand(250)) / 100;
        spike->m_height = float(200 + EffectRand(100)) / 10;
        spike->m_angle = float(EffectRand(360));
        spike->m_pitch = float(80 + EffectRand(20));
        spike->m_speed = 3;
        // 3 / 40 * -2 is -0.15, a rate that uses up the speed of 3 in 20 frames, half the spike's
        // life.
        spike->m_accel = spike->m_speed / float(spike->m_duration) * -2;
        spike->m_stepParam = 20;
        spike->m_alpha = 200;
        FinishSpike(*spike, kIce);
    }
}

void ProcessEarthSpikeIce(CQenEffect& effect, int variant)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    const bool ice = variant == 2;
    if (ice) {
        PlayWaveAtEffect(effect, "effect\\EF_IceArrow" + std::to_string(1 + EffectRand(3)) + ".wav");
    } else {
        PlayWaveAtEffect(effect, "effect\\wizard_earthspike.wav");
    }
    const char* texture = ice ? kIce : kStone;
    ShakeCamera(effect, 1);
    SetShakeStrengths(effect, 1.0f, 0.24f, 0.2f);
    if (CEffectPrim* big = LaunchPrim(effect, kSpikeKind)) {
        big->m_duration = 240;
        big->m_flags = 1 | 2;
        EffectRand(360); // two draws not used, which keep the sequence of later draws
        EffectRand();
        big->m_baseOffset = { 0, 10, 0 };
        big->m_scale = float(300 + EffectRand(50)) / 100;
        big->m_height = 18;
        big->m_angle = float(EffectRand(360));
        big->m_pitch = float(80 + EffectRand(20));
        big->m_speed = 1.0f;
        big->m_accel = 0.01f;
        big->m_alpha = 250;
        big->m_stepParam = 15;
        big->m_keyFrame = 12;
        big->m_pendingSpeed = -1.2f;
        big->m_pendingAccel = 0;
        FinishSpike(*big, texture);
    }
    for (int s = 60; s <= 360; s += 60) {
        const int k = EffectRand(s);
        CEffectPrim* small = LaunchPrim(effect, kSpikeKind);
        if (!small) {
            return;
        }
        small->m_duration = 240;
        small->m_flags |= 1;
        const int a = EffectRand(360);
        EffectRand(); // drawn and not used
        small->m_baseOffset = AroundMaster(3.5f, a, 20);
        small->m_scale = float(400 + EffectRand(100)) / 100;
        small->m_height = 20;
        // The draw k runs from 0 to s - 1, so later spikes have a wider choice of heading: s = 60
        // gives 0 to 59, s = 120 gives 60 to 179. From s = 240 the sum can pass a full turn (180 +
        // 239 = 419) and is cut to 360.
        small->m_angle = float(std::min(360, s - 60 + k));
        small->m_pitch = 100;
        small->m_speed = 1.5f;
        small->m_accel = 0;
        small->m_alpha = 250;
        small->m_stepParam = 2;
        FinishSpike(*small, texture);
    }
}

void ProcessIceBolt(CQenEffect& effect, int variant)
{
    if (SimplifiedEffects()) {
        return;
    }
    const float targetX = effect.m_launchVec[0];
    const float targetZ = effect.m_launchVec[2];
    if (effect.m_frameCount == 0) {
        effect.LookAt(targetX, targetZ);
        CMatrix turn;
        turn.MakeYRotation(GetRadian(WholeDegrees(-effect.m_dirAngle)));
        std::array<float, 3> back {};
        TransformPoint(back, { 0, 0, 5 }, turn);
        // Moves the line's start 5 units toward the target. m_vecB below keeps a 2-unit step in
        // the same direction, and both are set on frame 0 alone, so the aim stays as it is even if
        // the launch vector changes later.
        for (std::size_t axis = 0; axis < 3; ++axis) {
            effect.m_vecC[axis] -= back[axis];
        }
        TransformPoint(effect.m_vecB, { 0, 0, 2 }, turn);
    }
    if (effect.m_stateFlag != 0) {
        return;
    }
    const float dx = targetX - (effect.m_pos[0] + effect.m_vecC[0]);
    const float dz = targetZ - (effect.m_pos[2] + effect.m_vecC[2]);
    // The line starts 5 units on toward the target, so a target where the effect stands
    // would be left behind for good: that line ends with its first spike.
    const bool targetHere = effect.m_frameCount == 0 && effect.GetDistance(targetX, targetZ) <= kArrived;
    // For a target 10 units straight ahead the gaps are 5, 3 and 1, so the third frame ends the
    // line.
    if (targetHere || std::sqrt(dx * dx + dz * dz) <= kArrived) {
        // Set before the launch below, so the arriving frame still gets its spike and the next
        // call returns early.
        effect.m_stateFlag = 1;
    }
    if (CEffectPrim* spike = LaunchPrim(effect, kSpikeKind)) {
        spike->m_duration = 40;
        spike->m_flags |= 1;
        spike->m_part[0].bytes[0] = variant == 3 ? 3 : 0;
        const int f = EffectRand(360);
        const int g = EffectRand(10);
        const std::array<float, 3> around = AroundMaster(float(5 + g) / 10, f, 30);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            spike->m_baseOffset[axis] = around[axis] + effect.m_vecC[axis];
        }
        spike->m_scale = float(60 + EffectRand(40)) / 100;
        spike->m_height = float(150 + EffectRand(30)) / 10;
        spike->m_angle = float(EffectRand(360));
        spike->m_pitch = float(75 + EffectRand(30));
        spike->m_speed = 3;
        spike->m_accel = spike->m_speed / float(spike->m_duration) * -2;
        spike->m_stepParam = 20;
        FinishSpike(*spike, kIce);
    }
    // Stepping after the launch puts the first spike at 5 units and the second at 7.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        effect.m_vecC[axis] -= effect.m_vecB[axis];
    }
}

} // namespace recipe
