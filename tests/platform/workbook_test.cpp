// Spreadsheet workbooks: the cell rules, a written workbook read back with its kinds, and
// broken files refused or skipped without a crash.
#include "platform/workbook.h"
#include "support/compounddocwriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using WbKind = plat::Workbook::CellKind;

// One record of a workbook stream.
void WbPutRecord(std::vector<std::uint8_t>& out, std::uint16_t id, const std::vector<std::uint8_t>& data)
{
    // The header is four bytes, the id and then the data length, both low byte first. The length
    // field has two bytes, so data must stay within 65535 bytes.
    out.push_back(std::uint8_t(id));
    out.push_back(std::uint8_t(id >> 8));
    out.push_back(std::uint8_t(data.size()));
    out.push_back(std::uint8_t(data.size() >> 8));
    out.insert(out.end(), data.begin(), data.end());
}

// Each pair is a value and the number of bytes it takes, written lowest byte first, so { 0x0600, 2
// } becomes 00 06. A size may be at most 4, since a 32-bit value cannot be shifted by 32 or more.
std::vector<std::uint8_t> WbLe(std::initializer_list<std::pair<std::uint32_t, int>> fields)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& [value, size] : fields) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(std::uint8_t(value >> (8 * i)));
        }
    }
    return bytes;
}

// Sixteen bytes of BOF data. WbFile passes 5 for the globals and 0x10 for the sheet.
std::vector<std::uint8_t> WbBof(std::uint16_t kind)
{
    return WbLe({ { 0x0600, 2 }, { kind, 2 }, { 0x0DBB, 2 }, { 0x07CC, 2 }, { 0, 4 }, { 6, 4 } });
}

// A compound document with a workbook stream: the globals (with `globalsExtra` before their
// EOF) and one sheet holding `sheetRecords`, each record given as (id, data).
std::vector<std::uint8_t> WbFile(const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& globalsExtra,
    const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& sheetRecords)
{
    std::vector<std::uint8_t> globals;
    WbPutRecord(globals, 0x0809, WbBof(5));
    // The sheet record's data starts after its four header bytes, and its first field is the
    // sheet's offset. The BOF record before it takes 4 + 16 bytes, so this place is 24.
    const std::size_t offsetPlace = globals.size() + 4;
    // The offset is written as 0 for now, because the sheet's position depends on the extra
    // globals that follow. The last two fields are the name, one character long.
    WbPutRecord(globals, 0x0085, WbLe({ { 0, 4 }, { 0, 1 }, { 0, 1 }, { 1, 1 }, { 0, 1 }, { 'S', 1 } }));
    for (const auto& [id, data] : globalsExtra) {
        WbPutRecord(globals, id, data);
    }
    WbPutRecord(globals, 0x000A, {});
    // Only after the globals' EOF is the start of the sheet known. Without extra records it is 20
    // + 13 + 4 = 37, and the loop below writes it over the zero left in the sheet record.
    const auto offset = std::uint32_t(globals.size());
    for (int b = 0; b < 4; ++b) {
        globals[offsetPlace + std::size_t(b)] = std::uint8_t(offset >> (8 * b));
    }
    WbPutRecord(globals, 0x0809, WbBof(0x10));
    for (const auto& [id, data] : sheetRecords) {
        WbPutRecord(globals, id, data);
    }
    WbPutRecord(globals, 0x000A, {});
    // A compound document keeps streams shorter than 4096 bytes in its mini stream. The padding
    // puts this one in ordinary sectors, which the cycle case below needs when it patches the main
    // allocation table. The zeros come after the sheet's EOF.
    globals.resize(std::max<std::size_t>(globals.size(), 4096), 0);
    return *plat::WrapInCompoundDocument(globals);
}

// Both arguments are ends, one past the last index, so (1, 1) describes a sheet that holds just
// cell (0, 0).
std::vector<std::uint8_t> WbDimensions(std::uint32_t rows, std::uint16_t columns)
{
    return WbLe({ { 0, 4 }, { rows, 4 }, { 0, 2 }, { columns, 2 }, { 0, 2 } });
}

