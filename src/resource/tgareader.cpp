#include "resource/tgareader.h"

#include "nlib/bytereader.h"

#include <algorithm>

namespace {

// The 18-byte header: identification length at 0, colour-map type at 1, image type at 2,
// width (16-bit) at 12, height (16-bit) at 14, pixel depth at 16. The identification field
// follows, then the pixels, the first stored row the bottom row (the origin bits of the
// descriptor byte at 17 are not read). Type 10 data is a run of packets: a header byte h
// gives the count (h & 0x7F) + 1; with bit 7 set one pixel follows and repeats, else count
// pixels follow. Packets may cross rows but not the end of the picture.
constexpr std::size_t kHeaderBytes = 18;
constexpr std::uint8_t kTypeTrueColour = 2;
constexpr std::uint8_t kTypeRunLength = 10;

std::uint32_t PixelAt(const std::uint8_t* p, std::size_t bytesPerPixel)
{
    const std::uint32_t alpha = bytesPerPixel == 4 ? p[3] : 0xFF;
    return alpha << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Copies `count` raw pixels; false when the data ends first.
bool ReadRawPixels(NByteReader& reader, std::size_t bytesPerPixel, std::uint32_t* out, std::size_t count)
{
    const std::span<const std::uint8_t> bytes = reader.ReadSpan(count * bytesPerPixel);
    if (bytes.size() != count * bytesPerPixel) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = PixelAt(&bytes[i * bytesPerPixel], bytesPerPixel);
    }
    return true;
}

// The pixels in stored order (bottom row first); false when the data ends early or a packet
// runs past the picture.
bool ReadStoredPixels(
    NByteReader& reader, std::uint8_t type, std::size_t bytesPerPixel, std::vector<std::uint32_t>& stored)
{
    const std::size_t count = stored.size();
    if (type == kTypeTrueColour) {
        return ReadRawPixels(reader, bytesPerPixel, stored.data(), count);
    }
    for (std::size_t done = 0; done < count;) {
        const std::uint8_t header = reader.ReadU8();
        const std::size_t run = (header & 0x7Fu) + 1u;
        if (reader.Failed() || run > count - done) {
            return false;
        }
        if (header & 0x80u) {
            const std::span<const std::uint8_t> pixel = reader.ReadSpan(bytesPerPixel);
            if (pixel.size() != bytesPerPixel) {
                return false;
            }
            std::fill_n(stored.begin() + std::ptrdiff_t(done), run, PixelAt(pixel.data(), bytesPerPixel));
        } else if (!ReadRawPixels(reader, bytesPerPixel, &stored[done], run)) {
            return false;
        }
        done += run;
    }
    return true;
}

} // namespace

std::optional<SDecodedImage> ReadTga(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    const std::uint8_t idLength = reader.ReadU8();
    const std::uint8_t colourMapType = reader.ReadU8();
    const std::uint8_t type = reader.ReadU8();
    reader.Seek(12);
    const std::uint16_t width = reader.ReadU16();
    const std::uint16_t height = reader.ReadU16();
    const std::uint8_t depth = reader.ReadU8();
    if (reader.Failed() || !reader.Seek(kHeaderBytes) || !reader.Skip(idLength)) {
        return std::nullopt;
    }
    // Depths other than 24 and 32 would need their own pixel layouts; reading them as three
    // bytes a pixel only produces garbage.
    if (colourMapType != 0 || (type != kTypeTrueColour && type != kTypeRunLength) || (depth != 24 && depth != 32)
        || width == 0 || height == 0 || std::uint64_t(width) * height > kMaxImagePixels) {
        return std::nullopt;
    }
    // The data must be able to hold the picture before the picture is allocated: a raw pixel
    // a pixel, or at best one packet of a header and a pixel for every 128.
    const std::size_t bytesPerPixel = depth / 8u;
    const std::size_t count = std::size_t(width) * height;
    const std::size_t perPacket = type == kTypeTrueColour ? 1 : 128;
    const std::size_t packetBytes = type == kTypeTrueColour ? bytesPerPixel : bytesPerPixel + 1;
    if ((count + perPacket - 1) / perPacket > reader.Remaining() / packetBytes) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> stored(count);
    if (!ReadStoredPixels(reader, type, bytesPerPixel, stored)) {
        return std::nullopt;
    }
    SDecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(stored.size());
    for (std::size_t row = 0; row < height; ++row) {
        std::copy_n(stored.begin() + std::ptrdiff_t(row * width), width,
            image.pixels.begin() + std::ptrdiff_t((height - 1 - row) * width));
    }
    return image;
}
