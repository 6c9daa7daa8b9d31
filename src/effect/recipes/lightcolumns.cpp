/*
 * Builds standing columns, ground rings, panes and sparkles out of ring, dome, quad and sprite
 * primitives. Most recipes launch on frame 0 and give their pieces the effect's duration, while
 * the repeating ones add a new piece on each due frame. Fades are tied to the duration: a piece
 * brightens over its first frames and starts to fade a set number of frames before its end. The
 * duration must therefore be set before any acceleration or fade is worked out from it.
 */
#include "effect/recipes/lightcolumns.h"

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

#include <array>

namespace {

constexpr int kCirclingSprite = 7;
constexpr int kFlatRing = 12;
constexpr int kLiftedRing = 13;
constexpr int kDome = 14;
constexpr int kQuad = 15;
constexpr int kOrbitBoard = 171;
constexpr int kDiscPeriod = 14;
constexpr int kPulsePeriod = 25;

// A blue ring widening on the ground (ring disc D).
void RingDisc(CQenEffect& effect)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kFlatRing);
    if (!prim) {
        return;
    }
    prim->m_duration = 30;
    prim->m_baseOffset[1] = -1.0f;
    prim->m_valueB = 8;
    prim->m_pitch = 90;
    recipe::SetPitch(*prim, 90);
    prim->m_radiusSpeed = 1.0f;
    // Halves the spreading speed over the life: 1.0 over 30 frames loses about 0.017 a frame.
    prim->m_radiusAccel = prim->m_radiusSpeed / float(prim->m_duration) * -0.5f;
    recipe::FadeFrom(*prim, 2);
    prim->SetupInstances();
    recipe::SetPrimTextures(*prim, { recipe::kRingBlue });
}

// A yellow ring bursting outward on the ground (yellow ring Y).
void YellowRing(CQenEffect& effect, int duration)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kFlatRing);
    if (!prim) {
        return;
    }
    prim->m_duration = duration;
    // Adds to the flags the launch has set instead of replacing them.
    prim->m_flags |= 0x200;
    prim->m_pitch = 90;
    prim->m_radiusSpeed = 1.75f;
    // The effect's own duration may be passed in, so zero is caught before the division.
    prim->m_radiusAccel = duration != 0 ? 1.75f / float(duration) * -0.5f : 0;
    prim->m_valueB = 12;
    prim->m_alpha = 0;
    prim->m_alphaSpeed = prim->m_alphaMax / 15;
    // With a duration of 30 the fade-out starts on frame 15, just as the 15-frame fade-in ends, so
    // that ring peaks for a moment only.
    prim->m_fadeOutFrame = prim->m_duration - 15;
    prim->SetupInstances();
    recipe::SetPrimTextures(*prim, { recipe::kRingYellow });
}

// A blue column turning about the master, fading in.
void BlueColumn(CQenEffect& effect, float radius, float turn, float height)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kLiftedRing);
    if (!prim) {
        return;
    }
    recipe::SetPrimTextures(*prim, { recipe::kRingBlue });
    prim->m_duration = effect.GetDuration();
    prim->m_segmentAngle = 36;
    recipe::FadeIn(*prim, 128, 6);
    prim->m_fadeOutFrame = prim->m_duration - 6;
    // Equal radii at both edges make the column straight-sided.
    prim->m_valueB = radius;
    prim->m_valueC = radius;
    prim->m_angleSpeed = turn;
    prim->m_height = height;
}

} // namespace