// An RK number holds an integer in its upper 30 bits, with bit 1 set to mark it as one: 5 becomes
// 5 << 2 | 2 = 22. The cast to unsigned comes first so that a negative value is shifted as plain
// bits.
std::vector<std::uint8_t> WbRkCell(std::uint16_t row, std::uint16_t column, std::int32_t value)
{
    return WbLe({ { row, 2 }, { column, 2 }, { 0, 2 }, { std::uint32_t(value) << 2 | 2u, 4 } });
}

} // namespace

TEST(Workbook, CellsAnswerByTheirKind)
{
    plat::Workbook::Cell cell;
    EXPECT_EQ(cell.Kind(), WbKind::Empty);
    struct SCase {
        std::function<void(plat::Workbook::Cell&)> set;
        WbKind kind;
        std::int32_t integer;
        double number;
        std::string text8;
    };
    // An integer outside the accepted range is kept as its decimal text: 500000000 is still an
    // integer, 600000000 and -1 are not. GetInteger drops the fraction towards zero, stops at
    // 2147483647 for 1e300 and gives 0 for a NaN. From 8-bit text it reads leading digits after
    // blanks, so " 42abc" gives 42, while 16-bit text gives 0. Setting an empty text leaves the
    // cell Empty.
    const SCase cases[] = {
        { [](auto& c) { c.SetInteger(42); }, WbKind::Integer, 42, 42.0, "" },
        { [](auto& c) { c.SetInteger(500000000); }, WbKind::Integer, 500000000, 500000000.0, "" },
        { [](auto& c) { c.SetInteger(600000000); }, WbKind::Text8, 600000000, 0, "600000000" },
        { [](auto& c) { c.SetInteger(-1); }, WbKind::Text8, -1, 0, "-1" },
        { [](auto& c) { c.SetNumber(12.7); }, WbKind::Number, 12, 12.7, "" },
        { [](auto& c) { c.SetNumber(-12.7); }, WbKind::Number, -12, -12.7, "" },
        { [](auto& c) { c.SetNumber(1e300); }, WbKind::Number, 2147483647, 1e300, "" },
        { [](auto& c) { c.SetNumber(std::nan("")); }, WbKind::Number, 0, std::nan(""), "" },
        { [](auto& c) { c.SetText8(" 42abc"); }, WbKind::Text8, 42, 0, " 42abc" },
        { [](auto& c) { c.SetText8("abc"); }, WbKind::Text8, 0, 0, "abc" },
        { [](auto& c) { c.SetText8(""); }, WbKind::Empty, 0, 0, "" },
        { [](auto& c) { c.SetText16(u"77"); }, WbKind::Text16, 0, 0, "" },
        { [](auto& c) { c.SetText16(u""); }, WbKind::Empty, 0, 0, "" },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The same cell serves each case, so it is filled first. A setter that kept the old
        // contents would then show up, above all the empty texts, which must bring the kind back
        // to Empty.
        cell.SetText16(u"was here");
        cases[i].set(cell);
        EXPECT_EQ(cell.Kind(), cases[i].kind);
        EXPECT_EQ(cell.GetInteger(), cases[i].integer);
        // A NaN is not equal to itself, so EXPECT_EQ would fail even on the right answer.
        if (std::isnan(cases[i].number)) {
            EXPECT_TRUE(std::isnan(cell.GetNumber()));
        } else {
            EXPECT_EQ(cell.GetNumber(), cases[i].number);
        }
        EXPECT_EQ(cell.GetText8(), cases[i].text8);
    }
}

