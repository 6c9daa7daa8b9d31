/*
 * Holds the finished ground mesh and answers questions about it: cell lookup, height ranges, ray
 * hits, corner positions and the colour of each attribute cell. A ground cell covers two by two
 * attribute cells, so an attribute position is halved to find its cell, and its lowest bits pick
 * the quarter. SetSize empties everything before it makes blank cells; surfaces and lightmaps must
 * be filled in before BuildColorGrid reads them. Cells point into the surface list, which
 * therefore has to stay in place as long as they are used.
 */
#include "world/3dground15.h"

#include "3dlib/texture.h"
#include "resource/3dattr.h"
#include "resource/raytriangle.h"

#include <algorithm>
#include <array>

namespace {

// Starting value for the height searches: low starts at +999999 and high at -999999, so the first
// vertex replaces both. Where there is no vertex the range stays inverted.
constexpr float kNoLow = 999999.0f;
constexpr float kBridgeGap = 2.5f;

// A sub-cell's colour depends only on the sums of five sample bytes (0 to 1275 each). Each sum's
// share is worked out once, with the same float operations, instead of by two divisions per
// channel of each of the map's sub-cells.
struct SColorSumShares {
    // Indexed by the sum itself. Five samples of 255 give 1275, the last slot, where alpha is 1.0
    // and channel about 1.99; a channel sum of 640 gives exactly 1.0.
    std::array<float, 5 * 255 + 1> alpha; // the sum / 5 / 255
    std::array<float, 5 * 255 + 1> channel; // the sum / 5 / 128
};

const SColorSumShares& ColorSumShares()
{
    static const SColorSumShares shares = [] {
        SColorSumShares made {};
        for (std::size_t sum = 0; sum < made.alpha.size(); ++sum) {
            made.alpha[sum] = float(sum) / 5.0f / 255.0f;
            made.channel[sum] = float(sum) / 5.0f / 128.0f;
        }
        return made;
    }();
    return shares;
}

// Only ever widens the range passed in, so the caller has to seed low and high first. This lets
// GetRectHeightRange run it over many surfaces in turn.
void Widen(const SGroundSurface& surface, float& low, float& high)
{
    for (const SGroundVertex& v : surface.vertex) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
}

} // namespace

C3dGround15::C3dGround15()
{
    // Doubled by Build, a centre of 128 passes 255 and is capped there, which makes the cell
    // white. The samples have alpha 255 and no colour, so BuildColorGrid gets 1.0 + 0.0 for each
    // channel, also white.
    m_neutralLightmap.centre = { 128, 128, 128 };
    for (auto& sample : m_neutralLightmap.samples) {
        sample = { 0, 0, 0, 255 };
    }
}

C3dGround15::~C3dGround15()
{
    ReleaseTextures();
}

// Gives back the one use that FillSurface took of each distinct texture. Emptying the set
// afterwards makes a second call, as when the destructor runs after Clear, do nothing.
void C3dGround15::ReleaseTextures()
{
    for (CTexture* texture : m_usedTextures) {
        texture->ReleaseUse();
    }
    m_usedTextures.clear();
}

void C3dGround15::SetSize(std::int32_t width, std::int32_t height)
{
    // Clear has to come first: it gives the textures back, and it leaves the cell list empty so
    // that resize makes every cell afresh instead of keeping old ones.
    Clear();
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_cells.resize(std::size_t(m_width) * std::size_t(m_height));
    m_colorGrid.assign(std::size_t(m_width) * 2 * std::size_t(m_height) * 2, { 1.0f, 1.0f, 1.0f });
    ResetWaterAnimation();
}

void C3dGround15::Clear()
{
    ReleaseTextures();
    m_surfaces.clear();
    m_colorGrid.clear();
    m_cells.clear();
}

bool C3dGround15::IsInside(std::int32_t col, std::int32_t row) const
{
    // Clear empties the cells but leaves width and height as they were. The index test against the
    // real cell count makes lookups answer null in that state.
    return col >= 0 && row >= 0 && col < m_width && row < m_height
        && std::size_t(col) + std::size_t(row) * std::size_t(m_width) < m_cells.size();
}

bool C3dGround15::IsAttrCellInside(std::int32_t sx, std::int32_t sy) const
{
    // The signs are tested before halving because integer division rounds toward zero: -1 / 2 is 0
    // and would pass as the first cell.
    return sx >= 0 && sy >= 0 && sx / 2 < m_width && sy / 2 < m_height;
}

