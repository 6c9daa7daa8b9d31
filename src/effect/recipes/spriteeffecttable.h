#pragma once

#include <cstdint>

class CQenEffect;

// The recipe of the effects whose whole picture is one animated sprite (item and status icons,
// skill sprites, traps, fireworks, elemental spheres, summoned-monster sprites): the variant
// chooses the sprite pair, the timing, the action, the tint and a sound from a table.
namespace recipe {

// Takes the master's position; at frame 99999998 winds the step counter back to 0; on the
// launch frame (30 for variant 30, else 0) launches one sprite primitive (kind 5) of the
// variant's row. A variant without a row gets the primitive without a sprite.
void LaunchSpriteEffect(CQenEffect& effect, std::int8_t variant);

} // namespace recipe
