#pragma once

#include "effect/classes/bobbingquadeffect.h"

// The kiss picture that bobs over an actor.
class CFortuneKiss final : public CBobbingQuadEffect {
public:
    CFortuneKiss();
};
