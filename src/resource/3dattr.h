#pragma once

#include "resource/attrfile.h"
#include "resource/res.h"

#include <cstdint>
#include <vector>

struct SRay;

// C3dAttr is the walkable grid of one map, loaded from its cell attribute file ("gat"): the
// corner heights and the type of every cell. It answers the ground height under a world
// position, the cell type there, walkability for the path finder, height ranges and ray
// picking. The grid is centred on the world origin: x runs along the columns, z along the
// rows, heights are y. Lookups by position find column trunc((width x s / 2 + x) / s) with
// real halves; CellToWorld and IntersectRay place cell (c, r) at ((c - width / 2) x s,
// (r - height / 2) x s) with integer halves, so the two differ by half a cell on odd sizes.
// Cached by the resource manager; the path finder also makes and loads its own. Main thread,
// or the world loader's thread while it loads.
class C3dAttr : public CRes {
public:
    static constexpr std::int32_t kDefaultCellSize = 5;
    // The results of GetHeightRange when no cell of the rectangle lies inside the grid, and
    // the distance of IntersectRay when the ray misses.
    static constexpr float kNoHeight = 999999.0f;
    static constexpr float kNoHit = 999999.0f;

    std::unique_ptr<CRes> Clone() const override;
    // Wrong magic (also a missing file): an error box and false. An unknown version: the
    // box "C3dAttr::Unsupported Version" and true, the grid unchanged (empty when new). A
    // negative size or cells beyond the file's end: false.
    bool Load(const std::string& fullName) override;
    // Empties the grid.
    void Reset() override;

    // An all-zero grid of that size; a negative size counts as 0.
    void SetSize(std::int32_t width, std::int32_t height);
    // Null outside the grid.
    const CAttrCell* GetCell(std::int32_t column, std::int32_t row) const;
    CAttrCell* GetCell(std::int32_t column, std::int32_t row);
    // The ground height at a world position, interpolated between the cell's corners; 0
    // outside the grid.
    float GetHeight(float x, float z) const;
    // The type of the cell under a world position. Outside the grid it shows two number
    // boxes (x, then z, each truncated) and answers 1, on every call.
    std::int32_t GetCellType(float x, float z) const;
    // False outside the grid and for types 1 and 5.
    bool IsWalkable(std::int32_t column, std::int32_t row) const;
    // The lowest and highest corner height of the cells of the rectangle (inclusive) that lie
    // inside the grid; kNoHeight and -kNoHeight when none does.
    void GetHeightRange(std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn, std::int32_t lastRow,
        float& lowest, float& highest) const;
    void CellToWorld(std::int32_t column, std::int32_t row, float& x, float& z) const;
    // The distance along the ray to the cell's two triangles; kNoHit on a miss, 0 for a cell
    // outside the grid.
    float IntersectRay(const SRay& ray, std::int32_t column, std::int32_t row) const;

    std::int32_t GetColumnCount() const { return m_width; }
    std::int32_t GetRowCount() const { return m_height; }
    std::int32_t GetCellSize() const { return m_cellSize; }

private:
    // The cell index of a position along one axis (trunc(offset / s)), or -1 outside.
    std::int32_t CellIndexOf(float offset, std::int32_t count) const;

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_cellSize = kDefaultCellSize;
    std::vector<CAttrCell> m_cells;
};
