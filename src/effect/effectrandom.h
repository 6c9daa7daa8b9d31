#pragma once

#include <functional>

// The random numbers of every effect. Effects draw them in the order their designs state, so
// a test scripts the exact sequence through SetEffectRandomSource. The default source is the
// actors' seedable generator; nobody can exploit it. No code may assume a largest value.
// Main thread only.

// A value in 0..2^31 - 1.
int EffectRand();
// EffectRand() % n; 0 for n of 0 or less (a modulus that comes from data may be 0).
int EffectRand(int n);

// Replaces the source (an empty function restores the default); returns the one it replaced.
using EffectRandomSource = std::function<int()>;
EffectRandomSource SetEffectRandomSource(EffectRandomSource source);
