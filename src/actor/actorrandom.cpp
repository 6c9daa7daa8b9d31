/*
 * Draws from one shared generator, built on first use with std::mt19937's default seed, until
 * reseeded.
 */
#include "actor/actorrandom.h"

#include <random>

namespace {

std::mt19937& Source()
{
    static std::mt19937 source { 5489u };
    return source;
}

} // namespace

std::uint32_t ActorRand()
{
    return std::uint32_t(Source()());
}

void SeedActorRandom(std::uint32_t seed)
{
    Source().seed(seed);
}
