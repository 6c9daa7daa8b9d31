/*
 * Turns the loaded ground resource into the mesh that is drawn, in two passes over the cells. The
 * first pass places the top faces and walls, resolves their textures and lightmaps, and stores
 * each cell's normals. The second smooths the normals across level neighbours and turns them into
 * vertex colours. They have to stay apart because a corner's light needs normals and file colours
 * from cells to the right and in the next row, which a single pass would not have reached yet.
 */
#include "3dlib/screenquad.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "resource/debugoutput.h"
#include "resource/gndres.h"
#include "world/3dground15.h"
#include "world/lighting.h"

#include <cmath>

using lighting::Vec3;

namespace {

// The normals a cell contributes to the lighting: its two top triangles and its two walls.
struct SCellNormals {
    // All start at zero, so a cell without a top face adds nothing to a neighbour's sum. The
    // triangle of a touches corners 0, 1 and 2, that of b corners 1, 2 and 3.
    Vec3 a {}, b {}, front {}, right {};
};

Vec3 Sum(const Vec3& p, const Vec3& q)
{
    return { p[0] + q[0], p[1] + q[1], p[2] + q[2] };
}

// The ground resource's cells and the normals beside them, looked up by (col, row) with null
// outside the grid.
class CBuildGrid {
public:
    // Keeps references only, so both arguments must outlive the grid. Build creates it while the
    // normals are still zero and fills them later through the vector itself.
    CBuildGrid(const SGndFile& ground, std::vector<SCellNormals>& normals)
        : m_ground(ground)
        , m_normals(normals)
    {
    }
    bool IsInside(std::int32_t c, std::int32_t r) const
    {
        return c >= 0 && r >= 0 && c < m_ground.width && r < m_ground.height;
    }
    const SGndCell* Cell(std::int32_t c, std::int32_t r) const
    {
        return IsInside(c, r) ? &m_ground.cells[std::size_t(c) + std::size_t(r) * std::size_t(m_ground.width)] : nullptr;
    }
    // Has no bounds check, unlike Cell: the caller must already know that the position is inside.
    const SCellNormals& Normals(std::int32_t c, std::int32_t r) const
    {
        return m_normals[std::size_t(c) + std::size_t(r) * std::size_t(m_ground.width)];
    }
    // Adds the neighbour's normals when its corner lies at exactly the same height.
    void AddIfLevel(
        Vec3& sum, std::int32_t c, std::int32_t r, int corner, float height, bool withA, bool withB) const
    {
        const SGndCell* cell = Cell(c, r);
        // The comparison is exact on purpose of shape: any step in height, however small, keeps a
        // hard edge in the shading. Beyond the map edge there is no cell and nothing is added.
        if (!cell || cell->heights[corner] != height) {
            return;
        }
        if (withA) {
            sum = Sum(sum, Normals(c, r).a);
        }
        if (withB) {
            sum = Sum(sum, Normals(c, r).b);
        }
    }

private:
    const SGndFile& m_ground;
    std::vector<SCellNormals>& m_normals;
};

} // namespace

