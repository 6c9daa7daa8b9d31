/*
 * Serialises a ground field by field: header, texture names, light maps, surfaces, then cells. The
 * table counts come from the vectors' sizes, but no cell count is written, so `cells` must hold
 * width * height entries to match the header. Flat prepares a small ground that meets this, and
 * Build writes what it is given without checking it.
 */
#include "support/gndwriter.h"

#include "support/bytewriter.h"

GndWriter GndWriter::Flat(std::int32_t width, std::int32_t height)
{
    GndWriter writer;
    writer.ground.width = width;
    writer.ground.height = height;
    writer.ground.textureNames = { "ground\\grass.bmp" };
    writer.ground.lightmapBlocks = { { 0, 0, 0, 0 } };
    writer.ground.channelBlocks = { SGndFile::Block {} };
    writer.ground.surfaces = { SGndSurface { { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, 0, 0, { 255, 255, 255, 255 } } };
    // Both factors are widened first, so the product is not computed in 32 bits.
    writer.ground.cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The other members of each cell keep their defaults; just the top face is pointed at surface
    // 0.
    for (SGndCell& cell : writer.ground.cells) {
        cell.topSurface = 0;
    }
    return writer;
}

std::vector<std::uint8_t> GndWriter::Build() const
{
    const SGndFile& g = ground;
    ByteWriter out;
    out.Fixed(magic, 4).U8(g.versionMajor).U8(g.versionMinor).I32(g.width).I32(g.height).F32(g.tileSize);
    out.I32(static_cast<std::int32_t>(g.textureNames.size())).I32(nameBytes);
    for (const std::string& name : g.textureNames) {
        // Each name takes up exactly `nameBytes` bytes, the length written just before the names.
        out.Fixed(name, static_cast<std::size_t>(nameBytes));
    }
    if (!g.UsesBlocks()) {
        out.I32(static_cast<std::int32_t>(g.lightmaps.size())).I32(8).I32(8).I32(1);
        for (const SGndFile::Lightmap& lightmap : g.lightmaps) {
            out.Bytes({ reinterpret_cast<const char*>(lightmap.data()), lightmap.size() });
        }
    } else {
        out.I32(static_cast<std::int32_t>(g.lightmapBlocks.size())).I32(8).I32(8).I32(1);
        for (const auto& indexes : g.lightmapBlocks) {
            for (const std::int32_t index : indexes) {
                out.I32(index);
            }
        }
        // The blocks form a second table with its own count, after the index lists of all light
        // maps.
        out.I32(static_cast<std::int32_t>(g.channelBlocks.size()));
        for (const SGndFile::Block& block : g.channelBlocks) {
            out.Bytes({ reinterpret_cast<const char*>(block.data()), block.size() });
        }
    }
    out.I32(static_cast<std::int32_t>(g.surfaces.size()));
    for (const SGndSurface& s : g.surfaces) {
        // All u values come before the v values; the pairs are not interleaved.
        for (const float u : s.u) {
            out.F32(u);
        }
        for (const float v : s.v) {
            out.F32(v);
        }
        out.I16(s.textureIndex).U16(s.lightmapIndex);
        out.Bytes({ reinterpret_cast<const char*>(s.colour), 4 });
    }
    for (const SGndCell& c : g.cells) {
        for (const float h : c.heights) {
            out.F32(h);
        }
        out.I32(c.topSurface).I32(c.frontSurface).I32(c.rightSurface);
    }
    return out.Data();
}
