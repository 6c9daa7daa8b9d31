#pragma once

class CQenEffect;

// Sparkles released from the master on every second frame, the cloaked master, the effect that
// only plays its clip, and two spell openers that hand over to the ring wave and the casting
// cones.
namespace recipe {

// The screen anchor and the position follow the master; on even frames a sparkle (kind 16)
// rises from about the master, white or pastel.
void SpawnRisingSparkles(CQenEffect& effect, int ignored);
// The same sinking: blue-white for variant 2, yellow-white otherwise.
void SpawnFallingSparkles(CQenEffect& effect, int variant);
// The master dark and translucent on every call; the cloaking wave on frame 0.
void ProcessCloaking(CQenEffect& effect);
// Only the effect's clip step; false without a clip.
bool ProcessStrLayerOnly(CQenEffect& effect);
// The spell wave and a white ring wave on frame 0.
void CastRingWave(CQenEffect& effect);
// The spell wave and yellow casting cones on frame 0.
void CastYellowFireCones(CQenEffect& effect);

} // namespace recipe
