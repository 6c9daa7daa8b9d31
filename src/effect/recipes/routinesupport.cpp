/*
 * Builds primitives that several effect routines share and works out the direction an effect is
 * seen from. The launchers set up motion and leave the finishing touches to their caller;
 * LaunchBurstRays is itself such a caller, adding size and fade to the rays LaunchLightRay
 * returns.
 */
#include "effect/recipes/routinesupport.h"

#include "3dlib/trigtables.h"
#include "effect/effecthost.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"

namespace recipe {

CEffectPrim* LaunchLightRay(CQenEffect& effect, int duration)
{
    CEffectPrim* prim = LaunchPrim(effect, 3);
    if (!prim) {
        return nullptr;
    }
    SetPrimTextures(*prim, { "EFFECT\\alpha_center.tga" });
    prim->m_duration = duration;
    prim->m_baseOffset[1] = -40;
    prim->m_angle = float(EffectRand(360));
    prim->m_angleSpeed = float(EffectRand(60) + 10) / 10;
    // A starting speed of 3 over 20 frames gives -0.1. The test keeps a duration of 0 out of the
    // division.
    prim->m_angleAccel = duration != 0 ? prim->m_angleSpeed / float(duration) / -1.5f : 0;
    return prim;
}

void LaunchBurstRays(CQenEffect& effect, int duration, int grow)
{
    constexpr int kRayCount = 20;
    for (int i = 0; i < kRayCount; ++i) {
        CEffectPrim* prim = LaunchLightRay(effect, duration);
        if (!prim) {
            continue;
        }
        prim->m_segmentAngle = float(5 + EffectRand(25)) / 10;
        prim->m_height = float(20 + EffectRand(40));
        prim->m_heightSpeed = float(grow + EffectRand(30)) / 10;
        prim->m_alpha = 0;
        prim->m_alphaMax = 200;
        prim->m_alphaSpeed = 20;
        FadeFrom(*prim, 3);
    }
}

int ViewDirection(const CQenEffect& effect)
{
    const IEffectHost* host = EffectHost();
    const int camera = host ? WholeDegrees(host->ViewAngle()) : 0;
    const int direction
        = GetDirAngle(effect.m_pos[0] - effect.m_launchVec[0], effect.m_pos[2] - effect.m_launchVec[2]);
    // The sum can pass a full turn: 300 plus 90 gives 30.
    return PosMod(direction + camera, 360);
}

CEffectPrim* LaunchFlyingSprite(CQenEffect& effect, const std::string& sprite, float facingShift, bool alongFlight)
{
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return nullptr;
    }
    prim->m_duration = 20;
    prim->m_flags |= alongFlight ? 0x120 : 0x100;
    prim->m_baseOffset = { 0, -15, 0 };
    const float targetX = effect.m_launchVec[0];
    const float targetZ = effect.m_launchVec[2];
    prim->LookAt(targetX, targetZ);
    prim->m_dirAngle = Wrap360(prim->m_dirAngle + facingShift);
    prim->m_angle = -prim->m_dirAngle;
    SetHeading(*prim, prim->m_angle);
    if (alongFlight) {
        // The facing lies in 0 to 360 here, so one added turn is enough: 30 becomes 150, and 270
        // becomes -90, then 270. The heading was already taken from the unmirrored angle.
        prim->m_dirAngle = 180 - prim->m_dirAngle;
        if (prim->m_dirAngle < 0) {
            prim->m_dirAngle += 360;
        }
    }
    // Divides by the duration, which must be set first: 100 units in 20 frames give -5.
    prim->m_speed = -prim->GetDistance(targetX, targetZ) / float(prim->m_duration);
    prim->m_scale = 1.0f;
    prim->m_frameDelay = 1;
    SetPrimSprite(*prim, sprite);
    return prim;
}

} // namespace recipe