TEST(Workbook, MissingCellsAreMadeWithinTheLimits)
{
    plat::Workbook book;
    EXPECT_EQ(book.GetSheet(0), nullptr);
    book.NewWorkbook(1);
    plat::Workbook::Sheet* sheet = book.GetSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(book.GetSheet(1), nullptr);
    // FindCell only looks and answers null for a cell nobody made. GetCell on the next line makes
    // the cell, and the sheet grows to hold it: row 4 gives 5 rows, column 2 gives 3 columns.
    EXPECT_EQ(sheet->FindCell(4, 2), nullptr);
    ASSERT_NE(sheet->GetCell(4, 2), nullptr);
    EXPECT_EQ(sheet->RowCount(), 5);
    EXPECT_EQ(sheet->ColumnCount(), 3);
    // The last row and column the format has. One step further in either direction, or a negative
    // index, gets null.
    EXPECT_NE(sheet->GetCell(65535, 255), nullptr);
    EXPECT_EQ(sheet->GetCell(65536, 0), nullptr);
    EXPECT_EQ(sheet->GetCell(0, 256), nullptr);
    EXPECT_EQ(sheet->GetCell(-1, 0), nullptr);
    // The refused calls did not change the size, which still comes from row 65535.
    EXPECT_EQ(sheet->RowCount(), 65536);
}

TEST(Workbook, AWrittenWorkbookReadsBackWithItsKinds)
{
    plat::Workbook book;
    book.NewWorkbook(2);
    plat::Workbook::Sheet& sheet = *book.GetSheet(0);
    sheet.GetCell(0, 0)->SetInteger(7);
    sheet.GetCell(0, 1)->SetNumber(2.5);
    // The first byte, 0xB0, cannot start a UTF-8 character, so this text survives only if it is
    // stored without being decoded as UTF-8.
    sheet.GetCell(0, 2)->SetText8("\xB0\xA1 plain");
    sheet.GetCell(0, 3)->SetText16(u"\uAC00\uB098");
    // Too large for an integer cell, so it is already text before saving and is expected back as
    // text.
    sheet.GetCell(1, 0)->SetInteger(600000000);
    sheet.GetCell(1, 4)->SetText16(u"123");
    // The same text as in cell (0, 3), so two cells hold equal strings and both must read back.
    sheet.GetCell(2, 5)->SetText16(u"\uAC00\uB098");
    // Enough 16-bit texts that the shared string table runs into its continuations.
    for (int row = 3; row < 400; ++row) {
        // The character 0x4E00 + row differs from row to row, so no two texts are equal and
        // sharing cannot shrink the table. Each has 21 characters, or 42 bytes; 397 of them make
        // 16674 bytes, about twice the 8224 bytes of data one record may hold.
        sheet.GetCell(row, 6)->SetText16(u"text number " + std::u16string(1, char16_t(0x4E00 + row)) + u" of many");
    }
    book.GetSheet(1)->GetCell(0, 0)->SetText8("second");

    const std::optional<std::vector<std::uint8_t>> bytes = book.SaveToBytes();
    ASSERT_TRUE(bytes);
    plat::Workbook read;
    ASSERT_TRUE(read.LoadFromBytes(*bytes));
    ASSERT_EQ(read.SheetCount(), 2);
    plat::Workbook::Sheet& back = *read.GetSheet(0);
    // The counts follow from the furthest cells written: row 399 and column 6.
    EXPECT_EQ(back.RowCount(), 400);
    EXPECT_EQ(back.ColumnCount(), 7);
    // A cell that was not stored and a cell that is stored empty both count as Empty, so the
    // checks do not depend on which of the two the reader leaves.
    const auto kindAt = [&back](int row, int column) {
        const plat::Workbook::Cell* cell = back.FindCell(row, column);
        return cell ? cell->Kind() : WbKind::Empty;
    };
    EXPECT_EQ(kindAt(0, 0), WbKind::Integer);
    EXPECT_EQ(back.FindCell(0, 0)->GetInteger(), 7);
    EXPECT_EQ(kindAt(0, 1), WbKind::Number);
    EXPECT_EQ(back.FindCell(0, 1)->GetNumber(), 2.5);
    EXPECT_EQ(kindAt(0, 2), WbKind::Text8);
    EXPECT_EQ(back.FindCell(0, 2)->GetText8(), "\xB0\xA1 plain") << "8-bit text byte for byte";
    EXPECT_EQ(kindAt(0, 3), WbKind::Text16);
    EXPECT_EQ(back.FindCell(0, 3)->GetText16(), u"\uAC00\uB098");
    EXPECT_EQ(back.FindCell(1, 0)->GetText8(), "600000000");
    EXPECT_EQ(kindAt(1, 4), WbKind::Text16) << "a 16-bit text of digits stays 16-bit";
    EXPECT_EQ(kindAt(1, 1), WbKind::Empty);
    EXPECT_EQ(back.FindCell(2, 5)->GetText16(), u"\uAC00\uB098");
    for (int row = 3; row < 400; ++row) {
        // A missing cell counts as Empty and stops the test here, before the next line would use a
        // null pointer.
        ASSERT_EQ(kindAt(row, 6), WbKind::Text16) << row;
        EXPECT_EQ(back.FindCell(row, 6)->GetText16(), u"text number " + std::u16string(1, char16_t(0x4E00 + row)) + u" of many");
    }
    EXPECT_EQ(read.GetSheet(1)->FindCell(0, 0)->GetText8(), "second");
}

