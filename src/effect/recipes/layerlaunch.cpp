/*
 * Keeps an effect on its master at every call but creates a primitive on the listed frames alone,
 * so callers must test for null before filling parts.
 */
#include "effect/recipes/layerlaunch.h"

#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>

namespace recipe {

CEffectPrim* FollowAndLaunchOn(CQenEffect& effect, std::initializer_list<int> frames, int kind, std::string_view texture)
{
    // Precedes the frame test, so the effect keeps following between launches.
    Follow(effect);
    if (std::find(frames.begin(), frames.end(), effect.m_frameCount) == frames.end()) {
        return nullptr;
    }
    return LaunchBandPrim(effect, kind, texture);
}

SPrimPart& PartOn(SPrimPart& part)
{
    part.state = 1;
    part.age = 0;
    return part;
}

void RaiseEffect(CQenEffect& effect, float rise)
{
    effect.m_pos[1] -= rise;
}

} // namespace recipe
