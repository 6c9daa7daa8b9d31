/*
 * Builds sound data in memory. MakeWaveFile writes the RIFF container around any format, and the
 * PCM and ADPCM builders make their sample bytes and hand them to it. The MP3 frames stand alone,
 * without a container.
 */
#include "support/wavewriter.h"

#include "support/bytewriter.h"

std::vector<std::uint8_t> MakeWaveFile(std::uint16_t formatTag, std::uint16_t channels, std::uint32_t rateHz,
    std::uint32_t bytesPerSecond, std::uint16_t blockAlign, std::uint16_t bits, const std::vector<std::uint8_t>& extra,
    const std::vector<std::uint8_t>& data)
{
    ByteWriter w;
    w.Bytes("RIFF").U32(0).Bytes("WAVE");
    w.Bytes("fmt ").U32(static_cast<std::uint32_t>(16 + extra.size()));
    w.U16(formatTag).U16(channels).U32(rateHz).U32(bytesPerSecond).U16(blockAlign).U16(bits);
    for (std::uint8_t b : extra) {
        w.U8(b);
    }
    w.Bytes("data").U32(static_cast<std::uint32_t>(data.size()));
    for (std::uint8_t b : data) {
        w.U8(b);
    }
    // The RIFF size leaves out the first 8 bytes and is known only now. With 10 data bytes and no
    // extra, the file has 54 bytes and 46 is written at offset 4.
    w.PatchU32(4, static_cast<std::uint32_t>(w.Size() - 8));
    return w.Data();
}

std::vector<std::uint8_t> PcmWaveFile(std::uint32_t ms)
{
    std::vector<std::uint8_t> data;
    // 8000 Hz is 8 samples per millisecond. The sign flips every 10 samples, so a full wave takes
    // 20 samples, which is 400 Hz.
    for (std::uint32_t i = 0; i < 8 * ms; ++i) {
        const std::int16_t sample = (i / 10) % 2 ? 8000 : -8000;
        data.push_back(static_cast<std::uint8_t>(sample));
        data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8));
    }
    return MakeWaveFile(1, 1, 8000, 16000, 2, 16, {}, data);
}

std::vector<std::uint8_t> ImaAdpcmWaveFile(
    int blocks, std::int16_t firstSample, std::uint8_t stepIndex, std::array<std::uint8_t, 2> codes)
{
    std::vector<std::uint8_t> data;
    const auto first = static_cast<std::uint16_t>(firstSample);
    for (int b = 0; b < blocks; ++b) {
        data.insert(data.end(),
            { static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8), stepIndex, 0 });
        // Each byte holds two 4-bit codes, so 252 bytes give 504 samples. With the one in the
        // block header that makes the 505 declared below as 0xF9, 0x01.
        for (int i = 0; i < 252; ++i) {
            data.push_back(codes[static_cast<std::size_t>(i % 2)]);
        }
    }
    // cbSize 2, then 505 samples per block
    return MakeWaveFile(0x11, 1, 8000, 4055, 256, 4, { 2, 0, 0xF9, 0x01 }, data);
}

std::vector<std::uint8_t> Mp3SilenceFrames(int frames)
{
    // Integer division drops the fraction: 417.96 becomes 417, the length of a frame without
    // padding.
    constexpr std::size_t kFrameBytes = 144 * 128000 / 44100;
    std::vector<std::uint8_t> bytes;
    for (int f = 0; f < frames; ++f) {
        // sync, MPEG-1, layer III, no CRC; 128 kbit/s, 44.1 kHz, no padding; mono
        bytes.insert(bytes.end(), { 0xFF, 0xFB, 0x90, 0xC0 });
        bytes.resize(bytes.size() + kFrameBytes - 4, 0);
    }
    return bytes;
}
