/*
 * Builds ring, cone, column and dome effects by launching primitives and filling in their starting
 * values and rates of change. Each routine looks at the effect's frame counter, launches what is
 * due on that frame and leaves the motion to the primitive. A launch can yield null, so the fields
 * are set only after a check. Rates are often derived from the duration, which must then be set
 * first. The blitz beat also keeps a count in the effect itself from one call to the next.
 */
#include "effect/recipes/groundrings.h"

#include "3dlib/trigtables.h"
#include "actor/abletomakeeffect.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

namespace {

constexpr int kSpriteKind = 5;
constexpr int kCirclingKind = 7;
constexpr int kFlatRing = 12;
constexpr int kLiftedRing = 13;
constexpr int kDome = 14;
constexpr const char* kAlphaDown = "effect\\alpha_down.tga";
constexpr const char* kExplosion = "effect\\대폭발.tga";

// Falls back to 0 without a master, so streaks and rings can still be aimed.
float MasterFacing(const CQenEffect& effect)
{
    const CAbleToMakeEffect* master = effect.Master();
    return master ? master->m_dirAngle : 0;
}

// One helper serves both launches; the frame shifts the values so that the second cone fits in
// with the first. On frame 5 it gets 15 frames instead of 20, so both end at about frame 20,
// stands 100 degrees further round and starts at alpha 205 instead of 240.
void BlueCone(CQenEffect& effect, int frame)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kLiftedRing);
    if (!prim) {
        return;
    }
    prim->m_duration = 20 - frame;
    prim->m_angle = float(recipe::BackAngleOfExactFacing(effect) + 20 * frame);
    prim->m_pitch = 0;
    recipe::TiltAsSet(*prim);
    prim->m_valueC = 8;
    // Value C and value B share the same speed and acceleration, so their difference of 5 stays
    // while both grow. The growth slows to nothing after about 17 steps (0.5 / 0.03).
    prim->m_valueCSpeed = 0.5f;
    prim->m_valueCAccel = -0.03f;
    prim->m_valueB = 3;
    prim->m_valueBSpeed = 0.5f;
    prim->m_valueBAccel = -0.03f;
    prim->m_height = 3.5f;
    prim->m_alpha = float(240 - 7 * frame);
    recipe::FadeFrom(*prim, 2);
    recipe::SetPrimTextures(*prim, { recipe::kRingBlue });
}

void YellowGroundRing(CQenEffect& effect)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kFlatRing);
    if (!prim) {
        return;
    }
    prim->m_duration = 50;
    prim->m_renderFlags |= 0x200;
    prim->m_pitch = 90;
    prim->m_radius = 8;
    prim->m_radiusSpeed = 0.7f;
    // This would bring the speed of 0.7 to zero in 30 steps. Key frame 20 comes earlier, when
    // about 0.23 is left, and the much slower pending speed is meant for the time after it.
    prim->m_radiusAccel = -(0.7f / 30);
    prim->m_valueB = 5;
    prim->m_keyFrame = 20;
    prim->m_pendingSpeed = 0.08f;
    prim->m_pendingAccel = 0;
    prim->m_alpha = 45;
    prim->m_fadeOutFrame = 35;
    prim->SetupInstances();
    recipe::SetPrimTextures(*prim, { recipe::kRingYellow });
}

