#pragma once

#include "effect/scripted/qeneffect.h"

// The spin of its owner for effect 837: 12 degrees a call for 60 calls of its step (frames
// without a logic step count too), whatever the duration table says. The starter keeps the
// number of cutters running on an actor (instant variable 1) and the facing before the first
// (variable 0, thousandths of a degree); the last cutter to end restores that facing.
class CRollingCutterQenEffect : public CQenEffect {
public:
    bool OnProcess() override;
    int GetDuration() const override { return m_rollDuration; }

    int m_rollDuration = 60;
    int m_rollFrame = 0;
};
