#pragma once

#include <cstdint>

class CQenEffect;

// Effect routines whose primitives draw animated sprites instead of textured geometry: falling
// maple leaves and cherry petals, a stop or confine mark, angels with wings and feathers, and
// the valentine sprites. Every call follows the master.
namespace recipe {

// One falling leaf (kind 40) on each even frame below 200; endless.
void DropMapleLeaves(CQenEffect& effect);
// One falling petal (kind 40) on each even frame below 300; endless.
void DropSakuraPetals(CQenEffect& effect);
// A stop mark (a confine mark for variant 2) at the effect on frame 0 (kind 51).
void LaunchStopSprite(CQenEffect& effect, std::int8_t variant);
// An angel, wings or a feather by variant (kind 85) on frame 0, and for variants 1 and 11 on
// every third frame up to 18; variants 0 and 10 end with two blue crosses on frames 65 and 66
// (kind 75). A variant without a sprite pair launches a primitive without a sprite.
void LaunchAngelSprite(CQenEffect& effect, std::int8_t variant);
// A valentine sprite chosen by variant with its wave, on frame 0 (kind 5).
void LaunchValentineSprite(CQenEffect& effect, std::int8_t variant);

} // namespace recipe