const SGroundCell* C3dGround15::Cell(std::int32_t col, std::int32_t row) const
{
    return IsInside(col, row) ? &m_cells[std::size_t(col) + std::size_t(row) * std::size_t(m_width)] : nullptr;
}

SGroundCell* C3dGround15::CellAt(std::int32_t col, std::int32_t row)
{
    return IsInside(col, row) ? &m_cells[std::size_t(col) + std::size_t(row) * std::size_t(m_width)] : nullptr;
}

SCellRect C3dGround15::ClampToGrid(const SCellRect& rect) const
{
    // Both ends of the rectangle are inclusive. One wholly past the grid comes out reversed, for
    // example 12..15 on a width of 10 becomes 12..9, and the drawing loops then run zero times.
    return { std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, m_width - 1),
        std::min(rect.y1, m_height - 1) };
}

void C3dGround15::GetCellHeightRange(std::int32_t col, std::int32_t row, float& low, float& high) const
{
    const SGroundCell* cell = Cell(col, row);
    if (!cell) {
        low = high = 0.0f;
        return;
    }
    low = kNoLow;
    high = -kNoLow;
    if (cell->top) {
        Widen(*cell->top, low, high);
    }
}

void C3dGround15::GetRectHeightRange(const SCellRect& rect, float& low, float& high) const
{
    const auto inside = [](std::int32_t v, std::int32_t count) { return v >= 0 && v < count; };
    if (!inside(rect.x0, m_width) || !inside(rect.x1, m_width) || !inside(rect.y0, m_height)
        || !inside(rect.y1, m_height) || rect.x0 >= rect.x1 || rect.y0 >= rect.y1) {
        low = high = 0.0f;
        return;
    }
    low = kNoLow;
    high = -kNoLow;
    for (std::int32_t r = rect.y0; r <= rect.y1; ++r) {
        for (std::int32_t c = rect.x0; c <= rect.x1; ++c) {
            if (const SGroundCell* cell = Cell(c, r); cell && cell->top) {
                Widen(*cell->top, low, high);
            }
        }
    }
}

void C3dGround15::MarkRayHits(const SRay& ray, std::int32_t col, std::int32_t row, float maxDistance)
{
    SGroundCell* cell = CellAt(col, row);
    if (!cell) {
        return;
    }
    // A triangle behind the camera is not between the camera and the player: only hits at
    // 0 <= t < maxDistance count.
    const auto hits = [&](const SGroundVertex& a, const SGroundVertex& b, const SGroundVertex& c) {
        const float pa[3] = { a.x, a.y, a.z }, pb[3] = { b.x, b.y, b.z }, pc[3] = { c.x, c.y, c.z };
        float u = 0, v = 0, t = 0;
        return IntersectRayTriangle(ray, pa, pb, pc, u, v, t) && t >= 0.0f && t < maxDistance;
    };
    // The flag is set here and not cleared; it starts again at zero when Build replaces the
    // surfaces. The two triangles (0, 1, 2) and (1, 3, 2) share the diagonal between corners 1 and
    // 2, and the second is tested only if the first did not set the flag.
    for (SGroundSurface* surface : { cell->top, cell->front, cell->right }) {
        if (!surface) {
            continue;
        }
        const auto& p = surface->vertex;
        if (hits(p[0], p[1], p[2])) {
            surface->seeThrough = 1;
        }
        if (surface->seeThrough == 0 && hits(p[1], p[3], p[2])) {
            surface->seeThrough = 1;
        }
    }
}

std::array<std::uint8_t, 4> C3dGround15::LightmapSample(std::int32_t sx, std::int32_t sy) const
{
    const SGroundCell* cell = IsAttrCellInside(sx, sy) ? Cell(sx / 2, sy / 2) : nullptr;
    if (!cell || !cell->top || !cell->top->lightmap) {
        return { 255, 255, 255, 255 };
    }
    // The low bits choose one of four samples: for sx = 5, sy = 2 the cell is (2, 1) and the
    // sample is 1. The stored bytes run B, G, R, A, so they are turned round on return.
    const auto& s = cell->top->lightmap->samples[std::size_t((sx & 1) + 2 * (sy & 1))];
    return { s[3], s[2], s[1], s[0] }; // A, R, G, B
}

