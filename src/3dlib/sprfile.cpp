/*
 * Parses a sprite file from memory into palette images, 32-bit images and a palette. ReadSprFile
 * checks the header, cuts the palette off the end and walks the images with one reader. Each image
 * starts where the one before it ended, so the first bad image ends the whole read. Counts and
 * sizes are held against the bytes left before memory is sized by them.
 */
#include "3dlib/sprfile.h"

#include "3dlib/spritepixels.h"
#include "nlib/bytereader.h"

#include <bit>
#include <cstring>

namespace {

// The stored size and marks of an image of width x height, halved as asked.
template <class Image>
void StoreSize(Image& image, std::uint32_t width, std::uint32_t height, bool halveWidth, bool halveHeight)
{
    // The casts fit because ReadSize has refused sides above 32767. Halving drops the remainder: 5
    // becomes 2, and 1 becomes 0.
    image.width = std::int16_t(halveWidth ? width / 2 : width);
    image.height = std::int16_t(halveHeight ? height / 2 : height);
    image.halfWidth = halveWidth ? 1 : 0;
    image.halfHeight = halveHeight ? 1 : 0;
}

// A side of 0 is accepted, so the callers must cope with images without pixels.
bool ReadSize(NByteReader& reader, std::uint32_t& width, std::uint32_t& height)
{
    width = reader.ReadU16();
    height = reader.ReadU16();
    return !reader.Failed() && width <= sprfile::kMaxSide && height <= sprfile::kMaxSide;
}

// Whatever the version, the result is zero-run coded. Plain indexes are coded here, and a 0x201
// stream is kept as stored unless a side is halved.
bool ReadPaletteImage(
    NByteReader& reader, std::uint16_t version, bool halveWidth, bool halveHeight, SSprPaletteImage& image)
{
    std::uint32_t width = 0, height = 0;
    if (!ReadSize(reader, width, height)) {
        return false;
    }
    const std::uint64_t pixelCount = std::uint64_t(width) * height;
    std::span<const std::uint8_t> stored;
    if (version >= 0x201) {
        const std::uint16_t codedBytes = reader.ReadU16();
        stored = reader.ReadSpan(codedBytes);
        // A stream too short for the image is refused before anything is sized by the image.
        if (reader.Failed() || pixelCount > MaxZeroRunPixels(codedBytes)) {
            return false;
        }
    } else {
        // Below 0x201 each pixel is one byte, so the pixel count is also the byte count.
        if (pixelCount > reader.Remaining()) {
            return false;
        }
        stored = reader.ReadSpan(std::size_t(pixelCount));
    }
    const bool halve = halveWidth || halveHeight;
    if (!halve) {
        image.coded
            = version >= 0x201 ? std::vector<std::uint8_t>(stored.begin(), stored.end()) : EncodeZeroRuns(stored);
    } else {
        // Declared outside the branch because stored may point into it until the shrunk image has
        // been coded. Shrinking needs plain indexes, so a coded stream is decoded first and coded
        // again afterwards.
        std::vector<std::uint8_t> decoded;
        if (version >= 0x201) {
            decoded = DecodeZeroRuns(stored, std::size_t(pixelCount));
            stored = decoded;
        }
        image.coded = EncodeZeroRuns(ShrinkImage(stored, width, height, halveWidth, halveHeight));
    }
    StoreSize(image, width, height, halveWidth, halveHeight);
    return true;
}

bool ReadColorImage(NByteReader& reader, bool halveWidth, bool halveHeight, SSprColorImage& image)
{
    std::uint32_t width = 0, height = 0;
    // The bytes left are divided by the four bytes of a pixel: with 399 left, 99 pixels fit and a
    // 10 x 10 image is refused.
    if (!ReadSize(reader, width, height) || std::uint64_t(width) * height > reader.Remaining() / 4) {
        return false;
    }
    // The pixels stay at full size even when halving is asked for; only the stored size and marks
    // change. An 8-wide image halved across has fullWidth 8 and width 4.
    image.fullWidth = width;
    image.fullHeight = height;
    image.pixels.resize(std::size_t(width) * height);
    const std::uint8_t* source = reader.ReadSpan(image.pixels.size() * 4).data();
    const std::size_t rowBytes = std::size_t(width) * 4;
    // An empty image has no buffer to copy into (memcpy takes no null pointer, even for 0 bytes).
    for (std::uint32_t row = image.pixels.empty() ? 0 : height; row-- > 0; source += rowBytes) {
        // The file begins with the lowest row, so the target row counts down while the source
        // moves forward. With height 3 the rows are filled in the order 2, 1, 0.
        std::uint32_t* target = image.pixels.data() + std::size_t(row) * width;
        std::memcpy(target, source, rowBytes);
        // Bytes alpha, blue, green, red read as one little-endian word, turned by a byte.
        for (std::uint32_t column = 0; column < width; ++column) {
            // Bytes 80 10 20 30 (hex) are read as 0x30201080 and become 0x80302010: alpha 80, red
            // 30, green 20, blue 10.
            target[column] = std::rotr(target[column], 8);
        }
    }
    StoreSize(image, width, height, halveWidth, halveHeight);
    return true;
}

} // namespace

