// Reading a workbook through FreeXL, which opens files by name: the bytes are handed to it as
// an anonymous memory file.
#include "platform/workbook.h"

#include "platform/codepage.h"

#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace plat {

namespace {

// Closes the workbook on every way out of ReadWorkbookSheets; a handle that is still null is left
// alone.
class FreeXlHandle {
public:
    ~FreeXlHandle()
    {
        if (m_handle) {
            freexl_close(m_handle);
        }
    }
    const void* m_handle = nullptr;
};

// Owns a memory file holding a copy of the bytes. A failed creation or write leaves the descriptor
// at -1, which IsOpen reports, so a partly written file is not offered for reading.
class MemoryFile {
public:
    explicit MemoryFile(std::span<const std::uint8_t> bytes)
        : m_fd(memfd_create("workbook", MFD_CLOEXEC))
    {
        std::size_t done = 0;
        while (m_fd >= 0 && done < bytes.size()) {
            // A write may take fewer bytes than asked, so the loop goes on from the count done so
            // far.
            const ssize_t wrote = write(m_fd, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) {
                close(m_fd);
                m_fd = -1;
                break;
            }
            done += std::size_t(wrote);
        }
    }
    ~MemoryFile()
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    bool IsOpen() const { return m_fd >= 0; }
    // Opening this path gives a new file description that starts at offset 0, so the position the
    // writes left at the end does not matter. The path holds only while this object keeps the
    // descriptor open.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
    int m_fd;
};

// True when each UTF-16 unit can be cut to one byte without loss: U+00E9 fits, U+20AC does not.
bool FitsOneByte(std::u16string_view text)
{
    for (const char16_t unit : text) {
        if (unit > 0xFF) {
            return false;
        }
    }
    return true;
}

void StoreCell(Workbook::Cell& cell, const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        // Integers above the integer-cell limit are kept as numbers, which hold them exactly.
        if (std::uint32_t(value.value.int_value) > Workbook::kMaxIntegerCell) {
            // Negative integers land here too, since the cast turns -5 into 4294967291; SetInteger
            // would store them as text.
            cell.SetNumber(value.value.int_value);
        } else {
            cell.SetInteger(value.value.int_value);
        }
        break;
    case FREEXL_CELL_DOUBLE:
        cell.SetNumber(value.value.double_value);
        break;
    case FREEXL_CELL_TEXT: {
        const std::u16string text = Utf8ToUtf16(value.value.text_value ? value.value.text_value : "");
        if (FitsOneByte(text)) {
            cell.SetText8(std::string(text.begin(), text.end()));
        } else {
            cell.SetText16(text);
        }
        break;
    }
    case FREEXL_CELL_SST_TEXT:
        // Shared strings stay 16-bit even when their units would fit one byte, unlike the texts
        // above.
        cell.SetText16(Utf8ToUtf16(value.value.text_value ? value.value.text_value : ""));
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        cell.SetText8(value.value.text_value ? value.value.text_value : "");
        break;
    default:
        break;
    }
}

} // namespace

std::optional<std::vector<Workbook::Sheet>> ReadWorkbookSheets(std::span<const std::uint8_t> bytes)
{
    MemoryFile file(bytes);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    FreeXlHandle workbook;
    unsigned int sheetCount = 0;
    if (freexl_open(file.Path().c_str(), &workbook.m_handle) != FREEXL_OK
        || freexl_get_info(workbook.m_handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
        return std::nullopt;
    }
    std::vector<Workbook::Sheet> sheets;
    // The second bound keeps the index within the unsigned short that selects a sheet, so the cast
    // cannot wrap back to sheet 0.
    for (unsigned int index = 0; index < sheetCount && index <= 0xFFFF; ++index) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(workbook.m_handle, static_cast<unsigned short>(index)) != FREEXL_OK
            || freexl_worksheet_dimensions(workbook.m_handle, &rows, &columns) != FREEXL_OK) {
            return std::nullopt;
        }
        Workbook::Sheet& sheet = sheets.emplace_back();
        // Clamping to the sheet limits is what lets the loops below dereference GetCell without a
        // null check.
        const unsigned int usedRows = std::min(rows, unsigned(Workbook::kMaxRow + 1));
        const unsigned int usedColumns = std::min(unsigned(columns), unsigned(Workbook::kMaxColumn + 1));
        sheet.SetExtent(int(usedRows), int(usedColumns));
        for (unsigned int row = 0; row < usedRows; ++row) {
            for (unsigned int column = 0; column < usedColumns; ++column) {
                FreeXL_CellValue value {};
                if (freexl_get_cell_value(workbook.m_handle, row, static_cast<unsigned short>(column), &value)
                        == FREEXL_OK
                    && value.type != FREEXL_CELL_NULL) {
                    // GetCell creates the cell, so it is called only once a value is there; null
                    // or unreadable positions add no entry.
                    StoreCell(*sheet.GetCell(int(row), int(column)), value);
                }
            }
        }
    }
    return sheets;
}

} // namespace plat
