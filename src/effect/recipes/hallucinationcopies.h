#pragma once

class CQenEffect;

// The copies that close in on the master: it is tinted yellow on every call, and every fifth
// frame a hallucination copy of it (player characters only) is put into the world at the spawn
// point (the effect's launch vector), which then moves halfway to the master. The world owns
// the copies; the effect keeps no list of them.
namespace recipe {

void SpawnHallucinationClones(CQenEffect& effect);

} // namespace recipe
