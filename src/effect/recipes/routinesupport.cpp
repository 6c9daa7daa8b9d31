#include "effect/recipes/routinesupport.h"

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
    prim->m_angleAccel = duration != 0 ? prim->m_angleSpeed / float(duration) / -1.5f : 0;
    return prim;
}

} // namespace recipe
