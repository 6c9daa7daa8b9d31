#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Launchers of one layered primitive (bands between an inner circle and spoke tips, rays,
// beams, a flash) whose four part records they fill; the kind then grows, turns and fades the
// parts itself. Each follows its master on every call and launches on its own frames only.
namespace recipe {

// A flash at the launch vector, turned across the line from the master (kind 98).
void SpawnTargetArc(CQenEffect& effect, std::string_view texture);
// Four bands at rising tilts, on frames 0 and 4 (kind 106).
void SpawnCloudRings(CQenEffect& effect, std::string_view texture);
// Four bands drawn in the screen lists (kind 105).
void SpawnScreenRings(CQenEffect& effect, std::string_view texture);
// Halos opening upwards, turned by the step number; called once per step of a set (kind 89).
void SpawnRisingHalos(CQenEffect& effect, std::string_view texture, int step, std::int8_t mode);
// Two sets of four dark rings on frames 1 and 2 (kind 107).
void SpawnBlackRingPair(CQenEffect& effect, std::string_view texture);
// Four veils set by the mode (0, 1, 10, 11, 20 or 21) (kind 90).
void SpawnLayeredVeil(CQenEffect& effect, std::string_view texture, std::int8_t mode);
// Three open cones and a wall ring with the fire-wall wave (kind 118).
void SpawnFireWallCones(CQenEffect& effect, std::string_view texture, int ignored);
// Four stacked halos on each of frames 0 to 3, each set 2 higher (kind 169).
void SpawnPulsingHalo(CQenEffect& effect, std::string_view texture, std::int8_t tint);
// One tinted band (kind 36).
void SpawnTintedRing(CQenEffect& effect, std::string_view texture, std::int8_t tint);
// Four rays a quarter turn apart facing the camera; the effect stands 9 higher on that frame
// (kind 54).
void SpawnShockwaveCross(CQenEffect& effect, int tiltBase);
// Three beams rising 40 above the master; the launch vector becomes their top (kind 129).
void SpawnRisingBeams(CQenEffect& effect, std::string_view texture, std::int8_t beamMode);

} // namespace recipe
