/*
 * Converts between world positions and grid cells, with a finer step of sixteenths of a cell, and
 * sets two follow timers. The conversions take cell size and column and row counts from the
 * world's attribute map, with world x running along columns and z along rows. Without a usable map
 * they write zeros to their outputs instead of failing.
 */
#include "mode/gamemode.h"

#include "resource/3dattr.h"
#include "world/gridcell.h"
#include "world/world.h"

#include <cmath>

namespace {

// The world's attribute map when it has one with cells of a size; null otherwise.
const C3dAttr* CellGrid(const CWorld* world)
{
    const C3dAttr* attr = world ? world->Attr() : nullptr;
    // A positive size is required because SubCell divides by it.
    return attr && attr->GetCellSize() > 0 ? attr : nullptr;
}

// The sixteenths of a cell (0..15) that a position lies into its cell along one axis.
std::int32_t SubCell(std::int32_t count, float position, float cellSize, std::int32_t cell)
{
    // World zero lies at the middle of the grid, so half the count shifts the position to count
    // from the grid's edge. With 100 cells of size 100, x = 250 gives 50 + 2.5 = 52.5, which is
    // 0.5 into cell 52, or sixteenth 8.
    const float inside = static_cast<float>(count / 2) + position / cellSize - static_cast<float>(cell);
    const float sixteenths = std::floor(inside * 16.0f);
    // Converting NaN or infinity to an integer is undefined, so such input yields 0.
    if (!std::isfinite(sixteenths)) {
        return 0;
    }
    // The double fmod wraps negatives too: -1 becomes 15, and 16 becomes 0.
    return static_cast<std::int32_t>(std::fmod(std::fmod(sixteenths, 16.0f) + 16.0f, 16.0f));
}

} // namespace

void CGameMode::WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const
{
    const C3dAttr* attr = CellGrid(m_world.get());
    if (!attr) {
        cellX = 0;
        cellY = 0;
        return;
    }
    const float cellSize = static_cast<float>(attr->GetCellSize());
    cellX = GridCell(attr->GetColumnCount(), x, cellSize);
    cellY = GridCell(attr->GetRowCount(), z, cellSize);
}

void CGameMode::CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const
{
    // Sub-position 8 of 16 is the middle of the cell on both axes.
    CellToWorldSub(cellX, cellY, 8, 8, x, z);
}

void CGameMode::CellToWorldSub(
    std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x, float& z) const
{
    const C3dAttr* attr = CellGrid(m_world.get());
    if (!attr) {
        x = 0;
        z = 0;
        return;
    }
    const float size = static_cast<float>(attr->GetCellSize());
    const auto axis = [size](std::int32_t cell, std::int32_t count, std::int32_t sub) {
        // With 100 cells of size 100, cell 52 and sub 8 give (52 - 50) * 100 + 50 = 250.
        return (static_cast<float>(cell) - static_cast<float>(count) * 0.5f) * size + static_cast<float>(sub) * size / 16.0f;
    };
    x = axis(cellX, attr->GetColumnCount(), subX);
    z = axis(cellY, attr->GetRowCount(), subY);
}

void CGameMode::WorldToCellSub(
    float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX, std::int32_t& subY) const
{
    // The cells must be found first, since SubCell measures from the cell's own start.
    WorldToCell(x, z, cellX, cellY);
    const C3dAttr* attr = CellGrid(m_world.get());
    if (!attr) {
        subX = 0;
        subY = 0;
        return;
    }
    const float size = static_cast<float>(attr->GetCellSize());
    subX = SubCell(attr->GetColumnCount(), x, size, cellX);
    subY = SubCell(attr->GetRowCount(), z, size, cellY);
}

void CGameMode::SetInputTimers(std::uint32_t lastRequest, std::uint32_t lostSince)
{
    // This value leaves the matching timer unchanged, so it cannot be stored as a time here.
    constexpr std::uint32_t kKeep = 0xFFFFFFFFu;
    if (lastRequest != kKeep) {
        followLastRequest = lastRequest;
    }
    if (lostSince != kKeep) {
        followLostSince = lostSince;
    }
}
