#pragma once

#include <cstdint>

class CQenEffect;

// Routines that launch no primitive: two that only play a wave, two that leave after-image
// copies of a player-character master in the world, one that only steps the clip, and one that
// asks the game mode for a random chat line of the own character.
namespace recipe {

// On frame 0, takes the master's position and plays the staff wave there.
void PlayRodWave(CQenEffect& effect);
// Every call tints the master (and keeps the tint in the effect's position, which these effects
// use for it); the step counter winds back at 9998; every 20th (blue) or 10th (pale) frame a
// player-character master leaves a fading copy of itself. Other masters only take the tint.
void SpawnBlueAfterimages(CQenEffect& effect);
void SpawnPaleAfterimages(CQenEffect& effect);
// The firework wave at the listener on frame 300; past frame 2300 the counter returns to 299,
// so the wave plays again every 2002 frames.
void PlayFireworkWave(CQenEffect& effect);
// The clip's step anchored at the master (offset 0, not the usual 80 above it); false ends the
// effect.
bool StepStrLayerUnshifted(CQenEffect& effect);
// On frame 0, asks the game mode to say a random line (choice 1: the frost jokes, 0: the
// screams) as the own character's public chat, but only for an effect on the own character:
// these effects can run on any actor the server shows, and someone else's must not make this
// player speak.
void RequestRandomShout(CQenEffect& effect, std::uint8_t choice);

} // namespace recipe