void C3dGround15::BuildColorGrid()
{
    if (!HasColorGrid()) {
        return;
    }
    const SColorSumShares& shares = ColorSumShares();
    for (std::int32_t sy = 0; sy < 2 * m_height; ++sy) {
        for (std::int32_t sx = 0; sx < 2 * m_width; ++sx) {
            const CAttrCell* attr = m_attr ? m_attr->GetCell(sx, sy) : nullptr;
            // Without an attribute map or cell the height counts as 0.
            const float a = attr ? (attr->h00 + attr->h10 + attr->h01 + attr->h11) / 4.0f : 0.0f;
            float low = 0, high = 0;
            GetCellHeightRange(sx / 2, sy / 2, low, high);
            std::array<float, 3> color { 1.0f, 1.0f, 1.0f };
            // Heights get smaller going up. With a ground low of 0, an attribute height of -3 is
            // below -2.5 and counts as a bridge, which stays white, while -2 is tinted. A cell
            // without a top face has a low of 999999, so it stays white as well.
            if (!(a < low - kBridgeGap)) {
                std::size_t alpha = 0, red = 0, green = 0, blue = 0;
                // The attribute cell and its four direct neighbours. A neighbour outside the grid
                // or without a lightmap counts as 255 in all four sums.
                const std::int32_t at[5][2] = { { sx, sy }, { sx, sy - 1 }, { sx, sy + 1 }, { sx + 1, sy }, { sx - 1, sy } };
                for (const auto& p : at) {
                    const auto sample = LightmapSample(p[0], p[1]);
                    alpha += sample[0];
                    red += sample[1];
                    green += sample[2];
                    blue += sample[3];
                }
                const float base = shares.alpha[alpha];
                color = { shares.channel[red] + base, shares.channel[green] + base, shares.channel[blue] + base };
                const float largest = std::max({ color[0], color[1], color[2] });
                // Dividing all three channels by the largest keeps the hue: 1.5, 1.2, 0.9 becomes
                // 1.0, 0.8, 0.6. Cutting each at 1.0 would shift the colour.
                if (largest > 1.0f) {
                    for (float& channel : color) {
                        channel /= largest;
                    }
                }
            }
            if (!m_colorGrid.empty()) {
                m_colorGrid[std::size_t(sx) + std::size_t(sy) * 2 * std::size_t(m_width)] = color;
            }
        }
    }
}

int C3dGround15::GetSubCellColor(std::int32_t sx, std::int32_t sy, float& r, float& g, float& b) const
{
    r = g = b = 1.0f;
    if (IsAttrCellInside(sx, sy) && !m_colorGrid.empty()) {
        const auto& color = m_colorGrid[std::size_t(sx) + std::size_t(sy) * 2 * std::size_t(m_width)];
        r = color[0];
        g = color[1];
        b = color[2];
    }
    return 1;
}

bool C3dGround15::GetCellCorners(float corners[12], std::int32_t sx, std::int32_t sy) const
{
    const SGroundCell* cell = IsAttrCellInside(sx, sy) ? Cell(sx / 2, sy / 2) : nullptr;
    if (!cell || !cell->top) {
        return false;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const SGroundVertex& v = cell->top->vertex[k];
        corners[3 * k] = v.x;
        corners[3 * k + 1] = v.y;
        corners[3 * k + 2] = v.z;
    }
    // The base class works on the same array, so the top face's corners have to be in it before
    // this call. Its own result is not used: a top face is enough for true.
    C3dGround::GetCellCorners(corners, sx, sy);
    return true;
}

bool C3dGround15::GetAttrCellQuad(std::int32_t sx, std::int32_t sy, float quad[12]) const
{
    const CAttrCell* attr = m_attr && IsAttrCellInside(sx, sy) ? m_attr->GetCell(sx, sy) : nullptr;
    if (!attr) {
        return false;
    }
    const std::int32_t col = sx / 2, row = sy / 2;
    // The map is centred on the origin. With a width of 10 and a cell size of 10, column 0 starts
    // at -50 and column 5 at 0. An odd width of 11 also starts at -50 but ends at 60.
    const float x0 = float(col - m_width / 2) * m_cellSize, x1 = float(col - m_width / 2 + 1) * m_cellSize;
    const float z0 = float(row - m_height / 2) * m_cellSize, z1 = float(row - m_height / 2 + 1) * m_cellSize;
    const float corners[12] = { x0, attr->h00, z0, x1, attr->h10, z0, x0, attr->h01, z1, x1, attr->h11, z1 };
    std::copy(std::begin(corners), std::end(corners), quad);
    return true;
}

void C3dGround15::GetCellColorAt(float x, float, float z, std::int32_t rgb[3]) const
{
    std::int32_t col = 0, row = 0;
    WorldToCell(x, z, col, row);
    const SGroundCell* cell = Cell(col, row);
    for (int i = 0; i < 3; ++i) {
        rgb[i] = cell ? cell->color[std::size_t(i)] : 255;
    }
}