void MagnumRingAndDome(CQenEffect& effect)
{
    if (CEffectPrim* ring = recipe::LaunchPrim(effect, kFlatRing)) {
        ring->m_duration = 20;
        ring->m_renderFlags |= 0x200;
        ring->m_alphaMax = 180;
        ring->m_pitch = 90;
        ring->m_radiusSpeed = 1.75f;
        // Half the speed is lost over the lifetime: 1.75 / 20 * -0.5 is about -0.044 a step, which
        // leaves 0.875 after 20 steps. The duration has to be set before this line, since it is
        // the divisor.
        ring->m_radiusAccel = ring->m_radiusSpeed / float(ring->m_duration) * -0.5f;
        ring->m_valueB = 5;
        ring->m_alpha = 0;
        // Alpha gains 12 a step, so it stands at about 60 when the fade begins at frame 5, well
        // under the cap of 180. The dome below gains about 34 a step and gets to about 171 by
        // then.
        ring->m_alphaSpeed = 180.0f / 15;
        ring->m_fadeOutFrame = 5;
        ring->SetupInstances();
        recipe::SetPrimTextures(*ring, { recipe::kRingYellow });
    }
    if (CEffectPrim* dome = recipe::LaunchPrim(effect, kDome)) {
        recipe::SetPrimTextures(*dome, { kExplosion });
        dome->m_duration = 20;
        dome->m_radiusSpeed = 1.35f;
        dome->m_radiusAccel = 1.35f / 20 * -0.5f;
        dome->m_angleSpeed = 3;
        dome->m_alpha = 0;
        dome->m_alphaMax = 240;
        dome->m_alphaSpeed = 240.0f / 7;
        dome->m_fadeOutFrame = 5;
    }
}

// A streak fanning out from 15 units ahead of the master.
void BeatStreak(CQenEffect& effect)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, recipe::kStreak);
    if (!prim) {
        return;
    }
    prim->m_duration = 20;
    prim->m_renderFlags |= 0x200;
    prim->m_angle = MasterFacing(effect);
    recipe::SetHeading(*prim, prim->m_angle);
    // One draw feeds both the sine and the cosine, which keeps the start point on a circle of
    // radius 3.5; two draws would scatter it over a square. An angle of 90 gives the offset 3.5,
    // -7, 0.
    const int a = EffectRand(360);
    recipe::StartAhead(*prim, { 0, 0, 15 });
    prim->m_baseOffset = { 3.5f * GetSin(a), -7, -3.5f * GetCos(a) };
    prim->m_speed = -1.2f;
    prim->m_accel = -0.1f;
    // The draw is 0 to 39, so widths run from 2.0 to 5.9 in steps of 0.1.
    prim->m_width = float(20 + EffectRand(40)) / 10;
    prim->m_widthSpeed = 0.1f;
    prim->m_widthAccel = -0.01f;
    prim->m_height = 0.2f;
    prim->m_alpha = 0;
    prim->m_alphaMax = 250;
    // Two steps of 125 reach the cap of 250, and the fade takes the last two frames, so the streak
    // is at full strength for nearly its whole life.
    prim->m_alphaSpeed = 125;
    prim->m_keyFrame = 10;
    prim->m_pendingSpeed = -0.3f;
    prim->m_pendingAccel = 0.001f;
    prim->m_fadeOutFrame = prim->m_duration - 2;
    recipe::SetPrimTextures(*prim, { "effect\\ac_center2.tga" });
    prim->m_part[0].state = 0;
}

// A small green ring darting forward from a random point beside the master.
void BeatRing(CQenEffect& effect)
{
    // The draws come before the launch, so a failed launch uses up as many random numbers as a
    // successful one and later draws do not shift.
    const int across = EffectRand(10);
    const int up = EffectRand(20);
    EffectRand(); // drawn and not used, which keeps the sequence of later draws
    CEffectPrim* prim = recipe::LaunchPrim(effect, kLiftedRing);
    if (!prim) {
        return;
    }
    prim->m_duration = 12;
    prim->m_angle = float(WholeDegrees(MasterFacing(effect)));
    prim->m_pitch = -90;
    recipe::TiltAsSet(*prim);
    recipe::StartAhead(*prim, { 0, -2, 1 });
    // Both divisions are on whole numbers, so positions fall on a coarse grid. Across is 0 for
    // draws 0 to 3, 1 for 4 to 8 and 2 only for 9; the height runs from -12 to -2 in whole units.
    prim->m_baseOffset = { float((across + 1) / 5), float((up + 1) / 2 - 12), 0 };
    prim->m_speed = 0.4f;
    // The ring slows to half its speed, from 0.4 to 0.2, over its 12 frames.
    prim->m_accel = 0.4f / 12 * -0.5f;
    prim->m_valueC = 1.5f;
    prim->m_valueB = 0.5f;
    prim->m_height = 3.5f;
    recipe::FadeFrom(*prim, 2);
    recipe::SetPrimTextures(*prim, { "effect\\magic_green.tga" });
}

} // namespace

