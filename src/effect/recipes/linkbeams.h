#pragma once

#include <cstdint>

class CQenEffect;

// Beams (kind 38) from the effect to another actor, named by the middle value of the launch
// vector. The actor is taken by the exact id that came with the launch when there is one (a
// float holds whole numbers exactly only up to 2^24, and monster ids are larger), else by the
// float as a whole number; the part keeps that id so its drawing finds the same actor. An id of
// 0 or below, or one no actor has, leaves the beam's part off. The own account id links to the
// own character. Every call takes the master's position; the launch is on frame 0.
namespace recipe {

void LaunchLinkBeam(CQenEffect& effect);
void LaunchWideLinkBeam(CQenEffect& effect);
// A cloud trail; variant 2 widens its far end.
void LaunchCloudLink(CQenEffect& effect, std::uint8_t variant);

} // namespace recipe
