/*
 * Answers height and position questions about the ground's cells and packs its small lightmaps
 * into shared texture pages. The heights come from the attribute map given to SetAttr; without
 * one, both corner queries answer false. BuildLightmaps runs FillLightmapPage page by page,
 * uploads the pixels and then links each record to its texture. Drawing code can thus take the
 * page, texture coordinates and sampled colours from one record.
 */
#include "world/3dground.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "resource/3dattr.h"
#include "resource/gndfile.h"
#include "world/gridcell.h"

#include <algorithm>
#include <iterator>

namespace {

// Texel (row, column) of a lightmap: its intensity and its R, G, B.
struct STexel {
    std::uint8_t intensity, red, green, blue;
};

// A lightmap holds 64 intensity bytes, then 64 colour triples. Row 4, column 4 is texel 36:
// intensity at byte 36, red, green and blue at 172 to 174.
STexel TexelAt(const SGndFile::Lightmap& lightmap, int row, int column)
{
    const int p = row * 8 + column;
    return { lightmap[std::size_t(p)], lightmap[std::size_t(64 + 3 * p)], lightmap[std::size_t(65 + 3 * p)],
        lightmap[std::size_t(66 + 3 * p)] };
}

float AtlasCoord(std::uint32_t pixel)
{
    return std::clamp(float(pixel) / float(C3dGround::kPageSize), 0.0f, 1.0f);
}

} // namespace

C3dGround::C3dGround() = default;
C3dGround::~C3dGround() = default;

bool C3dGround::GetCellCorners(float corners[12], std::int32_t sx, std::int32_t sy) const
{
    const CAttrCell* cell = m_attr ? m_attr->GetCell(sx, sy) : nullptr;
    if (!cell) {
        return false;
    }
    // The corner order is (x0, z0), (x1, z0), (x0, z1), (x1, z1). The x and z slots keep what the
    // caller put there, and a false return leaves the whole array untouched.
    corners[1] = cell->h00;
    corners[4] = cell->h10;
    corners[7] = cell->h01;
    corners[10] = cell->h11;
    return true;
}

bool C3dGround::GetSubCellQuad(std::int32_t sx, std::int32_t sy, float quad[12]) const
{
    if (sx < 0 || sx > 2 * m_width || sy < 0 || sy > 2 * m_height) {
        return false;
    }
    const CAttrCell* attr = m_attr ? m_attr->GetCell(sx, sy) : nullptr;
    if (!attr) {
        return false;
    }
    // An attribute cell is half a ground cell wide. With width 100 and cell size 10, sx = 100
    // spans x from 0 to 5 and sx = 0 from -500 to -495.
    const float half = m_cellSize / 2.0f;
    const float x0 = float(sx - m_width) * half, x1 = float(sx - m_width + 1) * half;
    const float z0 = float(sy - m_height) * half, z1 = float(sy - m_height + 1) * half;
    const float corners[12] = { x0, attr->h00, z0, x1, attr->h10, z0, x0, attr->h01, z1, x1, attr->h11, z1 };
    std::copy(std::begin(corners), std::end(corners), quad);
    return true;
}

void C3dGround::WorldToCell(float x, float z, std::int32_t& col, std::int32_t& row) const
{
    col = GridCell(m_width, x, m_cellSize);
    row = GridCell(m_height, z, m_cellSize);
}

void C3dGround::BuildLightmaps(const SGndFile& ground)
{
    // The old textures are destroyed here, so page pointers taken from an earlier build must not
    // be used any longer.
    m_pages.clear();
    const std::size_t count = ground.GetLightmapCount();
    m_lightmaps.assign(count, SLightmapRecord {});
    // Rounded up: 1025 lightmaps need two pages, none need no page.
    const std::size_t pageCount = (count + kLightmapsPerPage - 1) / kLightmapsPerPage;
    std::vector<std::uint32_t> pixels;
    for (std::size_t page = 0; page < pageCount; ++page) {
        // The pixel buffer is reused, so each page has to be uploaded before the next one is
        // filled.
        FillLightmapPage(ground, page, pixels, m_lightmaps);
        m_pages.push_back(g_TexMgr.CreateTextureFromImage(kPageSize, kPageSize, pixels.data(), kTexFormat4444,
            false, false));
    }
    for (std::size_t i = 0; i < count; ++i) {
        // m_pages owns the textures and the records only borrow them.
        m_lightmaps[i].page = m_pages[i / kLightmapsPerPage].get();
    }
}

void C3dGround::FillLightmapPage(const SGndFile& ground, std::size_t page, std::vector<std::uint32_t>& pixels,
    std::vector<SLightmapRecord>& records)
{
    // Zeroing the whole page clears the previous one's pixels and leaves unused slots of the last
    // page at 0.
    pixels.assign(std::size_t(kPageSize) * kPageSize, 0);
    const std::size_t first = page * kLightmapsPerPage;
    // The record count limits the range as well, so a short vector is never written past its end.
    const std::size_t end = std::min(first + kLightmapsPerPage, std::min(ground.GetLightmapCount(), records.size()));
    SGndFile::Lightmap lightmap {};
    for (std::size_t i = first; i < end; ++i) {
        ground.GetLightmap(i, lightmap);
        const std::uint32_t slot = std::uint32_t(i % kLightmapsPerPage);
        // A page holds 32 x 32 blocks of 8 x 8 pixels: slot 33 lies in the second column of the
        // second row, at pixel (8, 8).
        const std::uint32_t left = 8 * (slot % 32);
        const std::uint32_t top = 8 * (slot / 32);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                const STexel t = TexelAt(lightmap, row, column);
                pixels[std::size_t(top + std::uint32_t(row)) * kPageSize + left + std::uint32_t(column)]
                    = std::uint32_t(t.intensity) << 24 | std::uint32_t(t.red) << 16 | std::uint32_t(t.green) << 8
                    | t.blue;
            }
        }
        SLightmapRecord& record = records[i];
        const STexel centre = TexelAt(lightmap, 4, 4);
        record.centre = { centre.red, centre.green, centre.blue };
        // Row and column of one texel in each quarter of the lightmap. These samples are stored as
        // blue, green, red, intensity, while the centre is stored as red, green, blue.
        const int sampleAt[4][2] = { { 1, 1 }, { 1, 5 }, { 5, 1 }, { 5, 5 } };
        for (int s = 0; s < 4; ++s) {
            const STexel t = TexelAt(lightmap, sampleAt[s][0], sampleAt[s][1]);
            record.samples[std::size_t(s)] = { t.blue, t.green, t.red, t.intensity };
        }
        // Only the inner 6 x 6 texels are spanned, so bilinear filtering never reads the
        // neighbouring block.
        const float uA = AtlasCoord(left + 1), uB = AtlasCoord(left + 7);
        // Slot 33 starts at pixel 8 both ways, so its coordinates run from 9/256 to 15/256.
        const float vA = AtlasCoord(top + 1), vB = AtlasCoord(top + 7);
        record.lightmapUv = { uA, vA, uB, vA, uA, vB, uB, vB };
    }
}
