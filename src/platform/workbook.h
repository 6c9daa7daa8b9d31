#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// A spreadsheet workbook of the old office format (BIFF8 records in a compound document),
// with the few operations the data tables use: load a file, read the cells of a sheet by
// row and column, make a new workbook, set cells and save it.
//
// libgsf reads and makes the compound document; the records of its "Workbook" stream are our
// own. A text cell's kind follows how the file stores it: a compressed string is 8-bit text
// (its bytes as stored), an uncompressed one 16-bit text. Files are outside input: a file or a
// stream above kMaxFileBytes is refused, every record, string and index is checked against
// the bytes, a broken file fails to load and a broken cell is skipped. Not thread-safe; one
// owner at a time.
class Workbook {
public:
    static constexpr int kMaxRow = 65535;
    static constexpr int kMaxColumn = 255;
    static constexpr std::size_t kMaxFileBytes = std::size_t { 64 } << 20;
    // Integers above this (taken as unsigned) are set as their decimal text.
    static constexpr std::uint32_t kMaxIntegerCell = 500000000;

    enum class CellKind {
        Empty = 0,
        Integer = 1,
        Number = 2,
        Text8 = 3,
        Text16 = 4,
    };

    class Cell {
    public:
        CellKind Kind() const { return m_kind; }
        // Integer: its value; number: truncated toward zero (clamped to the int range); 8-bit
        // text: the leading integer as atoi reads it; otherwise 0.
        std::int32_t GetInteger() const;
        // Number: its value; integer: as a double; otherwise 0.
        double GetNumber() const;
        // The text of a text cell of that kind; empty for any other cell.
        const std::string& GetText8() const;
        const std::u16string& GetText16() const;

        // An integer cell, or an 8-bit text cell with the signed decimal form when the value
        // taken as unsigned is above kMaxIntegerCell.
        void SetInteger(std::int32_t value);
        void SetNumber(double value);
        // A text cell of that kind; an empty text leaves the cell empty.
        void SetText8(std::string_view text);
        void SetText16(std::u16string_view text);

    private:
        CellKind m_kind = CellKind::Empty;
        std::int32_t m_integer = 0;
        double m_number = 0;
        std::string m_text8;
        std::u16string m_text16;
    };

    class Sheet {
    public:
        // Rows and columns in use, counted from row 0 and column 0.
        int RowCount() const { return m_rows; }
        int ColumnCount() const { return m_columns; }
        // The cell, made empty when missing (the counts then include it); nullptr beyond
        // kMaxRow or kMaxColumn.
        Cell* GetCell(int row, int column);
        // The cell when the sheet has it, made or not; nullptr otherwise.
        const Cell* FindCell(int row, int column) const;

        // The cells in row order, then column order.
        const std::map<std::pair<int, int>, Cell>& Cells() const { return m_cells; }
        // Counts as a file declares them (clamped to the limits), without making cells.
        void SetExtent(int rows, int columns);

    private:
        std::map<std::pair<int, int>, Cell> m_cells;
        int m_rows = 0;
        int m_columns = 0;
    };

    // Reads a file under the install root. False when it is missing, too large, not a
    // compound document or not a workbook FreeXL can read; the workbook is then empty.
    bool Load(std::string_view name);
    bool LoadFromBytes(std::span<const std::uint8_t> bytes);

    // Replaces the content by `sheets` empty worksheets.
    void NewWorkbook(int sheets);
    int SheetCount() const { return int(m_sheets.size()); }
    // nullptr when there is no such sheet.
    Sheet* GetSheet(int index);

    // The file's bytes; nullopt when a sheet holds more rows or texts than the format allows.
    std::optional<std::vector<std::uint8_t>> SaveToBytes() const;
    // Writes the file under the install root through a temporary file renamed over the old one.
    bool Save(std::string_view name) const;

private:
    std::vector<Sheet> m_sheets;
};

// The workbook stream's records for `sheets`; nullopt when a sheet does not fit the format.
std::optional<std::vector<std::uint8_t>> WriteBiff8Stream(const std::vector<Workbook::Sheet>& sheets);
// The worksheets of a workbook stream; nullopt when its globals are broken.
std::optional<std::vector<Workbook::Sheet>> ReadBiff8Stream(std::span<const std::uint8_t> stream);
// The compound document holding one stream named "Workbook".
std::optional<std::vector<std::uint8_t>> WrapInCompoundDocument(std::span<const std::uint8_t> workbookStream);
// The "Workbook" stream of a compound document; nullopt when the document is broken, has no
// such stream or the stream is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadWorkbookStream(std::span<const std::uint8_t> file, std::size_t maxBytes);

} // namespace plat
