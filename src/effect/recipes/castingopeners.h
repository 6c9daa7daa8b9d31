#pragma once

class CQenEffect;

// The openers of a spell cast. The casting openers follow the master on every frame and, on
// frame 0 only, play the casting wave and put casting cones or two ring waves (alpha base 45,
// then 25) about it. The cone sets put preset-3 cones about the master on frame 0 only, with no
// wave and without touching the effect's position.
namespace recipe {

void ProcessBeginSpellBlue(CQenEffect& effect);
void ProcessBeginSpellYellowTint(CQenEffect& effect);
void ProcessBeginSpellGreen(CQenEffect& effect);
void ProcessBeginSpellYellow(CQenEffect& effect);
void ProcessBeginSpellViolet(CQenEffect& effect);
void ProcessBeginSpellWhiteRings(CQenEffect& effect);
void ProcessBeginSpellYellowRings(CQenEffect& effect);

void SpawnBlueCastingCones(CQenEffect& effect);
void SpawnBlackCastingCones(CQenEffect& effect);
void SpawnBrownCastingCones(CQenEffect& effect);
void SpawnRedCastingCones(CQenEffect& effect);
void SpawnJaduCastingCones(CQenEffect& effect);
void SpawnWhiteCastingCones(CQenEffect& effect);
void SpawnPurpleCastingCones(CQenEffect& effect);
void SpawnYellowCastingCones(CQenEffect& effect);

} // namespace recipe
