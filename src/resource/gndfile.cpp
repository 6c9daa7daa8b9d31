/*
 * Turns the bytes of a terrain file into plain arrays and gives light maps back in one layout,
 * whichever way the file stored them. The parser reads strictly in file order, and before each
 * list is allocated its count is checked against the bytes left, so a damaged count ends in an
 * empty result and not in a huge allocation. Light maps are either copied whole or put together
 * from four packed blocks when asked for. The block functions at the end read and write the same
 * 5-bit layout, so a change to one side needs the same change to the other.
 */
#include "resource/gndfile.h"

#include "nlib/bytereader.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// A signed count of records of recordBytes each that must fit the rest of the file.
bool CountFits(const NByteReader& reader, std::int32_t count, std::size_t recordBytes)
{
    // Dividing the remaining bytes avoids a product that could overflow. With 119 bytes left and
    // 40-byte records the limit is 2, so a count of 3 is refused. The sign test must come before
    // the cast, which would turn -1 into a huge number.
    return !reader.Failed() && count >= 0 && static_cast<std::size_t>(count) <= reader.Remaining() / recordBytes;
}

void ReadSurface(NByteReader& reader, SGndSurface& surface)
{
    for (float& u : surface.u) {
        u = reader.ReadF32();
    }
    for (float& v : surface.v) {
        v = reader.ReadF32();
    }
    surface.textureIndex = reader.ReadI16();
    surface.lightmapIndex = reader.ReadU16();
    reader.ReadBytes(surface.colour, sizeof(surface.colour));
}

void ReadCell(NByteReader& reader, SGndCell& cell)
{
    for (float& h : cell.heights) {
        h = reader.ReadF32();
    }
    cell.topSurface = reader.ReadI32();
    cell.frontSurface = reader.ReadI32();
    cell.rightSurface = reader.ReadI32();
}

} // namespace

std::optional<SGndFile> ParseGndFile(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    char magic[4] = {};
    reader.ReadBytes(magic, sizeof(magic));
    if (std::memcmp(magic, "VXGN", 4) != 0) {
        return std::nullopt;
    }
    SGndFile file;
    file.versionMajor = reader.ReadU8();
    file.versionMinor = reader.ReadU8();
    // The version decides the layout of the light maps below, so it is settled before anything
    // that depends on it is read.
    if (file.versionMajor != 1 || file.versionMinor < 7) {
        return std::nullopt;
    }
    file.width = reader.ReadI32();
    file.height = reader.ReadI32();
    file.tileSize = reader.ReadF32();
    const std::int32_t textureCount = reader.ReadI32();
    const std::int32_t nameBytes = reader.ReadI32();
    // A name length of 0 still costs each name an entry, so the count is bounded by the file.
    if (nameBytes < 0
        || !CountFits(reader, textureCount, std::max<std::size_t>(static_cast<std::size_t>(nameBytes), 1))) {
        return std::nullopt;
    }
    file.textureNames.reserve(static_cast<std::size_t>(textureCount));
    for (std::int32_t i = 0; i < textureCount; ++i) {
        file.textureNames.push_back(reader.ReadFixedString(static_cast<std::size_t>(nameBytes)));
    }

    const std::int32_t lightmapCount = reader.ReadI32();
    reader.Skip(12);
    if (!file.UsesBlocks()) {
        // In version 1.7 one count covers whole maps of 256 bytes; in the other branch the same
        // count covers 16-byte index records, and the blocks have a count of their own.
        if (!CountFits(reader, lightmapCount, SGndFile::kLightmapBytes)) {
            return std::nullopt;
        }
        file.lightmaps.resize(static_cast<std::size_t>(lightmapCount));
        for (SGndFile::Lightmap& lightmap : file.lightmaps) {
            reader.ReadBytes(lightmap.data(), lightmap.size());
        }
    } else {
        if (!CountFits(reader, lightmapCount, 16)) {
            return std::nullopt;
        }
        file.lightmapBlocks.resize(static_cast<std::size_t>(lightmapCount));
        for (auto& indexes : file.lightmapBlocks) {
            for (std::int32_t& index : indexes) {
                // The indexes are kept as read, even when no such block exists; GetLightmap checks
                // them on use.
                index = reader.ReadI32();
            }
        }
        const std::int32_t blockCount = reader.ReadI32();
        if (!CountFits(reader, blockCount, SGndFile::kBlockBytes)) {
            return std::nullopt;
        }
        file.channelBlocks.resize(static_cast<std::size_t>(blockCount));
        for (SGndFile::Block& block : file.channelBlocks) {
            reader.ReadBytes(block.data(), block.size());
        }
    }

    const std::int32_t surfaceCount = reader.ReadI32();
    if (!CountFits(reader, surfaceCount, sizeof(SGndSurface))) {
        return std::nullopt;
    }
    file.surfaces.resize(static_cast<std::size_t>(surfaceCount));
    for (SGndSurface& surface : file.surfaces) {
        ReadSurface(reader, surface);
    }

    // Negative sizes must go before the casts below, where they would become enormous unsigned
    // values.
    if (file.width < 0 || file.height < 0) {
        return std::nullopt;
    }
    // Both factors are below 2^31, so the 64-bit product cannot overflow. A 200 x 100 map has
    // 20000 cells and needs 560000 bytes.
    const std::uint64_t cellCount = static_cast<std::uint64_t>(file.width) * static_cast<std::uint64_t>(file.height);
    if (cellCount > reader.Remaining() / sizeof(SGndCell)) {
        return std::nullopt;
    }
    file.cells.resize(static_cast<std::size_t>(cellCount));
    for (SGndCell& cell : file.cells) {
        ReadCell(reader, cell);
    }
    if (reader.Failed()) {
        return std::nullopt;
    }
    return file;
}

