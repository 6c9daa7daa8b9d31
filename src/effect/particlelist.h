#pragma once

#include "effect/effectmemorymgr.h"

#include <vector>

// Gives every particle of an effect's list back to its pool and empties the list.
template <class T> void FreeParticles(std::vector<T*>& particles)
{
    for (T* particle : particles) {
        FreeParticle(particle);
    }
    particles.clear();
}
