/*
 * Turns the packed file's bytes or a spreadsheet's first sheet into entry-queue records keyed by
 * their id. Both readers fill the same record, cut its texts to the same byte limit and keep the
 * first record of a repeated key. They differ on bad input: the packed reader rejects a file too
 * short for its count, while the sheet reader takes missing cells as empty or 0 and reports
 * repeated rows.
 */
#include "excel/entryqueuereaders.h"

#include "nlib/bytereader.h"
#include "platform/codepage.h"
#include "platform/workbook.h"
#include "ui/window/uitext.h"

namespace {

// A key of 4 bytes, seven texts of 260, two integers, five single bytes and two more integers: 4 +
// 1820 + 8 + 5 + 8 = 1845. A change to the reads in ParseEntryQueueBex has to change this too.
constexpr std::size_t kBexRecordBytes = 1845;
constexpr std::size_t kBexTextBytes = 260;

std::string CutText(std::string_view text)
{
    return TruncateToBytes(text, SEntryQueueInfo::kMaxTextBytes);
}

// An 8-bit text as it is; a 16-bit text in the install's code page; any other cell none.
std::string CellText(const plat::Workbook::Cell* cell)
{
    if (!cell) {
        return {};
    }
    if (cell->Kind() == plat::Workbook::CellKind::Text8) {
        return CutText(cell->GetText8());
    }
    if (cell->Kind() == plat::Workbook::CellKind::Text16) {
        // Cut after the conversion, because the limit counts bytes of the code page text, not
        // 16-bit units.
        return CutText(plat::FromUtf8(plat::Utf16ToUtf8(cell->GetText16()), plat::kAnsiCodePage));
    }
    return {};
}

std::int32_t CellInteger(const plat::Workbook::Cell* cell)
{
    return cell ? cell->GetInteger() : 0;
}

} // namespace

std::uint8_t& EntryQueueByteField(SEntryQueueInfo& info, int column)
{
    return column == kEntryQueueLastByteColumn ? info.ruleKind
                                               : info.reserved[std::size_t(column - kEntryQueueFirstByteColumn)];
}

std::optional<EntryQueueTable> ParseEntryQueueBex(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes.data(), bytes.size());
    // Dividing the bytes left avoids the overflow that multiplying a huge count could cause; 4000
    // bytes after the count hold 2 whole records.
    const std::uint32_t count = reader.ReadU32();
    // Checked before anything is made: a lying count never reads past the file.
    if (reader.Failed() || count > reader.Remaining() / kBexRecordBytes) {
        return std::nullopt;
    }
    EntryQueueTable table;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto info = std::make_unique<SEntryQueueInfo>();
        const std::uint32_t key = reader.ReadU32();
        info->id = std::int32_t(key);
        info->name = CutText(reader.ReadFixedString(kBexTextBytes));
        info->displayName = CutText(reader.ReadFixedString(kBexTextBytes));
        info->memberLimit = std::int32_t(reader.ReadU32());
        info->secondCount = std::int32_t(reader.ReadU32());
        for (std::uint8_t& reserved : info->reserved) {
            reserved = reader.ReadU8();
        }
        info->ruleKind = reader.ReadU8();
        info->ruleValue1 = reader.ReadI32();
        info->ruleValue2 = reader.ReadI32();
        for (std::string* text : { &info->text1, &info->text2, &info->text3, &info->text4, &info->imageName }) {
            *text = CutText(reader.ReadFixedString(kBexTextBytes));
        }
        table.try_emplace(key, std::move(info));
    }
    return table;
}

SEntryQueueSheetRows ReadEntryQueueSheet(plat::Workbook& workbook)
{
    SEntryQueueSheetRows rows;
    const plat::Workbook::Sheet* sheet = workbook.GetSheet(0);
    if (!sheet) {
        return rows;
    }
    for (int row = kEntryQueueHeadingRows; row < sheet->RowCount(); ++row) {
        const auto key = std::uint32_t(CellInteger(sheet->FindCell(row, 0)));
        // A missing key cell reads as 0, so a row without one is passed over, and 0 cannot serve
        // as a key in the sheet.
        if (key == 0) {
            continue;
        }
        auto info = std::make_unique<SEntryQueueInfo>();
        info->id = std::int32_t(key);
        for (const SEntryQueueTextColumn& text : kEntryQueueTextColumns) {
            (*info).*text.field = CellText(sheet->FindCell(row, text.column));
        }
        for (const SEntryQueueIntColumn& number : kEntryQueueIntColumns) {
            (*info).*number.field = CellInteger(sheet->FindCell(row, number.column));
        }
        // The cast keeps the low 8 bits, so a cell of 256 is stored as 0.
        for (int column = kEntryQueueFirstByteColumn; column <= kEntryQueueLastByteColumn; ++column) {
            EntryQueueByteField(*info, column) = std::uint8_t(CellInteger(sheet->FindCell(row, column)));
        }
        if (!rows.table.try_emplace(key, std::move(info)).second) {
            // Row indexes start at 0: index 3, the first below the headings, is reported as 4.
            rows.duplicateRows.push_back(row + 1);
        }
    }
    return rows;
}