namespace recipe {

void ProcessBigExplosion(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    if (CEffectPrim* prim = LaunchPrim(effect, kDome)) {
        SetPrimTextures(*prim, { kExplosion });
        prim->m_duration = 250;
        prim->m_radius = 13.5f;
        prim->m_baseOffset[1] = -10;
        prim->m_angle = 2;
        prim->m_alpha = 100;
    }
}

void ProcessBlueRingPair(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    // The second launch adds a cone only; the ground ring belongs to frame 0 and lasts 50 frames,
    // long past both cones.
    if (frame != 0 && frame != 5) {
        return;
    }
    BlueCone(effect, frame);
    if (frame == 0) {
        YellowGroundRing(effect);
    }
}

bool ProcessMagnumBreak(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame == 7 || frame == 20) {
        PlayWaveAtEffect(effect, "effect\\EF_MagnumBreak.wav");
        MagnumRingAndDome(effect);
    }
    // Leaving here skips the clip's step, so from frame 300 on the clip is no longer moved forward
    // and the caller learns of the end from the result.
    if (frame > 299) {
        return false;
    }
    LayerStep(effect);
    return true;
}

void ProcessYellowRingBurst(CQenEffect& effect)
{
    if (effect.m_frameCount == 0) {
        if (CEffectPrim* ring = LaunchPrim(effect, kFlatRing)) {
            SetPrimTextures(*ring, { recipe::kRingYellow });
            ring->m_duration = effect.GetDuration();
            ring->m_segmentAngle = 22.5f;
            ring->m_scale = 7;
            ring->m_pitch = 90;
            ring->m_alpha = 128;
            FadeFrom(*ring, 3);
        }
        if (CEffectPrim* column = LaunchPrim(effect, kLiftedRing)) {
            SetPrimTextures(*column, { kAlphaDown });
            column->m_duration = effect.GetDuration();
            column->m_valueC = 6;
            column->m_valueB = 6;
            column->m_heightSpeed = 2;
            // Uses the duration set above. Over the full life the speed falls by 2 / 1.5, from 2
            // to about 0.67, so the column is still growing at the end unless it has met the
            // height limit of 50. With 60 frames the change is about -0.022 a step.
            column->m_heightAccel = 2 / float(column->m_duration) / -1.5f;
            column->m_heightMax = 50;
            column->m_alpha = 128;
            FadeFrom(*column, 3);
        }
    }
    if (!IsDue(effect.m_frameCount, SimplifiedEffects() ? 15 : 5)) {
        return;
    }
    if (CEffectPrim* streak = LaunchPrim(effect, recipe::kStreak)) {
        SetPrimTextures(*streak, { kAlphaDown });
        streak->m_duration = 50;
        // The order matters: the offset of 2 to 6 units is taken with the heading set but before
        // the pitch of 90. Pitching first would change the direction in which the offset points.
        SetHeading(*streak, float(EffectRand(360)));
        OffsetTurned(*streak, { 0, 0, float(2 + EffectRand(5)) });
        SetPitch(*streak, 90);
        streak->m_speed = 2;
        streak->m_width = 7;
        streak->m_height = 0.25f;
        streak->m_part[0].state = 0;
    }
}

