/*
 * Keeps a workbook in memory as sheets of cells and converts it to and from file bytes. A cell
 * holds one kind of value at a time: storing resets it first, and a getter answers zero or an
 * empty text when the kind does not convert. Loading takes the workbook stream out of its
 * container and then parses the records; saving runs the two steps in reverse.
 */
#include "platform/workbook.h"

#include "nlib/leadingint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

std::int32_t Workbook::Cell::GetInteger() const
{
    switch (m_kind) {
    case CellKind::Integer:
        return m_integer;
    case CellKind::Number: {
        if (std::isnan(m_number)) {
            return 0;
        }
        const double truncated = std::trunc(m_number);
        // The limits are tested on the double because converting an out-of-range value to int32 is
        // undefined: 1e10 gives 2147483647, while -3.7 truncates to -3.
        if (truncated >= double(std::numeric_limits<std::int32_t>::max())) {
            return std::numeric_limits<std::int32_t>::max();
        }
        if (truncated <= double(std::numeric_limits<std::int32_t>::min())) {
            return std::numeric_limits<std::int32_t>::min();
        }
        return std::int32_t(truncated);
    }
    case CellKind::Text8:
        return ReadLeadingInt(m_text8);
    default:
        return 0;
    }
}

double Workbook::Cell::GetNumber() const
{
    switch (m_kind) {
    case CellKind::Number:
        return m_number;
    case CellKind::Integer:
        return double(m_integer);
    default:
        return 0;
    }
}

const std::string& Workbook::Cell::GetText8() const
{
    static const std::string empty;
    return m_kind == CellKind::Text8 ? m_text8 : empty;
}

const std::u16string& Workbook::Cell::GetText16() const
{
    static const std::u16string empty;
    return m_kind == CellKind::Text16 ? m_text16 : empty;
}

void Workbook::Cell::SetInteger(std::int32_t value)
{
    // The unsigned cast catches negatives with the same test: -1 compares as 4294967295 and is
    // stored as the text "-1", which GetNumber then reads as 0.
    if (std::uint32_t(value) > kMaxIntegerCell) {
        SetText8(std::to_string(value));
        return;
    }
    *this = {};
    m_kind = CellKind::Integer;
    m_integer = value;
}

void Workbook::Cell::SetNumber(double value)
{
    *this = {};
    m_kind = CellKind::Number;
    m_number = value;
}

void Workbook::Cell::SetText8(std::string_view text)
{
    *this = {};
    if (!text.empty()) {
        m_kind = CellKind::Text8;
        m_text8 = text;
    }
}

void Workbook::Cell::SetText16(std::u16string_view text)
{
    *this = {};
    if (!text.empty()) {
        m_kind = CellKind::Text16;
        m_text16 = text;
    }
}

// Creates the cell when absent and grows the extent to cover it, so (4, 2) makes at least 5 rows
// and 3 columns; FindCell looks without changing the sheet.
Workbook::Cell* Workbook::Sheet::GetCell(int row, int column)
{
    if (row < 0 || column < 0 || row > kMaxRow || column > kMaxColumn) {
        return nullptr;
    }
    m_rows = std::max(m_rows, row + 1);
    m_columns = std::max(m_columns, column + 1);
    return &m_cells[{ row, column }];
}

const Workbook::Cell* Workbook::Sheet::FindCell(int row, int column) const
{
    const auto found = m_cells.find({ row, column });
    return found != m_cells.end() ? &found->second : nullptr;
}

void Workbook::Sheet::SetExtent(int rows, int columns)
{
    // Replaces the extent instead of widening it, so it may end up smaller than the cells already
    // stored.
    m_rows = std::clamp(rows, 0, kMaxRow + 1);
    m_columns = std::clamp(columns, 0, kMaxColumn + 1);
}

Workbook::Sheet* Workbook::GetSheet(int index)
{
    return index >= 0 && index < SheetCount() ? &m_sheets[std::size_t(index)] : nullptr;
}

void Workbook::NewWorkbook(int sheets)
{
    m_sheets.assign(std::size_t(std::max(sheets, 0)), Sheet {});
}

bool Workbook::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    // Cleared up front, so a failed load leaves no sheets rather than the previous ones.
    m_sheets.clear();
    if (bytes.size() > kMaxFileBytes) {
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> stream = ReadWorkbookStream(bytes, kMaxFileBytes);
    std::optional<std::vector<Sheet>> sheets = stream ? ReadBiff8Stream(*stream) : std::nullopt;
    if (!sheets) {
        return false;
    }
    m_sheets = std::move(*sheets);
    return true;
}

std::optional<std::vector<std::uint8_t>> Workbook::SaveToBytes() const
{
    const std::optional<std::vector<std::uint8_t>> stream = WriteBiff8Stream(m_sheets);
    if (!stream) {
        return std::nullopt;
    }
    return WrapInCompoundDocument(*stream);
}

} // namespace plat
