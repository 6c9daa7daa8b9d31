#include "effect/recipes/lightrays.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <cstddef>

namespace {

// A light primitive of the kind on that frame: render flags 5, the effect's duration, the one
// texture, scale 0; null on other frames or without a world.
CEffectPrim* LaunchLightAt(CQenEffect& effect, int frame, int kind, std::string_view texture)
{
    CEffectPrim* prim = recipe::FollowAndLaunchAt(effect, frame, kind, texture);
    if (prim) {
        prim->m_scale = 0;
    }
    return prim;
}

// The three sparks or rays of a part: the first angle of each in params 0, 4 and 8, their
// points in quad points 2, 0 and 3.
constexpr std::size_t kSparkAngle[] = { 0, 4, 8 };
constexpr std::size_t kSparkPoint[] = { 2, 0, 3 };

} // namespace

namespace recipe {

void LaunchLightBurst(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = LaunchLightAt(effect, 30, 115, texture);
    if (!prim) {
        return;
    }
    for (SPrimPart& part : prim->m_part) {
        PartOn(part);
        // The sparks' speed.
        part.size = 1.0f;
        part.param = 2.5f + 0.1f * float(EffectRand(6));
        for (std::size_t s = 0; s < 3; ++s) {
            part.params[kSparkAngle[s]] = float(EffectRand(360));
            part.params[kSparkAngle[s] + 2] = float(EffectRand(180));
            // The fade value.
            part.params[12 + s] = 230;
            part.quad.p[kSparkPoint[s]] = {};
        }
        part.params[15] = float(1 + EffectRand(3));
    }
}

void LaunchLightPillar(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = LaunchLightAt(effect, 0, 109, texture);
    if (!prim) {
        return;
    }
    LayersOff(*prim);
    SPrimPart& orb = prim->m_part[0];
    PartOn(orb);
    orb.param = 2.5f;
    // The actor's account id: the float as the launch gave it, and the exact id beside it,
    // which the kind prefers (a float holds ids above 2^24 only roughly).
    orb.params[10] = effect.m_launchVec[1];
    prim->SetPartTargetId(0, effect.m_launchAid[1]);
    orb.params[13] = orb.params[14] = orb.params[15] = 0;
    for (std::size_t j = 0; j < 4; ++j) {
        orb.params[j] = float(EffectRand(360));
    }
    orb.quad.p[1][0] = 0;
    orb.quad.p[2] = { -30, -40, 0 };
}

void LaunchLightRays(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = LaunchLightAt(effect, 0, 111, texture);
    if (!prim) {
        return;
    }
    LayersOff(*prim);
    for (std::size_t i = 0; i < 2; ++i) {
        SPrimPart& part = prim->m_part[i];
        PartOn(part);
        part.size = 0.07f;
        part.param = 1.0f + 0.1f * float(EffectRand(11));
        for (std::size_t s = 0; s < 3; ++s) {
            part.quad.p[kSparkPoint[s]] = effect.m_launchVec;
            for (std::size_t j = 0; j < 4; ++j) {
                part.params[kSparkAngle[s] + j] = float(EffectRand(360));
            }
            part.params[12 + s] = 0;
        }
        part.params[15] = variant == 2 ? 4.0f : variant == 3 ? float(1 + EffectRand(3)) : 0.0f;
    }
}

} // namespace recipe
