#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace plat {

// The format of a WAV file image, as far as playing it needs.
struct WaveInfo {
    std::uint16_t formatTag = 0; // 1 PCM, 2 MS ADPCM, 0x11 IMA ADPCM
    std::uint16_t channels = 0;
    std::uint32_t rateHz = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint32_t dataBytes = 0; // the sound data present, at most what the data chunk declares

    std::uint32_t DurationMs() const;
};

// The two chunks of a WAV file image that matter: the format description and the sound data
// (cut to the bytes present when the file is shorter than the chunk declares).
struct WaveChunks {
    std::span<const std::uint8_t> format;
    std::span<const std::uint8_t> data;
};

// Walks the chunks of a WAV file image up to "data"; nullopt when the bytes are not RIFF WAVE,
// a chunk before "data" passes the end, or "fmt " does not come before "data".
std::optional<WaveChunks> FindWaveChunks(std::span<const std::uint8_t> bytes);

// Reads the header of a WAV file image: "RIFF", size, "WAVE", then chunks of a 4-byte id, a
// 32-bit little-endian size and the data padded to an even length. "fmt " holds the format
// tag, channels, rate, bytes per second, block align and bits per sample; "data" the sound.
// nullopt when the bytes are not a WAV file of a format we play, or the chunks do not fit.
std::optional<WaveInfo> ReadWaveInfo(std::span<const std::uint8_t> bytes);

} // namespace plat
