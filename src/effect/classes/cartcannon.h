#pragma once

#include "effect/classes/clipshoteffect.h"

// Effect 1357: the cart cannon's shell clip, flying to its target in at most 10 steps of at
// least 4 units.
class CCartCannon final : public CClipShotEffect {
public:
    CCartCannon();

private:
    float ClipRotation(float heading) const override;
};
