/*
 * Scatters short-lived primitives around an effect by drawing start positions, speeds and sizes at
 * random. A recipe is run once per frame, tests the effect's frame counter to see whether a batch
 * is due, launches primitives and sets their per-frame rates; from then on the primitives carry
 * their own motion. The random draws form one sequence, so adding, dropping or reordering one
 * changes the settings drawn after it. Rates are mostly written as a share of the starting value
 * divided by the lifetime, so lifetime and rates have to change together.
 */
#include "effect/recipes/particlesprays.h"

#include "3dlib/trigtables.h"
#include "actor/abletomakeeffect.h"
#include "actor/actormsg.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"
#include "state/clientstate.h"

#include <algorithm>
#include <string>

namespace {

const std::string kSprayParticle1 = "이팩트\\particle1.spr";

// The effect's duration as a divisor: message 80 may have set it to 0 or below.
float DurationDivisor(const CQenEffect& effect)
{
    // The floor of 1 keeps the divisions by it finite; a duration of 0 or -5 divides by 1.
    return float(std::max(effect.GetDuration(), 1));
}

// Called last, once the other settings are in place, because it ends with SetupInstances.
void FinishSpraySprite(CEffectPrim& prim, const std::string& sprite)
{
    recipe::SetPrimSprite(prim, sprite);
    prim.SetupInstances();
}

// The primitive's matrix turned to the heading, its centre that far along it.
void CentreAlongHeading(CEffectPrim& prim, int heading, float distance)
{
    // The heading goes into the matrix first, since the offset is the point (0, 0, distance)
    // passed through that matrix. The heading is a whole number of degrees.
    recipe::SetHeading(prim, float(heading));
    const float out[3] = { 0, 0, distance };
    prim.m_baseOffset = prim.m_matrix.Apply(out);
}

// A mote of particle 1 orbiting at `radius` along a random heading.
CEffectPrim* LaunchOrbitingMote(CQenEffect& effect, float radius, int duration)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 7);
    if (!prim) {
        return nullptr;
    }
    prim->m_radius = radius;
    prim->m_duration = duration;
    prim->m_angle = float(EffectRand(360));
    return prim;
}

// A flat disc lying on the ground.
CEffectPrim* LaunchGroundDisc(CQenEffect& effect, int duration)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 12);
    if (!prim) {
        return nullptr;
    }
    prim->m_duration = duration;
    prim->m_pitch = 90;
    recipe::SetPitch(*prim, 90);
    return prim;
}

} // namespace

namespace recipe {

void SpawnSpiralMotes(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame % 10 != 0) {
        return;
    }
    Follow(effect);
    // The duration shrinks as the frame grows, and the two meet at 250: frame 240 sets 260, frame
    // 250 sets 250.
    effect.SetDuration(500 - frame);
    CEffectPrim* prim = LaunchPrim(effect, 7);
    if (!prim) {
        return;
    }
    prim->m_duration = 300;
    prim->m_radius = 0.1f;
    prim->m_radiusSpeed = 0.15f;
    prim->m_valueA = 0.15f;
    prim->m_angle = 2;
    prim->m_angleSpeed = 8;
    prim->m_angleAccel = -0.01f;
    prim->m_scale = 1.2f;
    SetHeading(*prim, 2);
    const float out[3] = { 0, -30, 0.1f };
    prim->m_baseOffset = prim->m_matrix.Apply(out);
    // One key, on frame 95, whose value is the radius speed with its sign turned: 0.15 outward
    // becomes -0.15.
    prim->m_radiusKeys = 1;
    prim->m_keyIndex = 0;
    prim->m_keyFrames = { 95 };
    prim->m_keyValues = { -0.15f };
    prim->m_keyValues2 = { 0 };
    FinishSpraySprite(*prim, kSprayParticle1);
}

void SpawnStealSparks(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_Steal.wav");
    const float d = DurationDivisor(effect);
    for (int i = 0; i < 10; ++i) {
        CEffectPrim* prim = LaunchPrim(effect, 6);
        if (!prim) {
            // A failed launch skips this spark and its draws, and the loop still tries the rest.
            continue;
        }
        const int heading = EffectRand(360);
        prim->m_pitch = float(EffectRand(100) - 50);
        SetHeading(*prim, float(heading));
        ThenPitch(*prim, prim->m_pitch);
        const float out[3] = { 0, 0, float(EffectRand(4) + 4) };
        // The offset is taken while the matrix holds both heading and pitch, so the sparks start
        // scattered around a point 10 units up (y grows downward).
        prim->m_baseOffset = prim->m_matrix.Apply(out);
        prim->m_baseOffset[1] -= 10;
        // Starts the matrix again from the heading alone; the pitch was needed only for the
        // starting point.
        SetHeading(*prim, float(heading));
        prim->m_duration = effect.GetDuration();
        prim->m_speed = float(EffectRand(50) + 50) / 100.0f;
        // Half of the speed is lost over the duration.
        prim->m_accel = -0.5f * prim->m_speed / d;
        prim->m_valueA = -float(EffectRand(90) + 60) / 100.0f;
        // Turns the value into its opposite over the duration: -1 with a duration of 40 gains 0.05
        // a frame and ends at +1. The scale rate below brings the size to 0 in the same time.
        prim->m_valueASpeed = -2.0f * prim->m_valueA / d;
        prim->m_scale = float(EffectRand(100) + 100) / 100.0f;
        prim->m_floatParamA = -prim->m_scale / d;
        FadeFrom(*prim, 3);
        FinishSpraySprite(*prim, "이팩트\\particle7.spr");
    }
}

