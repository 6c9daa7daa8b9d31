#pragma once

class CQenEffect;

// Recipes whose picture is the effect's clip alone: at most one wave at the effect on a fixed
// frame (or a signal), then the clip step, whose answer they return (true while it plays).
namespace recipe {

bool RunStrLayer(CQenEffect& effect);
// On frame 0 the effect's duration becomes 9999, then the two-hand quicken wave.
bool PlayQuickenLayer(CQenEffect& effect);
// Its wave on frame 10.
bool PlayVenomSplashLayer(CQenEffect& effect);
bool PlaySpringTrapLayer(CQenEffect& effect);
bool PlayFlashComboLayer(CQenEffect& effect);
bool PlaySuffragiumLayer(CQenEffect& effect);
bool PlayThunderStormLayer(CQenEffect& effect);
bool PlayPoisonReactLayer(CQenEffect& effect);
// The hit flares on frame 0 and a camera shake on frames 3, 7 and 9.
bool PlaySignalledLayer(CQenEffect& effect);
// The clip anchored at the launch vector: the master stands there for the step only.
bool RunStrLayerAtLaunchPoint(CQenEffect& effect);
// The clip anchored at the master's own point rather than above it.
bool RunStrLayerLow(CQenEffect& effect);

} // namespace recipe
