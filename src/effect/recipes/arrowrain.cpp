/*
 * Supplies the steps of an arrow rain: deciding whether an arrow is due, launching it, and drawing
 * a ring after a landing. They communicate through the effect, whose level becomes the rain's
 * length in frames, whose angles keep the last arrow's direction, and whose state flag asks for a
 * ring. ArrowRainDue has to run exactly once on frame 12, because that call scales the level.
 */
#include "effect/recipes/arrowrain.h"

#include "effect/effectrandom.h"
#include "effect/recipes/pointangle.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"

#include <cmath>
#include <string>

namespace recipe {

bool ArrowRainDue(CQenEffect& effect, std::string_view wavePrefix)
{
    constexpr int kFirst = 12;
    constexpr int kPeriod = 10;
    const int frame = effect.m_frameCount;
    if (frame == kFirst) {
        PlayWaveAtEffect(effect, std::string(wavePrefix) + std::to_string(1 + EffectRand(3)) + ".wav");
        // The level is clamped to 0..50 when it is set, so this stays within 500.
        effect.m_level *= 10;
    }
    const int sinceFirst = frame - kFirst;
    // Level 3 has become 30, so arrows are due on frames 12, 22 and 32, one per level; level 0
    // gives none.
    return sinceFirst >= 0 && sinceFirst % kPeriod == 0 && sinceFirst < effect.m_level;
}

CEffectPrim* LaunchRainArrow(CQenEffect& effect, const std::array<float, 3>& start, float aimX, float aimZ)
{
    CEffectPrim* prim = LaunchPrim(effect, 16);
    if (!prim) {
        return nullptr;
    }
    prim->m_duration = 70;
    prim->m_flags = 0x14;
    prim->m_baseOffset = start;
    const float heading = GetPointAngle(start[0], start[2], aimX, aimZ);
    prim->m_angle = -heading;
    effect.m_angle = -heading;
    const float across = std::sqrt(start[0] * start[0] + start[2] * start[2]);
    // The negated absolute value makes the result the same whether the start height is given as
    // positive or negative.
    const float elevation = GetPointAngle(-std::fabs(start[1]), across, 0, 0);
    prim->m_pitch = elevation;
    effect.m_angle2 = elevation;
    TiltAsSet(*prim);
    prim->m_speed = -2.75f;
    prim->m_fadeOutFrame = prim->m_duration - 20;
    return prim;
}

void RingWhereArrowLanded(CQenEffect& effect, std::string_view texture)
{
    if (effect.m_stateFlag == 0) {
        return;
    }
    // Cleared before the launch, so a failed launch is not retried, and several landings between
    // two calls share one ring.
    effect.m_stateFlag = 0;
    CEffectPrim* prim = LaunchPrim(effect, 12);
    if (!prim) {
        return;
    }
    prim->m_duration = 30;
    prim->m_pitch = 90;
    prim->m_radiusSpeed = 1.2f;
    // Works out at 1.2 / 70 * -2, about -0.034, so the widening slows down over the ring's 30
    // frames.
    prim->m_radiusAccel = prim->m_radiusSpeed / float(prim->m_duration + 40) * -2;
    prim->m_valueB = 10;
    prim->m_alpha = 0;
    prim->m_alphaSpeed = prim->m_alphaMax / 10;
    prim->m_fadeOutFrame = prim->m_duration - 10;
    prim->SetupInstances();
    SetPrimTextures(*prim, { texture });
}

} // namespace recipe