namespace recipe {

bool ProcessGlassWall(CQenEffect& effect)
{
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, "effect\\EF_GlassWall.wav");
        const int back = BackAngle(effect);
        CMatrix turn;
        turn.MakeYRotation(GetRadian(back));
        // Each sign places one pane on either axis, so the two passes close a four-sided box.
        for (const float n : { 1.0f, -1.0f }) {
            struct SPane {
                std::array<float, 3> offset;
                int yaw;
                float width;
            };
            // A pane's width equals the distance of the neighbouring pair from the centre (3.0 and
            // 2.6). Change the two together, or the corners no longer meet.
            const SPane panes[] = { { { 0, 0, 2.6f * n }, back + 90, 3.0f }, { { 3.0f * n, 0, 0 }, back, 2.6f } };
            for (const SPane& pane : panes) {
                CEffectPrim* prim = LaunchPrim(effect, kQuad);
                if (!prim) {
                    // Leaves the inner loop only; the opposite side is still tried.
                    break;
                }
                prim->m_duration = effect.GetDuration();
                prim->m_flags = 0x28;
                prim->m_flipPeriod = 50;
                prim->m_height = 40;
                prim->m_heightSpeed = 0.25f;
                FadeIn(*prim, 180, 6);
                prim->m_fadeOutFrame = prim->m_duration - 6;
                SetPrimTextures(*prim, { recipe::kRingBlue });
                // Turns the offset by the same back angle that is added to the yaw, so the box
                // rotates as a whole with the master.
                TransformPoint(prim->m_baseOffset, pane.offset, turn);
                prim->m_angle = float(pane.yaw);
                prim->m_width = pane.width;
            }
        }
    }
    // The answer depends on the frame count, not on the clip, whose result is dropped. It is false
    // on the one frame equal to the duration.
    const bool goesOn = effect.m_frameCount != effect.GetDuration();
    LayerStep(effect);
    return goesOn;
}

void ProcessHealColumns(CQenEffect& effect)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        effect.SetDuration(100);
        struct SColumn {
            float radius;
            float height;
            float alpha;
        };
        // Each column outside the last is wider, taller and more opaque, so the glow is strongest
        // at the outer edge. All fade in over 30 frames and start to fade out on frame 80.
        for (const SColumn& column : { SColumn { 2.5f, 15, 16 }, SColumn { 3.5f, 25, 32 }, SColumn { 4.5f, 35, 64 } }) {
            CEffectPrim* prim = LaunchPrim(effect, kLiftedRing);
            if (!prim) {
                break;
            }
            prim->m_duration = 100;
            SetPrimColor(*prim, { 32, 176, 232 });
            prim->m_angleSpeed = 5.0f;
            prim->m_fadeOutFrame = prim->m_duration - 20;
            prim->m_valueB = column.radius;
            prim->m_valueC = column.radius;
            prim->m_height = column.height;
            FadeIn(*prim, column.alpha, 30);
            SetPrimTextures(*prim, { "effect\\alpha_down.tga" });
        }
        PlayWaveAtEffect(effect, "_heal_effect.wav");
    }
    // A sparkle starts on every even frame, 0 included, and lives for 30, so about fifteen are in
    // the air at once.
    if (frame % 2 != 0) {
        return;
    }
    if (CEffectPrim* sparkle = LaunchPrim(effect, kCirclingSprite)) {
        sparkle->m_radius = 3.0f;
        sparkle->m_duration = 30;
        sparkle->m_angle = float(EffectRand(360));
        sparkle->m_valueA = -1.2f;
        // Slows the rise to a third of its start: -1.2 over 30 frames gives about +0.027 a frame,
        // ending near -0.4.
        sparkle->m_valueASpeed = sparkle->m_valueA / float(sparkle->m_duration) / -1.5f;
        // The heading has to be in place before the offset is turned by it, or the sparkle would
        // not start on the circle at its own angle.
        SetHeading(*sparkle, sparkle->m_angle);
        OffsetTurned(*sparkle, { 0, 0, sparkle->m_radius });
        sparkle->m_scale = 0.55f;
        FadeFrom(*sparkle, 3);
        SetPrimSprite(*sparkle, "이팩트\\particle2.spr");
        sparkle->SetupInstances();
    }
}