bool SpawnStormGustShards(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        PlayWaveAtEffect(effect, "effect\\wizard_stormgust.wav");
    }
    // The lower bound drops the multiples 0 and 29, the upper one 174 and beyond.
    if (g_clientState.m_cmdMinEffect == 0 && frame % 29 == 0 && frame >= 31 && frame <= 150) {
        for (int i = 0; i < 2; ++i) {
            CEffectPrim* prim = LaunchPrim(effect, 9);
            if (!prim) {
                continue;
            }
            const int heading = EffectRand(360);
            const float distance = float(EffectRand(25) + 3);
            const int a = EffectRand(360);
            // Makes the shards of the different batches end together at effect frame 215: one from
            // frame 58 lives 157 frames, one from frame 145 lives 70.
            prim->m_duration = 215 - frame;
            prim->m_flags |= 1;
            // Angle 0 points toward negative z, hence the minus before the cosine.
            prim->m_baseOffset = { GetSin(a) * distance, 20, -GetCos(a) * distance };
            prim->m_scale = float(EffectRand(100) + 400) / 100.0f;
            prim->m_height = 20;
            prim->m_angle = float(heading);
            prim->m_pitch = 100;
            SetPitch(*prim, 100);
            ThenHeading(*prim, float(heading));
            // Copied only after pitch and heading are both in the matrix.
            prim->m_matrix2 = prim->m_matrix;
            prim->m_speed = 1.5f;
            prim->m_accel = 0;
            prim->m_alpha = 250;
            prim->m_stepParam = 3;
            prim->m_fadeOutFrame = prim->m_duration - 10;
            SetPrimTextures(*prim, { "effect\\ice.tga" });
        }
    }
    // Runs on each call, also when the shards are left out, because the caller needs its answer.
    return LayerStep(effect);
}

void SpawnScreenFlareBurst(CQenEffect& effect)
{
    // Refreshed before the rays are launched, and again on later frames.
    RefreshScreenAnchor(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        LaunchBurstRays(effect, 40, 20);
    }
    if (frame == 35) {
        // The master can be gone by frame 35, so it is looked up here and tested.
        if (CAbleToMakeEffect* master = effect.Master()) {
            master->SendMsg(nullptr, AMSG_MARK_SMOKE, 0, 0, 0, 0);
        }
    }
}

void SpawnYellowRingMotes(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    const float d = DurationDivisor(effect);
    if (frame % 20 == 0) {
        if (CEffectPrim* ring = LaunchGroundDisc(effect, effect.GetDuration())) {
            ring->m_renderFlags |= 0x200;
            ring->m_radius = 2;
            ring->m_radiusSpeed = 1.25f;
            // Over the effect's duration the growth slows from 1.25 to half of that, 0.625 a
            // frame.
            ring->m_radiusAccel = -0.5f * 1.25f / d;
            ring->m_segmentAngle = 22.5f;
            ring->m_valueB = 10;
            ring->m_alpha = 200;
            FadeFrom(*ring, 2);
            ring->SetupInstances();
            SetPrimTextures(*ring, { "EFFECT\\RING_YELLOW.TGA" });
        }
    }
    if (frame % 2 != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 7);
    if (!prim) {
        return;
    }
    // Integer division leaves a whole step: a draw of 50 gives 0, one of 150 gives 1. Step 0 means
    // radius 1 and turn speed 3, step 1 radius 1.7 and turn speed 6, so the outer motes turn
    // faster.
    const int k = EffectRand(200) / 100;
    prim->m_radius = 0.7f * float(k) + 1;
    prim->m_duration = 40;
    prim->m_angle = float(EffectRand(360));
    prim->m_angleSpeed = float(3 * k + 3);
    // More draws fall below zero than above: 160 gives -1, 10 gives 0.5.
    prim->m_valueA = float(60 - EffectRand(240)) / 100.0f;
    prim->m_valueASpeed = -0.5f * prim->m_valueA / 40.0f;
    CentreAlongHeading(*prim, int(prim->m_angle), prim->m_radius);
    prim->m_scale = 0.2f;
    prim->m_fadeOutFrame = 27;
    FinishSpraySprite(*prim, kSprayParticle1);
}

