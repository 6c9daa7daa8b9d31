/*
 * Launches spinning particles and stone or ice chips whose motion is fixed at launch. The two
 * swirl routines describe a start and heading in an SSwirlAim, pass it to LaunchSwirlParticle,
 * draw tint and scale, and hand both to FinishSwirlParticle. The chip field fills its primitives
 * directly. All three return early when a launch yields null, keeping what was already launched.
 */
#include "effect/recipes/swirldebris.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <array>

namespace {

constexpr int kSwirlDuration = 60;
constexpr std::array<float, 3> kSpinAngles { -90, 0, 90 };

// Where a swirl particle starts, how far it flies and where it turns.
struct SSwirlAim {
    // dx and dz are offsets from the effect, while the two points below are absolute x and z
    // pairs.
    float dx;
    float dz;
    std::array<float, 2> distanceTo;
    std::array<float, 2> lookAt;
};

// A spinning particle: it flies out over twice its distance, rising and pitching, with a trail
// of seven copies. The tint and scale come after the aim, as the random numbers are drawn.
CEffectPrim* LaunchSwirlParticle(CQenEffect& effect, const SSwirlAim& aim, float roll)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 8);
    if (!prim) {
        return nullptr;
    }
    prim->m_duration = kSwirlDuration;
    const float duration = float(kSwirlDuration);
    prim->m_baseOffset = { aim.dx, -10, aim.dz };
    prim->m_radius = prim->GetDistance(aim.distanceTo[0], aim.distanceTo[1]);
    recipe::AimAt(*prim, aim.lookAt[0], aim.lookAt[1]);
    prim->m_speed = 2 * prim->m_radius / duration;
    prim->m_valueA = 2.0f;
    // Minus twice the start value over the duration turns 2 into -2 across 60 frames, passing 0 at
    // frame 30; the pitch speed below mirrors this from -2 to 2.
    prim->m_valueASpeed = -2 * prim->m_valueA / duration;
    prim->m_pitchSpeed = -2.0f;
    prim->m_pitchAccel = -2 * prim->m_pitchSpeed / duration;
    prim->m_roll = roll;
    // The unit z axis is turned by the primitive's matrix, so this stays after the aiming above;
    // the result serves as both jitter and axis.
    TransformPoint(prim->m_jitter, { 0, 0, 1 }, prim->m_matrix);
    prim->m_axis = prim->m_jitter;
    return prim;
}

void FinishSwirlParticle(CEffectPrim& prim, const std::array<int, 3>& tint, float scale)
{
    recipe::SetPrimColor(prim, tint);
    prim.m_scale = scale;
    recipe::SetPrimSprite(prim, "이팩트\\particle1.spr");
    prim.m_instanceCount = 7;
    // Comes last, once tint, scale, sprite and copy count are set.
    prim.SetupInstances();
}

std::array<int, 3> BurstTint(std::uint8_t variant)
{
    switch (variant) {
    case 0: {
        // Red is drawn before blue, each 160 to 240; swapping the draws would change which number
        // each channel gets.
        const int red = 160 + EffectRand(81);
        return { red, 255, 160 + EffectRand(81) };
    }
    case 1: {
        // One draw shared by three channels keeps the tint grey, here 200 to 254 and in the next
        // case 20 to 119.
        const int grey = 200 + EffectRand(55);
        return { grey, grey, grey };
    }
    case 2: {
        const int grey = 20 + EffectRand(100);
        return { grey, grey, grey };
    }
    default: return { 255, 255, 255 };
    }
}

} // namespace

namespace recipe {

void LaunchParticleSwirlToTarget(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    const std::array<float, 3>& from = effect.m_pos;
    // With the effect at x 100 and the launch point at x 140, dx is 40, the distance is measured
    // to the midpoint 120, and the look point is 60, the target mirrored through the effect.
    const std::array<float, 3>& to = effect.m_launchVec;
    const SSwirlAim aim { to[0] - from[0], to[2] - from[2], { (from[0] + to[0]) / 2, (from[2] + to[2]) / 2 },
        { 2 * from[0] - to[0], 2 * from[2] - to[2] } };
    for (const float roll : kSpinAngles) {
        CEffectPrim* prim = LaunchSwirlParticle(effect, aim, roll);
        if (!prim) {
            return;
        }
        const int red = 160 + EffectRand(81);
        const int green = 160 + EffectRand(81);
        FinishSwirlParticle(*prim, { red, green, 255 }, 1.5f + 0.1f * float(EffectRand(6)));
    }
}

void LaunchParticleSwirlBurst(CQenEffect& effect, std::uint8_t variant)
{
    // Three particles per accepted frame make fifteen over frames 0 to 4.
    if (effect.m_frameCount < 0 || effect.m_frameCount > 4) {
        return;
    }
    for (const float roll : kSpinAngles) {
        // Each look coordinate is shifted by a whole number from -3 to 3, drawn anew per particle;
        // when both shifts are 0 the look point is the effect's own place.
        const float lookX = effect.m_pos[0] + float(EffectRand(7) - 3);
        const float lookZ = effect.m_pos[2] + float(EffectRand(7) - 3);
        CEffectPrim* prim
            = LaunchSwirlParticle(effect, { 0, 0, { effect.m_pos[0], effect.m_pos[2] }, { lookX, lookZ } }, roll);
        if (!prim) {
            return;
        }
        const std::array<int, 3> tint = BurstTint(variant);
        FinishSwirlParticle(*prim, tint, 1.0f + 0.1f * float(EffectRand(6)));
    }
}

void LaunchStoneIceDebris(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    // Runs before the launches, so the shake happens even if no chip can be made.
    ShakeCamera(effect, 0);
    for (int z = -10; z <= 10; z += 5) {
        for (int x = -10; x <= 10; x += 5) {
            for (int chip = 0; chip < 4; ++chip) {
                CEffectPrim* prim = LaunchPrim(effect, 117);
                if (!prim) {
                    return;
                }
                prim->m_flags = 1;
                prim->m_baseOffset = { float(x), 10, float(z) };
                prim->m_duration = 250;
                prim->m_scale = float(300 + EffectRand(50)) / 100;
                prim->m_height = 18.0f;
                prim->m_angle = float(EffectRand(360));
                prim->m_pitch = float(60 + EffectRand(40));
                OrientChunk(*prim);
                prim->m_speed = 1.0f;
                prim->m_accel = 0.01f;
                prim->m_alpha = 20;
                prim->m_stepParam = 15;
                prim->m_keyFrame = 12;
                prim->m_pendingSpeed = -1.2f;
                prim->m_pendingAccel = 0;
                prim->m_fadeOutFrame = prim->m_duration - 10;
                // Chips 0 and 1 of each grid point are stone, 2 and 3 ice, giving 50 of each over
                // the 25 points.
                SetPrimTextures(*prim, { chip < 2 ? "effect\\stone.bmp" : "effect\\ice.tga" });
            }
        }
    }
}

} // namespace recipe
