// The entry-queue table: its packed twin, its spreadsheet rows, the write-back and the life of
// the instance.
#include "excel/tablemng.h"
#include "nlib/bytewriter.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/workbook.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

namespace {

using XlsKind = plat::Workbook::CellKind;

// One record in the order its fields are packed. A test fills it by position, so a field added or
// moved here shifts that test's values as well as needing a matching change in Bex.
struct SBexRecord {
    std::uint32_t key = 0;
    std::string name;
    std::string displayName;
    std::uint32_t memberLimit = 0;
    std::uint32_t secondCount = 0;
    std::array<std::uint8_t, 4> reserved {};
    std::uint8_t ruleKind = 0;
    std::int32_t ruleValue1 = 0;
    std::int32_t ruleValue2 = 0;
    std::array<std::string, 5> texts;
};

// A record for cases where just the key and name matter; the other fields stay zero or empty.
SBexRecord Named(std::uint32_t key, std::string name)
{
    SBexRecord record;
    record.key = key;
    record.name = std::move(name);
    return record;
}

// Packs a file image: a 4-byte count, then 1845 bytes per record (seven 260-byte texts and 25
// bytes of numbers), so one record makes 1849 bytes. The count is passed apart from the records so
// that a test can state one that disagrees with them.
std::string Bex(std::uint32_t count, const std::vector<SBexRecord>& records)
{
    NByteWriter out;
    out.U32(count);
    for (const SBexRecord& r : records) {
        out.U32(r.key);
        out.FixedText(r.name, 260);
        out.FixedText(r.displayName, 260);
        out.U32(r.memberLimit);
        out.U32(r.secondCount);
        for (const std::uint8_t b : r.reserved) {
            out.U8(b);
        }
        out.U8(r.ruleKind);
        out.U32(std::uint32_t(r.ruleValue1));
        out.U32(std::uint32_t(r.ruleValue2));
        for (const std::string& text : r.texts) {
            out.FixedText(text, 260);
        }
    }
    return std::string(out.Data().begin(), out.Data().end());
}

// Each test gets its own install root, message sink and Korean code page. The table instance is
// static, so the destructor destroys it to keep it from reaching the next test; that body runs
// before the members go, while the root and the sink still exist.
class TableMngTest : public ::testing::Test {
protected:
    TableMngTest() { plat::SetAnsiCodePage(949); }
    ~TableMngTest() override
    {
        CTableMng::DestroyInstance();
        plat::SetAnsiCodePage(0);
    }

    // A spreadsheet with three heading rows and the rows `fill` writes from row 3 on.
    void WriteSheet(const std::function<void(plat::Workbook::Sheet&)>& fill, int sheets = 1)
    {
        // The headings mix 8-bit text, 16-bit text, an integer and a fraction, so the write-back
        // test can tell whether each cell kind survives a rewrite.
        plat::Workbook book;
        book.NewWorkbook(sheets);
        plat::Workbook::Sheet& sheet = *book.GetSheet(0);
        sheet.GetCell(0, 0)->SetText8("Key");
        sheet.GetCell(0, 1)->SetText16(u"\uC774\uB984");
        sheet.GetCell(1, 0)->SetInteger(17);
        sheet.GetCell(2, 3)->SetNumber(0.5);
        fill(sheet);
        ASSERT_TRUE(book.Save(CTableMng::kXlsName));
    }

    // The spreadsheet must exist, because the result of the read is dereferenced unchecked.
    std::vector<std::uint8_t> XlsBytes() const { return *plat::ReadWholeFile(CTableMng::kXlsName); }

    // The keys in the table's own iteration order, which the tests expect to be ascending whatever
    // the order of insertion.
    std::vector<std::uint32_t> Keys(const CTableMng& tables) const
    {
        std::vector<std::uint32_t> keys;
        for (const auto& [key, info] : tables.Table()) {
            keys.push_back(key);
        }
        return keys;
    }

    TempInstallRoot root;
    // Declared before the scope that refers to it, so the scope is destroyed first and never
    // outlives its sink.
    RecordingMessageSink sink;
    ScopedMessageSink scope { sink };
};

} // namespace

