#pragma once

#include "effect/classes/clipshoteffect.h"

// Effect 1324: the arrow clip, flying to its target in at most 8 steps of at least 5 units.
class CTriangleShotArrow final : public CClipShotEffect {
public:
    CTriangleShotArrow();

private:
    float ClipRotation(float heading) const override { return 360 - heading; }
};
