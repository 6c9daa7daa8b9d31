#include "platform/sounddecode.h"

#include "nlib/bytereader.h"
#include "platform/waveinfo.h"

#include <SDL.h>
#include <climits>
#include <cstring>
#include <memory>
#include <mpg123.h>

namespace plat {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kMsAdpcmFormat = 2;
constexpr std::uint16_t kImaAdpcmFormat = 0x11;
constexpr std::uint16_t kMpegLayer3 = 0x55;
constexpr std::uint16_t kMpeg = 0x50;

// An MPEG audio frame header: 11 sync bits, a version other than "reserved", a layer, a
// bit rate other than "bad" and a sample rate other than "reserved".
bool IsMpegFrameHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int version = (bytes[1] >> 3) & 3;
    const int layer = (bytes[1] >> 1) & 3;
    const int bitRate = bytes[2] >> 4;
    const int sampleRate = (bytes[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}

bool IsId3Tag(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
}

std::optional<std::uint16_t> WaveFormatTag(std::span<const std::uint8_t> bytes)
{
    const auto chunks = FindWaveChunks(bytes);
    if (!chunks) {
        return std::nullopt;
    }
    NByteReader format(chunks->format);
    const std::uint16_t tag = format.ReadU16();
    return format.Failed() ? std::nullopt : std::optional<std::uint16_t>(tag);
}

// The bytes of a PCM WAVE image's header; the samples follow it.
constexpr std::size_t kWaveHeaderBytes = 44;

void PutU16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t v)
{
    PutU16(at, static_cast<std::uint16_t>(v));
    PutU16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Writes the 44-byte header of a PCM WAVE image over the start of `image`, whose samples
// follow it.
void WritePcmWaveHeader(
    std::vector<std::uint8_t>& image, std::uint32_t rateHz, std::uint16_t channels, std::uint16_t bitsPerSample)
{
    const auto dataBytes = static_cast<std::uint32_t>(image.size() - kWaveHeaderBytes);
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * ((bitsPerSample + 7) / 8));
    std::uint8_t* at = image.data();
    std::memcpy(at, "RIFF", 4);
    PutU32(at + 4, static_cast<std::uint32_t>(kWaveHeaderBytes - 8) + dataBytes);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    PutU32(at + 16, 16);
    PutU16(at + 20, kPcmFormat);
    PutU16(at + 22, channels);
    PutU32(at + 24, rateHz);
    PutU32(at + 28, rateHz * blockAlign);
    PutU16(at + 32, blockAlign);
    PutU16(at + 34, bitsPerSample);
    std::memcpy(at + 36, "data", 4);
    PutU32(at + 40, dataBytes);
}

// The WAV file image up to the end of its sound data, with the data chunk's size (and the RIFF
// size) set to the bytes present. SDL's loader allocates what the data chunk declares before it
// reads, so a small file that claims gigabytes would ask for them.
std::optional<std::vector<std::uint8_t>> WithPresentDataSize(std::span<const std::uint8_t> bytes)
{
    const auto chunks = FindWaveChunks(bytes);
    if (!chunks || chunks->data.empty()) {
        return std::nullopt;
    }
    const auto dataAt = static_cast<std::size_t>(chunks->data.data() - bytes.data());
    std::vector<std::uint8_t> image(bytes.begin(), bytes.begin() + std::ptrdiff_t(dataAt + chunks->data.size()));
    PutU32(image.data() + 4, static_cast<std::uint32_t>(image.size() - 8));
    PutU32(image.data() + dataAt - 4, static_cast<std::uint32_t>(chunks->data.size()));
    return image;
}

// ADPCM through SDL's WAV loader, which needs no audio device. Its buffer is copied into the
// image and freed at once.
std::optional<std::vector<std::uint8_t>> DecodeAdpcm(std::span<const std::uint8_t> bytes)
{
    const auto wave = WithPresentDataSize(bytes);
    if (!wave || wave->size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    SDL_AudioSpec sampleFormat {};
    Uint8* pcm = nullptr;
    Uint32 pcmBytes = 0;
    if (!SDL_LoadWAV_RW(
            SDL_RWFromConstMem(wave->data(), static_cast<int>(wave->size())), 1, &sampleFormat, &pcm, &pcmBytes)) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> image;
    if (sampleFormat.format == AUDIO_S16LSB && pcmBytes > 0 && pcmBytes <= kMaxDecodedSoundBytes) {
        image = MakePcmWave(static_cast<std::uint32_t>(sampleFormat.freq), sampleFormat.channels, 16, { pcm, pcmBytes });
    }
    SDL_FreeWAV(pcm);
    return image;
}

struct SMpg123Delete {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// MPEG audio through libmpg123, fed the whole file at once and asked for 16-bit samples at
// the file's own rate and channel count. The samples go straight into the WAVE image after
// room for its header, which is sized once from the library's length estimate (exact with an
// Info frame or for constant bit rates, else a guess from the file size) so that a long sound
// is not copied again and again as it grows.
std::optional<std::vector<std::uint8_t>> DecodeMpeg(std::span<const std::uint8_t> bytes)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, SMpg123Delete> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        return std::nullopt;
    }
    mpg123_handle* mh = handle.get();
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (bytes.size() > static_cast<std::size_t>(LONG_MAX) || mpg123_open_feed(mh) != MPG123_OK
        || mpg123_set_filesize(mh, static_cast<off_t>(bytes.size())) != MPG123_OK
        || mpg123_feed(mh, bytes.data(), bytes.size()) != MPG123_OK) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> image(kWaveHeaderBytes);
    long rateHz = 0;
    int channels = 0;
    unsigned char block[16384];
    while (true) {
        std::size_t done = 0;
        const int result = mpg123_read(mh, block, sizeof block, &done);
        // The last samples may come with the answer that the feed has run dry.
        if (done > kMaxDecodedSoundBytes - (image.size() - kWaveHeaderBytes)) {
            return std::nullopt;
        }
        image.insert(image.end(), block, block + done);
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0;
            int encoding = 0;
            mpg123_getformat(mh, &newRate, &newChannels, &encoding);
            if (channels != 0 && (newRate != rateHz || newChannels != channels)) {
                return std::nullopt;
            }
            rateHz = newRate;
            channels = newChannels;
            const off_t samples = mpg123_length(mh);
            if (samples > 0) {
                const std::uint64_t expected = std::uint64_t(samples) * std::uint64_t(channels) * 2;
                image.reserve(kWaveHeaderBytes + std::min<std::uint64_t>(expected, kMaxDecodedSoundBytes));
            }
        } else if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            break;
        } else if (result != MPG123_OK) {
            return std::nullopt;
        }
    }
    if (image.size() == kWaveHeaderBytes || channels <= 0) {
        return std::nullopt;
    }
    WritePcmWaveHeader(image, static_cast<std::uint32_t>(rateHz), static_cast<std::uint16_t>(channels), 16);
    return image;
}

} // namespace

