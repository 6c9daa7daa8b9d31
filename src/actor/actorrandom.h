#pragma once

#include <cstdint>

// The random source of the drawing effects (squash jitter, shaking edges). Nothing depends on
// its being unpredictable; tests seed it. Main thread only.
std::uint32_t ActorRand();
void SeedActorRandom(std::uint32_t seed);
