#pragma once

#include <cstdint>

class CQenEffect;

// Crackling electricity on "effect\elec1.tga": four arcs aimed along the launch vector, and
// three timed bursts of four arcs fanned 45 degrees apart round the effect. The tables call the
// bursts twice in one frame with fan starts 0 and 180, so eight arcs surround the effect. Each
// call takes the master's position; each launch is one primitive whose four parts are the arcs,
// and every part's yaw holds the upper 16 bits of the first value.
namespace recipe {

// On frame 0, four arcs (kind 102) turned toward the launch point; the second value is unused.
void LaunchElectricArcs(CQenEffect& effect, std::int32_t first, std::int32_t second);
// One fan (kind 101) per frame on frames 0..3, 5 above the effect.
void LaunchElectricRingsEarly(CQenEffect& effect, std::int32_t first, int fanStart);
// The same at the effect's height on frames 11..14, and on 20..23.
void LaunchElectricRingsMid(CQenEffect& effect, std::int32_t first, int fanStart);
void LaunchElectricRingsLate(CQenEffect& effect, std::int32_t first, int fanStart);

} // namespace recipe
