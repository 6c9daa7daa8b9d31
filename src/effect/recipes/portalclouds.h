#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Portals, warp circles and healing clouds from ring-band primitives (kinds 57, 60, 63, 65) and
// cloud arcs (kind 62); the fountain adds a glow column (kind 12) and particle sprites (kind 7).
// Several launch on frames 0, 1 and 2, so the pieces of one portal appear a frame apart.
namespace recipe {

// A wide three-band ring (frame 0), three small rising rings (1) and four cloud arcs (2);
// variant 3 is red and starts its small rings further apart.
void LaunchSummonPortal(CQenEffect& effect, std::int8_t variant);
// A wider ring (frame 0) and four cloud arcs (2), where the effect stands (it does not follow).
void LaunchWidePortal(CQenEffect& effect, std::int8_t variant);
// Four cloud arcs sized by variant, on frame 0.
void LaunchCloudRings(CQenEffect& effect, std::int8_t variant);
// Three rising blue rings on frame 0 and the portal wave on every 14th frame.
void LaunchReadyPortal(CQenEffect& effect);
// Three rising white rings on every 100th frame, each lasting the effect's duration (kind 63
// ends once its rings are off, so they do not pile up); the effect does not follow.
void LaunchPulseRings(CQenEffect& effect);
// Four concentric rings that open and close, growing with the level, on frame 0.
void LaunchLevelTeleportRings(CQenEffect& effect, std::string_view texture, std::int16_t level);
// Four cloud arcs rising in steps with the healing wave, on frame 0.
void LaunchHealClouds(CQenEffect& effect);
// An endless glow column (once per run), a particle sprite on every tenth frame, and two sets
// of rising rings on frames 1 and 2; endless, starting again at the wrap.
void LaunchParticleFountain(CQenEffect& effect, std::string_view texture, std::int8_t variant);

} // namespace recipe
