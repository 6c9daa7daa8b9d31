#pragma once

class CQenEffect;

// The smallest recipes of the scripted effects: one wave at the effect on a fixed frame (the
// effect's position as it is: they do not follow the master first), then the step of the
// effect's clip on every call, whose result they return (true while the clip plays). Whether
// false ends the effect is the calling row's choice.
namespace recipe {

bool ProcessOffertorium(CQenEffect& effect);
bool ProcessFullThrottle(CQenEffect& effect);
bool ProcessAngelus(CQenEffect& effect);
bool ProcessAutoCounter(CQenEffect& effect);
bool ProcessBenedictio(CQenEffect& effect);
// Its wave on frame 20.
bool ProcessBlastMine(CQenEffect& effect);
bool ProcessClaymoreTrap(CQenEffect& effect);
bool ProcessConcentration(CQenEffect& effect);
bool ProcessCure(CQenEffect& effect);
// Its wave on frame 75.
bool ProcessFirePillarA(CQenEffect& effect);
bool ProcessFirePillarB(CQenEffect& effect);
bool ProcessFreezingTrap(CQenEffect& effect);
// One of the fire-hit waves, chosen at random.
bool ProcessFireHit(CQenEffect& effect);
// A wave on frame 30 and a camera shake on frame 35.
bool ProcessFirePillarBlast(CQenEffect& effect);
// Plays the cloaking wave on frame 0 and holds the master at alpha 50 on every call; the
// clip is not stepped. Restoring the master's look is left to whatever ends the cloaking.
void ProcessCloakingDim(CQenEffect& effect);
// The clip step alone.
bool ProcessLayerStep(CQenEffect& effect);
inline bool ProcessLayerStepB(CQenEffect& effect)
{
    return ProcessLayerStep(effect);
}
// The clip step; when the clip has finished the step counter jumps to 9999 (the duration of
// the ids that use it, so the effect ends with this step whatever its row does with the
// result) and the answer is false.
bool ProcessLayerUntilDone(CQenEffect& effect);
inline bool ProcessLayerUntilDoneB(CQenEffect& effect)
{
    return ProcessLayerUntilDone(effect);
}

} // namespace recipe