SoundFileKind IdentifySoundFile(std::span<const std::uint8_t> bytes)
{
    if (const auto tag = WaveFormatTag(bytes)) {
        switch (*tag) {
        case kPcmFormat:
            return SoundFileKind::PcmWave;
        case kMsAdpcmFormat:
        case kImaAdpcmFormat:
            return SoundFileKind::AdpcmWave;
        case kMpeg:
        case kMpegLayer3:
            return SoundFileKind::Mpeg;
        default:
            return SoundFileKind::Other;
        }
    }
    return IsId3Tag(bytes) || IsMpegFrameHeader(bytes) ? SoundFileKind::Mpeg : SoundFileKind::Other;
}

std::optional<std::vector<std::uint8_t>> DecodeSoundFile(std::span<const std::uint8_t> bytes)
{
    switch (IdentifySoundFile(bytes)) {
    case SoundFileKind::AdpcmWave:
        return DecodeAdpcm(bytes);
    case SoundFileKind::Mpeg:
        if (const auto chunks = FindWaveChunks(bytes)) {
            return DecodeMpeg(chunks->data);
        }
        return DecodeMpeg(bytes);
    default:
        return std::nullopt;
    }
}

std::vector<std::uint8_t> MakePcmWave(
    std::uint32_t rateHz, std::uint16_t channels, std::uint16_t bitsPerSample, std::span<const std::uint8_t> pcm)
{
    std::vector<std::uint8_t> image(kWaveHeaderBytes + pcm.size());
    if (!pcm.empty()) {
        std::memcpy(image.data() + kWaveHeaderBytes, pcm.data(), pcm.size());
    }
    WritePcmWaveHeader(image, rateHz, channels, bitsPerSample);
    return image;
}

} // namespace plat
