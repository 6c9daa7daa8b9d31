#pragma once

#include <cstdint>
#include <vector>

// Short sounds the sample set synthesises, written as 16-bit mono PCM WAVE files at 8000 Hz
// like the set's other sounds. Every run writes the same bytes: the noise has a fixed seed.
namespace samplesound {

enum class EWave { Square, Saw };

// A tone gliding from `fromHz` to `toHz` over `ms` milliseconds, mixed with `noise` (0 to 1)
// of white noise, under an envelope that rises in 5 ms and falls away linearly to the end.
struct SGlide {
    std::uint32_t ms;
    double fromHz;
    double toHz;
    EWave wave;
    double noise;
};

// The glides played one after another, as one WAVE file.
std::vector<std::uint8_t> GlideWaveFile(const std::vector<SGlide>& glides);

} // namespace samplesound
