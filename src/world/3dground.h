#pragma once

#include "world/groundrecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class C3dAttr;
class CGndRes;
class CMatrix;
class CTexture;
struct SGndFile;
struct SRay;

// A rectangle of ground cells, both ends included.
struct SCellRect {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The ground of the current map: a grid of square cells with textured tops and walls, each
// with a lightmap from shared atlas pages, the water drawn over it, and the decals drawn on
// the cells of the attribute map (twice its resolution). The base class declares the
// operations and keeps the size, the lightmaps and the water; C3dGround15 holds the mesh and
// is the one the world makes. The world owns the ground; the camera draws it leaf by leaf.
// Main thread only: the world loader's model thread never touches it.
//
// Ground cell (col, row) spans x from (col - width / 2) x cellSize to (col - width / 2 + 1) x
// cellSize and z likewise from the row, with integer halves. Attribute cell (sx, sy) lies in
// ground cell (sx / 2, sy / 2), in its quarter (sx mod 2, sy mod 2).
class C3dGround {
public:
    static constexpr std::size_t kLightmapsPerPage = 1024;
    static constexpr std::uint32_t kPageSize = 256;
    static constexpr float kDefaultCellSize = 10.0f;

    C3dGround();
    virtual ~C3dGround();
    C3dGround(const C3dGround&) = delete;
    C3dGround& operator=(const C3dGround&) = delete;

    virtual void SetSize(std::int32_t, std::int32_t) { }
    // Builds the mesh, the lightmaps and the baked vertex colours from the ground resource
    // and the world's light; keeps no pointer into the resource.
    virtual void Build(const CGndRes&, const float[3], const float[3], const float[3]) { }
    virtual void Clear() { }
    // Called by the camera once at the end of the world drawing; nothing to do.
    virtual void FinishRender(const CMatrix&) { }
    virtual void RenderTranslucent(const CMatrix&, const SCellRect&, bool) { }
    virtual void Render(const CMatrix&, const SCellRect&, bool) { }
    virtual void GetCellHeightRange(std::int32_t, std::int32_t, float&, float&) const { }
    virtual void GetRectHeightRange(const SCellRect&, float&, float&) const { }
    virtual void MarkRayHits(const SRay&, std::int32_t, std::int32_t, float) { }
    virtual bool HasColorGrid() const { return false; }
    virtual void BuildColorGrid() { }
    // The tint of an attribute cell; the base writes nothing and answers 0.
    virtual int GetSubCellColor(std::int32_t, std::int32_t, float&, float&, float&) const { return 0; }
    virtual void DrawGridOnCell(const CMatrix&, std::int32_t, std::int32_t, std::uint32_t) { }
    virtual void DrawTextureOnCellRaised(
        const CMatrix&, std::int32_t, std::int32_t, std::uint32_t, CTexture*, const float[8])
    {
    }
    virtual void DrawTextureOnSubCell(const CMatrix&, std::int32_t, std::int32_t, std::uint32_t, CTexture*) { }
    // A texture on the attribute cell (sx, sy) following its corner heights; uvs are (u, v) of
    // the corners (x0, z0), (x1, z0), (x0, z1), (x1, z1).
    virtual void DrawTextureOnCell(const CMatrix&, std::int32_t, std::int32_t, std::uint32_t, CTexture*, const float[8])
    {
    }
    // Twelve floats: the corners (x, y, z) of the ground cell under the attribute cell with the
    // attribute heights. The base writes only the four y values and answers whether the
    // attribute map has the cell.
    virtual bool GetCellCorners(float corners[12], std::int32_t sx, std::int32_t sy) const;
    // Twelve floats: the attribute cell's own corners (half a ground cell each way, centred on
    // the map) with its heights; false outside the map or where the attribute map has no cell.
    // The ground-hugging effect quads take these corners.
    bool GetSubCellQuad(std::int32_t sx, std::int32_t sy, float quad[12]) const;

    // The attribute map lying over the ground; not owned, set by the loader after Build.
    void SetAttr(const C3dAttr* attr) { m_attr = attr; }
    const C3dAttr* Attr() const { return m_attr; }
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    float CellSize() const { return m_cellSize; }
    bool VersionFlag() const { return m_versionFlag; }

    // col = width / 2 + floor(x / cellSize), row likewise from z; no range check. A position
    // too large or not a number gives a cell far outside the grid.
    void WorldToCell(float x, float z, std::int32_t& col, std::int32_t& row) const;

    // The lightmaps: one record per lightmap of the resource and the atlas pages holding them,
    // 1024 lightmaps per 256 x 256 page. BuildLightmaps replaces the pages of an earlier build.
    void BuildLightmaps(const SGndFile& ground);
    // Writes the lightmaps of one page into its 256 x 256 ARGB pixels (intensity as alpha) and
    // fills their records, except the page pointer.
    static void FillLightmapPage(const SGndFile& ground, std::size_t page, std::vector<std::uint32_t>& pixels,
        std::vector<SLightmapRecord>& records);
    const std::vector<SLightmapRecord>& Lightmaps() const { return m_lightmaps; }
    std::size_t PageCount() const { return m_pages.size(); }
    const CTexture* Page(std::size_t index) const { return m_pages.at(index).get(); }

    // Water. The values stay at their defaults until the loader calls SetWater. An animation
    // speed below 1 counts as 1; the speed is kept modulo 360 with its sign.
    void SetWater(float level, std::int32_t type, std::int32_t animSpeed, std::int32_t pitch, std::int32_t speed,
        float waveHeight);
    // One step of the water animation: the texture frame and the wave phase.
    void AdvanceWater();
    // The water's height at grid corner (X, Z).
    float WaveHeightAt(std::int32_t column, std::int32_t row) const;
    float WaterLevel() const { return m_waterLevel; }
    std::int32_t WaterType() const { return m_waterType; }
    std::int32_t WaterAnimSpeed() const { return m_waterAnimSpeed; }
    std::int32_t WavePitch() const { return m_wavePitch; }
    std::int32_t WaveSpeed() const { return m_waveSpeed; }
    float WaveHeight() const { return m_waveHeight; }
    std::int32_t WaterFrameCounter() const { return m_waterFrameCounter; }
    std::int32_t WavePhase() const { return m_wavePhase; }
    CTexture* WaterTexture() const { return m_waterTexture; }

protected:
    // Queues the water quad of a cell with a top surface, when the surface reaches above the
    // wave's middle diagonal and the quad faces the camera.
    void DrawWaterQuad(const CMatrix& matrix, SGroundCell& cell, std::int32_t col, std::int32_t row);
    void ResetWaterAnimation();

    const C3dAttr* m_attr = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    float m_cellSize = kDefaultCellSize;
    bool m_versionFlag = false;
    std::vector<SLightmapRecord> m_lightmaps;
    std::vector<std::unique_ptr<CTexture>> m_pages;

private:
    float m_waterLevel = 0.0f;
    std::int32_t m_waterType = 0;
    std::int32_t m_waterAnimSpeed = 3;
    std::int32_t m_wavePitch = 50;
    std::int32_t m_waveSpeed = 2;
    float m_waveHeight = 1.0f;
    CTexture* m_waterTexture = nullptr;
    std::int32_t m_waterFrameCounter = 0;
    std::int32_t m_wavePhase = 0;
};
