#pragma once

#include <cstdint>
#include <string_view>

class CEffectPrim;
class CQenEffect;
struct SPrimPart;

// Rings of textured bands about the master: each routine launches one band primitive on the
// effect's frame 0 and fills its four part records (state, alpha, yaw as the variant, spin as
// the arc, size as the spoke length reached, age as the start frame, index as the start angle,
// shortParam as the tilt, param as the inner radius); the primitive animates itself.
namespace recipe {

// A band primitive of the kind: render flags 5, the effect's duration and the one texture;
// null without a world.
CEffectPrim* LaunchBandPrim(CQenEffect& effect, int kind, std::string_view texture);
// Switches a part on over that arc with its spokes cleared.
void BandOn(SPrimPart& part, std::int16_t arc);

// Four concentric bands that open, fade and start again (kind 30); the effect lasts at least
// 56 frames, and one of at most 60 starts its rings one after the other.
void LaunchRingWave(CQenEffect& effect, int alphaBase, std::string_view texture, std::int8_t variant);
// Four slowly turning bands that grow one after the other (kind 41).
void LaunchGrowingRings(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Four turning bands that grow at once and fade late (kind 41); a variant other than 0 leaves
// the parts as launched.
void LaunchFadingRingSet(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Three open rings rising from the ground (kind 23).
void LaunchTripleRingCone(CQenEffect& effect, std::string_view texture);
// Four bands turning slowly while they open and fade (kind 31).
void LaunchSlowTurningRings(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// The same turning fast.
void LaunchTurningRings(CQenEffect& effect, std::string_view texture, std::int8_t variant);

} // namespace recipe