TEST(Workbook, FilesAreReadAndWrittenUnderTheInstallRoot)
{
    // Declared before the first Load, since the relative names below are resolved under this root.
    TempInstallRoot root;
    plat::Workbook book;
    EXPECT_FALSE(book.Load("Data\\missing.xls"));
    book.NewWorkbook(1);
    book.GetSheet(0)->GetCell(3, 1)->SetText8("kept");
    ASSERT_TRUE(book.Save("Data\\Table\\a.xls"));
    plat::Workbook read;
    // The name differs from the saved one only in case and must still find the file.
    ASSERT_TRUE(read.Load("data\\table\\A.XLS"));
    EXPECT_EQ(read.GetSheet(0)->FindCell(3, 1)->GetText8(), "kept");

    root.WriteFile("Data/big.xls");
    // Makes the file one byte larger than the limit without building its contents in memory.
    std::filesystem::resize_file(root.Path() / "Data/big.xls", plat::Workbook::kMaxFileBytes + 1);
    EXPECT_FALSE(read.Load("Data\\big.xls")) << "refused before it is read";
    // The sheet from the earlier load is gone too: a failed load leaves the workbook empty, not as
    // it was.
    EXPECT_EQ(read.SheetCount(), 0);
    EXPECT_FALSE(read.LoadFromBytes(std::vector<std::uint8_t>(plat::Workbook::kMaxFileBytes + 1)));
}

