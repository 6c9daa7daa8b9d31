#pragma once

#include <cstdint>

class CQenEffect;

// Up to sixteen motes (four parts of four) hovering round the effect at random heights, each
// with four random angles, in one kind-29 primitive: frost circles (variant 0), white lights or
// ghost faces (3). The variant picks the texture, the parts shown, the size, the spread and the
// motion code kind 29 reads. Takes the master's position on every call; launches on frame 0 and
// again after the endless wrap at 99999998.
namespace recipe {

void LaunchFloatingMotes(CQenEffect& effect, std::uint8_t variant);

} // namespace recipe
