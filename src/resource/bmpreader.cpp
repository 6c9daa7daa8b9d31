#include "resource/bmpreader.h"

#include "nlib/bytereader.h"
#include "resource/bmpformat.h"

#include <algorithm>
#include <array>

namespace {

// Plain BMP layout: "BM" at 0, the pixel data offset (32-bit) at 10, the information header at
// 14 with its own size (32-bit) first: width (signed 32-bit) at 18, height (signed 32-bit) at
// 22, bits per pixel (16-bit) at 28, compression (32-bit) at 30, colours used (32-bit) at 46.
// Every header of 40 bytes or more keeps these fields there; the later ones (108 and 124 bytes)
// append colour masks and profiles. An 8-bit palette of four-byte entries (blue, green, red,
// reserved) follows the information header, whatever its size. The pixel data starts at its
// offset, which may leave room after the headers (a 24-bit file may carry a colour table there).
// Rows are padded to a multiple of four bytes.
constexpr std::size_t kInfoStart = 14;
constexpr std::uint32_t kMinInfoBytes = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::size_t kScrambledDataStart = 17;

using Palette = std::array<std::uint32_t, 256>;

std::uint32_t PaddedRow(std::uint64_t bytes)
{
    return static_cast<std::uint32_t>((bytes + 3) & ~std::uint64_t(3));
}

// Size checks shared by both variants.
bool AcceptableSize(std::int64_t width, std::int64_t height, bool exactSize)
{
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxImagePixels) {
        return false;
    }
    return !exactSize || (width == kExactImageSide && height == kExactImageSide);
}

void StartImage(SDecodedImage& out, std::int32_t width, std::int32_t height)
{
    out.width = width;
    out.height = height;
    out.pixels.assign(std::size_t(width) * std::size_t(height), 0);
}

// 8-bit rows, bottom row first, each index read through a 256-entry palette, so an index
// beyond the file's own entries reads black instead of foreign memory.
bool ReadIndexRows(
    NByteReader& reader, const Palette& palette, std::int32_t width, std::int32_t height, SDecodedImage& out)
{
    const std::uint32_t stride = PaddedRow(std::uint64_t(width));
    if (stride > kMaxBmpIndexRowBytes || std::uint64_t(stride) * std::uint64_t(height) > reader.Remaining()) {
        return false;
    }
    StartImage(out, width, height);
    for (std::int32_t row = 0; row < height; ++row) {
        const std::span<const std::uint8_t> line = reader.ReadSpan(stride);
        std::uint32_t* target = &out.pixels[std::size_t(height - 1 - row) * std::size_t(width)];
        for (std::int32_t x = 0; x < width; ++x) {
            target[x] = palette[line[std::size_t(x)]];
        }
    }
    return true;
}

EBmpResult ReadPlain(NByteReader& reader, bool exactSize, SDecodedImage& out)
{
    reader.Seek(10);
    const std::uint32_t dataOffset = reader.ReadU32();
    const std::uint32_t infoBytes = reader.ReadU32();
    const std::int32_t width = reader.ReadI32();
    const std::int32_t height = reader.ReadI32();
    reader.Skip(2);
    const std::uint16_t bitsPerPixel = reader.ReadU16();
    const std::uint32_t compression = reader.ReadU32();
    reader.Seek(46);
    const std::uint32_t coloursUsed = reader.ReadU32();
    // The smaller core header keeps its fields elsewhere; it is not read.
    const std::uint64_t paletteStart = kInfoStart + std::uint64_t(infoBytes);
    if (reader.Failed() || infoBytes < kMinInfoBytes || !reader.Seek(paletteStart)) {
        return EBmpResult::Malformed;
    }
    // The depth goes first, so a 16- or 32-bit file (bit fields or not) reports its depth.
    if (bitsPerPixel != 24 && bitsPerPixel != 8) {
        return EBmpResult::UnsupportedDepth;
    }
    // Run-length and bit-field files are not decoded; their bytes are no plain rows.
    if (compression != kUncompressed) {
        return EBmpResult::UnsupportedCompression;
    }
    if (!AcceptableSize(width, height, exactSize)) {
        return EBmpResult::Malformed;
    }
    if (bitsPerPixel == 8) {
        const std::uint64_t entries = coloursUsed == 0 ? 256 : coloursUsed;
        if (entries > 256 || dataOffset < paletteStart + entries * 4 || !reader.Has(entries * 4)) {
            return EBmpResult::Malformed;
        }
        Palette palette {};
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::uint32_t blue = reader.ReadU8();
            const std::uint32_t green = reader.ReadU8();
            const std::uint32_t red = reader.ReadU8();
            reader.Skip(1);
            palette[i] = OpaqueColour(red, green, blue);
        }
        if (!reader.Seek(dataOffset)) {
            return EBmpResult::Malformed;
        }
        return ReadIndexRows(reader, palette, width, height, out) ? EBmpResult::Ok : EBmpResult::Malformed;
    }
    const std::uint64_t stride = PaddedRow(std::uint64_t(width) * 3);
    if (dataOffset < paletteStart || !reader.Seek(dataOffset) || stride * std::uint64_t(height) > reader.Remaining()) {
        return EBmpResult::Malformed;
    }
    StartImage(out, width, height);
    for (std::int32_t row = 0; row < height; ++row) {
        const std::span<const std::uint8_t> line = reader.ReadSpan(stride);
        std::uint32_t* target = &out.pixels[std::size_t(height - 1 - row) * std::size_t(width)];
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &line[std::size_t(x) * 3];
            target[x] = OpaqueColour(p[2], p[1], p[0]);
        }
    }
    return EBmpResult::Ok;
}

