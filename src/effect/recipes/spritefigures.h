#pragma once

class CQenEffect;

// Primitives drawn with a sprite and its action file instead of textured quads.
namespace recipe {

// One looping sprite (kind 168) launched on frame 0 that lasts as long as the effect; one frame
// before the effect's end both the effect's and the sprite's step counters return to 0, so
// neither ends while the effect is stepped. Only variant 1240 has a sprite.
void SpawnDigitalSpace(CQenEffect& effect, int variant);

} // namespace recipe