TEST(Workbook, BrokenFilesAreRefusedOrTheirBadCellsSkipped)
{
    const std::vector<std::uint8_t> good = WbFile({}, { { 0x0200, WbDimensions(1, 1) }, { 0x027E, WbRkCell(0, 0, 5) } });
    plat::Workbook book;
    // The unbroken file has to load first. Otherwise a refusal further down would say nothing
    // about the fault put in.
    ASSERT_TRUE(book.LoadFromBytes(good));
    ASSERT_EQ(book.GetSheet(0)->FindCell(0, 0)->GetInteger(), 5);

    // Reads four bytes, low byte first. The top byte is widened to unsigned before its shift so
    // that it does not reach the sign bit of an int.
    const auto u32 = [&good](std::size_t at) {
        return std::uint32_t(good[at] | good[at + 1] << 8 | good[at + 2] << 16) | std::uint32_t(good[at + 3]) << 24;
    };
    // The header field at 0x30 holds the number of the first directory sector. The header itself
    // fills the first 512 bytes, so sector n begins at (n + 1) * 512, and sector 0 at 512.
    const std::size_t directory = (u32(0x30) + 1) * 512;
    std::vector<std::uint8_t> fatCycle = good;
    {
        // The workbook stream's first sector made to follow itself in the allocation table.
        const std::string_view name("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
        // Directory entries are 128 bytes long and begin with their name in UTF-16, hence the
        // zeros in the name and its explicit length of 16. The search ends after the four entries
        // of the first directory sector.
        std::size_t entry = directory;
        while (std::string_view(reinterpret_cast<const char*>(&fatCycle[entry]), 16) != name) {
            entry += 128;
            ASSERT_LT(entry, directory + 512);
        }
        const std::uint32_t first = u32(entry + 0x74);
        // The field at 0x4C names the first sector of the allocation table, which has four bytes
        // for each sector of the file. This place is right only while the stream starts below
        // sector 128, as one table sector covers 512 / 4 entries.
        const std::size_t place = (u32(0x4C) + 1) * 512 + first * 4;
        for (int b = 0; b < 4; ++b) {
            fatCycle[place + std::size_t(b)] = std::uint8_t(first >> (8 * b));
        }
    }
    // The root entry given a right sibling (entry 1), which no document may have.
    std::vector<std::uint8_t> rootWithSibling = good;
    // The root is the first directory entry, so its fields count from the directory's start. The
    // right sibling at 0x48 takes four bytes; setting the low one to 1 and clearing the other
    // three names entry 1.
    rootWithSibling[directory + 0x48] = 1;
    std::fill_n(rootWithSibling.begin() + std::ptrdiff_t(directory + 0x49), 3, std::uint8_t(0));
    // The same workbook stream in documents laid out by hand: the format's 4096-byte sectors,
    // and sectors of sizes it does not have, where the root entry's place differs.
    const std::vector<std::uint8_t> stream = *plat::ReadWorkbookStream(good, plat::Workbook::kMaxFileBytes);
    // Three bytes do not even complete a four-byte record header.
    const std::vector<std::uint8_t> shortStream = *plat::WrapInCompoundDocument(std::vector<std::uint8_t> { 0x09, 0x08, 0x10 });
    std::vector<std::uint8_t> pastTheStream;
    WbPutRecord(pastTheStream, 0x0809, WbBof(5));
    // A record header alone, with id 0x00FC and length 0x1FF0. It promises 8176 bytes of data, and
    // the stream ends right after it.
    pastTheStream.push_back(0xFC);
    pastTheStream.push_back(0x00);
    pastTheStream.push_back(0xF0);
    pastTheStream.push_back(0x1F);
    // The two counts say 5 strings, but only "a" follows. Each string is a character count, a flag
    // byte and then its characters.
    const std::vector<std::uint8_t> sstTooFew = WbLe({ { 5, 4 }, { 5, 4 }, { 1, 2 }, { 0, 1 }, { 'a', 1 } });
    // Announces 40 characters and holds one, with no CONTINUE record to supply the rest.
    const std::vector<std::uint8_t> cutString = WbLe({ { 1, 4 }, { 1, 4 }, { 40, 2 }, { 0, 1 }, { 'a', 1 } });
    const std::vector<std::uint8_t> oneString = WbLe({ { 1, 4 }, { 1, 4 }, { 1, 2 }, { 0, 1 }, { 'a', 1 } });
    // Row, column, format and string index. Index 9 is used with a table whose only string has
    // index 0.
    const std::vector<std::uint8_t> labelSstBeyond = WbLe({ { 0, 2 }, { 0, 2 }, { 0, 2 }, { 9, 4 } });
    // The first column is 5 and the last, stored at the end, is 1. Taken as a count of cells this
    // gives 1 - 5 + 1 = -3, although two values are present.
    const std::vector<std::uint8_t> reversedMulrk
        = WbLe({ { 0, 2 }, { 5, 2 }, { 0, 2 }, { 2, 4 }, { 0, 2 }, { 6, 4 }, { 1, 2 } });

    // The shared string "ab" + U+AC00: its characters go on in a CONTINUE record, wide.
    const std::vector<std::uint8_t> splitString = WbLe({ { 1, 4 }, { 1, 4 }, { 3, 2 }, { 0, 1 }, { 'a', 1 }, { 'b', 1 } });
    // A continued string starts its new record with a fresh flag byte. Here it is 1, so the third
    // character takes two bytes, while the first two took one each.
    const std::vector<std::uint8_t> continuation = WbLe({ { 1, 1 }, { 0xAC00, 2 } });
    const std::vector<std::uint8_t> labelSstFirst = WbLe({ { 0, 2 }, { 0, 2 }, { 0, 2 }, { 0, 4 } });

    // LoadedWithoutCell means the file is accepted and its sheet exists, but the damaged part
    // yields no cell.
    enum class EOutcome { Refused, Loaded, LoadedWithoutCell };
    struct SCase {
        const char* fault;
        std::vector<std::uint8_t> bytes;
        EOutcome outcome;
    };
    // The first argument of HandLaidCompoundDocument is the sector size as a power of two: 12
    // gives 4096 bytes, 7 gives 128 and 6 gives 64. Oversized dimensions alone do not cost a sheet
    // its cells, so cell (0, 0) is still read there.
    const SCase cases[] = {
        { "not a compound document", std::vector<std::uint8_t>(2048, 0x41), EOutcome::Refused },
        { "an empty file", {}, EOutcome::Refused },
        { "a cut compound document", std::vector<std::uint8_t>(good.begin(), good.begin() + 700), EOutcome::Refused },
        { "a workbook stream shorter than its BOF", shortStream, EOutcome::Refused },
        { "a record running past the stream", *plat::WrapInCompoundDocument(pastTheStream), EOutcome::Refused },
        { "an SST counting more strings than it holds", WbFile({ { 0x00FC, sstTooFew } }, {}), EOutcome::LoadedWithoutCell },
        { "a string whose continuation is missing", WbFile({ { 0x00FC, cutString } }, {}), EOutcome::LoadedWithoutCell },
        { "a LABELSST index beyond the SST",
            WbFile({ { 0x00FC, oneString } }, { { 0x0200, WbDimensions(1, 1) }, { 0x00FD, labelSstBeyond } }),
            EOutcome::LoadedWithoutCell },
        { "a MULRK with a reversed column range",
            WbFile({}, { { 0x0200, WbDimensions(1, 6) }, { 0x00BD, reversedMulrk } }), EOutcome::LoadedWithoutCell },
        { "a cell beyond the format's columns",
            WbFile({}, { { 0x0200, WbDimensions(1, 1) }, { 0x027E, WbRkCell(0, 300, 5) } }), EOutcome::LoadedWithoutCell },
        { "dimensions beyond the format's limits",
            WbFile({}, { { 0x0200, WbDimensions(0xFFFFFFFF, 0xFFFF) }, { 0x027E, WbRkCell(0, 0, 5) } }), EOutcome::Loaded },
        { "an allocation table with a cycle", fatCycle, EOutcome::Refused },
        { "a root entry with a sibling", rootWithSibling, EOutcome::Refused },
        { "4096-byte sectors", HandLaidCompoundDocument(12, stream, false), EOutcome::Loaded },
        { "a root entry with a sibling in 4096-byte sectors", HandLaidCompoundDocument(12, stream, true),
            EOutcome::Refused },
        { "a root entry with a sibling in 128-byte sectors", HandLaidCompoundDocument(7, stream, true),
            EOutcome::Refused },
        { "64-byte sectors", HandLaidCompoundDocument(6, stream, false), EOutcome::Refused },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fault);
        plat::Workbook broken;
        const bool loaded = broken.LoadFromBytes(c.bytes);
        EXPECT_EQ(loaded, c.outcome != EOutcome::Refused);
        if (!loaded) {
            EXPECT_EQ(broken.SheetCount(), 0);
            continue;
        }
        ASSERT_EQ(broken.SheetCount(), 1);
        const plat::Workbook::Sheet& sheet = *broken.GetSheet(0);
        // kMaxRow and kMaxColumn are the last valid indices, so a count may be one more. This
        // matters for the case that claims 0xFFFFFFFF rows.
        EXPECT_LE(sheet.RowCount(), plat::Workbook::kMaxRow + 1);
        EXPECT_LE(sheet.ColumnCount(), plat::Workbook::kMaxColumn + 1);
        EXPECT_EQ(sheet.Cells().empty(), c.outcome == EOutcome::LoadedWithoutCell);
    }

    plat::Workbook continued;
    ASSERT_TRUE(continued.LoadFromBytes(WbFile({ { 0x00FC, splitString }, { 0x003C, continuation } },
        { { 0x0200, WbDimensions(1, 1) }, { 0x00FD, labelSstFirst } })));
    ASSERT_NE(continued.GetSheet(0)->FindCell(0, 0), nullptr);
    // The one-byte and the two-byte part come back joined as a single 16-bit text.
    EXPECT_EQ(continued.GetSheet(0)->FindCell(0, 0)->GetText16(), u"ab\uAC00");
}
