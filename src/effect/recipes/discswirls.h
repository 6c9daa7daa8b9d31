#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Launchers of one layered primitive with a single live part: a light pillar, a card, a
// spinning flake, a swirl, an upright cone, a glowing and a flat disc. Each follows its master
// on every call and launches on frame 0 (the flat disc on frame 100).
namespace recipe {

// A pillar whose height follows the grade (0, or 1 to 10); the effect stands 9 higher on that
// frame (kind 71).
void SpawnLightPillar(CQenEffect& effect, std::uint8_t grade);
// A card that follows the master, grows slowly and fades (kind 131).
void SpawnFreezeCard(CQenEffect& effect, std::string_view texture);
// A flake turned at random (kind 114).
void SpawnSpinningFlake(CQenEffect& effect, std::string_view texture);
// A swirl sized by the variant (kind 39).
void SpawnVariantSwirl(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// An open cone of random size (kind 50).
void SpawnTwirlCone(CQenEffect& effect, std::string_view texture, std::int8_t tint);
// A glowing disc by variant; variant 0 is small under the simplified-effects option (kind 64).
void SpawnGlowDisc(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// A band round the master on frame 100, the effect standing 10 higher then (kind 74).
void SpawnFlatDisc(CQenEffect& effect, std::string_view texture);

} // namespace recipe
