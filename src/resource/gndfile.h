#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A ground surface, 40 bytes as in the file: the texture coordinates of the four corners,
// the texture index, the light map index and a colour.
struct SGndSurface {
    float u[4] = {};
    float v[4] = {};
    std::int16_t textureIndex = 0;
    std::uint16_t lightmapIndex = 0;
    std::uint8_t colour[4] = {};
};
static_assert(sizeof(SGndSurface) == 40);

// A ground cell, 28 bytes as in the file: the heights of the corners (c, r), (c + 1, r),
// (c, r + 1), (c + 1, r + 1), then the surfaces of its top, front and right faces (a negative
// or too large index means no face; users check it against the surface list).
struct SGndCell {
    float heights[4] = {};
    std::int32_t topSurface = -1;
    std::int32_t frontSurface = -1;
    std::int32_t rightSurface = -1;
};
static_assert(sizeof(SGndCell) == 28);

// The contents of a ground file ("gnd"): the terrain of one map. With tile size t, cell
// (c, r) spans x from (c - width / 2) x t and z from (r - height / 2) x t (integer halves).
// The records are copied out of the file into aligned arrays. The file, little-endian:
//   4      magic "VXGN"
//   1, 1   major version (1), minor version (at least 7)
//   4, 4   width, height (cells), signed 32-bit
//   4      tile size, float
//   4, 4   texture count n, name length k (signed 32-bit)
//   n x k  texture names (each up to its first zero byte)
//   4      light map count m; 12 bytes of three unused numbers
//   1.7:   m x 256 light maps (64 shade bytes, then 64 colour triples)
//   1.8+:  m x 16 (four block indexes: shade, colour channels 0, 1, 2), block count b,
//          b x 40 channel blocks (64 five-bit values, most significant bit first)
//   4      surface count s; s x 40 surfaces
//   width x height x 28  cells, row by row (the file may hold more bytes after them)
struct SGndFile {
    static constexpr std::size_t kLightmapBytes = 256;
    static constexpr std::size_t kBlockBytes = 40;
    static constexpr std::size_t kBlockValues = 64;
    using Lightmap = std::array<std::uint8_t, kLightmapBytes>;
    using Block = std::array<std::uint8_t, kBlockBytes>;

    std::uint8_t versionMajor = 0;
    std::uint8_t versionMinor = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float tileSize = 10.0f;
    std::vector<std::string> textureNames;
    // Version 1.7 keeps the light maps whole; later versions keep four block indexes per light
    // map into the channel blocks.
    std::vector<Lightmap> lightmaps;
    std::vector<std::array<std::int32_t, 4>> lightmapBlocks;
    std::vector<Block> channelBlocks;
    std::vector<SGndSurface> surfaces;
    std::vector<SGndCell> cells;

    bool UsesBlocks() const { return versionMinor >= 8; }
    std::size_t GetLightmapCount() const { return UsesBlocks() ? lightmapBlocks.size() : lightmaps.size(); }
    // Fills out with 64 shade bytes (an 8 x 8 patch) followed by 64 colour triples. Blocks are
    // stored transposed: value i of a block goes to position i / 8 + (i mod 8) x 8. A light
    // map or block index outside the file's tables gives zeros for its part.
    void GetLightmap(std::size_t index, std::span<std::uint8_t, kLightmapBytes> out) const;

    // The block codec: value i is the 5 bits starting at bit 5 x i, most significant bit of
    // each byte first, and is given in the top 5 bits of its byte (the value times 8).
    static void UnpackBlock(
        std::span<const std::uint8_t, kBlockBytes> block, std::span<std::uint8_t, kBlockValues> out);
    static std::uint8_t GetBlockValue(std::span<const std::uint8_t, kBlockBytes> block, std::size_t i);
    // Writes the top 5 bits of value as value i.
    static void SetBlockValue(std::span<std::uint8_t, kBlockBytes> block, std::size_t i, std::uint8_t value);
    static void PackBlock(std::span<std::uint8_t, kBlockBytes> out, std::span<const std::uint8_t, kBlockValues> values);
};

// Nothing for a wrong magic, an unsupported version or counts and sizes the file does not
// hold.
std::optional<SGndFile> ParseGndFile(std::span<const std::uint8_t> bytes);
