/*
 * Turns an effect's frame counter into missiles: the entry points in namespace recipe decide what
 * is due on the current frame, and the local launchers obtain a primitive and fill in its motion,
 * colour and picture. Nothing is remembered here between calls. Timing, target and arrow direction
 * live in the effect (m_frameCount, m_launchVec, m_angle, m_angle2), so a frame that is skipped or
 * run twice loses or doubles its missiles. A launcher that gets no primitive returns quietly.
 */
#include "effect/recipes/missiles.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/arrowrain.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <array>

namespace {

constexpr int kFlyingSprite = 5;
constexpr int kSpiralSprite = 8;
constexpr const char* kFireBallWave = "effect\\EF_FireBall.wav";

using SColor = std::array<int, 3>;

struct SFireBallLook {
    float scale;
    SColor color;
    float alpha;
    // Degrees added to the flight heading. It stays last and has a default so that a straight shot
    // can leave it out of the braces.
    float facingShift = 0;
};

// A fireball that reaches the target at the end of its 20 frames, its picture turned along
// its flight, and that ends within 3 units of the target.
void LaunchFireBall(CQenEffect& effect, const SFireBallLook& look)
{
    CEffectPrim* prim = recipe::LaunchFlyingSprite(effect, "이팩트\\fireball.spr", look.facingShift, true);
    if (!prim) {
        return;
    }
    prim->m_scale = look.scale;
    recipe::SetPrimColor(*prim, look.color);
    prim->m_alpha = look.alpha;
    prim->SetupInstances();
}

// Sparks that fly to the target on a spiral that swings out and back.
void LaunchSparks(CQenEffect& effect, int count, const SColor& color)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        CEffectPrim* prim = recipe::LaunchPrim(effect, kSpiralSprite);
        // One failed launch gives up the remaining sparks too.
        if (!prim) {
            return;
        }
        prim->m_duration = 60;
        const float duration = float(prim->m_duration);
        prim->m_baseOffset = { 0, -10, 0 };
        prim->m_radius = recipe::AimAt(*prim, effect.m_launchVec[0], effect.m_launchVec[2]);
        // Twice the average speed needed to cover the radius: a radius of 90 over 60 frames gives
        // 3.
        prim->m_speed = prim->m_radius / duration * 2;
        prim->m_valueA = 2.0f;
        // Per-frame change that carries the value from 2 through 0 at mid-flight to -2 at frame
        // 60, about -0.067 a frame. The pitch speed below mirrors it from -2 to 2, and this
        // symmetry closes the swing, so derive both from the duration if that changes.
        prim->m_valueASpeed = prim->m_valueA / duration * -2;
        prim->m_pitchSpeed = -2.0f;
        prim->m_pitchAccel = prim->m_pitchSpeed / duration * -2;
        // Places the sparks a quarter turn apart: i = 0, 1, 2 gives -90, 0, 90. A fifth spark
        // would share the first one's angle.
        prim->m_roll = float(90 * i - 90);
        TransformPoint(prim->m_jitter, { 0, 0, 1 }, prim->m_matrix);
        prim->m_axis = prim->m_jitter;
        prim->m_red = color[0];
        prim->m_green = color[1];
        prim->m_blue = color[2];
        prim->m_scale = 1.7f;
        recipe::SetPrimSprite(*prim, "이팩트\\particle1.spr");
        prim->m_instanceCount = 7;
        prim->SetupInstances();
    }
}

// An arrow high up beside the master with its six flame textures.
void LaunchArrow(CQenEffect& effect)
{
    // Drawn into locals because C++ does not fix the order in which function arguments are
    // evaluated; drawing inside the call could change which number goes where.
    const int a = EffectRand(10);
    const int b = EffectRand(10);
    const int c = EffectRand(4);
    const int d = EffectRand(4);
    CEffectPrim* prim = recipe::LaunchRainArrow(effect, { float(b + 25), -60, float(a + 15) }, float(d - 2), float(c - 2));
    if (!prim) {
        return;
    }
    prim->m_width = 14;
    prim->m_height = 3.5f;
    prim->m_frameDelay = 1;
    recipe::SetPrimTextures(*prim,
        { "effect\\불화살1.tga", "effect\\불화살2.tga", "effect\\불화살3.tga", "effect\\불화살4.tga",
            "effect\\불화살5.tga", "effect\\불화살6.tga" });
    prim->m_part[0].state = 0;
}

