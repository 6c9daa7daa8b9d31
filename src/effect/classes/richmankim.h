#pragma once

#include "effect/classes/bobbingquadeffect.h"

// The pocket picture that bobs over an actor.
class CRichManKim final : public CBobbingQuadEffect {
public:
    CRichManKim();
};
