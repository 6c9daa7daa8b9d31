#pragma once

class CQenEffect;

// Recipes that throw up solid chunks (kind 9): a line of stones toward a target point, three
// stones around the caster, a grid of earth spikes and an ice wall; and the ice-arrow rain
// with a splash ring where each arrow lands.
namespace recipe {

// A wave and the line's set-up on frame 0, then a stone every third frame along the line until
// the effect stands within 2.5 of the target (the effect is not moved, so a farther target
// keeps the line going until the effect's duration ends it).
void ProcessFrostDiverPath(CQenEffect& effect);
// Three stones around the caster on frame 0; the effect then lasts 1000 frames.
void ProcessOrbitingStones(CQenEffect& effect);
// Follows the master; on frame 0 a wave, a camera shake, the effect's duration raised by 50
// and 25 spikes in a 5 x 5 grid (rows along z) that rise, reverse, stop and sink at the end.
void ProcessEarthSpike(CQenEffect& effect);
// Follows the master: ice arrows as many as the level from frame 12 (the level becomes a frame
// count there), and a blue splash ring at the master after each landing.
void ProcessIceArrows(CQenEffect& effect);
// On frame 0 a wave and three ice blocks standing until the effect is ended from outside.
void ProcessIceWallBlocks(CQenEffect& effect);

} // namespace recipe
