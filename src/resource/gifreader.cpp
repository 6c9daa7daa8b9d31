#include "resource/gifreader.h"

#include "nlib/bytereader.h"
#include "resource/decodedimage.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// GIF layout as read here: "GIF" and a version at 0, the logical screen's width and height
// (16-bit) at 6 and 8, its flags at 10 (bit 7: a global colour table of 2^((flags & 7) + 1)
// red, green, blue entries follows at 13) and the background index at 11. Then blocks, each
// introduced by one byte: 0x21 an extension (label, then sub-blocks), 0x2C an image (left,
// top, width, height, flags with bit 7 for a local table and bit 6 for interlacing, the table,
// the LZW minimum code size and sub-blocks), 0x3B the trailer. Other bytes are skipped.
// Sub-blocks are a size byte and that many bytes, up to a zero size; data inside them may
// hold any byte value, so they are always stepped over by their sizes. A graphic control
// extension (first sub-block: packed flags with bit 0 for transparency, delay, transparent
// index) holds for every image after it up to the next one, as the game's pictures expect.
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kApplication = 0xFF;
constexpr std::uint16_t kMinDelay = 10;
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// An image above this many pixels (the canvas budget's) cannot be meant seriously.
constexpr std::uint64_t kMaxGifImagePixels = kMaxGifCanvasBytes / 4;

// 256 entries whatever the file's table holds, so every index reads a colour; entries the
// file does not give are 0.
using ColourTable = std::array<std::uint32_t, 256>;

bool ReadColourTable(NByteReader& reader, std::uint8_t flags, ColourTable& table)
{
    table.fill(0);
    const std::size_t entries = std::size_t(2) << (flags & 7);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t red = reader.ReadU8();
        const std::uint32_t green = reader.ReadU8();
        const std::uint32_t blue = reader.ReadU8();
        table[i] = OpaqueColour(red, green, blue);
    }
    return !reader.Failed();
}

// The row of the picture that stored row `stored` of an interlaced image holds: every 8th
// row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::size_t InterlacedRow(std::size_t stored, std::size_t height)
{
    constexpr std::size_t kStart[] = { 0, 4, 2, 1 };
    constexpr std::size_t kStep[] = { 8, 8, 4, 2 };
    for (int pass = 0; pass < 4; ++pass) {
        const std::size_t rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (stored < rows) {
            return kStart[pass] + stored * kStep[pass];
        }
        stored -= rows;
    }
    return height;
}

struct SFrameSettings {
    std::uint16_t delay = 0;
    bool transparent = false;
    std::uint8_t transparentIndex = 0;
};

// Steps over sub-blocks up to and including the zero size that ends them. False when the
// file ends first.
bool SkipSubBlocks(NByteReader& reader)
{
    for (std::uint8_t size = reader.ReadU8(); size != 0 && !reader.Failed(); size = reader.ReadU8()) {
        reader.Skip(size);
    }
    return !reader.Failed();
}

// Reads one extension after its introducer. False when the file ends inside it.
bool ReadExtension(NByteReader& reader, SFrameSettings& settings, SGifImage& image)
{
    const std::uint8_t label = reader.ReadU8();
    const std::span<const std::uint8_t> first = reader.ReadSpan(reader.ReadU8());
    if (reader.Failed()) {
        return false;
    }
    if (first.empty()) {
        return true; // its zero size ended the extension
    }
    if (label == kGraphicControl && first.size() >= 4) {
        NByteReader block(first);
        const std::uint8_t packed = block.ReadU8();
        settings.delay = std::max(block.ReadU16(), kMinDelay);
        settings.transparentIndex = block.ReadU8();
        settings.transparent = (packed & 1) != 0;
    } else if (label == kApplication) {
        const std::string_view id(reinterpret_cast<const char*>(first.data()), first.size());
        if (id.find("NETSCAPE") != std::string_view::npos) {
            // Its loop sub-block: id 1 and a 16-bit count.
            const std::span<const std::uint8_t> loop = reader.ReadSpan(reader.ReadU8());
            if (loop.empty()) {
                return !reader.Failed();
            }
            if (loop.size() >= 3 && loop[0] == 1) {
                const auto loops = std::uint16_t(loop[1] | loop[2] << 8);
                image.loopCount = loops == 0 ? 0 : std::uint16_t(loops + 1);
            }
        }
    }
    return SkipSubBlocks(reader);
}

