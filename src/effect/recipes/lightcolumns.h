#pragma once

class CQenEffect;

// Recipes built from world-space rings, discs, domes and quads around the master: the glass
// wall, heal columns, the magnum-break burst, turning blue columns with ground rings, portal
// rings, a pulsing yellow ring and four orbiting billboards.
namespace recipe {

// Four standing blue quads across the master's back on frame 0 with a wave; the clip's step on
// every call; false exactly when the frame equals the effect's duration at the call.
bool ProcessGlassWall(CQenEffect& effect);
// Follows the master: three nested columns and a wave on frame 0 (the effect then lasts 100
// frames), and a rising sparkle on every even frame.
void ProcessHealColumns(CQenEffect& effect);
// Follows the master: four billboards a quarter turn apart on frame 0. Always true; the clip is
// not stepped.
bool ProcessKingsGrace(CQenEffect& effect);
// On frame 0 a wave, a yellow ring for the effect's life, a fire dome and a short yellow ring.
void ProcessMagnumBreakBurst(CQenEffect& effect);
// Two turning blue columns on frame 0 and a blue ground ring every 14 frames from frame 0.
void ProcessBlueRingColumns(CQenEffect& effect);
// A wave and a blue ground ring every 14 frames from frame 0.
void ProcessReadyPortal(CQenEffect& effect);
// A turning yellow ring every 25 frames; only the frame-0 ring lasts as long as the effect.
void ProcessYellowRingPulse(CQenEffect& effect);

} // namespace recipe