TEST_F(TableMngTest, ThePackedTwinGivesEveryFieldAndKeepsTheFirstOfAKey)
{
    SBexRecord first { 7, "bf_a", "Field A", 10, 12, { 1, 2, 3, 4 }, 3, 50, 99, { "win", "draw", "loss", "goal", "a.bmp" } };
    // Key 0 is an ordinary key in the packed file, whereas a spreadsheet row with key 0 is passed
    // over.
    SBexRecord zero;
    zero.name = "zero";
    // Shares key 7 with the first record but has another name, so the name found later shows which
    // of the two was kept. Unlike in the spreadsheet, the repeat raises no message box.
    SBexRecord again = first;
    again.name = "later";
    SBexRecord full;
    full.key = 8;
    // Fills the whole 260-byte field, leaving no room for a terminator; the loaded name is
    // expected to hold 259 characters.
    full.name = std::string(260, 'x');
    root.WriteFile("Data/Table/EntryQueue.bex", Bex(4, { first, zero, again, full }));

    ASSERT_TRUE(CTableMng::CreateInstance());
    const CTableMng& tables = *CTableMng::GetInstance();
    EXPECT_EQ(Keys(tables), (std::vector<std::uint32_t> { 0, 7, 8 }));
    const SEntryQueueInfo& a = *CTableMng::FindEntryQueueInfo(7);
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.name, "bf_a");
    EXPECT_EQ(a.displayName, "Field A");
    EXPECT_EQ(a.memberLimit, 10);
    EXPECT_EQ(a.secondCount, 12);
    EXPECT_EQ(std::vector<std::uint8_t>(std::begin(a.reserved), std::end(a.reserved)), (std::vector<std::uint8_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(a.ruleKind, 3);
    EXPECT_EQ(a.ruleValue1, 50);
    EXPECT_EQ(a.ruleValue2, 99);
    EXPECT_EQ((std::vector<std::string> { a.text1, a.text2, a.text3, a.text4, a.imageName }),
        (std::vector<std::string> { "win", "draw", "loss", "goal", "a.bmp" }));
    EXPECT_EQ(CTableMng::FindEntryQueueInfo(0)->name, "zero");
    EXPECT_EQ(CTableMng::FindEntryQueueInfo(8)->name, std::string(259, 'x'));
    EXPECT_TRUE(sink.Boxes().empty());

    // A count of zero with no records is a valid file: the reload succeeds and drops the three
    // entries loaded before.
    root.WriteFile("Data/Table/EntryQueue.bex", Bex(0, {}));
    EXPECT_TRUE(CTableMng::ReloadEntryQueue());
    EXPECT_TRUE(CTableMng::GetInstance()->Table().empty());
}

TEST_F(TableMngTest, AMissingOrLyingPackedTwinLeavesTheTableEmpty)
{
    // A readable spreadsheet with key 5 lies beside the packed file, so falling back to it would
    // show up as a table that is not empty.
    WriteSheet([](plat::Workbook::Sheet& sheet) { sheet.GetCell(3, 0)->SetInteger(5); });
    const std::string one = Bex(1, { Named(3, "a") });
    struct SCase {
        const char* fault;
        std::optional<std::string> bytes;
    };
    // One record is 1849 bytes with its count, so the second case has 1848. The largest count
    // would need nearly 8 terabytes of records, so it has to be held against the file's size
    // before any space is set aside. The last case has two of the count's four bytes; its length
    // is given because the text contains a zero byte.
    const SCase cases[] = {
        { "missing", std::nullopt },
        { "shorter than its count", one.substr(0, one.size() - 1) },
        { "a count above the bytes", Bex(2, { Named(3, "a") }) },
        { "the largest count", Bex(0xFFFFFFFF, { Named(3, "a") }) },
        { "no count", std::string("\x01\x00", 2) },
    };
    ASSERT_TRUE(CTableMng::CreateInstance()) << "no file: the instance exists all the same";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fault);
        // Clears the file of the case before; removing one that is not there is no error.
        std::filesystem::remove(root.Path() / "Data/Table/EntryQueue.bex");
        if (c.bytes) {
            root.WriteFile("Data/Table/EntryQueue.bex", *c.bytes);
        }
        // A sink for this case alone, so the single box expected below can come from this reload
        // and no earlier call.
        RecordingMessageSink boxes;
        ScopedMessageSink only { boxes };
        EXPECT_FALSE(CTableMng::ReloadEntryQueue());
        EXPECT_TRUE(CTableMng::GetInstance()->Table().empty()) << "the spreadsheet is not tried";
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Data\\Table\\EntryQueue.bex");
        EXPECT_EQ(boxes.Boxes()[0].caption, "Load Failed");
        EXPECT_EQ(boxes.Boxes()[0].style.icon, plat::MessageIcon::Warning);
    }
    // Empty input cannot hold even the count, so the parser itself refuses it.
    EXPECT_FALSE(ParseEntryQueueBex({}));
}