// Reads one image block and appends its frame. False when the file ends inside the block or
// the frames would pass the canvas budget; an image whose data does not decode is dropped.
bool ReadImage(NByteReader& reader, const ColourTable& global, std::uint8_t background, const SFrameSettings& settings,
    SGifImage& image)
{
    const std::size_t left = reader.ReadU16();
    const std::size_t top = reader.ReadU16();
    const std::size_t width = reader.ReadU16();
    const std::size_t height = reader.ReadU16();
    const std::uint8_t flags = reader.ReadU8();
    ColourTable local;
    if ((flags & 0x80) && !ReadColourTable(reader, flags, local)) {
        return false;
    }
    const ColourTable& table = (flags & 0x80) ? local : global;
    const int minCodeSize = reader.ReadU8();
    std::vector<std::uint8_t> stream;
    for (std::uint8_t size = reader.ReadU8(); size != 0 && !reader.Failed(); size = reader.ReadU8()) {
        const std::span<const std::uint8_t> block = reader.ReadSpan(size);
        stream.insert(stream.end(), block.begin(), block.end());
    }
    if (reader.Failed()) {
        return false;
    }
    if (std::uint64_t(width) * height > kMaxGifImagePixels) {
        return true;
    }
    std::vector<std::uint8_t> indexes;
    if (DecodeLzw(minCodeSize, stream, width * height, indexes) <= 0) {
        return true;
    }
    const std::size_t screenWidth = std::size_t(image.width);
    const std::size_t screenHeight = std::size_t(image.height);
    const std::uint64_t canvasBytes = std::uint64_t(screenWidth) * screenHeight * 4;
    if (image.frames.size() >= kMaxGifFrames || canvasBytes * (image.frames.size() + 1) > kMaxGifCanvasBytes) {
        return false;
    }
    SGifFrame frame;
    frame.delay = settings.delay;
    if (image.frames.empty()) {
        frame.canvas.assign(screenWidth * screenHeight, table[background]);
    } else {
        frame.canvas = image.frames.back().canvas;
    }
    const bool keepTransparent = !image.frames.empty() && settings.transparent;
    const bool interlaced = (flags & 0x40) != 0;
    for (std::size_t stored = 0; stored < height && stored * width < indexes.size(); ++stored) {
        const std::size_t y = top + (interlaced ? InterlacedRow(stored, height) : stored);
        if (y >= screenHeight || left >= screenWidth) {
            continue;
        }
        const std::size_t columns = std::min({ width, indexes.size() - stored * width, screenWidth - left });
        const std::uint8_t* source = &indexes[stored * width];
        std::uint32_t* target = &frame.canvas[y * screenWidth + left];
        for (std::size_t x = 0; x < columns; ++x) {
            if (!keepTransparent || source[x] != settings.transparentIndex) {
                target[x] = table[source[x]];
            }
        }
    }
    image.frames.push_back(std::move(frame));
    return true;
}

} // namespace

int DecodeLzw(int minCodeSize, std::span<const std::uint8_t> stream, std::size_t limit, std::vector<std::uint8_t>& out)
{
    if (minCodeSize < 1 || minCodeSize >= kMaxCodeBits) {
        return -1;
    }
    // Entry c is the string of entry prefix[c] followed by suffix[c]; first[c] is its first
    // byte and length[c] its length. Prefixes always name older entries, so every chain ends.
    std::array<std::uint16_t, kTableSize> prefix {};
    std::array<std::uint8_t, kTableSize> suffix {};
    std::array<std::uint8_t, kTableSize> first {};
    std::array<std::uint16_t, kTableSize> length {};
    std::array<std::uint8_t, kTableSize> text {};
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    for (int code = 0; code < clearCode; ++code) {
        suffix[std::size_t(code)] = first[std::size_t(code)] = std::uint8_t(code);
        length[std::size_t(code)] = 1;
    }
    int width = minCodeSize + 1;
    int nextFree = clearCode + 2;
    int previous = -1;
    int lastLength = 0;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t position = 0;
    while (out.size() < limit) {
        while (bitCount < width && position < stream.size()) {
            bits |= std::uint32_t(stream[position++]) << bitCount;
            bitCount += 8;
        }
        if (bitCount < width) {
            break;
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        if (code == clearCode) {
            width = minCodeSize + 1;
            nextFree = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode) {
            return stream.size() - position > 1 ? -1 : lastLength;
        }
        if (code > nextFree || (code == nextFree && previous < 0)) {
            return -1;
        }
        if (previous >= 0 && nextFree < kTableSize) {
            const auto entry = std::size_t(nextFree);
            const auto before = std::size_t(previous);
            prefix[entry] = std::uint16_t(previous);
            suffix[entry] = code < nextFree ? first[std::size_t(code)] : first[before];
            first[entry] = first[before];
            length[entry] = std::uint16_t(length[before] + 1);
            ++nextFree;
        }
        const std::size_t count = length[std::size_t(code)];
        std::size_t walk = std::size_t(code);
        for (std::size_t i = count; i-- > 0;) {
            text[i] = suffix[walk];
            walk = prefix[walk];
        }
        out.insert(out.end(), text.begin(), text.begin() + std::ptrdiff_t(std::min(count, limit - out.size())));
        lastLength = int(count);
        previous = code;
        if (nextFree == (1 << width) && width < kMaxCodeBits) {
            ++width;
        }
    }
    return lastLength;
}

std::optional<SGifImage> ReadGif(std::span<const std::uint8_t> bytes, bool exactSize)
{
    if (bytes.size() < 3 || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F') {
        return std::nullopt;
    }
    NByteReader reader(bytes);
    reader.Seek(6);
    SGifImage image;
    image.width = reader.ReadU16();
    image.height = reader.ReadU16();
    const std::uint8_t flags = reader.ReadU8();
    const std::uint8_t background = reader.ReadU8();
    reader.Skip(1);
    if (reader.Failed() || image.width == 0 || image.height == 0
        || (exactSize && (image.width != kExactImageSide || image.height != kExactImageSide))
        || std::uint64_t(image.width) * std::uint64_t(image.height) * 4 > kMaxGifCanvasBytes) {
        return std::nullopt;
    }
    ColourTable global {};
    if ((flags & 0x80) && !ReadColourTable(reader, flags, global)) {
        return std::nullopt;
    }
    SFrameSettings settings;
    while (!reader.AtEnd()) {
        switch (reader.ReadU8()) {
        case kExtension:
            if (!ReadExtension(reader, settings, image)) {
                return std::nullopt;
            }
            break;
        case kImage:
            if (!ReadImage(reader, global, background, settings, image)) {
                return std::nullopt;
            }
            break;
        case kTrailer:
            if (image.frames.empty()) {
                return std::nullopt;
            }
            return image;
        default:
            break;
        }
    }
    return std::nullopt;
}
