/*
 * Installs a sound sink that appends each request to a list, and puts the previous sink back when
 * destroyed.
 */
#pragma once

#include "appbase/soundmgr.h"
#include "effect/effectsound.h"

#include <string>
#include <vector>

// Records the effects' sound requests (with their wave names copied) while it lives.
class WaveRecorder {
public:
    struct SWave {
        std::string name;
        float x, y, z;
    };

    WaveRecorder()
    {
        m_previous = SetEffectWaveSink(
            [this](const SWaveRequest& request) { waves.push_back({ std::string(request.waveName), request.x, request.y, request.z }); });
    }
    ~WaveRecorder() { SetEffectWaveSink(std::move(m_previous)); }
    // The installed sink holds this object's address, so a copy would record nothing and would
    // restore the previous sink twice.
    WaveRecorder(const WaveRecorder&) = delete;
    WaveRecorder& operator=(const WaveRecorder&) = delete;

    std::vector<SWave> waves;

private:
    EffectWaveSink m_previous;
};
