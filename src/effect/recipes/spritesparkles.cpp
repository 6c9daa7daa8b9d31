/*
 * Launches sprite particles for a set of effects, each function choosing its frames from the
 * effect's counter and setting up a primitive before SetupInstances builds its instance records.
 * The rising ones share LaunchRisingParticle, which takes its ranges from an SRisingLook, and the
 * two chimney entry points share LaunchChimneyPuff. ProcessAspersio and ProcessCoinBurst also run
 * LayerStep and return false once their last frame is reached; the others return nothing. Rotation
 * calls come before OffsetTurned, because the start offset is turned by the rotation set so far.
 */
#include "effect/recipes/spritesparkles.h"

#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <string>

namespace {

constexpr int kFlyingSprite = 5;
constexpr int kBouncingSprite = 6;
constexpr int kCirclingSprite = 7;
constexpr int kAspersioDuration = 400;
constexpr int kSlowOrbitPeriod = 130;
// Multiplied by speed / duration, this takes away half of the starting speed over a particle's
// life.
constexpr float kHalfDecel = -0.5f;

// A particle that starts on a small random circle around the master and flies straight up,
// fading in and out; the three rising-particle recipes differ in their sprite and their
// speed and size ranges.
struct SRisingLook {
    const char* sprite;
    // Speed is (30 + 0..speedRange-1) / 100, so a range of 30 gives 0.30 to 0.59. Must be above
    // zero to leave anything to draw from.
    int speedRange;
    int scaleRange;
    int scaleBase;
    // Size is (scaleBase + 0..scaleRange-1) / scaleDivisor; a larger divisor shrinks the whole
    // range without changing its proportions.
    float scaleDivisor;
};

void LaunchRisingParticle(CQenEffect& effect, const SRisingLook& look)
{
    using recipe::OffsetTurned;
    CEffectPrim* prim = recipe::LaunchPrim(effect, kFlyingSprite);
    if (!prim) {
        return;
    }
    prim->m_duration = 40;
    prim->m_alpha = 0;
    // The order matters: the random heading places the particle 2 to 7 units out, and only then
    // does the 90 degree pitch aim the flight upwards. Pitching first would turn the offset as
    // well.
    recipe::SetHeading(*prim, float(EffectRand(360)));
    OffsetTurned(*prim, { 0, 0, float(2 + EffectRand(6)) });
    recipe::SetPitch(*prim, 90);
    prim->m_speed = float(30 + EffectRand(look.speedRange)) / 100;
    // Needs m_duration and m_speed already set. A speed of 0.40 over 40 frames gives -0.005 a
    // frame, leaving 0.20 at the end.
    prim->m_accel = prim->m_speed / float(prim->m_duration) * kHalfDecel;
    prim->m_scale = float(look.scaleBase + EffectRand(look.scaleRange)) / look.scaleDivisor;
    prim->m_rollSpeed = 3.0f;
    // From an alpha of 0, a tenth of the maximum a frame reaches full strength in about ten
    // frames.
    prim->m_alphaSpeed = prim->m_alphaMax / 10;
    recipe::FadeFrom(*prim, 5);
    recipe::SetPrimSprite(*prim, look.sprite);
    prim->SetupInstances();
}

constexpr SRisingLook kPoisonLook { "이팩트\\particle3.spr", 30, 50, 40, 100 };

} // namespace

namespace recipe {

void ProcessAqua(CQenEffect& effect)
{
    // Comes before the frame test so that the effect keeps following on frames that launch
    // nothing.
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_Aqua.wav");
    if (CEffectPrim* prim = LaunchPrim(effect, kFlyingSprite)) {
        SetPrimSprite(*prim, "이팩트\\성수뜨기.spr");
        prim->m_duration = effect.GetDuration();
        prim->m_baseOffset[1] = -20;
        prim->m_frameDelay = 2;
        prim->m_loopFrames = 0;
        prim->SetupInstances();
    }
}

bool ProcessAspersio(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame == 70) {
        PlayWaveAtEffect(effect, "effect\\priest_aspersio.wav");
    }
    // Passes on frames 65, 70 and so on up to 135, which makes fifteen launches.
    if (frame % 5 == 0 && frame > 60 && frame < 140) {
        // Set again at every launch, even if the launch itself fails, so the effect outlasts its
        // sparkles.
        effect.SetDuration(kAspersioDuration);
        if (CEffectPrim* prim = LaunchPrim(effect, kCirclingSprite)) {
            prim->m_duration = 40;
            prim->m_radius = 1.5f;
            prim->m_valueA = 0.19f;
            prim->m_valueASpeed = 0.01f;
            prim->m_angle = float(EffectRand(360));
            prim->m_scale = 1.2f;
            SetHeading(*prim, prim->m_angle);
            OffsetTurned(*prim, { 0, -30, prim->m_radius });
            prim->m_fadeOutFrame = 30;
            SetPrimSprite(*prim, "이팩트\\particle1.spr");
            prim->SetupInstances();
        }
    }
    // On the final frame the function returns before LayerStep, so the layers are not stepped that
    // time.
    if (effect.m_frameCount == effect.GetDuration()) {
        return false;
    }
    LayerStep(effect);
    return true;
}

