/*
 * Synthesises each glide sample by sample and appends it to one PCM buffer, which MakeWaveFile
 * turns into the file. Phase and envelope restart with each glide, but the noise seed runs on, so
 * a glide's noise depends on the samples before it.
 */
#include "samplesound.h"

#include "support/wavewriter.h"

#include <algorithm>
#include <cmath>

namespace samplesound {

namespace {

constexpr double kRateHz = 8000;
constexpr double kPeak = 12000;
constexpr double kRiseMs = 5;

} // namespace

std::vector<std::uint8_t> GlideWaveFile(const std::vector<SGlide>& glides)
{
    std::vector<std::uint8_t> data;
    std::uint32_t seed = 0x2545F491;
    for (const SGlide& glide : glides) {
        // 100 ms gives 800 samples; 0 ms gives none, so the division by `samples` is never
        // reached.
        const auto samples = static_cast<std::uint32_t>(glide.ms * kRateHz / 1000);
        double phase = 0;
        for (std::uint32_t i = 0; i < samples; ++i) {
            const double at = double(i) / double(samples);
            // Summing steps keeps the wave unbroken while the pitch moves: 400 Hz adds 0.05 a
            // sample, a cycle every 20.
            phase += (glide.fromHz + (glide.toHz - glide.fromHz) * at) / kRateHz;
            phase -= std::floor(phase);
            const double tone = glide.wave == EWave::Square ? (phase < 0.5 ? 1.0 : -1.0) : 2.0 * phase - 1.0;
            seed = seed * 1664525u + 1013904223u;
            const double noise = double(seed >> 16) / 32768.0 - 1.0;
            const double ms = double(i) * 1000 / kRateHz;
            const double envelope = std::min(ms / kRiseMs, 1.0) * (1.0 - at);
            // The weights sum to one, so with `noise` from 0 to 1 the value stays within kPeak and
            // fits 16 bits.
            const double value = kPeak * envelope * (tone * (1.0 - glide.noise) + noise * glide.noise);
            const auto sample = static_cast<std::int16_t>(std::lround(value));
            // Low byte first, as WAVE stores PCM.
            data.push_back(static_cast<std::uint8_t>(sample));
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8));
        }
    }
    return MakeWaveFile(
        1, 1, static_cast<std::uint32_t>(kRateHz), static_cast<std::uint32_t>(kRateHz) * 2, 2, 16, {}, data);
}

} // namespace samplesound
