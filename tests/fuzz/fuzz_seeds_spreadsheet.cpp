/*
 * Builds starting inputs for two targets: packed record files under "bex" and workbook files under
 * "xls". The records are laid out field by field, while the sheets go from cells to one BIFF8
 * stream, which is then packed into compound documents in two ways. Every seed ends in the same
 * writer, which makes the target's folder on the way.
 */
#include "fuzz_seeds_spreadsheet.h"

#include "nlib/bytewriter.h"
#include "platform/workbook.h"
#include "support/compounddocwriter.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    // An ofstream creates no folders, so without this step the open would fail silently and no
    // seed would appear.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes the count, then that many records. The key advances on every second record, so Bex(3, 0)
// holds the keys 0, 0 and 1: a zero key and a repeated one.
std::vector<std::uint8_t> Bex(std::uint32_t count, std::uint32_t firstKey)
{
    NByteWriter out;
    out.U32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        out.U32(firstKey + i / 2);
        out.FixedText("name", 260);
        // The text is as long as its field, which leaves no room for a terminator.
        out.FixedText(std::string(260, 'd'), 260);
        for (int field = 0; field < 2; ++field) {
            out.U32(10 + i);
        }
        for (int b = 0; b < 5; ++b) {
            out.U8(std::uint8_t(b));
        }
        out.U32(1);
        out.U32(99);
        for (int text = 0; text < 5; ++text) {
            out.FixedText("text", 260);
        }
    }
    return out.Take();
}

} // namespace

void WriteSpreadsheetSeeds(const std::filesystem::path& root)
{
    WriteBytes(root / "bex" / "empty", Bex(0, 1));
    WriteBytes(root / "bex" / "records", Bex(3, 0));

    std::vector<plat::Workbook::Sheet> sheets(2);
    plat::Workbook::Sheet& sheet = sheets[0];
    sheet.GetCell(0, 0)->SetText8("Key");
    sheet.GetCell(0, 1)->SetText16(u"name \u00E9\u4E00");
    sheet.GetCell(1, 3)->SetNumber(0.25);
    for (int row = 3; row < 8; ++row) {
        // Rows 3 to 7 get the keys 4, 1, 2, 3 and 4, so the last row repeats the key of the first.
        sheet.GetCell(row, 0)->SetInteger(row % 4 + 1);
        sheet.GetCell(row, 1)->SetText8("bf");
        sheet.GetCell(row, 2)->SetText16(u"\u4E00\u4E01 " + std::u16string(1, char16_t(0x4E00 + row)));
        sheet.GetCell(row, 5)->SetInteger(300);
        sheet.GetCell(row, 10)->SetNumber(-2.5);
        sheet.GetCell(row, 16)->SetText8("42abc");
    }
    sheets[1].GetCell(0, 0)->SetInteger(7);
    if (const auto stream = plat::WriteBiff8Stream(sheets)) {
        if (const auto file = plat::WrapInCompoundDocument(*stream)) {
            WriteBytes(root / "xls" / "rows", *file);
        }
        // Once leaked a directory entry: 128-byte sectors hide the root entry's sibling.
        WriteBytes(root / "xls" / "root_sibling_in_128_byte_sectors", HandLaidCompoundDocument(7, *stream, true));
    }
}
