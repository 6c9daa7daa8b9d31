/*
 * Launches the rings, sparks and screen flares of a hit, nearly all of them on frame 0. The ring
 * recipes take the angle pointing away from the master from BackAngle and pass that one value to
 * the ring and spark helpers, so both line up; the flare recipes draw at the screen anchor
 * instead. A primitive gets its whole motion at launch, with accelerations and size changes worked
 * out from its duration, and nothing here touches it afterwards. A failed launch skips that one
 * primitive and the others still go ahead.
 */
#include "effect/recipes/hitflashes.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "state/clientstate.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr int kRingKind = 13;
constexpr int kForwardSparkKind = 5;
constexpr int kBackSparkKind = 6;
constexpr int kFlareKind = 0;
// Written to red, green and blue alike, so a dark spark is a near-black grey.
constexpr int kDarkSpark = 20;
constexpr int kSparkTrail = 3;
constexpr int kRepeatPeriod = 20;
constexpr int kTintedFlare = 120;
constexpr std::string_view kLens1 = "effect\\lens1.tga";
constexpr std::string_view kLens2 = "effect\\lens2.tga";

// A ring lying in the plane that faces away from the master (kind 13).
struct SFacingRing {
    // Must be above zero, because the ring's deceleration is divided by it.
    int duration = 0;
    float outer = 0;
    float inner = 0;
    float height = 0;
    float heightSpeed = 0;
    float heightAccel = 0;
    // A duration of 15 with fadeK 3 starts the fade on frame 10; 10 with 2 starts it on frame 5.
    int fadeK = 2; // fades from duration - duration / fadeK
    std::string_view texture;
};

void LaunchFacingRing(CQenEffect& effect, int back, const SFacingRing& ring)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kRingKind);
    if (!prim) {
        return;
    }
    prim->m_duration = ring.duration;
    prim->m_angle = float(back);
    prim->m_pitch = -90;
    // The pitch goes into the matrix first and the heading second; swapping the two would turn the
    // ring about a different axis.
    recipe::SetPitch(*prim, -90);
    recipe::ThenHeading(*prim, float(back));
    prim->m_baseOffset = { 0, -10, 0 };
    prim->m_speed = 0.7f;
    // Sums to half the starting speed over the ring's life: 0.7 over 10 frames gives -0.035 a
    // frame, so the ring drifts on slowly at the end rather than stopping.
    prim->m_accel = prim->m_speed / float(prim->m_duration) * -0.5f;
    prim->m_valueC = ring.outer;
    prim->m_valueB = ring.inner;
    prim->m_height = ring.height;
    prim->m_heightSpeed = ring.heightSpeed;
    prim->m_heightAccel = ring.heightAccel;
    recipe::FadeFrom(*prim, ring.fadeK);
    recipe::SetPrimTextures(*prim, { ring.texture });
}

// Dark changes the colour and Shrinking the scale over time; Plain leaves both as launched.
enum class ESpark { Plain, Dark, Shrinking };

// One spark sprayed around the back direction: kind 5 forward, kind 6 the other way and
// rising. The random draws come in the order the fields are set.
void LaunchSpark(CQenEffect& effect, int kind, int back, ESpark variant, int speedRange = 90, int speedBase = 60)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (!prim) {
        return;
    }
    const bool forward = kind == kForwardSparkKind;
    // Kind 5 scatters about 40 degrees either side of the back angle. Kind 6 adds 140 to the same
    // draw, which centres its spread on back + 180, the opposite side.
    prim->m_angle = float(EffectRand(80) + back + (forward ? -40 : 140));
    prim->m_pitch = float(EffectRand(100) - 50);
    recipe::SetHeading(*prim, prim->m_angle);
    recipe::ThenPitch(*prim, prim->m_pitch);
    const float distance = float(EffectRand(4) + 4);
    std::array<float, 3> point {};
    // Starts the spark a few units out along its own heading and pitch, so the spray opens from a
    // small shell and not from a single point. The extra -10 in y lifts it off the master's
    // origin.
    TransformPoint(point, { 0, 0, distance }, prim->m_matrix);
    prim->m_baseOffset = { point[0], point[1] - 10, point[2] };
    if (!forward) {
        // Sets the matrix back to the heading alone. The pitch has already shaped the starting
        // point, and kind 6 gets its vertical motion from m_valueA below.
        recipe::SetHeading(*prim, prim->m_angle);
    }
    prim->m_speed = float(EffectRand(speedRange) + speedBase) / 100;
    // At least 6 frames, so the divisions by duration below never meet zero.
    prim->m_duration = EffectRand(24) + 6;
    const float duration = float(prim->m_duration);
    prim->m_accel = prim->m_speed / duration * -0.5f;
    if (!forward) {
        prim->m_valueA = float(EffectRand(90) + 30) / -100;
        // Twice the rate that would bring m_valueA to zero over the whole life. With -0.6 and 12
        // frames it is 0.1, which cancels the rise by frame 6 and turns it into a fall after that.
        prim->m_valueASpeed = -(prim->m_valueA / duration * 2);
    }
    prim->m_scale = float(EffectRand(100) + 60) / 100;
    prim->m_fadeOutFrame = 0;
    if (variant == ESpark::Shrinking) {
        // Takes the scale to zero just as the life ends: 1.2 over 24 frames is -0.05 a frame.
        prim->m_floatParamA = -(prim->m_scale / duration);
    } else if (variant == ESpark::Dark) {
        prim->m_red = prim->m_green = prim->m_blue = kDarkSpark;
    }
    recipe::SetPrimSprite(*prim, "이팩트\\particle1.spr");
    prim->m_instanceCount = kSparkTrail;
    prim->SetupInstances();
}

