#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CEffectPrim;
class CQenEffect;

// Water and bubble rings, spell and music bands, shock rings that repeat every 100 frames,
// halos, scattered ring bursts and the water column: each routine launches one ring primitive
// and fills its part records (yaw as the variant, spin as the arc, size as the radius, age as
// the start frame, index as the start angle, shortParam as the tilt, param as the height).
namespace recipe {

// The names prefix + two-digit number + suffix for first, first + step, ... up to last.
std::vector<std::string> NumberedNames(std::string_view prefix, std::string_view suffix, int first, int last, int step = 1);
// A band primitive of the kind: render flags 5, the effect's duration and those textures in
// order; null without a world.
CEffectPrim* LaunchSeriesPrim(CQenEffect& effect, int kind, const std::vector<std::string>& textures);

// Four widening bubble rings (kind 158); the effect lasts at least 100 frames.
void SpawnBubbleRings(CQenEffect& effect, int alphaBase, std::string_view ignored, std::int8_t variant);
// Four widening water rings (kind 144); variants 0..3 only, any other launches nothing.
void SpawnWaterTopRings(CQenEffect& effect, int alphaBase, std::string_view ignored, std::int8_t variant);
// Two water-ring sets.
void SpawnDoubleWaterTopRings(CQenEffect& effect);
// Four turning spell rings (kind 149) with the spell wave; at least 120 frames.
void SpawnSpellRings(CQenEffect& effect, int ignoredNumber, std::string_view ignored, std::int8_t variant);
// Four turning 120-degree music arcs (kind 173) at that height, with the spell wave.
void SpawnMusicCylinder(CQenEffect& effect, int ignoredNumber, std::string_view ignored, std::int8_t variant, float height);
// Four colour-cycling rings (kind 139); at least 56 frames, started one after the other on an
// effect of at most 60.
void SpawnPulseRings(CQenEffect& effect, int alphaBase, std::string_view texture, std::int8_t variant);
// Four delayed arcs opening toward the target (kind 146).
void SpawnBubbleArcs(CQenEffect& effect, std::string_view ignored, int flag);
// Three wide, slowly turning halo rings (kind 60).
void SpawnHaloRings(CQenEffect& effect, std::string_view texture);
// Three delayed white shock rings (kind 63) on every 100th frame, where the effect stands.
void SpawnRepeatingShockRings(CQenEffect& effect, int variant);
// The same with the tint preset `size`.
void SpawnSizedShockRings(CQenEffect& effect, int size);
// Four rings with scattered centres (kind 137).
void SpawnRingBurst(CQenEffect& effect, std::string_view texture, int variant);
// The same aimed at the target point.
void SpawnRingBurstToTarget(CQenEffect& effect, std::string_view texture, int variant);
// One water column with 117 animated water textures (kind 142), its height and start angle from
// the map's parameters.
void SpawnWaterColumn(CQenEffect& effect, int ignored);

} // namespace recipe
