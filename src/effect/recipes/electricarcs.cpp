/*
 * Builds primitives of four electric arcs, either aimed at the launch point or fanned round the
 * effect. LaunchArcs makes and resets the primitive, and the caller then fills in what differs,
 * such as the angles and the start point. Every entry follows the master before it tests the
 * frame, so the effect's position keeps up even on frames that launch nothing.
 */
#include "effect/recipes/electricarcs.h"

#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>

namespace {

// The arc primitive with its four parts on and reset, or null without a world.
CEffectPrim* LaunchArcs(CQenEffect& effect, int kind, std::int32_t first)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, kind, "effect\\elec1.tga");
    if (!prim) {
        return nullptr;
    }
    prim->m_scale = 0;
    recipe::LayersOff(*prim);
    for (SPrimPart& part : prim->m_part) {
        part.state = 1;
        part.age = 0;
        part.size = 0.1f;
        part.alpha = 0;
        part.param = 0;
        // Covers params 1 to 20 and leaves params[0] alone, so each caller has to set that one
        // itself.
        std::fill(part.params.begin() + 1, part.params.begin() + 21, 0.0f);
        part.quad.p[1][1] = 20;
        // The upper half of the value, kept as the 16-bit field holds it.
        part.yaw = std::int16_t(std::uint32_t(first) >> 16);
    }
    return prim;
}

// A fan of four arcs 45 degrees apart from the fan start, on the frames first..first + 3.
void LaunchFan(CQenEffect& effect, std::int32_t first, int fanStart, int firstFrame, float dy, std::int16_t arc)
{
    recipe::Follow(effect);
    // With firstFrame 11 this passes frames 11 to 14. Each of them launches a primitive of its
    // own, so a burst called once a frame makes 16 arcs.
    if (effect.m_frameCount < firstFrame || effect.m_frameCount > firstFrame + 3) {
        return;
    }
    CEffectPrim* prim = LaunchArcs(effect, 101, first);
    if (!prim) {
        return;
    }
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = prim->m_part[k];
        // A fan start of 180 gives the four parts 180, 225, 270 and 315.
        part.shortParam = std::int16_t(fanStart + 45 * int(k));
        part.params[0] = 0;
        part.quad.p[1][0] = 0.01f * float(EffectRand(11));
        part.quad.p[0] = { effect.m_pos[0], effect.m_pos[1] + dy, effect.m_pos[2] };
        std::fill_n(part.bytes.begin(), 21, std::uint8_t(0));
        part.spin = arc;
    }
}

} // namespace

namespace recipe {

void LaunchElectricArcs(CQenEffect& effect, std::int32_t first, std::int32_t)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchArcs(effect, 102, first);
    if (!prim) {
        return;
    }
    // Takes only x and z, so a launch point above or below the effect does not change the angle.
    const std::int16_t toward = GetDirAngle(effect.m_launchVec[0] - effect.m_pos[0], effect.m_launchVec[2] - effect.m_pos[2]);
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = prim->m_part[k];
        part.shortParam = toward;
        // All four arcs share one direction; this sets parts 0 and 2 apart from parts 1 and 3.
        part.params[0] = k % 2 == 0 ? 0 : 180;
        part.quad.p[1][0] = 0.2f + 0.01f * float(EffectRand(6));
        part.quad.p[0] = effect.m_pos;
    }
}

void LaunchElectricRingsEarly(CQenEffect& effect, std::int32_t first, int fanStart)
{
    LaunchFan(effect, first, fanStart, 0, -5, 3);
}

void LaunchElectricRingsMid(CQenEffect& effect, std::int32_t first, int fanStart)
{
    LaunchFan(effect, first, fanStart, 11, 0, 0);
}

void LaunchElectricRingsLate(CQenEffect& effect, std::int32_t first, int fanStart)
{
    LaunchFan(effect, first, fanStart, 20, 0, 0);
}

} // namespace recipe
