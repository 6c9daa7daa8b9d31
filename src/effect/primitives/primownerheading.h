#pragma once

#include "effect/effectmath.h"
#include "effect/primitives/effectprim.h"
#include "effect/primitives/primenv.h"

// The heading away from the master owner's facing: (int)(facing + 180), less 360 at 360 or
// more; `kept` without a master or an owner that is an actor. Shapes that stand beside the
// owner turn with it through this.
inline int OwnerHeadingBehind(const CEffectPrim& prim, int kept)
{
    const auto owner = prim.Master() ? PrimEnv().ViewOf(prim.Master()->Owner()) : std::nullopt;
    if (!owner) {
        return kept;
    }
    const int heading = WholeDegrees(owner->facingDegrees + 180.0f);
    return heading >= 360 ? heading - 360 : heading;
}
