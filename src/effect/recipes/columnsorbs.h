#pragma once

#include <string_view>

class CQenEffect;

// One shape at the effect or at its target: counter glyphs, animated texture columns, a note
// swirl, a tree column, tetra-vortex columns, a frost pillar, electric rings, spinning discs,
// frost shards, and orbs spread about the master. Each routine follows the master and launches
// its primitives (render flags 5, the effect's duration, m_scale 0 unless it says otherwise) on
// its own frames, filling their part records (yaw as the variant, spin as the arc, size as the
// radius, age as the start frame, index as the start angle, shortParam as the tilt, param as
// the height, params and bytes as the kinds' value rows); the kinds animate and draw them.
namespace recipe {

// A counter glyph that opens and closes (kind 147); variants 1 and 2 are larger.
void SpawnSpinningGlyph(CQenEffect& effect, std::string_view texture, int variant, int ignored);
// A turning column (kind 143) animated through 13 red torch textures (variant 1), 51 water
// textures (variant 2: a still column whose height and start angle come from the map's
// parameters) or 9 dust textures (any other), starting at `angle`.
void SpawnTextureColumn(CQenEffect& effect, std::string_view ignored, int variant, int angle);
// A column of two textures (kind 148), its height and start angle from the map's parameters.
void SpawnTwinTextureColumn(CQenEffect& effect, std::string_view first, std::string_view second, int ignored);
// A note circling and bobbing at the effect (kind 156).
void SpawnNoteSwirl(CQenEffect& effect, std::string_view texture, int variant);
// A tree column (kind 160); variants 30 and 31 are tall and stand on the ground.
void SpawnEpiTreeColumn(CQenEffect& effect, std::string_view texture, int variant);
// Four vortex columns at the target (kind 140) on frames 0, 25, 50 and 75, with the meteor and
// blast waves on frame 0 and the vortex wave on frames 10, 20, 50 and 80.
void SpawnTetraVortexColumns(CQenEffect& effect, int variant);
// Four stacked frost rings that appear ten frames apart (kind 141).
void SpawnFrostPillar(CQenEffect& effect, std::string_view texture, int value);
// Four electric rings (kind 135) turned a quarter turn back from the master's facing.
void SpawnElectricRings(CQenEffect& effect, int ignored, int variant);
// Two spinning discs (kind 161), the second turned by 180 degrees, sized by the variant.
void SpawnCircleFlash(CQenEffect& effect, std::string_view texture, int variant);
// Four delayed frost shard layers (kind 132) on frame 0 and again, freshly drawn, on frame 10.
void SpawnFreezeShards(CQenEffect& effect, std::string_view texture, int variant);

// Orbs on frame 0, as many as the whole part of the launch vector's first value, at most five.
// Thunder orbs (kind 145) spaced by 360 / the launch value's exact value; only each orb's first
// layer is on.
void SpawnThunderOrbs(CQenEffect& effect, int ignored);
// Red orbs (kind 138) about 72 degrees apart with a random turn; variant 10 adds the sphere
// texture in the second slot.
void SpawnRedOrbs(CQenEffect& effect, int variant);

} // namespace recipe
