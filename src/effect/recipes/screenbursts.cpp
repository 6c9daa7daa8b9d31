/*
 * Launches the primitives of several skill effects and fills in their size, motion and fade
 * fields. A recipe refreshes the screen anchor, compares the effect's frame counter with the
 * frames it acts on, and sets up what it gets back from LaunchPrim or ScreenQuad. The launch can
 * yield null, so the fields are written only after a test. No state is kept here between calls: a
 * one-time launch hangs on the call made while the counter is 0, and if that call is missed the
 * wave and its primitives do not appear later.
 */
#include "effect/recipes/screenbursts.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

#include <string_view>

namespace {

constexpr int kScreenQuad = 0;
constexpr int kScreenShard = 2;
constexpr int kScreenDisc = 4;
constexpr int kWorldQuad = 15;
constexpr const char* kAlphaDown = "effect\\alpha_down.tga";

// A screen quad (kind 0) with its texture, its first part off.
CEffectPrim* ScreenQuad(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kScreenQuad);
    if (prim) {
        recipe::SetPrimTextures(*prim, { texture });
        prim->m_part[0].state = 0;
    }
    return prim;
}

// The screen offset `distance` pixels from the anchor along a screen direction, `rise` up.
std::array<float, 3> ScreenOffset(float distance, int degrees, float rise)
{
    // Screen y grows downward, so both the cosine term and the rise are negated. Degrees 0 points
    // up and 90 points right: distance 100, degrees 90 and rise 20 give { 100, -20, 0 }.
    return { distance * GetSin(degrees), -(distance * GetCos(degrees)) - rise, 0 };
}

} // namespace

namespace recipe {

void ProcessBash(CQenEffect& effect)
{
    if (SimplifiedEffects()) {
        return;
    }
    RefreshScreenAnchor(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_Bash.wav");
    if (CEffectPrim* disc = LaunchPrim(effect, kScreenDisc)) {
        SetPrimTextures(*disc, { kAlphaDown });
        disc->m_duration = 40;
        disc->m_flags |= 1;
        disc->m_baseOffset[1] = -40;
        disc->m_radius = 100;
        disc->m_alpha = 0;
        disc->m_alphaMax = 170;
        // Six steps of about 28.3 bring the alpha from 0 to its maximum of 170. The fade-out from
        // frame 30 takes the last 10 of the 40 frames.
        disc->m_alphaSpeed = 170.0f / 6;
        disc->m_fadeOutFrame = 30;
    }
    LaunchBurstRays(effect, 40, 20);
}

void ProcessFlasher(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\hunter_flasher.wav");
    if (CEffectPrim* flash = LaunchPrim(effect, kWorldQuad)) {
        SetPrimTextures(*flash, { "effect\\thunder_center.bmp" });
        flash->m_duration = 70;
        // Assigned rather than or-ed in, so it replaces whatever flags the launch left, while the
        // render flags on the next line keep theirs.
        flash->m_flags = 0x41;
        flash->m_renderFlags |= 2;
        flash->m_baseOffset[1] = -10;
        flash->m_width = 20;
        flash->m_height = 20;
        flash->m_alpha = 0;
        flash->m_alphaMax = 200;
        flash->m_alphaSpeed = 200.0f / 6;
        flash->m_alphaValueKeys = 1;
        // Entries at the same index in the three lists belong together: frame 40 goes with 120 and
        // 200, frame 100 with 0 and 80. A key added to one list needs its partner in the other
        // two.
        flash->m_keyFrames.insert(flash->m_keyFrames.end(), { 40, 100 });
        flash->m_keyValues.insert(flash->m_keyValues.end(), { 120, 0 });
        flash->m_keyValues2.insert(flash->m_keyValues2.end(), { 200, 80 });
        flash->m_fadeOutFrame = 60;
    }
    LaunchBurstRays(effect, 70, 50);
}

void ProcessIceBurst(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        for (int i = 0; i < 9; ++i) {
            // Nine steps of 40 degrees close the full circle, so changing the shard count means
            // changing the step too.
            const int a = 40 * i;
            CEffectPrim* shard = LaunchPrim(effect, kScreenShard);
            if (!shard) {
                // A failed launch gives up on the remaining shards but not on the smoke, which is
                // tried separately below.
                break;
            }
            shard->m_duration = 15;
            // The jitter is lopsided, from -15 to +44 degrees about the shard's base direction.
            // For i = 2 the base is 80, and a draw of 30 gives 95.
            shard->m_angle = float(a - 15 + EffectRand(60));
            shard->m_roll = shard->m_angle;
            const bool longShard = i % 3 == 0;
            shard->m_height = float(longShard ? 100 + EffectRand(10) : 45 + EffectRand(5));
            shard->m_width = longShard ? 10.0f : 4.0f;
            // The division is between integers, so the random part is a whole number from 0 to 4:
            // a draw of 37 adds 3, not 3.7.
            shard->m_speed = float(EffectRand(45) / 10) + (longShard ? 12.8f : 4.8f);
            // Reads the speed and duration set above, so it must follow them. The shard loses two
            // thirds of its speed over its life: 15.8 over 15 frames gives about -0.70 a frame and
            // leaves about 5.3 at the end.
            shard->m_accel = -(shard->m_speed / float(shard->m_duration)) / 1.5f;
            // The starting point uses the even base direction, not the jittered angle, so the
            // shards start evenly spread and only their flight is irregular.
            shard->m_baseOffset = ScreenOffset(float(EffectRand(5)), a, 20);
            shard->m_alpha = 200;
            shard->m_fadeOutFrame = shard->m_duration - 10;
            SetPrimTextures(*shard, { "effect\\ice.tga" });
        }
    }
    if (frame != 0 && frame != 7) {
        return;
    }
    if (CEffectPrim* smoke = ScreenQuad(effect, "effect\\smoke.tga")) {
        smoke->m_duration = 25;
        smoke->m_speed = 0.85f;
        smoke->m_angle = float(EffectRand(40) - 20);
        smoke->m_width = 1;
        smoke->m_height = 1;
        smoke->m_widthSpeed = 6;
        smoke->m_heightSpeed = 6;
        smoke->m_keyFrame = 10;
        smoke->m_pendingWidthSpeed = 0.5f;
        smoke->m_pendingHeightSpeed = 0.5f;
        FadeFrom(*smoke, 3);
    }
}

void ProcessDecAgility(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_DecAgility.wav");
        if (CEffectPrim* sign = ScreenQuad(effect, "effect\\slow.bmp")) {
            sign->m_duration = effect.GetDuration();
            sign->m_baseOffset[1] = -80;
            sign->m_angle = 180;
            sign->m_speed = 1.0f;
            // The sign slows evenly to a stop at the end of its life: with a duration of 100 it
            // loses 0.01 a frame from a speed of 1. The test keeps a zero duration out of the
            // division.
            sign->m_accel = sign->m_duration > 0 ? -(1.0f / float(sign->m_duration)) : 0;
            sign->m_width = 40;
            sign->m_height = 10;
            sign->m_alpha = 0;
            sign->m_alphaMax = 200;
            sign->m_alphaSpeed = 200.0f / 15;
            sign->m_fadeOutFrame = sign->m_duration - 15;
        }
    }
    if (frame % 2 != 0) {
        return;
    }
    if (CEffectPrim* streak = LaunchPrim(effect, recipe::kStreak)) {
        streak->m_duration = 50;
        // The heading is set before the offset, so the 2 to 8 units along z are turned to a random
        // side. The pitch comes last, since it is meant for the motion and not for the offset.
        SetHeading(*streak, float(EffectRand(360)));
        OffsetTurned(*streak, { 0, 0, float(2 + EffectRand(7)) }, -20);
        SetPitch(*streak, -90);
        streak->m_accel = 0.015f;
        streak->m_width = float(30 + EffectRand(60)) / 10;
        streak->m_height = 0.18f;
        streak->m_alpha = 0;
        streak->m_alphaMax = 200;
        streak->m_alphaSpeed = 10;
        streak->m_fadeOutFrame = streak->m_duration - 20;
        SetPrimTextures(*streak, { "effect\\ac_center2.tga" });
        streak->m_part[0].state = 0;
    }
}

