/*
 * Steps a set of skill effects, choosing by the effect's frame count when to play waves and launch
 * primitives. Each routine refreshes the screen anchor before any frame test, so that happens on
 * idle frames too. Two helpers carry the shared looks: one makes the ring for both stone curse
 * routines, the other the rising flare and sparks for both agility routines. A launch may return
 * null, so each primitive is checked before it is filled in.
 */
#include "effect/recipes/flashrays.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

#include <string_view>

namespace {

constexpr int kScreenQuad = 0;
constexpr int kScreenDisc = 4;
constexpr int kCirclingSprite = 7;
constexpr int kRayCount = 20;
// Not a primitive kind like the values above but a mode byte, written to the state of the first
// part by the agility launcher. It has to fit in eight bits.
constexpr int kStepsOnDrawnFrames = 99;

// A grey ring band widening on the screen, fading evenly from its first frame (stone ring S).
void StoneRing(CQenEffect& effect, int duration)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kScreenDisc);
    if (!prim) {
        return;
    }
    prim->m_duration = duration;
    prim->m_fadeOutFrame = 0;
    prim->m_baseOffset[1] = -20;
    prim->m_segmentAngle = 10;
    prim->m_valueB = 10;
    prim->m_radiusSpeed = 7;
    // The braking is scaled to the lifetime. For a duration of 40 it is 7 / 80 * -2 = -0.175,
    // which uses up the whole speed of 7 in 40 steps; a longer duration uses it up before the end,
    // 120 for instance after 80 steps.
    prim->m_radiusAccel = prim->m_radiusSpeed / float(duration + 40) * -2;
    recipe::SetPrimTextures(*prim, { "effect\\alpha_center.tga" });
}

struct SAgilityLook {
    std::string_view wave;
    std::string_view flare;
    int modeByte;
};

void RisingFlareAndSparks(CQenEffect& effect, const SAgilityLook& look)
{
    recipe::RefreshScreenAnchor(effect);
    recipe::Follow(effect);
    const int frame = effect.m_frameCount;
    const auto mode = std::uint8_t(look.modeByte);
    if (frame == 0) {
        recipe::PlayWaveAtEffect(effect, look.wave);
        if (CEffectPrim* flare = recipe::LaunchPrim(effect, kScreenQuad)) {
            flare->m_duration = effect.GetDuration();
            flare->m_angle = 0;
            flare->m_speed = 1.5f;
            // Guards against dividing by a zero duration. With 60 frames the result is 1.5 / 60 *
            // -1.2 = -0.03, so the starting speed is used up after 50 steps, before the flare
            // ends.
            flare->m_accel = flare->m_duration != 0 ? flare->m_speed / float(flare->m_duration) * -1.2f : 0;
            flare->m_width = 40;
            flare->m_height = 20;
            recipe::FadeIn(*flare, 200, 15);
            flare->m_fadeOutFrame = flare->m_duration - 15;
            recipe::SetPrimTextures(*flare, { look.flare });
            flare->m_part[0].state = mode;
        }
    }
    // Sits below the frame 0 block, so the flare and the first spark launch together; after that a
    // spark comes on every second frame.
    if (frame % 2 != 0) {
        return;
    }
    if (CEffectPrim* spark = recipe::LaunchPrim(effect, recipe::kStreak)) {
        spark->m_duration = 50;
        recipe::SetHeading(*spark, float(EffectRand(360)));
        recipe::OffsetTurned(*spark, { 0, 0, float(EffectRand(7) + 2) });
        recipe::SetPitch(*spark, 90);
        // The sum is made in whole numbers and divided as a float, so a draw of 30 gives 0.5 and
        // no fraction is lost.
        spark->m_speed = float(EffectRand(50) + 20) / 100;
        spark->m_width = float(EffectRand(60) + 30) / 10;
        spark->m_height = 0.18f;
        recipe::FadeIn(*spark, 200, 20);
        spark->m_fadeOutFrame = spark->m_duration - 20;
        recipe::SetPrimTextures(*spark, { "effect\\ac_center2.tga" });
        spark->m_part[0].state = mode;
    }
}

} // namespace

