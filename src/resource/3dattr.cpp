/*
 * Keeps a map's cells in one row-by-row array and answers position, height and ray queries from
 * it. Load parses the file into a separate result and replaces the grid only when that succeeded.
 * Queries by world position first shift the origin from the grid's centre to its edge and turn the
 * offset into a cell index, then read the cell through GetCell. The array length must equal width
 * times height, which the bounds checks rely on, so the three are changed together.
 */
#include "resource/3dattr.h"

#include "resource/errorbox.h"
#include "resource/file.h"
#include "resource/floattoint.h"
#include "resource/raytriangle.h"

#include <algorithm>
#include <climits>

std::unique_ptr<CRes> C3dAttr::Clone() const
{
    return std::make_unique<C3dAttr>();
}

bool C3dAttr::Load(const std::string& fullName)
{
    // A file that does not open reads as empty and fails at the magic, with its box.
    CFile file;
    std::span<const std::uint8_t> bytes;
    if (file.Open(fullName, CFile::kModeRead)) {
        const std::uint32_t size = file.GetSize();
        bytes = { file.Advance(size), size };
    }
    SAttrFile parsed = ParseAttrFile(bytes);
    switch (parsed.status) {
    case SAttrFile::Status::BadMagic:
        ShowErrorBox("Block Attr 이 지원되지 않는 옛버젼의 GAT 파일입니다. 새 버젼의 TALMERIX 에서 교정하세요");
        return false;
    case SAttrFile::Status::UnsupportedVersion:
        ShowErrorBox("C3dAttr::Unsupported Version");
        return true;
    case SAttrFile::Status::BadSize:
        return false;
    case SAttrFile::Status::Ok:
        break;
    }
    // Reached only for a good parse, so a failed load leaves the earlier grid in place.
    Reset();
    m_width = parsed.width;
    m_height = parsed.height;
    m_cells = std::move(parsed.cells);
    return true;
}

void C3dAttr::Reset()
{
    m_width = 0;
    m_height = 0;
    m_cells.clear();
}

void C3dAttr::SetSize(std::int32_t width, std::int32_t height)
{
    Reset();
    // Clamped before the multiplication, since a negative value cast to size_t would become a huge
    // count.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Reset has emptied the array, so the resize makes all cells anew with zero heights and type
    // 0. The sizes are set afterwards, so they do not claim cells that do not exist if the
    // allocation throws.
    m_cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    m_width = width;
    m_height = height;
}

// The pointer goes into the cell array and is void after Load replaces the grid, SetSize or Reset.
const CAttrCell* C3dAttr::GetCell(std::int32_t column, std::int32_t row) const
{
    if (column < 0 || row < 0 || column >= m_width || row >= m_height) {
        return nullptr;
    }
    // Cells lie row by row: with a width of 10, cell (3, 2) is at 3 + 2 x 10 = 23.
    return &m_cells[static_cast<std::size_t>(column)
        + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width)];
}

CAttrCell* C3dAttr::GetCell(std::int32_t column, std::int32_t row)
{
    // Casting const away is valid here because this overload runs on a non-const object.
    return const_cast<CAttrCell*>(static_cast<const C3dAttr*>(this)->GetCell(column, row));
}

// With a cell size of 5, an offset of 12.5 gives cell 2, -3 gives -0.6 and so cell 0, and -5 gives
// -1, which is outside. An offset without an integer value also counts as outside.
std::int32_t C3dAttr::CellIndexOf(float offset, std::int32_t count) const
{
    // Truncation goes towards zero, so the last part of a cell before the grid's edge still
    // finds the first cell, as the lookups always did.
    const std::optional<std::int32_t> index = TruncToInt32(offset / static_cast<float>(m_cellSize));
    if (!index || *index < 0 || *index >= count) {
        return -1;
    }
    return *index;
}

float C3dAttr::GetHeight(float x, float z) const
{
    const float s = static_cast<float>(m_cellSize);
    // Moves the origin to the grid's edge: 10 columns of size 5 are 50 wide, so x = 3 becomes u =
    // 28, in column 5 with fx = 3.
    const float u = static_cast<float>(m_width) * s * 0.5f + x;
    const float v = static_cast<float>(m_height) * s * 0.5f + z;
    const std::int32_t column = CellIndexOf(u, m_width);
    const std::int32_t row = CellIndexOf(v, m_height);
    const CAttrCell* cell = column < 0 || row < 0 ? nullptr : GetCell(column, row);
    if (!cell) {
        return 0.0f;
    }
    const float fz = v - static_cast<float>(row) * s;
    const float fx = u - static_cast<float>(column) * s;
    // Interpolates along z on both sides of the cell, then along x between the two. With h00 = 0,
    // h01 = 10, h10 = 20, h11 = 30, fz = 2.5 and fx = 3, a is 5, b is 25 and the height is 5 + 3 x
    // 20 / 5 = 17. Just before the grid's edge fz or fx is negative, and the same formula extends
    // the first cell's slope.
    const float a = cell->h00 + (cell->h01 - cell->h00) * fz / s;
    const float b = cell->h10 + (cell->h11 - cell->h10) * fz / s;
    return a + fx * (b - a) / s;
}

