#pragma once

class CQenEffect;

// Recipes that thrust solid spikes (kind 9) out of the ground below the master, or run a line
// of them toward the effect's target point.
namespace recipe {

// On frame 0 a wave and three stone spikes on one line through the master; the effect and the
// spikes last 9999 frames.
void ProcessIceWall(CQenEffect& effect);
// On frame 0 a wave and eight ice spikes around the master.
void ProcessFrostDiver(CQenEffect& effect);
// On frame 0 a wave, a short view shake with its strengths, a big spike and six small ones;
// variant 2 is ice, every other variant stone (only 0 and 2 are used).
void ProcessEarthSpikeIce(CQenEffect& effect, int variant);
// One ice spike a frame on a line from the master toward the target (the launch vector's x and
// z) until the line comes within 2.5 of it; variant 3 draws the spikes additively. Nothing
// while effects are simplified. The line is aimed in whole degrees and may pass a far target;
// the effect's duration then ends it.
void ProcessIceBolt(CQenEffect& effect, int variant);

} // namespace recipe
