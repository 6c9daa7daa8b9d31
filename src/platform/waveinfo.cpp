/*
 * Finds the format and sound chunks of a WAV image in memory and turns them into playback facts.
 * ReadWaveInfo relies on FindWaveChunks for the layout, then decodes the format fields and rejects
 * values outside the accepted ranges. The chunk spans are views, so the image must outlive them.
 */
#include "platform/waveinfo.h"

#include "nlib/bytereader.h"

#include <algorithm>
#include <string_view>

namespace plat {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kMsAdpcm = 2;
constexpr std::uint16_t kImaAdpcm = 0x11;
constexpr std::uint32_t kMaxRateHz = 384000;

bool IsTag(std::span<const std::uint8_t> bytes, std::string_view tag)
{
    // The length test comes first because std::equal would read past a shorter span.
    return bytes.size() == 4 && std::equal(tag.begin(), tag.end(), bytes.begin());
}

} // namespace

std::uint32_t WaveInfo::DurationMs() const
{
    if (bytesPerSecond == 0) {
        return 0;
    }
    // The product is taken in 64 bits, as 32 would overflow above 4294967 bytes. 441000 bytes at
    // 176400 per second give 2500 ms.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(dataBytes) * 1000u / bytesPerSecond);
}

std::optional<WaveChunks> FindWaveChunks(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    if (!IsTag(reader.ReadSpan(4), "RIFF")) {
        return std::nullopt;
    }
    reader.ReadU32(); // the RIFF size is often wrong in the wild; the chunks are what counts
    if (!IsTag(reader.ReadSpan(4), "WAVE")) {
        return std::nullopt;
    }
    WaveChunks chunks;
    bool haveFormat = false;
    while (reader.Remaining() >= 8) {
        const auto id = reader.ReadSpan(4);
        const std::uint32_t size = reader.ReadU32();
        if (IsTag(id, "data")) {
            if (!haveFormat) {
                return std::nullopt;
            }
            // A cut-off "data" chunk is kept up to the bytes present, while any earlier chunk that
            // overruns is refused below.
            chunks.data = reader.ReadSpan(std::min<std::size_t>(size, reader.Remaining()));
            return chunks;
        }
        if (size > reader.Remaining()) {
            return std::nullopt;
        }
        const auto body = reader.ReadSpan(size);
        // A chunk of 5 bytes is followed by one pad byte; a pad missing at the very end is
        // tolerated.
        reader.Skip(std::min<std::size_t>(size & 1u, reader.Remaining()));
        if (IsTag(id, "fmt ")) {
            chunks.format = body;
            haveFormat = true;
        }
    }
    return std::nullopt;
}

std::optional<WaveInfo> ReadWaveInfo(std::span<const std::uint8_t> bytes)
{
    const auto chunks = FindWaveChunks(bytes);
    if (!chunks) {
        return std::nullopt;
    }
    WaveInfo info;
    NByteReader format(chunks->format);
    info.formatTag = format.ReadU16();
    info.channels = format.ReadU16();
    info.rateHz = format.ReadU32();
    info.bytesPerSecond = format.ReadU32();
    // These two values are not kept, but reading them makes a format chunk under 16 bytes fail.
    format.ReadU16(); // block align
    format.ReadU16(); // bits per sample
    info.dataBytes = static_cast<std::uint32_t>(chunks->data.size());
    const bool knownFormat = info.formatTag == kPcm || info.formatTag == kMsAdpcm || info.formatTag == kImaAdpcm;
    if (format.Failed() || !knownFormat || info.channels == 0 || info.channels > 8 || info.rateHz == 0
        || info.rateHz > kMaxRateHz || info.bytesPerSecond == 0 || info.dataBytes == 0) {
        return std::nullopt;
    }
    return info;
}

} // namespace plat