void SpawnBlueRingPulse(CQenEffect& effect)
{
    // Done before the frame is read, so the tests below see the wound-back count.
    WindBack(effect, 145);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        if (CEffectPrim* glow = LaunchPrim(effect, 12)) {
            // Outlasts the 145-frame loop by 13 frames, so the old glow is still fading out while
            // the next lap's glow fades in.
            glow->m_duration = 158;
            glow->m_flags |= 1;
            glow->m_radius = 15;
            glow->m_baseOffset[1] -= 1;
            glow->m_pitch = 90;
            FadeIn(*glow, 128, 10);
            glow->m_fadeOutFrame = 148;
            glow->SetupInstances();
            SetPrimTextures(*glow, { "effect\\alpha_down.tga" });
        }
    }
    // Five rings a lap, on frames 0, 28, 56, 84 and 112; the limit leaves out 140, just before the
    // loop restarts.
    if (frame % 28 == 0 && frame <= 112) {
        if (CEffectPrim* ring = LaunchGroundDisc(effect, 80)) {
            ring->m_valueB = 4;
            ring->m_baseOffset[1] -= 1;
            ring->m_radius = 14;
            // Over 80 frames the radius shrinks by 12, from 14 to 2. A longer life at this speed
            // would take it below zero after about 93 frames.
            ring->m_radiusSpeed = -0.15f;
            ring->m_alpha = 5;
            ring->m_alphaMax = 200;
            // Rises from 5 to the maximum of 200 in about 20 frames.
            ring->m_alphaSpeed = 10;
            ring->m_fadeOutFrame = 64;
            ring->SetupInstances();
            SetPrimTextures(*ring, { "effect\\ring_blue.tga" });
        }
    }
    if (frame % 10 != 0) {
        return;
    }
    // Either 5 or 5.75, as the integer division yields 0 or 1.
    const float radius = 0.75f * float(EffectRand(200) / 100) + 5;
    CEffectPrim* mote = LaunchOrbitingMote(effect, radius, 130);
    if (!mote) {
        return;
    }
    EffectRand(); // drawn and not used
    mote->m_radiusSpeed = 0.0005f;
    mote->m_angleSpeed = 2;
    mote->m_valueA = -0.2f;
    // The two minus signs with the negative value give a positive rate, about 0.001 a frame, which
    // brings -0.2 to about -0.067 over 130 frames.
    mote->m_valueASpeed = -0.2f / 130.0f / -1.5f;
    CentreAlongHeading(*mote, int(mote->m_angle), mote->m_radius);
    mote->m_scale = 0.7f;
    mote->m_fadeOutFrame = 87;
    FinishSpraySprite(*mote, kSprayParticle1);
}

void SpawnSoulChangeSparks(CQenEffect& effect, std::int8_t variant)
{
    RefreshScreenAnchor(effect);
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        PlayWaveAtEffect(effect, variant == 3 ? "effect\\소울 체인지.wav" : "effect\\EF_IncAgility.wav");
    }
    if (frame % 2 != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 16);
    if (!prim) {
        return;
    }
    prim->m_duration = 50;
    const int heading = EffectRand(360);
    CentreAlongHeading(*prim, heading, float(EffectRand(7) + 2));
    // Set after the offset has been computed, so the pitch does not move the streak's starting
    // point.
    SetPitch(*prim, 90);
    // Variant 2 gets the stronger streaks as well, though only variant 3 has the other wave.
    const bool strong = variant >= 2;
    prim->m_speed = float(EffectRand(50) + (strong ? 40 : 20)) / 100.0f;
    prim->m_width = float(EffectRand(100) + (strong ? 40 : 20)) / 10.0f;
    // The strong look varies height in finer steps: a draw of 2 gives 0.2 here and 0.3 in the weak
    // look.
    prim->m_height = strong ? 0.05f * float(EffectRand(6)) + 0.1f : 0.1f * float(EffectRand(4)) + 0.1f;
    FadeIn(*prim, 60, 20);
    prim->m_fadeOutFrame = 30;
    SetPrimTextures(*prim, { "effect\\ac_center2.tga" });
}

void SpawnDustPuffs(CQenEffect& effect)
{
    if (effect.m_frameCount % 5 != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    // Twice the launch interval, so a new puff appears while the previous one is halfway through
    // its life.
    prim->m_duration = 10;
    EffectRand(360); // drawn and not used
    SetPitch(*prim, 90);
    prim->m_speed = float(EffectRand(20) + 20) / 80.0f;
    prim->m_accel = -0.5f * prim->m_speed / 10.0f;
    prim->m_scale = 0.8f;
    prim->m_rollSpeed = 3;
    prim->m_alpha = 70;
    prim->m_alphaSpeed = prim->m_alphaMax / 10.0f;
    prim->m_fadeOutFrame = 8;
    FinishSpraySprite(*prim, "이팩트\\particle3.spr");
}

void SpawnGroundDustPuffs(CQenEffect& effect)
{
    SpawnDustPuffs(effect);
    // Done on every call, not just when a puff is due, so the effect keeps to the terrain as its x
    // and z change. Subtracting raises it, since y grows downward.
    effect.m_pos[1] = GroundHeightAt(effect.m_pos[0], effect.m_pos[2]) - 4.5f;
}

} // namespace recipe
