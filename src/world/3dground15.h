#pragma once

#include "3dlib/renderprim.h"
#include "world/3dground.h"

#include <set>

struct SGndCell;

// The ground the world loader makes: the mesh of surfaces and cells built from the ground
// resource, the colour grid of the attribute cells that tints sprites, the drawing of cell
// rectangles with their water and lightmaps, and the decals on attribute cells. Owned by the
// world; main thread only.
class C3dGround15 final : public C3dGround {
public:
    C3dGround15();
    ~C3dGround15() override;

    // Empties everything, then makes width x height blank cells (no surfaces, colour white,
    // never drawn) and a white colour grid, and restarts the water animation.
    void SetSize(std::int32_t width, std::int32_t height) override;
    // Lights the top faces and walls with f = max(0, dot(normal, lightDir)): the corner normals
    // are smoothed only across neighbours of exactly equal height. A texture index outside the
    // name table gives the default texture; a lightmap index beyond the table a neutral
    // lightmap that leaves the picture as it is.
    void Build(const CGndRes& ground, const float lightDir[3], const float diffuse[3], const float ambient[3]) override;
    void Clear() override;
    // Draw the cells of the rectangle (cut to the grid) not drawn yet this frame: the water
    // quad and top, then the front and right walls. With clip, quads wholly off the screen are
    // skipped. The translucent form draws them at alpha 0x80 with neither lightmap nor water.
    void Render(const CMatrix& matrix, const SCellRect& rect, bool clip) override;
    void RenderTranslucent(const CMatrix& matrix, const SCellRect& rect, bool clip) override;
    // Lowest and highest top-face height of a cell: 0, 0 outside the grid, 999999, -999999
    // without a top face.
    void GetCellHeightRange(std::int32_t col, std::int32_t row, float& low, float& high) const override;
    // The same over a rectangle of at least two columns and two rows inside the grid; 0, 0
    // otherwise.
    void GetRectHeightRange(const SCellRect& rect, float& low, float& high) const override;
    // Marks the surfaces of the cell that the ray meets at a distance from 0 up to maxDistance
    // as see-through, for good.
    void MarkRayHits(const SRay& ray, std::int32_t col, std::int32_t row, float maxDistance) override;
    bool HasColorGrid() const override { return true; }
    // One light colour per attribute cell from the lightmap samples around it, white where
    // the attribute surface lies more than 2.5 above the ground (a bridge). Needs the attribute
    // map.
    void BuildColorGrid() override;
    // 1.0, 1.0, 1.0 outside the grid; answers 1.
    int GetSubCellColor(std::int32_t sx, std::int32_t sy, float& r, float& g, float& b) const override;
    void DrawGridOnCell(const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color) override;
    void DrawTextureOnCellRaised(const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color,
        CTexture* texture, const float uvs[8]) override;
    void DrawTextureOnSubCell(
        const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color, CTexture* texture) override;
    // False outside the grid or without a top face; else the top face's corners with the
    // attribute heights when the attribute map has the cell.
    bool GetCellCorners(float corners[12], std::int32_t sx, std::int32_t sy) const override;

    // Draws a texture on the attribute cell's quarter of the ground cell, just in front of the
    // ground; uvs are (u, v) of the corners (x0, z0), (x1, z0), (x0, z1), (x1, z1). Nothing when
    // the attribute map lacks the cell.
    void DrawTextureOnCell(const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color,
        CTexture* texture, const float uvs[8]) override;
    // Twelve floats: the whole ground cell's corners with the attribute cell's heights.
    bool GetAttrCellQuad(std::int32_t sx, std::int32_t sy, float quad[12]) const;
    // The colour bytes of the cell under (x, z); 255, 255, 255 outside the grid.
    void GetCellColorAt(float x, float y, float z, std::int32_t rgb[3]) const;
    // One quad through the renderer by the two-texture capability and the lightmap option.
    void DrawSurface(const CMatrix& matrix, const SGroundSurface& surface, bool clip);

    const SGroundCell* Cell(std::int32_t col, std::int32_t row) const;
    const std::vector<SGroundSurface>& Surfaces() const { return m_surfaces; }

private:
    SGroundCell* CellAt(std::int32_t col, std::int32_t row);
    bool IsInside(std::int32_t col, std::int32_t row) const;
    bool IsAttrCellInside(std::int32_t sx, std::int32_t sy) const;
    void FillSurface(const CGndRes& ground, std::int32_t index, const std::array<std::array<float, 3>, 4>& corners);
    SCellRect ClampToGrid(const SCellRect& rect) const;
    // The four screen vertices of a surface; false when clip is on and it lies off the screen.
    bool ProjectSurface(const CMatrix& matrix, const SGroundSurface& surface, bool clip, D3DTLVERTEX out[4]) const;
    void DrawSurfaceTranslucent(const CMatrix& matrix, const SGroundSurface& surface, bool clip);
    void DrawDecal(const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color, CTexture* texture,
        const float uvs[8], float depthBias);
    std::array<std::uint8_t, 4> LightmapSample(std::int32_t sx, std::int32_t sy) const;
    void ReleaseTextures();

    std::vector<SGroundSurface> m_surfaces;
    std::vector<std::array<float, 3>> m_colorGrid;
    std::vector<SGroundCell> m_cells;
    SLightmapRecord m_neutralLightmap;
    std::set<CTexture*> m_usedTextures; // one use taken of each
};