void LaunchSparks(CQenEffect& effect, int back, ESpark variant, int forward, int backward)
{
    // All forward sparks are launched before the backward ones; mixing the loops would hand the
    // random draws to different sparks.
    for (int i = 0; i < forward; ++i) {
        LaunchSpark(effect, kForwardSparkKind, back, variant);
    }
    for (int i = 0; i < backward; ++i) {
        LaunchSpark(effect, kBackSparkKind, back, variant);
    }
}

// A flare on the screen at the anchor (kind 0).
CEffectPrim* LaunchScreenFlare(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kFlareKind);
    if (prim) {
        recipe::SetPrimTextures(*prim, { texture });
        prim->m_part[0].state = 0;
    }
    return prim;
}

// Each size is a random draw from the range added to the base, so the base is the smallest size a
// flare can have.
struct SCrossFlares {
    std::string_view wave;
    int widthRange, widthBase;
    int heightRange, heightBase;
    float heightSpeed;
};

void CrossFlares(CQenEffect& effect, const SCrossFlares& look)
{
    // Comes before the frame test because the flares live for 17 frames and the anchor has to keep
    // up with the master after frame 0.
    recipe::RefreshScreenAnchor(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    recipe::PlayWaveAtEffect(effect, look.wave);
    // One random angle serves both flares, which keeps the cross square however it is turned. The
    // sum is not wrapped: 300 gives 300 and 390.
    const int first = EffectRand(360);
    for (const int angle : { first, first + 90 }) {
        CEffectPrim* prim = LaunchScreenFlare(effect, kLens2);
        if (!prim) {
            continue;
        }
        prim->m_duration = 17;
        const float duration = float(prim->m_duration);
        prim->m_baseOffset[1] = -20;
        prim->m_roll = float(angle);
        prim->m_rollSpeed = -5;
        // Opposes the turn and takes off two thirds of it over the life: -5 over 17 frames gives
        // about +0.2 a frame, leaving roughly -1.7 at the end.
        prim->m_rollAccel = prim->m_rollSpeed / duration / -1.5f;
        prim->m_width = float(EffectRand(look.widthRange) + look.widthBase);
        prim->m_height = float(EffectRand(look.heightRange) + look.heightBase);
        // The width closes to zero at the end of the life while the height keeps growing, so the
        // flare thins into a line.
        prim->m_widthSpeed = -(prim->m_width / duration);
        prim->m_heightSpeed = look.heightSpeed;
        prim->m_heightAccel = 0.5f;
        recipe::FadeFrom(*prim, 2);
    }
}

void HitRing(CQenEffect& effect, ESpark variant, bool obeySimplified)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    const int back = recipe::BackAngle(effect);
    LaunchFacingRing(effect, back, { .duration = 10, .outer = 10, .inner = 5, .height = 3.5f, .texture = recipe::kRingBlue });
    // The simplified-effects option drops the sparks but keeps the ring, so the hit still shows.
    if (obeySimplified && g_clientState.m_cmdMinEffect != 0) {
        return;
    }
    LaunchSparks(effect, back, variant, 2, 2);
}

} // namespace