void C3dGround15::Build(const CGndRes& ground, const float lightDir[3], const float diffuse[3], const float ambient[3])
{
    m_versionFlag = ground.versionMajor != 0;
    // A resource with too few cells for its stated size gives a 0 x 0 ground, so neither pass can
    // read past the end of its cell list.
    const bool complete = ground.width > 0 && ground.height > 0
        && ground.cells.size() >= std::size_t(ground.width) * std::size_t(ground.height);
    SetSize(complete ? ground.width : 0, complete ? ground.height : 0);
    m_cellSize = ground.tileSize;
    // The negated comparison also catches NaN, for which every ordering test is false; the second
    // test catches infinity.
    if (!(m_cellSize > 0.0f) || !std::isfinite(m_cellSize)) {
        WriteDebugOutput("ground: unusable cell size, 10 taken instead");
        m_cellSize = kDefaultCellSize;
    }
    // Has to run before the first FillSurface, which takes pointers into the lightmap table.
    BuildLightmaps(ground);
    // Sized once, before any cell takes a pointer into it. Growing the vector later would leave
    // the top, front and right pointers dangling.
    m_surfaces.assign(ground.surfaces.size(), SGroundSurface {});
    std::vector<SCellNormals> normals(m_cells.size());
    const CBuildGrid grid(ground, normals);
    const float s = m_cellSize;
    const std::int32_t surfaceCount = std::int32_t(m_surfaces.size());
    const auto valid = [surfaceCount](std::int32_t i) { return i >= 0 && i < surfaceCount; };

    for (std::int32_t r = 0; r < m_height; ++r) {
        for (std::int32_t c = 0; c < m_width; ++c) {
            const SGndCell& q = *grid.Cell(c, r);
            SGroundCell& cell = *CellAt(c, r);
            const float x0 = float(c - m_width / 2) * s, x1 = float(c - m_width / 2 + 1) * s;
            const float z0 = float(r - m_height / 2) * s, z1 = float(r - m_height / 2 + 1) * s;
            const auto& h = q.heights;
            cell.height = { h[0], h[1], h[2], h[3] };
            cell.water = { { { x0, 0, z0 }, { x1, 0, z0 }, { x0, 0, z1 }, { x1, 0, z1 } } };
            SCellNormals& n = normals[std::size_t(c) + std::size_t(r) * std::size_t(m_width)];
            if (valid(q.topSurface)) {
                FillSurface(ground, q.topSurface, { { { x0, h[0], z0 }, { x1, h[1], z0 }, { x0, h[2], z1 }, { x1, h[3], z1 } } });
                SGroundSurface& top = m_surfaces[std::size_t(q.topSurface)];
                for (int i = 0; i < 3; ++i) {
                    // Twice the centre byte, capped: 60 gives 120, while 128 or more gives 255.
                    cell.color[std::size_t(i)] = std::uint8_t(std::min(255, 2 * top.lightmap->centre[std::size_t(i)]));
                }
                // Cross product of the two edges that leave corner 0. Level ground gives (0, s *
                // s, 0), so (0, 1, 0) once normalized; with s = 10 and heights 0, -10, 0 it is
                // (100, 100, 0), so about (0.71, 0.71, 0). The line below does the same from
                // corner 3.
                n.a = lighting::Normalize({ s * (h[0] - h[1]), s * s, s * (h[0] - h[2]) });
                n.b = lighting::Normalize({ s * (h[2] - h[3]), s * s, s * (h[1] - h[3]) });
                cell.top = &top;
            }
            // The last row gets no front wall, since there is no next row whose heights could
            // close it. The same holds for the right wall in the last column.
            if (r < m_height - 1 && valid(q.frontSurface)) {
                const SGndCell& next = *grid.Cell(c, r + 1);
                FillSurface(ground, q.frontSurface,
                    { { { x0, h[2], z1 }, { x1, h[3], z1 }, { x0, next.heights[0], z1 }, { x1, next.heights[1], z1 } } });
                // The wall stands upright, so its normal is one whole unit along z. Only the first
                // corner of the shared edge decides the sign; equal heights give +1.
                n.front = { 0, 0, next.heights[0] <= h[2] ? 1.0f : -1.0f };
                cell.front = &m_surfaces[std::size_t(q.frontSurface)];
            }
            if (c < m_width - 1 && valid(q.rightSurface)) {
                const SGndCell& next = *grid.Cell(c + 1, r);
                // Corners 0 and 2 lie at z1, corners 1 and 3 at z0, with this cell's edge first
                // and the neighbour's second. The second pass relies on this when it colours the
                // corners in pairs.
                FillSurface(ground, q.rightSurface,
                    { { { x1, h[3], z1 }, { x1, h[1], z0 }, { x1, next.heights[2], z1 }, { x1, next.heights[0], z0 } } });
                n.right = { next.heights[0] <= h[1] ? 1.0f : -1.0f, 0, 0 };
                cell.right = &m_surfaces[std::size_t(q.rightSurface)];
            }
        }
    }

    const Vec3 light { lightDir[0], lightDir[1], lightDir[2] };
    const Vec3 diffuseColor { diffuse[0], diffuse[1], diffuse[2] };
    const Vec3 ambientColor { ambient[0], ambient[1], ambient[2] };
    // The colour bytes a vertex is lit from: those of the top face of the cell whose corner 0
    // lies there; black outside the grid or without a top face.
    const auto litFrom = [&](const Vec3& factors, std::int32_t c, std::int32_t r) {
        const SGroundCell* cell = IsInside(c, r) ? CellAt(c, r) : nullptr;
        // Unpacks what FillSurface packed, leaving out the top byte, which holds the file's alpha.
        const std::uint32_t file = cell && cell->top ? cell->top->fileColor : 0;
        return lighting::LitColor(factors, std::uint8_t(file >> 16), std::uint8_t(file >> 8), std::uint8_t(file));
    };
    for (std::int32_t r = 0; r < m_height; ++r) {
        for (std::int32_t c = 0; c < m_width; ++c) {
            SGroundCell& cell = *CellAt(c, r);
            const SCellNormals& n = grid.Normals(c, r);
            const auto& h = grid.Cell(c, r)->heights;
            if (cell.top) {
                // Corners 1 and 2 lie on the diagonal and belong to both triangles; corners 0 and
                // 3 belong to one each.
                Vec3 p0 = n.a, p1 = Sum(n.a, n.b), p2 = Sum(n.a, n.b), p3 = n.b;
                // Each call names the neighbour's own corner at the same spot: corner 0 here is
                // corner 2 of the cell in the row before, corner 1 of the cell to the left and
                // corner 3 of the diagonal one. The two flags say which of its triangles touch
                // that corner.
                grid.AddIfLevel(p0, c, r - 1, 2, h[0], true, true);
                grid.AddIfLevel(p0, c - 1, r, 1, h[0], true, true);
                grid.AddIfLevel(p0, c - 1, r - 1, 3, h[0], false, true);
                grid.AddIfLevel(p1, c + 1, r, 0, h[1], true, false);
                grid.AddIfLevel(p1, c, r - 1, 3, h[1], false, true);
                grid.AddIfLevel(p1, c + 1, r - 1, 2, h[1], true, true);
                grid.AddIfLevel(p2, c - 1, r, 3, h[2], false, true);
                grid.AddIfLevel(p2, c, r + 1, 0, h[2], true, false);
                grid.AddIfLevel(p2, c - 1, r + 1, 1, h[2], true, true);
                grid.AddIfLevel(p3, c + 1, r, 2, h[3], true, true);
                grid.AddIfLevel(p3, c, r + 1, 1, h[3], true, true);
                grid.AddIfLevel(p3, c + 1, r + 1, 0, h[3], true, false);
                const Vec3 sums[4] = { p0, p1, p2, p3 };
                // Corner k takes its file colour from the cell that begins there. In the last
                // column corners 1 and 3 look outside the grid, so they are lit from black.
                const std::int32_t from[4][2] = { { c, r }, { c + 1, r }, { c, r + 1 }, { c + 1, r + 1 } };
                for (int k = 0; k < 4; ++k) {
                    const Vec3 factors
                        = lighting::LightFactors(lighting::Normalize(sums[k]), light, diffuseColor, ambientColor);
                    cell.top->vertex[std::size_t(k)].color = litFrom(factors, from[k][0], from[k][1]);
                }
            }
            if (cell.front) {
                const Vec3 factors = lighting::LightFactors(n.front, light, diffuseColor, ambientColor);
                // A wall has one normal, so its colour changes only along its length: the upper
                // and lower vertex at the same x share one.
                const std::uint32_t below = litFrom(factors, c, r + 1), corner = litFrom(factors, c + 1, r + 1);
                cell.front->vertex[0].color = cell.front->vertex[2].color = below;
                cell.front->vertex[1].color = cell.front->vertex[3].color = corner;
            }
            if (cell.right) {
                const Vec3 factors = lighting::LightFactors(n.right, light, diffuseColor, ambientColor);
                const std::uint32_t corner = litFrom(factors, c + 1, r + 1), right = litFrom(factors, c + 1, r);
                cell.right->vertex[0].color = cell.right->vertex[2].color = corner;
                cell.right->vertex[1].color = cell.right->vertex[3].color = right;
            }
        }
    }
}

