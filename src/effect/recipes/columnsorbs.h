#pragma once

class CQenEffect;

// Orbs spread about the master: up to five primitives, their count the whole part of the
// launch vector's first value.
namespace recipe {

// Thunder orbs (kind 145) spaced by 360 / the launch value's exact value; only each orb's first
// layer is on.
void SpawnThunderOrbs(CQenEffect& effect, int ignored);
// Red orbs (kind 138) about 72 degrees apart with a random turn; variant 10 adds the sphere
// texture in the second slot.
void SpawnRedOrbs(CQenEffect& effect, int variant);

} // namespace recipe
