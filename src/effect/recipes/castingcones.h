#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

namespace recipe {

// The casting cones about the master: one band primitive (kind 23; kind 25, the pulsing
// column, for mode 33) with three open turning cones and a light column, tinted by the mode's
// colour preset (mode 33: preset 0). Every call launches one more; the effect lasts at least
// 70 frames and the primitive as long as the effect.
void SpawnCastingCones(CQenEffect& effect, std::string_view texture, std::int8_t mode);

} // namespace recipe