// A wrong magic or version leaves out untouched. After Malformed it may hold the images read so
// far, so callers must look at the result before using it.
ESprReadResult ReadSprFile(std::span<const std::uint8_t> bytes, bool halveWidth, bool halveHeight, SSprFile& out)
{
    NByteReader header(bytes);
    const std::uint8_t magic0 = header.ReadU8(), magic1 = header.ReadU8();
    const std::uint16_t version = header.ReadU16();
    const std::uint16_t paletteImageCount = header.ReadU16();
    if (header.Failed() || magic0 != 'S' || magic1 != 'P') {
        return ESprReadResult::IllegalFormat;
    }
    if (version > sprfile::kMaxVersion) {
        return ESprReadResult::UnsupportedVersion;
    }
    out = SSprFile {};
    out.version = version;
    out.paletteImageCount = paletteImageCount;
    // The palette closes the file: the images must lie before it.
    std::span<const std::uint8_t> body = bytes;
    if (version >= 0x101) {
        // Header and palette need 6 + 1024 bytes. With fewer, the palette would overlap the header
        // or start before the file.
        if (bytes.size() < 6 + sprfile::kPaletteBytes) {
            return ESprReadResult::Malformed;
        }
        body = bytes.first(bytes.size() - sprfile::kPaletteBytes);
        const auto palette = bytes.last(sprfile::kPaletteBytes);
        std::copy(palette.begin(), palette.end(), out.palette.begin());
        out.hasPalette = true;
    }
    // A second reader works on the bytes without the palette, so no image can run into it. The six
    // header bytes are already known and skipped.
    NByteReader reader(body);
    reader.Skip(6);
    const std::uint16_t colorImageCount = version >= 0x200 ? reader.ReadU16() : 0;
    if (reader.Failed()) {
        return ESprReadResult::Malformed;
    }
    // Every image takes at least its four size bytes.
    if (std::uint32_t(paletteImageCount) + colorImageCount > reader.Remaining() / 4) {
        return ESprReadResult::Malformed;
    }
    // The count has passed the check above, so a short file cannot ask for a large array.
    out.paletteImages.resize(paletteImageCount);
    for (SSprPaletteImage& image : out.paletteImages) {
        if (!ReadPaletteImage(reader, version, halveWidth, halveHeight, image)) {
            return ESprReadResult::Malformed;
        }
    }
    out.colorImages.resize(colorImageCount);
    for (SSprColorImage& image : out.colorImages) {
        if (!ReadColorImage(reader, halveWidth, halveHeight, image)) {
            return ESprReadResult::Malformed;
        }
    }
    // Bytes left over after the last image are ignored.
    return ESprReadResult::Ok;
}