bool ProcessKingsGrace(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        // The result is true on every path, so this recipe never signals an end itself.
        return true;
    }
    for (const int a : { 0, 90, 180, 270 }) {
        CEffectPrim* prim = LaunchPrim(effect, kOrbitBoard);
        if (!prim) {
            break;
        }
        prim->m_renderFlags = 5;
        prim->m_duration = effect.GetDuration();
        SPrimPart& part = prim->m_part[0];
        part.state = 1;
        // Clears all parameters first; the starting angle and the -8 are written over the zeros.
        part.params.fill(0);
        part.params[6] = float(a);
        part.params[7] = -8;
        part.param = 8;
        part.bytes[0] = 1;
        part.alpha = 0;
        part.age = 0;
        SetPrimTextures(*prim, { "effect\\lg_kings_grace.tga" });
    }
    return true;
}

void ProcessMagnumBreakBurst(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_MagnumBreak.wav");
    // Two yellow rings leave together at the same speed. This one slows over the effect's duration
    // and the one at the end over 30 frames, so they draw apart unless the durations match.
    YellowRing(effect, effect.GetDuration());
    if (CEffectPrim* dome = LaunchPrim(effect, kDome)) {
        dome->m_duration = effect.GetDuration();
        dome->m_radiusSpeed = 1.15f;
        dome->m_radiusAccel = dome->m_duration != 0 ? 1.15f / float(dome->m_duration) * -0.5f : 0;
        dome->m_angleSpeed = 3;
        dome->m_alpha = 0;
        dome->m_alphaSpeed = dome->m_alphaMax / 15;
        dome->m_fadeOutFrame = dome->m_duration - 15;
        SetPrimTextures(*dome, { "effect\\대폭발.tga" });
    }
    YellowRing(effect, 30);
}

void ProcessBlueRingColumns(CQenEffect& effect)
{
    if (effect.m_frameCount == 0) {
        // The outer column is taller and turns faster, which keeps the two from moving as one.
        BlueColumn(effect, 3.5f, 4.0f, 40);
        BlueColumn(effect, 4.0f, 5.0f, 50);
    }
    // A disc lives for 30 frames against a period of 14, so a new one starts while earlier ones
    // are still spreading.
    if (IsDue(effect.m_frameCount, kDiscPeriod)) {
        RingDisc(effect);
    }
}

void ProcessReadyPortal(CQenEffect& effect)
{
    if (IsDue(effect.m_frameCount, kDiscPeriod)) {
        PlayWaveAtEffect(effect, "effect\\EF_ReadyPortal.wav");
        RingDisc(effect);
    }
}

void ProcessYellowRingPulse(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (!IsDue(frame, kPulsePeriod)) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, kLiftedRing);
    if (!prim) {
        return;
    }
    prim->m_duration = 60;
    prim->m_angleSpeed = 1.5f;
    prim->m_angleAccel = 0.03f;
    prim->m_valueB = 7.5f;
    prim->m_valueC = 10.5f;
    // Both radii shrink alike, so the slant of the ring is kept. The acceleration cancels -0.12
    // after 40 frames, and the ring widens a little over its last 20.
    prim->m_valueBSpeed = prim->m_valueCSpeed = -0.12f;
    prim->m_valueBAccel = prim->m_valueCAccel = 0.003f;
    prim->m_height = 7.5f;
    prim->m_alpha = 240;
    FadeFrom(*prim, 2);
    // The first ring stands for the whole effect at a fixed size, and the later ones contract
    // inside it.
    if (frame == 0) {
        prim->m_duration = effect.GetDuration();
        prim->m_valueC = 11.0f;
        prim->m_valueBSpeed = prim->m_valueCSpeed = 0;
        prim->m_valueBAccel = prim->m_valueCAccel = 0;
        // Repeated because the fade start depends on the duration just changed: a duration of 200
        // would start it on frame 180, where the earlier call worked from 60.
        FadeFrom(*prim, 10);
    }
    SetPrimTextures(*prim, { recipe::kRingYellow });
}

} // namespace recipe