void ProcessBlueRings(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    if (CEffectPrim* cone = LaunchPrim(effect, kLiftedRing)) {
        SetPrimTextures(*cone, { recipe::kRingBlue });
        cone->m_duration = 55;
        cone->m_pitch = 0;
        cone->m_angle = 0;
        TiltAsSet(*cone);
        cone->m_accel = -0.00007f;
        cone->m_angleSpeed = -10;
        cone->m_valueC = 6;
        cone->m_valueCSpeed = 0.08f;
        cone->m_valueB = 5;
        cone->m_height = 6.5f;
        // The cone keeps some height to the end: 6.5 less 55 steps of 0.1 leaves 1.
        cone->m_heightSpeed = -0.1f;
        cone->m_alpha = 5;
        cone->m_alphaMax = 245;
        cone->m_alphaSpeed = 10;
        FadeFrom(*cone, 5);
    }
    if (CEffectPrim* column = LaunchPrim(effect, kLiftedRing)) {
        SetPrimTextures(*column, { recipe::kRingBlue });
        column->m_duration = 55;
        column->m_segmentAngle = 45;
        column->m_angleSpeed = 10;
        column->m_valueC = 4.5f;
        column->m_valueB = 4.5f;
        column->m_heightSpeed = 2.5f;
        // The factor -2 makes the speed pass zero halfway, at about step 27, and end near -2.5. By
        // these rates the column climbs to about 34 and then sinks back towards its starting
        // height.
        column->m_heightAccel = 2.5f / 55 * -2;
        column->m_alpha = 160;
        FadeFrom(*column, 3);
    }
}

void ProcessRedRing(CQenEffect& effect, int textureChoice)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        CEffectPrim* prim = LaunchPrim(effect, kLiftedRing);
        // Giving up on the first failed launch keeps the columns already made, and these are the
        // inner, taller ones.
        if (!prim) {
            return;
        }
        SetPrimTextures(*prim, { textureChoice == 0 ? "effect\\magic_red.tga" : "effect\\ring_white.tga" });
        prim->m_duration = effect.GetDuration();
        prim->m_angleSpeed = -3;
        prim->m_valueC = float(i) + 4;
        prim->m_valueB = float(i) + 2.5f;
        // The columns get lower as they get wider: the heights are 27.5, 15.5 and 7.5 for i of 0,
        // 1 and 2, while value C goes 4, 5, 6. That leaves the inner ones visible above the outer
        // ones.
        prim->m_height = float((6 - 2 * i) * (4 - i)) + 3.5f;
        prim->m_alpha = 240;
    }
}

void ProcessBlessing(CQenEffect& effect)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_Blessing.wav");
        if (CEffectPrim* disc = LaunchPrim(effect, kFlatRing)) {
            disc->m_duration = effect.GetDuration();
            disc->m_flags |= 1;
            disc->m_renderFlags |= 0x200;
            disc->m_radius = 10;
            disc->m_pitch = 90;
            SetPrimColor(*disc, { 32, 176, 232 });
            disc->m_alpha = 0;
            disc->m_alphaMax = 100;
            // The disc takes 30 frames to reach its cap of 100 and fades over its last 30, so it
            // needs an effect longer than 60 frames to stand at full strength at all.
            disc->m_alphaSpeed = 100.0f / 30;
            disc->m_fadeOutFrame = disc->m_duration - 30;
            disc->SetupInstances();
            SetPrimTextures(*disc, { kAlphaDown });
        }
    }
    // The four sprites share one place and one duration, and each is fainter than the one before:
    // alpha is 200, 182, 164 and 146. The lower bound matters because a negative multiple of 3
    // would pass the remainder test too.
    if (frame >= 0 && frame <= 9 && frame % 3 == 0) {
        if (CEffectPrim* sign = LaunchPrim(effect, kSpriteKind)) {
            sign->m_duration = effect.GetDuration();
            sign->m_frameDelay = 2;
            sign->m_alpha = float(200 - 6 * frame);
            sign->m_baseOffset = { 0, -25, 0 };
            SetPrimSprite(*sign, "이팩트\\축복.spr");
            sign->SetupInstances();
        }
    }
    if (!IsDue(frame, 4)) {
        return;
    }
    if (CEffectPrim* sparkle = LaunchPrim(effect, kSpriteKind)) {
        sparkle->m_duration = 80;
        sparkle->m_flags |= 0x80;
        SetHeading(*sparkle, float(EffectRand(360)));
        OffsetTurned(*sparkle, { 0, -25, float(2 + EffectRand(7)) });
        SetPitch(*sparkle, -90);
        // Speeds run from 0.20 to 0.39, and the next line halves the drawn speed over the 80
        // frames whatever it is.
        sparkle->m_speed = float(20 + EffectRand(20)) / 100;
        sparkle->m_accel = sparkle->m_speed / float(sparkle->m_duration) * -0.5f;
        sparkle->m_alpha = 0;
        sparkle->m_scale = 0.5f;
        FadeFrom(*sparkle, 5);
        // Tied to the primitive's own cap, so the sparkle needs ten steps from 0 to full alpha
        // even if that cap changes.
        sparkle->m_alphaSpeed = sparkle->m_alphaMax / 10;
        SetPrimSprite(*sparkle, "이팩트\\particle6.spr");
        sparkle->SetupInstances();
    }
}

