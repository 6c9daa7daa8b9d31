/*
 * Sends each random draw of the effects to one replaceable function, with the actors' generator as
 * the fallback while that function is empty.
 */
#include "effect/effectrandom.h"

#include "actor/actorrandom.h"

#include <utility>

namespace {
EffectRandomSource& Source()
{
    static EffectRandomSource source;
    return source;
}
}

int EffectRand()
{
    if (const auto& source = Source()) {
        return source();
    }
    // The shift keeps the result non-negative.
    return int(ActorRand() >> 1);
}

int EffectRand(int n)
{
    if (n <= 0) {
        return 0;
    }
    const int value = EffectRand();
    return value < 0 ? 0 : value % n;
}

EffectRandomSource SetEffectRandomSource(EffectRandomSource source)
{
    return std::exchange(Source(), std::move(source));
}
