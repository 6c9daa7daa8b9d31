#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Sound effect files as they come from the data files, made ready to play: a plain PCM WAV
// file is played as it is, compressed ones are decoded once into a PCM WAV file image. Pure
// functions over bytes; any thread.
namespace plat {

enum class SoundFileKind {
    PcmWave, // plays as it is
    AdpcmWave, // IMA or MS ADPCM inside a WAV file
    Mpeg, // MPEG audio frames, bare (optionally behind an ID3 tag) or inside a WAV file (format tag 0x55)
    Other, // anything else: kept as it is; it will not play
};

// Decoded sound longer than this (about six minutes of 44.1 kHz stereo) is refused, so a small
// damaged file cannot make the decoder fill the memory.
inline constexpr std::size_t kMaxDecodedSoundBytes = 64u << 20;

SoundFileKind IdentifySoundFile(std::span<const std::uint8_t> bytes);

// Decodes an ADPCM WAV or an MPEG audio file image into a 16-bit PCM WAV file image. nullopt
// when the file is of another kind, is damaged (a block or frame the decoder refuses, no sound
// at all, a change of format inside the file) or decodes to more than kMaxDecodedSoundBytes.
std::optional<std::vector<std::uint8_t>> DecodeSoundFile(std::span<const std::uint8_t> bytes);

// A canonical WAV file image: "RIFF", "WAVE", a 16-byte "fmt " chunk (format tag 1) and one
// "data" chunk holding `pcm` (little-endian samples, channels interleaved).
std::vector<std::uint8_t> MakePcmWave(
    std::uint32_t rateHz, std::uint16_t channels, std::uint16_t bitsPerSample, std::span<const std::uint8_t> pcm);

} // namespace plat