void C3dGround15::FillSurface(
    const CGndRes& ground, std::int32_t index, const std::array<std::array<float, 3>, 4>& corners)
{
    const SGndSurface& t = ground.surfaces[std::size_t(index)];
    SGroundSurface& surface = m_surfaces[std::size_t(index)];
    // Colour bytes 10, 20, 30, 255 become 0xFF1E140A, with the file's third byte in the red place.
    surface.fileColor = std::uint32_t(t.colour[3]) << 24 | std::uint32_t(t.colour[2]) << 16
        | std::uint32_t(t.colour[1]) << 8 | t.colour[0];
    CTexture* texture = &CTexture::Default();
    if (t.textureIndex >= 0 && std::size_t(t.textureIndex) < ground.textureNames.size()) {
        texture = g_TexMgr.GetTexture(ground.textureNames[std::size_t(t.textureIndex)], false, false);
    }
    // The set tells whether this ground already holds the texture. Fifty surfaces with the same
    // texture take one use, matching the single release in ReleaseTextures.
    if (m_usedTextures.insert(texture).second) {
        texture->AddUse();
    }
    surface.texture = texture;
    const STextureUse ratio = UsedTextureShare(texture);
    surface.lightmap = t.lightmapIndex < m_lightmaps.size() ? &m_lightmaps[t.lightmapIndex] : &m_neutralLightmap;
    surface.lightmapPage = surface.lightmap->page;
    for (std::size_t k = 0; k < 4; ++k) {
        SGroundVertex& v = surface.vertex[k];
        v.x = corners[k][0];
        v.y = corners[k][1];
        v.z = corners[k][2];
        // Coordinates are scaled to the part of the texture that is in use: with a share of 0.5, a
        // u of 1.0 becomes 0.5.
        v.u = t.u[k] * ratio.u;
        v.v = t.v[k] * ratio.v;
        v.lu = surface.lightmap->lightmapUv[2 * k];
        v.lv = surface.lightmap->lightmapUv[2 * k + 1];
    }
}
