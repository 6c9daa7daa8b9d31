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
    return bytes.size() == 4 && std::equal(tag.begin(), tag.end(), bytes.begin());
}

} // namespace

std::uint32_t WaveInfo::DurationMs() const
{
    if (bytesPerSecond == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(dataBytes) * 1000u / bytesPerSecond);
}

std::optional<WaveInfo> ReadWaveInfo(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    if (!IsTag(reader.ReadSpan(4), "RIFF")) {
        return std::nullopt;
    }
    reader.ReadU32(); // the RIFF size is often wrong in the wild; the chunks are what counts
    if (!IsTag(reader.ReadSpan(4), "WAVE")) {
        return std::nullopt;
    }
    WaveInfo info;
    bool haveFormat = false;
    while (reader.Remaining() >= 8) {
        const auto id = reader.ReadSpan(4);
        const std::uint32_t size = reader.ReadU32();
        if (IsTag(id, "data")) {
            if (!haveFormat) {
                return std::nullopt;
            }
            info.dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, reader.Remaining()));
            return info.dataBytes > 0 ? std::optional<WaveInfo>(info) : std::nullopt;
        }
        if (size > reader.Remaining()) {
            return std::nullopt;
        }
        NByteReader chunk(reader.ReadSpan(size));
        reader.Skip(std::min<std::size_t>(size & 1u, reader.Remaining()));
        if (IsTag(id, "fmt ")) {
            info.formatTag = chunk.ReadU16();
            info.channels = chunk.ReadU16();
            info.rateHz = chunk.ReadU32();
            info.bytesPerSecond = chunk.ReadU32();
            chunk.ReadU16(); // block align
            chunk.ReadU16(); // bits per sample
            const bool knownFormat
                = info.formatTag == kPcm || info.formatTag == kMsAdpcm || info.formatTag == kImaAdpcm;
            if (chunk.Failed() || !knownFormat || info.channels == 0 || info.channels > 8 || info.rateHz == 0
                || info.rateHz > kMaxRateHz || info.bytesPerSecond == 0) {
                return std::nullopt;
            }
            haveFormat = true;
        }
    }
    return std::nullopt;
}

} // namespace plat
