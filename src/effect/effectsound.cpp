/*
 * Hands each sound request either to an installed sink or to the sound manager, never to both;
 * with neither, the request is dropped.
 */
#include "effect/effectsound.h"

#include "appbase/soundmgr.h"

#include <utility>

namespace {
EffectWaveSink& Sink()
{
    static EffectWaveSink sink;
    return sink;
}
}

void EffectPlayWave(const SWaveRequest& request)
{
    if (const auto& sink = Sink()) {
        sink(request);
    } else if (g_SoundMgr) {
        g_SoundMgr->PlayWave(request);
    }
}

EffectWaveSink SetEffectWaveSink(EffectWaveSink sink)
{
    return std::exchange(Sink(), std::move(sink));
}