namespace recipe {

void ProcessHitRing(CQenEffect& effect)
{
    HitRing(effect, ESpark::Plain, true);
}

void ProcessHitRingDark(CQenEffect& effect)
{
    HitRing(effect, ESpark::Dark, false);
}

void ProcessHitFlares(CQenEffect& effect, int tintFlag)
{
    RefreshScreenAnchor(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_hit2.wav");
    // Even steps use the first lens texture and odd ones the second, so the two alternate around
    // the star.
    for (int k = 0; k < 8; ++k) {
        const int a = 45 * k;
        CEffectPrim* prim = LaunchScreenFlare(effect, k % 2 != 0 ? kLens2 : kLens1);
        if (!prim) {
            continue;
        }
        prim->m_flags = 1;
        prim->m_duration = EffectRand(20) + 10;
        const float duration = float(prim->m_duration);
        // Moves each ray up to about 15 degrees off its 45-degree step, so neighbouring rays don't
        // swap places.
        const int turn = EffectRand(30) + a - 15;
        prim->m_roll = prim->m_angle = float(turn);
        prim->m_speed = float(EffectRand(45) + 5) / 10;
        prim->m_accel = prim->m_speed / duration * -0.5f;
        prim->m_width = float(EffectRand(15) + 5);
        prim->m_height = float(EffectRand(20) + 20);
        prim->m_widthSpeed = -(prim->m_width / duration);
        prim->m_heightSpeed = 1.5f;
        prim->m_heightAccel = 0.25f;
        const float spread = float(EffectRand(5));
        // Uses the exact step angle, not the shifted one, with y growing downward. A spread of 4
        // puts step 0 at (0, -24) and step 90 at (4, -20), around a centre 20 above the anchor.
        prim->m_baseOffset = { GetSin(a) * spread, -GetCos(a) * spread - 20, 0 };
        if (tintFlag != 0) {
            // Blue stays as launched, and lowering the other two channels is what gives the bluish
            // tint.
            prim->m_red = prim->m_green = kTintedFlare;
        }
        FadeIn(*prim, prim->m_alphaMax, 8);
    }
}

void ProcessHitLensBurst(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_hit3.wav");
    const int back = BackAngle(effect);
    // Both rings start with no height and grow through heightSpeed. Equal radii make the first a
    // straight tube, while the second opens from 1.5 to 4.
    LaunchFacingRing(effect, back,
        { .duration = 15, .outer = 1.5f, .inner = 1.5f, .heightSpeed = 0.5f, .heightAccel = 0.2f, .fadeK = 3,
            .texture = kLens2 });
    LaunchFacingRing(effect, back,
        { .duration = 15, .outer = 4, .inner = 1.5f, .heightSpeed = 0.25f, .heightAccel = 0.2f, .fadeK = 3,
            .texture = kLens2 });
    for (int i = 0; i < 8; ++i) {
        // Range 120 on base 80 gives speeds from 0.8 to about 2.0, against 0.6 to about 1.5 for
        // the default sparks.
        LaunchSpark(effect, kForwardSparkKind, back, ESpark::Shrinking, 120, 80);
    }
}

void ProcessHitLens(CQenEffect& effect)
{
    RefreshScreenAnchor(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_hit4.wav");
    const int back = BackAngle(effect);
    LaunchFacingRing(effect, back,
        { .duration = 15, .outer = 4, .inner = 0.5f, .heightSpeed = 0.25f, .heightAccel = 0.15f, .fadeK = 3,
            .texture = kLens2 });
    LaunchSparks(effect, back, ESpark::Shrinking, 5, 0);
}

void ProcessHitCrossFlare(CQenEffect& effect)
{
    CrossFlares(effect, { "effect\\EF_hit5.wav", 5, 20, 10, 30, 2.5f });
}

void ProcessHitCrossFlareSmall(CQenEffect& effect)
{
    CrossFlares(effect, { "effect\\EF_hit6.wav", 5, 10, 5, 15, 1.7f });
}

void ProcessRepeatedHitRings(CQenEffect& effect)
{
    // A count of 3 launches on frames 0, 20 and 40, and frame 60 fails the limit. A zero or
    // negative count launches nothing.
    const int frame = effect.m_frameCount;
    // In 64 bits: the repeat count may be any value a message set.
    if (frame % kRepeatPeriod != 0 || frame < 0 || frame >= std::int64_t(effect.m_repeatCount) * kRepeatPeriod) {
        return;
    }
    const int back = BackAngle(effect);
    // Added to both radii, so the band stays 5 wide as it moves out: 11 and 6 on frame 0, 15 and
    // 10 on frame 40.
    const float widening = float(frame) * 0.1f;
    LaunchFacingRing(effect, back,
        { .duration = 15, .outer = widening + 11, .inner = widening + 6, .height = 2.5f, .texture = recipe::kRingYellow });
    if (frame >= 1) {
        LaunchSparks(effect, back, ESpark::Shrinking, 4, 4);
    }
}

} // namespace recipe