// A shrinking spark where the last arrow is, along the arrows' heading and elevation.
void LaunchArrowSpark(CQenEffect& effect)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kFlyingSprite);
    if (!prim) {
        return;
    }
    prim->m_duration = 6 + EffectRand(24);
    const float duration = float(prim->m_duration);
    // A draw of 20 keeps the arrow's heading; lower and higher draws turn the spark to either
    // side. The pitch below is centred the same way on a draw of 10.
    prim->m_angle = effect.m_angle - 20 + float(EffectRand(40));
    prim->m_pitch = effect.m_angle2 - 10 + float(EffectRand(20));
    recipe::SetPitch(*prim, prim->m_pitch);
    recipe::ThenHeading(*prim, prim->m_angle);
    prim->m_baseOffset = effect.m_launchVec;
    prim->m_speed = float(60 + EffectRand(90)) / 100;
    // Takes away two thirds of the speed over the lifetime: 0.9 over 12 frames gives -0.05 a frame
    // and leaves 0.3.
    prim->m_accel = prim->m_speed / duration / -1.5f;
    prim->m_scale = float(20 + EffectRand(30)) / 100;
    prim->m_floatParamA = -(prim->m_scale / duration);
    prim->m_fadeOutFrame = 0;
    recipe::SetPrimSprite(*prim, "이팩트\\particle4.spr");
    prim->SetupInstances();
}

} // namespace

namespace recipe {

void ProcessFireBall(CQenEffect& effect)
{
    constexpr SColor kOrange { 246, 199, 76 };
    const int frame = effect.m_frameCount;
    // These bounds also protect the table lookup below, which has entries for frames 24, 28 and 32
    // only.
    if (frame < 20 || frame > 32 || frame % 4 != 0) {
        return;
    }
    PlayWaveAtEffect(effect, kFireBallWave);
    constexpr float kLaterAlphas[] = { 180, 130, 80 };
    if (frame == 20) {
        LaunchFireBall(effect, { 1.3f, { 255, 255, 255 }, 254 });
    } else {
        LaunchFireBall(effect, { 1.3f, kOrange, kLaterAlphas[(frame - 24) / 4] });
    }
}

void ProcessFireBallVolley(CQenEffect& effect)
{
    struct SFan {
        int first;
        float facingShift;
        SColor color;
        // Alpha before 40 is taken off per effect frame. The bases cancel the later starts, so the
        // fans fade alike: 440 - 40 * 6 = 200 at frame 6, down to 80 at frame 9.
        int alphaBase;
    };
    constexpr SFan kFans[] = {
        { 0, 0, { 155, 155, 255 }, 200 },
        { 6, -5, { 155, 255, 155 }, 440 },
        { 12, 5, { 255, 155, 155 }, 680 },
    };
    const int frame = effect.m_frameCount;
    if (frame == 5) {
        PlayWaveAtListener(effect, kFireBallWave);
    }
    for (const SFan& fan : kFans) {
        if (frame >= fan.first && frame < fan.first + 4) {
            LaunchFireBall(effect, { 1.0f, fan.color, float(fan.alphaBase - 40 * frame), fan.facingShift });
        }
    }
}

void ProcessFireArrow(CQenEffect& effect)
{
    Follow(effect);
    // The arrow is handled before the spark, so on a frame with both, such as 12, the spark reads
    // the effect's launch values last.
    if (ArrowRainDue(effect, "effect\\EF_FireArrow")) {
        LaunchArrow(effect);
    }
    const int frame = effect.m_frameCount;
    // Frame 0 needs its own test because 0 % 4 is 0 as well.
    if (frame > 0 && frame % 4 == 0) {
        LaunchArrowSpark(effect);
    }
    RingWhereArrowLanded(effect, "effect\\ring_yellow.tga");
}

void LaunchSparkFan(CQenEffect& effect, int count)
{
    LaunchSparks(effect, count, { 250, 100, 100 });
}

void LaunchSparkFanWide(CQenEffect& effect)
{
    LaunchSparks(effect, 3, { 100, 100, 250 });
}

} // namespace recipe