EBmpResult ReadScrambled(NByteReader& reader, bool exactSize, SDecodedImage& out)
{
    reader.Seek(kScrambledBmpMarker.size());
    const std::uint32_t size = (reader.ReadU32() >> 1) - kScrambledBmpSizeKey;
    const std::uint8_t depth = reader.ReadU8();
    if (reader.Failed()) {
        return EBmpResult::Malformed;
    }
    if (depth != kScrambledBmpDepth24 && depth != kScrambledBmpDepth8) {
        return EBmpResult::UnsupportedDepth;
    }
    const std::int32_t width = std::int32_t(size >> 16);
    const std::int32_t height = std::int32_t(size & 0xFFFF) - 1;
    if (!AcceptableSize(width, height, exactSize)) {
        return EBmpResult::Malformed;
    }
    if (depth == kScrambledBmpDepth8) {
        const std::uint32_t count = reader.ReadU32();
        const std::uint64_t entries = count == 0 ? 256 : count;
        if (reader.Failed() || entries > 256 || !reader.Has(entries * 4)) {
            return EBmpResult::Malformed;
        }
        const std::span<const std::uint8_t> planeA = reader.ReadSpan(entries * 2);
        const std::span<const std::uint8_t> planeB = reader.ReadSpan(entries * 2);
        Palette palette {};
        for (std::size_t i = 0; i < entries; ++i) {
            palette[i] = OpaqueColour(planeB[2 * i + 1], planeA[2 * i], planeA[2 * i + 1]);
        }
        return ReadIndexRows(reader, palette, width, height, out) ? EBmpResult::Ok : EBmpResult::Malformed;
    }
    const std::size_t pixelCount = std::size_t(width) * std::size_t(height);
    if (!reader.Seek(kScrambledDataStart) || pixelCount > reader.Remaining() / 3) {
        return EBmpResult::Malformed;
    }
    const std::span<const std::uint8_t> greenRed = reader.ReadSpan(pixelCount * 2);
    const std::span<const std::uint8_t> blue = reader.ReadSpan(pixelCount);
    StartImage(out, width, height);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        out.pixels[i] = OpaqueColour(greenRed[2 * i + 1], greenRed[2 * i], blue[i]);
    }
    return EBmpResult::Ok;
}

} // namespace

EBmpResult ReadBmp(std::span<const std::uint8_t> bytes, bool exactSize, SDecodedImage& out)
{
    out = SDecodedImage {};
    NByteReader reader(bytes);
    EBmpResult result = EBmpResult::Malformed;
    const auto startsWith = [bytes](std::string_view text) {
        return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
    };
    if (startsWith(kScrambledBmpMarker)) {
        result = ReadScrambled(reader, exactSize, out);
    } else if (startsWith("BM")) {
        result = ReadPlain(reader, exactSize, out);
    }
    if (result != EBmpResult::Ok) {
        out = SDecodedImage {};
    }
    return result;
}