std::int32_t C3dAttr::GetCellType(float x, float z) const
{
    const float s = static_cast<float>(m_cellSize);
    const std::int32_t column = CellIndexOf(static_cast<float>(m_width) * s * 0.5f + x, m_width);
    const std::int32_t row = CellIndexOf(static_cast<float>(m_height) * s * 0.5f + z, m_height);
    if (column < 0 || row < 0) {
        // A value that has no integer shows as the processor's "integer indefinite".
        ShowErrorNumberBox(TruncToInt32(x).value_or(INT_MIN));
        ShowErrorNumberBox(TruncToInt32(z).value_or(INT_MIN));
        // Type 1 is one that IsWalkable refuses, so a place outside the grid reads as blocked.
        return 1;
    }
    // GetCell cannot return null here, because CellIndexOf has checked both indices against the
    // same counts.
    return GetCell(column, row)->type;
}

bool C3dAttr::IsWalkable(std::int32_t column, std::int32_t row) const
{
    const CAttrCell* cell = GetCell(column, row);
    return cell && cell->type != 1 && cell->type != 5;
}

void C3dAttr::GetHeightRange(std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn,
    std::int32_t lastRow, float& lowest, float& highest) const
{
    // The start values are the wrong way round on purpose, so the first corner height replaces
    // both, and they remain when no cell is visited.
    lowest = kNoHeight;
    highest = -kNoHeight;
    // Only the part inside the grid contributes, so the loops need not visit the rest.
    const std::int32_t column0 = std::max(firstColumn, 0);
    const std::int32_t row0 = std::max(firstRow, 0);
    // With 10 columns, a request for -3 to 12 becomes 0 to 9. A rectangle wholly outside, or an
    // empty grid, ends with the last index below the first, and the loops do not run.
    const std::int32_t column1 = std::min(lastColumn, m_width - 1);
    const std::int32_t row1 = std::min(lastRow, m_height - 1);
    for (std::int32_t row = row0; row <= row1; ++row) {
        for (std::int32_t column = column0; column <= column1; ++column) {
            const CAttrCell& cell = *GetCell(column, row);
            for (const float h : { cell.h00, cell.h10, cell.h01, cell.h11 }) {
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
            }
        }
    }
}

// Gives the cell's corner with the lowest x and z. The 64-bit arithmetic keeps far-off cell
// numbers from overflowing. With size 5, column 0 lies at -25 for a width of 10 and also for 11,
// since 11 / 2 is 5.
void C3dAttr::CellToWorld(std::int32_t column, std::int32_t row, float& x, float& z) const
{
    x = static_cast<float>((static_cast<std::int64_t>(column) - m_width / 2) * m_cellSize);
    z = static_cast<float>((static_cast<std::int64_t>(row) - m_height / 2) * m_cellSize);
}

float C3dAttr::IntersectRay(const SRay& ray, std::int32_t column, std::int32_t row) const
{
    const CAttrCell* cell = GetCell(column, row);
    if (!cell) {
        return 0.0f;
    }
    float x0 = 0.0f;
    float z0 = 0.0f;
    CellToWorld(column, row, x0, z0);
    const float x1 = x0 + static_cast<float>(m_cellSize);
    const float z1 = z0 + static_cast<float>(m_cellSize);
    // The corners are named column first, then row, as in CAttrCell: c10 is one column on, c01 one
    // row on.
    const float c00[3] = { x0, cell->h00, z0 };
    const float c10[3] = { x1, cell->h10, z0 };
    const float c01[3] = { x0, cell->h01, z1 };
    const float c11[3] = { x1, cell->h11, z1 };
    // Starting at kNoHit makes a double miss return it without a further test.
    float nearest = kNoHit;
    float u = 0.0f;
    float v = 0.0f;
    float distance = 0.0f;
    // The cell is split along the diagonal from c10 to c01, and both triangles list their corners
    // in the same turning direction. Both are tested, because a ray can cross the two and the
    // nearer hit counts.
    if (IntersectRayTriangle(ray, c00, c10, c01, u, v, distance)) {
        nearest = std::min(nearest, distance);
    }
    if (IntersectRayTriangle(ray, c10, c11, c01, u, v, distance)) {
        nearest = std::min(nearest, distance);
    }
    return nearest;
}
