#pragma once

class CQenEffect;

// Recipes drawn in screen space around the master's point on the screen (kinds 0, 2, 3 and 4
// place themselves at the effect's screen anchor), so each refreshes the anchor on every call
// before anything else. Two add world-space streaks.
namespace recipe {

// Nothing at all while effects are simplified (the anchor stays); otherwise the anchor, and on
// frame 0 a wave, a white disc and twenty turning rays.
void ProcessBash(CQenEffect& effect);
// On frame 0 a wave, a camera-facing flash with two alpha keys and twenty long rays.
void ProcessFlasher(CQenEffect& effect);
// Nine ice shards shooting out on frame 0 (every third one long) and a smoke puff on 0 and 7.
void ProcessIceBurst(CQenEffect& effect);
// Follows the master: a slow-down sign sinking down the screen from frame 0 with a wave, and a
// world-space streak sinking beside the master on every even frame.
void ProcessDecAgility(CQenEffect& effect);
// A large sign shrinking onto the master from frame 0 with a wave, and a thin spark converging
// on it on every frame below 50.
void ProcessEndure(CQenEffect& effect);
// One random draw on every call; on frame 0 a spinning fire ring that opens.
void ProcessFireRing(CQenEffect& effect);

} // namespace recipe
