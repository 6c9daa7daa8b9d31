#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Sound file fixtures built in code.

// A RIFF WAVE image with one "fmt " chunk (`extra` appended to its 16 bytes) and one "data"
// chunk.
std::vector<std::uint8_t> MakeWaveFile(std::uint16_t formatTag, std::uint16_t channels, std::uint32_t rateHz,
    std::uint32_t bytesPerSecond, std::uint16_t blockAlign, std::uint16_t bits, const std::vector<std::uint8_t>& extra,
    const std::vector<std::uint8_t>& data);

// 16-bit mono PCM at 8000 Hz: a square wave of `ms` milliseconds.
std::vector<std::uint8_t> PcmWaveFile(std::uint32_t ms);

// Mono IMA ADPCM at 8000 Hz in blocks of 256 bytes (505 samples, about 63 ms): each block
// starts at `firstSample` with `stepIndex`, and its 252 bytes of codes alternate the two
// given bytes.
std::vector<std::uint8_t> ImaAdpcmWaveFile(
    int blocks, std::int16_t firstSample, std::uint8_t stepIndex, std::array<std::uint8_t, 2> codes);

// Bare MPEG-1 layer III frames of silence: 44.1 kHz mono at 128 kbit/s, 417 bytes and 1152
// samples each, with zero side information (no sound data in any granule).
std::vector<std::uint8_t> Mp3SilenceFrames(int frames);
