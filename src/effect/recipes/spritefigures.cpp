#include "effect/recipes/spritefigures.h"

#include "effect/effectprim.h"
#include "effect/qeneffect.h"
#include "effect/recipes/recipesteps.h"

namespace recipe {

void SpawnDigitalSpace(CQenEffect& effect, int variant)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        CEffectPrim* prim = LaunchPrim(effect, 168);
        if (prim) {
            prim->m_duration = effect.GetDuration();
            if (variant == 1240) {
                SetPrimSprite(*prim, "이팩트\\digital_space\\digital_space.spr");
                prim->m_curAction = 0;
                prim->m_loopFrames = 1;
                prim->m_frameDelay = 8;
                prim->m_renderFlags = 521;
                prim->m_flags |= 0x200;
            }
        }
    }
    if (effect.GetDuration() != effect.m_frameCount + 1) {
        return;
    }
    effect.m_frameCount = 0;
    // The list holds only live primitives: the current one may have gone since launch.
    if (!effect.m_primList.empty()) {
        effect.m_primList.front()->m_counter = 0;
    }
}

} // namespace recipe
