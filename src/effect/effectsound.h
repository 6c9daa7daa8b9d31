#pragma once

#include <functional>

struct SWaveRequest;

// The sound effects of effects. Plays through the sound manager when it exists, else nothing;
// a test installs a sink that records the requests (the wave name is only valid during the
// call). Main thread only.
void EffectPlayWave(const SWaveRequest& request);

// Replaces where requests go (an empty function restores the sound manager); returns the sink
// it replaced.
using EffectWaveSink = std::function<void(const SWaveRequest&)>;
EffectWaveSink SetEffectWaveSink(EffectWaveSink sink);