void ProcessChristmasSprite(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, kFlyingSprite);
    if (!prim) {
        return;
    }
    prim->m_flags |= 0x200;
    prim->m_duration = 125;
    prim->m_baseOffset[1] = -10;
    // The defaults are written back into the effect's own parameters, so later readers see the
    // corrected values too.
    if (effect.m_msgParam[0] <= 0) {
        effect.m_msgParam[0] = 1.0f;
    }
    // Keeps the frame delay below at 1 or more.
    if (effect.m_msgParam[1] < 1.0f) {
        effect.m_msgParam[1] = 1.0f;
    }
    prim->m_frameDelay = WholeDegrees(effect.m_msgParam[1]);
    SetPrimSprite(*prim, "이팩트\\크리스마스.spr");
    // One draw of 0 to 9 decides two things. Draws 1, 4 and 7 shrink the sprite to 0.01, and half
    // the draw, rounded down to 0 to 4, goes to the motion delay: 7 gives size 0.01 and delay 3.
    const int r = EffectRand(10);
    prim->m_scale = r % 3 == 1 ? 0.01f : 1.0f;
    prim->SetMotionDelay(r / 2, 1, 1);
    prim->SetupInstances();
}

bool ProcessCoinBurst(CQenEffect& effect)
{
    // Simplified effects drop only the coins; LayerStep and the end at frame 100 stay the same.
    if (effect.m_frameCount == 20 && !SimplifiedEffects()) {
        for (int coin = 0; coin < 5; ++coin) {
            CEffectPrim* prim = LaunchPrim(effect, kBouncingSprite);
            if (!prim) {
                // Gives up on the remaining coins after one refused launch.
                break;
            }
            // A life of 40 to 69 frames from frame 20 is over by frame 89, before the effect ends
            // at 100. A longer life or later launch has to respect that limit.
            prim->m_duration = 40 + EffectRand(30);
            const float duration = float(prim->m_duration);
            prim->m_angle = float(30 * EffectRand(12));
            SetHeading(*prim, prim->m_angle);
            OffsetTurned(*prim, { 0, 0, float(2 + EffectRand(2)) }, -10);
            prim->m_speed = float(50 + EffectRand(50)) / 100;
            prim->m_accel = prim->m_speed / duration / -3.5f;
            prim->m_valueA = float(50 + EffectRand(100)) / -25;
            // Opposite in sign to m_valueA and sized to cancel it after a quarter of the coin's
            // life: -4 over 40 frames gives +0.4 a frame and reaches zero after 10.
            prim->m_valueASpeed = -(prim->m_valueA / duration) * 4;
            prim->m_scale = 2.0f;
            FadeFrom(*prim, 3);
            prim->m_intParam = 1;
            prim->m_frameDelay = 1;
            SetPrimSprite(*prim, "이팩트\\동전.spr");
            prim->m_instanceCount = 2;
            prim->SetupInstances();
        }
    }
    LayerStep(effect);
    return effect.m_frameCount < 100;
}

void ProcessSlowOrbit(CQenEffect& effect)
{
    // True on frame 0 and again on frame 130. The duration is set before the launch, so it holds
    // even when no primitive is given.
    if (effect.m_frameCount % kSlowOrbitPeriod != 0) {
        return;
    }
    effect.SetDuration(200);
    CEffectPrim* prim = LaunchPrim(effect, kCirclingSprite);
    if (!prim) {
        return;
    }
    prim->m_duration = 300;
    prim->m_radius = 0.1f;
    prim->m_radiusSpeed = 0.2f;
    prim->m_valueA = 0.1f;
    prim->m_valueASpeed = 0.005f;
    prim->m_angle = 2;
    prim->m_angleSpeed = 15;
    prim->m_angleAccel = -0.01f;
    prim->m_scale = 1.2f;
    SetHeading(*prim, prim->m_angle);
    OffsetTurned(*prim, { 0, -30, prim->m_radius });
    SetPrimSprite(*prim, "이팩트\\particle1.spr");
    prim->SetupInstances();
}

void ProcessDarkBreath(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    if (CEffectPrim* prim = LaunchPrim(effect, kFlyingSprite)) {
        prim->m_duration = 65;
        prim->m_renderFlags |= 0x200;
        prim->m_baseOffset[1] = -20;
        prim->m_scale = 0.8f;
        prim->m_frameDelay = 1;
        // With green and blue at zero, only the red part of the colour is left.
        prim->m_green = 0;
        prim->m_blue = 0;
        prim->m_fadeOutFrame = 60;
        SetPrimSprite(*prim, "이팩트\\DarkBreath.spr");
        prim->SetupInstances();
    }
}

