// Spreadsheet files: any bytes load as sheets within the format's limits or not at all, and
// the entry-queue rows read from them keep their texts within their fields.
#include "excel/entryqueuereaders.h"
#include "platform/workbook.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    plat::Workbook workbook;
    if (!workbook.LoadFromBytes(bytes)) {
        return 0;
    }
    for (int index = 0; index < workbook.SheetCount(); ++index) {
        const plat::Workbook::Sheet& sheet = *workbook.GetSheet(index);
        if (sheet.RowCount() > plat::Workbook::kMaxRow + 1 || sheet.ColumnCount() > plat::Workbook::kMaxColumn + 1) {
            __builtin_trap();
        }
    }
    const SEntryQueueSheetRows rows = ReadEntryQueueSheet(workbook);
    for (const auto& [key, info] : rows.table) {
        if (key == 0 || info->displayName.size() > SEntryQueueInfo::kMaxTextBytes) {
            __builtin_trap();
        }
    }
    return 0;
}
