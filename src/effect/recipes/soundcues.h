#pragma once

#include "effect/recipes/wavecues.h"

class CQenEffect;

// Recipes of the scripted effects that draw nothing of their own: waves at the effect on fixed
// frames (without following the master first), some camera shakes, then the step of the
// effect's clip on every call, whose result they return (true while the clip plays). Whether
// false ends the effect is the calling row's choice.
namespace recipe {

// Frame 0, one unit above the listener's plane.
bool ProcessGloriaSound(CQenEffect& effect);
bool ProcessIllusionDopingSound(CQenEffect& effect);
// Frame 60.
bool ProcessImpositioSound(CQenEffect& effect);
bool ProcessInvenomSound(CQenEffect& effect);
// One wave on frame 0, another on 15.
bool ProcessKyrieEleisonSound(CQenEffect& effect);
// Frame 15.
bool ProcessLexAeternaSound(CQenEffect& effect);
// The same wave on frames 0, 20, 35, 60 and 70.
bool ProcessLexDivinaSound(CQenEffect& effect);
// Meteor and blast waves on their frames, and a camera shake every 50 frames from 50 to 250,
// after that frame's wave.
bool ProcessMeteorSounds(CQenEffect& effect);
bool ProcessMagnificatSound(CQenEffect& effect);
// Frame 0, one unit above the listener's plane.
bool ProcessMagnusSound(CQenEffect& effect);
// The circle wave on frame 0, the sword wave on 40 and 47, the last one on 65.
bool ProcessMaximizePowerSounds(CQenEffect& effect);
// A wave on frame 0, a camera shake on 40.
bool ProcessMeteorStrikeSound(CQenEffect& effect);
bool ProcessMvpSound(CQenEffect& effect);
bool ProcessWeaponPerfectionSound(CQenEffect& effect);
bool ProcessPoisonReactSound(CQenEffect& effect);
// The same wave on frames 5 and 30.
bool ProcessProvokeSound(CQenEffect& effect);
// On frame 0 only, one draw: the wave (100 below) for a draw of 0 in 12.
bool ProcessQuagmireSound(CQenEffect& effect);
bool ProcessRecoverySound(CQenEffect& effect);
// Frame 5.
bool ProcessRefineFailSound(CQenEffect& effect);
// Frame 15.
bool ProcessRefineSuccessSound(CQenEffect& effect);
// The same wave on frames 20 and 55.
bool ProcessWeaponRepairSound(CQenEffect& effect);
bool ProcessResurrectionSound(CQenEffect& effect);
bool ProcessLuxAnimaSound(CQenEffect& effect);
bool ProcessSanctuarySound(CQenEffect& effect);
bool ProcessSkidTrapSound(CQenEffect& effect);
bool ProcessElementalShieldSound(CQenEffect& effect);
// The clip step alone.
inline bool ProcessLayerStepC(CQenEffect& effect)
{
    return ProcessLayerStep(effect);
}
// The clip step; a finished clip starts again with the step counter, so the effect never
// ends by its clip. Always true.
bool ProcessLayerLoop(CQenEffect& effect);
inline bool ProcessLayerLoopB(CQenEffect& effect)
{
    return ProcessLayerLoop(effect);
}

} // namespace recipe