void ProcessDetoxication(CQenEffect& effect)
{
    // Simplified effects launch a third as many particles. The wave below sits behind this test,
    // so it depends on frame 0 being due.
    if (!IsDue(effect.m_frameCount, SimplifiedEffects() ? 15 : 5)) {
        return;
    }
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_Detoxication.wav");
    }
    LaunchRisingParticle(effect, { "이팩트\\particle2.spr", 30, 50, 40, 100 });
}

void LaunchChimneyPuff(CQenEffect& effect, const std::array<float, 3>& offset)
{
    CEffectPrim* prim = LaunchPrim(effect, kFlyingSprite, offset);
    if (!prim) {
        return;
    }
    prim->m_duration = effect.GetDuration();
    prim->m_rollSpeed = 0.75f;
    // A pitch of 75 to 104 stays within 15 degrees of vertical; the random heading added after it
    // swings that tilt to any side.
    SetPitch(*prim, float(75 + EffectRand(30)));
    ThenHeading(*prim, float(EffectRand(360)));
    // Assigned, not added, so the height is -9 whatever was there before.
    prim->m_baseOffset[1] = -9;
    prim->m_speed = float(3 + EffectRand(3)) / 10;
    prim->m_scale = 1.5f;
    FadeFrom(*prim, 3);
    SetPrimSprite(*prim, "이팩트\\굴뚝연기.spr");
    prim->SetupInstances();
}

void SpawnChimneySmoke(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        LaunchChimneyPuff(effect, effect.m_launchVec);
    }
}

void ProcessEnchantPoison(CQenEffect& effect)
{
    // The gaps widen from 5 to 8 frames, then 14, so the wave repeats more and more slowly.
    for (const int waveFrame : { 0, 5, 11, 18, 26, 40 }) {
        if (effect.m_frameCount == waveFrame) {
            PlayWaveAtEffect(effect, "effect\\assasin_enchantpoison.wav");
        }
    }
    if (IsDue(effect.m_frameCount, 3)) {
        LaunchRisingParticle(effect, { "이팩트\\particle3.spr", 50, 20, 20, 100 });
    }
}

void ProcessPoisonAttack(CQenEffect& effect, int variant)
{
    if (variant == 0 && effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, "effect\\assasin_enchantpoison.wav");
        PlayWaveAtEffect(effect, "effect\\EF_PoisonAttack.wav");
    }
    if (!IsDue(effect.m_frameCount, variant == 1 ? 9 : 5)) {
        return;
    }
    // A copy, so that variant 1 can change the divisor. Its sizes drop from 0.40..0.89 to about
    // 0.24..0.52, and it launches every 9 frames instead of 5. Variants other than 0 and 1 behave
    // like 0 without the waves.
    SRisingLook look = kPoisonLook;
    if (variant == 1) {
        look.scaleDivisor = 170;
    }
    LaunchRisingParticle(effect, look);
}

void ProcessWanderingSpark(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    effect.SetDuration(140);
    CEffectPrim* prim = LaunchPrim(effect, kFlyingSprite);
    if (!prim) {
        return;
    }
    prim->m_flags |= 0x4 | 0x80;
    prim->m_duration = 140;
    prim->m_speed = float(15 + EffectRand(35)) / 100;
    prim->m_angle = float(EffectRand(360));
    prim->m_pitch = float(EffectRand(360));
    SetHeading(*prim, prim->m_angle);
    ThenPitch(*prim, prim->m_pitch);
    // Follows both rotations, so the spark starts 2 to 14 units along its own random direction.
    OffsetTurned(*prim, { 0, 0, float(2 + EffectRand(13)) }, -10);
    prim->m_stepParam = 5 + EffectRand(25);
    prim->m_scale = float(30 + EffectRand(70)) / 100;
    prim->m_alpha = 0;
    prim->m_alphaMax = 80;
    prim->m_alphaSpeed = 80 / 1.5f;
    prim->m_alphaValueKeys = 1;
    prim->m_keyIndex = 0;
    // The three lists are read as parallel columns, so add or remove entries in all of them
    // together: frame 40 goes with 120 and 200, frame 100 with 0 and 80.
    prim->m_keyFrames.insert(prim->m_keyFrames.end(), { 40, 100 });
    prim->m_keyValues.insert(prim->m_keyValues.end(), { 120, 0 });
    prim->m_keyValues2.insert(prim->m_keyValues2.end(), { 200, 80 });
    SetPrimSprite(*prim, "이팩트\\particle1.spr");
    prim->SetupInstances();
}

} // namespace recipe