namespace recipe {

void ProcessAdrenalineRush(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    // Tested before the return below, which ends every frame but 0. The duration of 300 set on
    // frame 0 reaches well past this second wave.
    if (frame == 30) {
        PlayWaveAtEffect(effect, "effect\\black_adrenalinerush_b.wav");
    }
    if (frame != 0) {
        return;
    }
    effect.SetDuration(300);
    PlayWaveAtEffect(effect, "effect\\black_adrenalinerush_a.wav");
    for (int i = 0; i < kRayCount; ++i) {
        // A failed launch skips just this ray, and the loop goes on to the next.
        if (CEffectPrim* ray = LaunchLightRay(effect, 80)) {
            ray->m_segmentAngle = float(EffectRand(25) + 5) / 10;
            ray->m_height = 0;
            ray->m_heightSpeed = float(EffectRand(20) + 50) / 13;
            ray->m_keyFrame = 40;
            ray->m_pendingSpeed = float(EffectRand(10) + 15) / 10;
            ray->m_pendingAccel = 0;
            ray->m_pendingHeightSpeed = 0;
        }
    }
    for (const int a : { 0, 90, 180, 270 }) {
        CEffectPrim* sparkle = LaunchPrim(effect, kCirclingSprite);
        if (!sparkle) {
            return;
        }
        sparkle->m_duration = 100;
        sparkle->m_radius = 7;
        sparkle->m_valueA = -0.1f;
        sparkle->m_valueASpeed = -0.002f;
        sparkle->m_angle = float(a);
        sparkle->m_angleAccel = 0.2f;
        // The frame count is 0 whenever this line runs, so the starting speed is 0.3 for all four
        // sprites.
        sparkle->m_angleSpeed = float(effect.m_frameCount) * sparkle->m_angleAccel + 0.3f;
        sparkle->m_scale = 1.2f;
        SetHeading(*sparkle, float(a));
        FadeFrom(*sparkle, 10);
        SetPrimSprite(*sparkle, "이팩트\\particle1.spr");
        // Called once the motion, heading, fade and sprite are set; put further settings above it.
        sparkle->SetupInstances();
    }
}

void ProcessIncAgiDex(CQenEffect& effect)
{
    RisingFlareAndSparks(effect, { "effect\\EF_IncAgiDex.wav", "effect\\dex_agi_up.bmp", 0 });
}

void ProcessIncAgility(CQenEffect& effect)
{
    RisingFlareAndSparks(effect, { "effect\\EF_IncAgility.wav", "effect\\agi_up.bmp", kStepsOnDrawnFrames });
}

void ProcessNapalmBurst(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    // One flare on each of frames 0 to 14, so 15 bursts overlap, each living 30 frames.
    if (frame < 0 || frame >= 15) {
        return;
    }
    if (frame == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_NapalmBeat.wav");
    }
    CEffectPrim* flare = LaunchPrim(effect, kScreenQuad);
    if (!flare) {
        return;
    }
    flare->m_duration = 30;
    const int c = EffectRand(50) + 10;
    const int d = EffectRand(360);
    // Turns a random distance and angle into a screen offset round a point 20 above the anchor, y
    // growing downward. Distance 30 at 90 degrees gives (30, -20), and at 0 degrees (0, -50). Both
    // values are drawn beforehand because each is used twice.
    flare->m_baseOffset = { GetSin(d) * float(c), -GetCos(d) * float(c) - 20, 0 };
    // One draw serves width and height, which keeps the flare square.
    const int v = EffectRand(40) + 20;
    flare->m_width = float(v);
    flare->m_height = float(v);
    flare->m_alpha = 0;
    // A tenth of the maximum per step brings the flare from 0 to full alpha in ten steps.
    flare->m_alphaSpeed = flare->m_alphaMax / 10;
    FadeFrom(*flare, 3);
    flare->m_loopFrames = 0;
    flare->m_frameDelay = 2;
    SetPrimTextures(*flare,
        { "effect\\폭발1.TGA", "effect\\폭발2.TGA", "effect\\폭발3.TGA", "effect\\폭발4.TGA", "effect\\폭발5.TGA",
            "effect\\폭발6.TGA", "effect\\폭발7.TGA", "effect\\폭발8.TGA" });
    flare->m_part[0].state = 0;
}

void ProcessStoneCurseCast(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\black_overthrust.wav");
    effect.SetDuration(9999);
    PlayWaveAtEffect(effect, "effect\\EF_StoneCurse.wav");
    // The ring gets its own 40 frames, because the effect's duration has just been set to 9999 and
    // would make the braking in StoneRing almost nothing.
    StoneRing(effect, 40);
}

void ProcessStoneCurse(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_StoneCurse.wav");
    // Here the ring lasts as long as the effect, so its braking depends on the duration the effect
    // was given.
    StoneRing(effect, effect.GetDuration());
}

void ProcessSandDrift(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    // Passes the even frames from 0 to 58, which makes 30 quads.
    if (frame % 2 != 0 || frame < 0 || frame > 59) {
        return;
    }
    CEffectPrim* quad = LaunchPrim(effect, kScreenQuad);
    if (!quad) {
        return;
    }
    // Replaces whatever flags the launch left, unlike the disc in ProcessSignumCrucis, which adds
    // its bit to them.
    quad->m_flags = 8;
    // The random cut makes the quads end at different times: an effect of 200 frames with a draw
    // of 60 gives a quad of 140.
    quad->m_duration = effect.GetDuration() - EffectRand(100);
    quad->m_speed = float(EffectRand(300) + 260) / 100;
    quad->m_angle = float(EffectRand(15) + 130);
    quad->m_width = 30;
    quad->m_height = 30;
    // The offsets lean to the left and above the anchor: a draw of 320 gives x = -180, and one of
    // 25 gives y = -215.
    const float x = float(EffectRand(640) - 500);
    const float y = float(EffectRand(50) - 240);
    quad->m_baseOffset = { x, y, 0 };
    quad->m_stepParam = EffectRand(10) + 10;
    quad->m_alpha = 128;
    FadeFrom(*quad, 3);
    SetPrimTextures(*quad, { "effect\\sand1.bmp" });
    quad->m_part[0].state = 0;
}

bool ProcessSignumCrucis(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    // Wraps the launches in a block instead of returning early on other frames, because LayerStep
    // below has to run on every call and supplies the result.
    if (effect.m_frameCount == 30) {
        PlayWaveAtEffect(effect, "effect\\EF_Signum.wav");
        PlayWaveAtEffect(effect, "effect\\EF_Bash.wav");
        if (CEffectPrim* disc = LaunchPrim(effect, kScreenDisc)) {
            disc->m_duration = 40;
            disc->m_flags |= 1;
            disc->m_baseOffset[1] = -40;
            disc->m_radius = 100;
            FadeIn(*disc, 170, 6);
            FadeFrom(*disc, 3);
            SetPrimTextures(*disc, { "effect\\alpha_down.tga" });
        }
        for (int i = 0; i < kRayCount; ++i) {
            if (CEffectPrim* ray = LaunchLightRay(effect, 35)) {
                ray->m_alpha = 0;
                ray->m_alphaMax = 200;
                // Alpha climbs from 0 to its maximum of 200 in ten steps of 20.
                ray->m_alphaSpeed = 20;
                ray->m_segmentAngle = float(EffectRand(25) + 15) / 10;
                ray->m_height = float(EffectRand(60) + 30);
                ray->m_heightSpeed = float(EffectRand(35) + 95) / 10;
            }
        }
    }
    return LayerStep(effect);
}

} // namespace recipe