TEST_F(TableMngTest, SpreadsheetRowsFollowTheCellRules)
{
    // 150 characters of two bytes each in code page 949, 300 bytes in all, which is more than a
    // text field keeps.
    const std::string longKorean = [] {
        std::string text;
        for (int i = 0; i < 150; ++i) {
            text += "\xB0\xA1";
        }
        return text;
    }();
    WriteSheet([&](plat::Workbook::Sheet& sheet) {
        // Row 3 tries one conversion per column: fractions are cut (12.7 to 12, 8.9 to 8), text
        // gives its leading number (42abc to 42), and a byte column keeps the low 8 bits (300 -
        // 256 = 44).
        sheet.GetCell(3, 0)->SetNumber(12.7);
        sheet.GetCell(3, 1)->SetText8("bf_name");
        sheet.GetCell(3, 2)->SetText16(u"\uAC00\uB098");
        sheet.GetCell(3, 3)->SetText8("42abc");
        sheet.GetCell(3, 4)->SetNumber(8.9);
        sheet.GetCell(3, 5)->SetInteger(300);
        sheet.GetCell(3, 9)->SetInteger(2);
        sheet.GetCell(3, 10)->SetText8("-3");
        sheet.GetCell(3, 12)->SetNumber(5);
        sheet.GetCell(3, 16)->SetText8(std::string(300, 'p'));
        sheet.GetCell(4, 0)->SetText8("42abc");
        sheet.GetCell(4, 15)->SetText16(plat::Utf8ToUtf16(plat::ToUtf8(longKorean, 949)));
        // Rows 5 to 8 give no entry: text without a leading number, a number held as 16-bit text,
        // a zero, and an empty key cell. The rows after them are still read, so such a row does
        // not end the table.
        sheet.GetCell(5, 0)->SetText8("abc");
        sheet.GetCell(6, 0)->SetText16(u"77");
        sheet.GetCell(7, 0)->SetNumber(0);
        sheet.GetCell(8, 1)->SetText8("no key");
        // The key is unsigned, so -1 is stored under 4294967295 while the record's own id stays
        // -1.
        sheet.GetCell(9, 0)->SetNumber(-1);
        sheet.GetCell(10, 0)->SetInteger(900);
    });
    CTableMng tables;
    ASSERT_TRUE(tables.ReadEntryQueueXls());
    EXPECT_TRUE(sink.Boxes().empty());
    EXPECT_EQ(Keys(tables), (std::vector<std::uint32_t> { 12, 42, 900, 4294967295u }));
    const SEntryQueueInfo& row = *tables.GetEntryQueueInfo(12);
    EXPECT_EQ(row.name, "bf_name");
    EXPECT_EQ(row.displayName, "\xB0\xA1\xB3\xAA") << "16-bit text in the install's code page";
    EXPECT_EQ(row.memberLimit, 42);
    EXPECT_EQ(row.secondCount, 8);
    EXPECT_EQ(row.reserved[0], 44);
    EXPECT_EQ(row.ruleKind, 2);
    EXPECT_EQ(row.ruleValue1, -3);
    EXPECT_EQ(row.text1, "") << "a number in a text column";
    EXPECT_EQ(row.imageName, std::string(259, 'p'));
    // The limit of 259 bytes would split the 130th two-byte character, so the text ends after 129
    // whole ones, at 258 bytes.
    EXPECT_EQ(tables.GetEntryQueueInfo(42)->text4, longKorean.substr(0, 258)) << "cut between characters";
    EXPECT_EQ(tables.GetEntryQueueInfo(4294967295u)->id, -1);

    // A sheet with headings alone reads successfully and replaces the earlier entries with none.
    WriteSheet([](plat::Workbook::Sheet&) { });
    EXPECT_TRUE(tables.ReadEntryQueueXls());
    EXPECT_TRUE(tables.Table().empty());
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(TableMngTest, ADuplicateKeyIsReportedByItsRowAndTheReadGoesOn)
{
    WriteSheet([](plat::Workbook::Sheet& sheet) {
        sheet.GetCell(3, 0)->SetInteger(5);
        sheet.GetCell(3, 1)->SetText8("first");
        // Row index 8 is reported as row 9, counted from one as a spreadsheet shows it. The gap
        // before it and the row after it show that reading goes on past both empty rows and the
        // duplicate.
        sheet.GetCell(8, 0)->SetInteger(5);
        sheet.GetCell(8, 1)->SetText8("second");
        sheet.GetCell(9, 0)->SetInteger(6);
    });
    CTableMng tables;
    EXPECT_TRUE(tables.ReadEntryQueueXls());
    EXPECT_EQ(tables.GetEntryQueueInfo(5)->name, "first");
    EXPECT_NE(tables.GetEntryQueueInfo(6), nullptr);
    const std::vector<RecordingMessageSink::Box> boxes = sink.Boxes();
    // One box names the row and a second reports the load as failed, although the read returns
    // true and keeps the good rows.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "EntryQueue Map Key is already Exist!!!");
    EXPECT_EQ(boxes[0].caption, "Row [9]");
    EXPECT_EQ(boxes[0].style.icon, plat::MessageIcon::None);
    EXPECT_EQ(boxes[1].text, "Data\\Table\\EntryQueue.xls Load Fail");
    EXPECT_EQ(boxes[1].caption, "Load Failed");
    EXPECT_EQ(boxes[1].style.icon, plat::MessageIcon::Warning);

    // With the file gone the read does fail: it empties the table and adds one box to the two
    // already recorded.
    std::filesystem::remove(root.Path() / "Data/Table/EntryQueue.xls");
    EXPECT_FALSE(tables.ReadEntryQueueXls());
    EXPECT_TRUE(tables.Table().empty());
    EXPECT_EQ(sink.Boxes().size(), 3u);
    EXPECT_FALSE(tables.LoadEntryQueueXls(nullptr));
}

TEST_F(TableMngTest, TheWriteBackKeepsTheHeadingsAndReadsBackTheSameTable)
{
    // The old data sits in rows 3 and 20 and the workbook has a second sheet; none of these may
    // survive the rewrite.
    WriteSheet(
        [](plat::Workbook::Sheet& sheet) {
            sheet.GetCell(3, 0)->SetInteger(77);
            sheet.GetCell(20, 0)->SetInteger(78);
        },
        2);
    CTableMng tables;
    // The larger key goes in first, yet the file is expected to list key 3 before it, in the
    // table's order.
    auto big = std::make_unique<SEntryQueueInfo>();
    big->id = 600000000;
    big->name = "bf";
    big->displayName = "\xB0\xA1\xB3\xAA";
    big->memberLimit = -1;
    big->reserved[3] = 255;
    big->ruleKind = 3;
    big->ruleValue2 = 70;
    big->imageName = "pic.bmp";
    ASSERT_TRUE(tables.InsertEntryQueueInfo(600000000, big));
    auto small = std::make_unique<SEntryQueueInfo>();
    small->id = 3;
    small->text2 = "draw";
    ASSERT_TRUE(tables.InsertEntryQueueInfo(3, small));
    ASSERT_TRUE(tables.WriteEntryQueueXls());

    plat::Workbook written;
    ASSERT_TRUE(written.Load(CTableMng::kXlsName));
    EXPECT_EQ(written.SheetCount(), 1);
    plat::Workbook::Sheet& sheet = *written.GetSheet(0);
    EXPECT_EQ(sheet.FindCell(0, 0)->GetText8(), "Key");
    EXPECT_EQ(sheet.FindCell(0, 1)->GetText16(), u"\uC774\uB984");
    EXPECT_EQ(sheet.FindCell(1, 0)->Kind(), XlsKind::Integer);
    EXPECT_EQ(sheet.FindCell(2, 3)->GetNumber(), 0.5);
    // Three heading rows and two entries. Had old row 20 stayed, the count would be 21.
    EXPECT_EQ(sheet.RowCount(), 5) << "the old rows are gone";
    EXPECT_EQ(sheet.FindCell(3, 0)->GetInteger(), 3);
    // The large key and the -1 below are stored as text while key 3 is an integer cell. Reading
    // them back relies on the rule that text yields its leading number.
    EXPECT_EQ(sheet.FindCell(4, 0)->Kind(), XlsKind::Text8);
    EXPECT_EQ(sheet.FindCell(4, 0)->GetText8(), "600000000");
    EXPECT_EQ(sheet.FindCell(4, 3)->GetText8(), "-1");
    EXPECT_EQ(sheet.FindCell(4, 2)->GetText16(), u"\uAC00\uB098");

    CTableMng again;
    ASSERT_TRUE(again.ReadEntryQueueXls());
    EXPECT_EQ(Keys(again), (std::vector<std::uint32_t> { 3, 600000000 }));
    const SEntryQueueInfo& back = *again.GetEntryQueueInfo(600000000);
    EXPECT_EQ(back.name, "bf");
    EXPECT_EQ(back.displayName, "\xB0\xA1\xB3\xAA");
    EXPECT_EQ(back.memberLimit, -1);
    EXPECT_EQ(back.reserved[3], 255);
    EXPECT_EQ(back.ruleKind, 3);
    EXPECT_EQ(back.ruleValue2, 70);
    EXPECT_EQ(back.imageName, "pic.bmp");
    EXPECT_EQ(again.GetEntryQueueInfo(3)->text2, "draw");

    // An empty table still takes its headings from the spreadsheet already on disk, so three rows
    // remain.
    CTableMng empty;
    ASSERT_TRUE(empty.WriteEntryQueueXls());
    ASSERT_TRUE(written.Load(CTableMng::kXlsName));
    EXPECT_EQ(written.GetSheet(0)->RowCount(), 3) << "only the headings";
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(TableMngTest, AFailedWriteBackLeavesTheOldFile)
{
    CTableMng tables;
    // The write-back needs an existing spreadsheet for its headings, and it does not create one
    // when there is none.
    EXPECT_FALSE(tables.WriteEntryQueueXls()) << "no spreadsheet";
    EXPECT_FALSE(plat::IsRegularFile(CTableMng::kXlsName));

    // A heading too long for a record of the format: the new workbook cannot be made.
    WriteSheet([](plat::Workbook::Sheet& sheet) { sheet.GetCell(2, 2)->SetText8(std::string(3000, 'h')); });
    {
        plat::Workbook book;
        ASSERT_TRUE(book.Load(CTableMng::kXlsName));
        // 3000 one-byte characters could be saved, but 5000 two-byte ones cannot.
        book.GetSheet(0)->GetCell(2, 2)->SetText16(std::u16string(5000, u'h'));
        EXPECT_FALSE(book.Save(CTableMng::kXlsName));
    }
    // Taken after the failed save above, so the comparison at the end covers the write-back alone.
    const std::vector<std::uint8_t> before = XlsBytes();
    // 65534 entries below three heading rows need 65537 rows, one more than the 65536 of an xls
    // sheet; 65533 entries would just fit.
    for (std::uint32_t key = 1; key <= 65534; ++key) {
        auto info = std::make_unique<SEntryQueueInfo>();
        ASSERT_TRUE(tables.InsertEntryQueueInfo(key, info));
    }
    EXPECT_FALSE(tables.WriteEntryQueueXls()) << "more rows than a sheet holds";
    EXPECT_EQ(XlsBytes(), before);
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(TableMngTest, TheInstanceAndItsStaticOperations)
{
    auto info = std::make_unique<SEntryQueueInfo>();
    // Without an instance the static operations report failure or null instead of reaching for a
    // table, and the refused record stays with the caller, which adds it further down.
    EXPECT_EQ(CTableMng::GetInstance(), nullptr);
    EXPECT_FALSE(CTableMng::ReloadEntryQueue());
    EXPECT_EQ(CTableMng::FindEntryQueueInfo(1), nullptr);
    EXPECT_FALSE(CTableMng::AddEntryQueueInfo(1, info));
    EXPECT_FALSE(CTableMng::SaveEntryQueueXls());
    ASSERT_NE(info, nullptr);

    root.WriteFile("Data/Table/EntryQueue.bex", Bex(1, { Named(4, "a") }));
    ASSERT_TRUE(CTableMng::CreateInstance());
    ASSERT_TRUE(CTableMng::CreateInstance()) << "the old instance and its records go";
    EXPECT_TRUE(CTableMng::AddEntryQueueInfo(1, info));
    EXPECT_EQ(info, nullptr);
    auto taken = std::make_unique<SEntryQueueInfo>();
    // Key 4 was loaded from the file, so this insert is refused and the loaded record stays in
    // place.
    EXPECT_FALSE(CTableMng::AddEntryQueueInfo(4, taken));
    EXPECT_NE(taken, nullptr) << "the caller keeps a record the table refused";
    EXPECT_EQ(CTableMng::FindEntryQueueInfo(4)->name, "a");

    std::filesystem::remove(root.Path() / "Data/Table/EntryQueue.bex");
    // Key 1 was added in memory alone, so its loss shows that the table is emptied even when the
    // file cannot be read.
    EXPECT_FALSE(CTableMng::ReloadEntryQueue());
    EXPECT_EQ(CTableMng::FindEntryQueueInfo(1), nullptr) << "a reload clears first";
    CTableMng::DestroyInstance();
    EXPECT_EQ(CTableMng::GetInstance(), nullptr);
    // Destroying an instance that is already gone does nothing, which the fixture's destructor
    // relies on after this test.
    CTableMng::DestroyInstance();
}