void SGndFile::GetLightmap(std::size_t index, std::span<std::uint8_t, kLightmapBytes> out) const
{
    // Clearing first lets the later exits and skipped channels leave zeros without further work.
    std::fill(out.begin(), out.end(), 0);
    if (!UsesBlocks()) {
        if (index < lightmaps.size()) {
            std::copy(lightmaps[index].begin(), lightmaps[index].end(), out.begin());
        }
        return;
    }
    if (index >= lightmapBlocks.size()) {
        return;
    }
    for (std::size_t channel = 0; channel < 4; ++channel) {
        const std::int32_t blockIndex = lightmapBlocks[index][channel];
        if (blockIndex < 0 || static_cast<std::size_t>(blockIndex) >= channelBlocks.size()) {
            // A missing block blanks its own channel; the other channels are still filled.
            continue;
        }
        std::array<std::uint8_t, kBlockValues> values;
        UnpackBlock(channelBlocks[static_cast<std::size_t>(blockIndex)], values);
        for (std::size_t i = 0; i < kBlockValues; ++i) {
            // Swaps row and column of the 8 x 8 patch: value 10 has i / 8 = 1 and i % 8 = 2, so it
            // lands at position 17.
            const std::size_t p = i / 8 + (i % 8) * 8;
            if (channel == 0) {
                out[p] = values[i];
            } else {
                // Colours follow the 64 shade bytes as triples, and channels 1 to 3 fill bytes 0
                // to 2 of each. Position 17 of channel 2 is byte 64 + 51 + 1 = 116.
                out[kBlockValues + p * 3 + (channel - 1)] = values[i];
            }
        }
    }
}

void SGndFile::UnpackBlock(std::span<const std::uint8_t, kBlockBytes> block, std::span<std::uint8_t, kBlockValues> out)
{
    for (std::size_t i = 0; i < kBlockValues; ++i) {
        out[i] = GetBlockValue(block, i);
    }
}

std::uint8_t SGndFile::GetBlockValue(std::span<const std::uint8_t, kBlockBytes> block, std::size_t i)
{
    assert(i < kBlockValues);
    const std::size_t bit = 5 * i;
    const std::size_t byte = bit / 8;
    // The value may straddle two bytes; the last value ends inside the last byte.
    const unsigned pair = (static_cast<unsigned>(block[byte]) << 8) | (byte + 1 < kBlockBytes ? block[byte + 1] : 0u);
    // The pair holds 16 bits with the first byte on top, so the shift drops what lies below the
    // value. Value 1 starts at bit 5 and is shifted down by 6.
    const unsigned value = (pair >> (11 - bit % 8)) & 0x1F;
    // The largest result is 31 x 8 = 248, not 255.
    return static_cast<std::uint8_t>(value << 3);
}

void SGndFile::SetBlockValue(std::span<std::uint8_t, kBlockBytes> block, std::size_t i, std::uint8_t value)
{
    assert(i < kBlockValues);
    const std::size_t bit = 5 * i;
    const std::size_t byte = bit / 8;
    const unsigned shift = 11 - bit % 8;
    const unsigned mask = 0x1Fu << shift;
    const unsigned bits = static_cast<unsigned>(value >> 3) << shift;
    // Replaces the value's own bits and keeps its neighbours. For value 1 set to 255 the shift is
    // 6 and the bits are 0x7C0: 0x07 goes into the first byte and 0xC0 into the second.
    block[byte] = static_cast<std::uint8_t>((block[byte] & ~(mask >> 8)) | (bits >> 8));
    // Value 63 starts at bit 315, in byte 39, with a shift of 8, so it has no bits for a following
    // byte.
    if (byte + 1 < kBlockBytes) {
        block[byte + 1] = static_cast<std::uint8_t>((block[byte + 1] & ~mask) | (bits & 0xFF));
    }
}

void SGndFile::PackBlock(std::span<std::uint8_t, kBlockBytes> out, std::span<const std::uint8_t, kBlockValues> values)
{
    std::fill(out.begin(), out.end(), 0);
    for (std::size_t i = 0; i < kBlockValues; ++i) {
        SetBlockValue(out, i, values[i]);
    }
}