void ProcessEndure(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_Endure.wav");
        if (CEffectPrim* sign = ScreenQuad(effect, "effect\\endure.tga")) {
            sign->m_duration = effect.GetDuration();
            sign->m_flags |= 2;
            sign->m_baseOffset[1] = -20;
            sign->m_width = 150;
            sign->m_height = 150;
            sign->m_widthSpeed = -5;
            sign->m_heightSpeed = -5;
            // The shrinking speed reaches zero after this many frames. A duration of 65 gives 30
            // frames, a slowing of about 0.167 a frame and a size that falls from 150 to about 75.
            sign->m_stepParam = sign->m_duration - 35;
            // A duration of 35 or less leaves no shrinking time: the size then never slows.
            const float slowing = sign->m_stepParam > 0 ? 5.0f / float(sign->m_stepParam) : 0;
            sign->m_widthAccel = slowing;
            sign->m_heightAccel = slowing;
            sign->m_alpha = 0;
            sign->m_alphaSpeed = sign->m_alphaMax / 20;
            FadeFrom(*sign, 3);
        }
    }
    if (frame < 0 || frame >= 50) {
        return;
    }
    if (CEffectPrim* spark = ScreenQuad(effect, kAlphaDown)) {
        spark->m_duration = 40;
        spark->m_angle = float(EffectRand(360));
        spark->m_roll = spark->m_angle;
        // A negative speed along the outward angle carries the spark back toward the anchor. The
        // acceleration of 0.1 uses up the 4 in 40 frames, so it travels about 80 pixels of the 100
        // to 139 it starts away.
        spark->m_speed = -4;
        spark->m_accel = 0.1f;
        spark->m_width = float(60 + EffectRand(100)) / 100;
        spark->m_height = float(30 + EffectRand(20));
        spark->m_alpha = 0;
        spark->m_alphaSpeed = spark->m_alphaMax / 20;
        FadeFrom(*spark, 3);
        // Depends on the angle chosen above: the spark must start on the same line along which it
        // moves, or it would miss the middle.
        spark->m_baseOffset = ScreenOffset(float(100 + EffectRand(40)), WholeDegrees(spark->m_angle), 20);
    }
}

void ProcessFireRing(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    // Drawn before the frame test on purpose of order: moving it below would take fewer random
    // numbers and change what later draws receive.
    const int a = EffectRand(360);
    if (effect.m_frameCount != 0) {
        return;
    }
    if (CEffectPrim* ring = ScreenQuad(effect, "effect\\FireRing.tga")) {
        ring->m_duration = 30;
        ring->m_baseOffset[1] = -20;
        ring->m_width = 10;
        ring->m_height = 10;
        ring->m_widthSpeed = 5.7f;
        ring->m_heightSpeed = 5.7f;
        ring->m_roll = float(a);
        ring->m_rollSpeed = -18;
        // The two minus signs cancel, giving +0.24 a frame against a spin of -18. After 30 frames
        // the ring still turns at about -10.8, slower but in the same direction.
        ring->m_rollAccel = -18.0f / 30 / -2.5f;
        FadeFrom(*ring, 2);
    }
}

} // namespace recipe
