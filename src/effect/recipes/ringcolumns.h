#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Spell rings: casting waves made of two ring waves, and columns of two to four ring bands
// (closed or open, tilted or upright) on one primitive. Each follows its master on every call;
// a band a routine switches on starts closed, unseen and at a random angle unless its table
// says otherwise.
namespace recipe {

// The spell wave and two ring waves of the texture on frame 0.
void LaunchBeginSpellRings(CQenEffect& effect, std::string_view texture);
// Four stacked closed bands a quarter turn apart (kind 24).
void LaunchQuadRingColumn(CQenEffect& effect, std::string_view texture);
// Two black ring waves; variant 0 adds the spell wave.
void LaunchBlackSpellRings(CQenEffect& effect, std::uint8_t variant);
// Two wide and two narrow turning blue bands with the portal wave (kind 60).
void LaunchPortalRings(CQenEffect& effect);
// Four nested bands that fade out, with the teleport wave (kind 60).
void LaunchTeleportRings(CQenEffect& effect, std::string_view texture);
// Four open bands in spiral set 0 or 1; other modes leave their sizes and angles 0 (kind 108).
void LaunchSpiralRingSet(CQenEffect& effect, std::string_view texture, std::int8_t scale, std::uint8_t mode);
// Four open bands of shrinking height (kind 113).
void LaunchTiltedRingStack(CQenEffect& effect, std::string_view texture);
// Three wall bands with the glass-wall wave; steps the clip on every call. True while the
// effect's frame differs from its duration (kind 60).
bool LaunchGlassWallRings(CQenEffect& effect, std::string_view texture);
// An ice wall in stages on frames 0, 30 and (variant other than 1) 60. True while the effect's
// frame differs from its duration (kind 60).
bool LaunchIceWallRings(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// Two bands round a point kept relative to the camera, offset from the effect (kind 110).
void LaunchCameraRing(CQenEffect& effect, std::string_view texture, float centreX, float centreZ);
// Three open bands, launched again after the endless wrap (kind 23).
void LaunchRestartingRingStack(CQenEffect& effect, std::string_view texture, std::uint8_t variant);

} // namespace recipe