void ProcessBlitzBeat(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame == 5) {
        PlayWaveAtEffect(effect, "effect\\hunter_blitzbeat_1st.wav");
    } else if (frame == 30) {
        PlayWaveAtEffect(effect, "effect\\hunter_blitzbeat.wav");
    }
    Follow(effect);
    if (frame == 0) {
        // The count must be back at 0 before the beats start, because the test below compares it
        // with the level.
        effect.m_stateFlag = 0;
        for (int i = 0; i < 10; ++i) {
            BeatStreak(effect);
        }
    }
    // At level 3 the rings come on frames 36, 39 and 42, and then the count stops them. A level of
    // 0 or less gives none.
    if (frame > 35 && frame % 3 == 0 && effect.m_stateFlag < effect.m_level) {
        BeatRing(effect);
        // Counts attempts, not rings: a launch that got no primitive still uses up one of the
        // beats.
        ++effect.m_stateFlag;
    }
}

void ProcessHeal(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        // Matches the column's own 100 frames and replaces whatever duration the effect had
        // before. The effect must live this long for the sparkles to keep coming.
        effect.SetDuration(100);
        if (CEffectPrim* column = LaunchPrim(effect, kLiftedRing)) {
            column->m_duration = 100;
            column->m_valueC = 4.5f;
            column->m_valueB = 4.5f;
            column->m_height = 35;
            column->m_alpha = 0;
            column->m_alphaMax = 90;
            // Alpha rises by 3 a step and is full at step 30; the fade starts at 80, which leaves
            // about 50 frames at full strength.
            column->m_alphaSpeed = 90.0f / 30;
            column->m_fadeOutFrame = column->m_duration - 20;
            SetPrimTextures(*column, { kAlphaDown });
        }
        PlayWaveAtEffect(effect, "_heal_effect.wav");
    }
    // Leaving here also skips the random draws below, so simplified effects use up fewer random
    // numbers.
    if (SimplifiedEffects() || !IsDue(effect.m_frameCount, 9)) {
        return;
    }
    EffectRand(); // drawn and not used, which keeps the sequence of later draws
    if (CEffectPrim* sparkle = LaunchPrim(effect, kCirclingKind)) {
        sparkle->m_radius = 3;
        sparkle->m_duration = 50;
        sparkle->m_angle = float(EffectRand(360));
        sparkle->m_valueA = -1.2f;
        // Dividing by a negative number turns this against the starting value: it is +0.016 a
        // step, which takes -1.2 to -0.4 over 50 frames, so the sparkle slows without turning
        // back.
        sparkle->m_valueASpeed = -1.2f / 50 / -1.5f;
        SetHeading(*sparkle, sparkle->m_angle);
        // The start point lies at the same distance as the circling radius, so the sparkle begins
        // on its circle.
        OffsetTurned(*sparkle, { 0, 0, sparkle->m_radius });
        sparkle->m_scale = 0.55f;
        FadeFrom(*sparkle, 3);
        SetPrimSprite(*sparkle, "이팩트\\particle1.spr");
        sparkle->SetupInstances();
    }
}

} // namespace recipe
