/*
 * Owns the single entry-queue table and moves it between memory and its files. The static find,
 * add, reload and save operations forward to the instance and answer false or null when there is
 * none. The Read methods empty the table before they call their Load method, so a failed read
 * leaves it empty. Called alone, the spreadsheet's Load merges into what is there, while the
 * packed file's replaces it. Writing goes to the spreadsheet only, whichever file was read.
 */
#include "excel/tablemng.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/workbook.h"

#include <cstdio>

const bool g_bUseEntryQueueBex = true;

namespace {

// Counts kMaxRow as the last row index: were it 9, rows 3 to 9 would leave room for 7 records.
constexpr std::uint32_t kMaxWrittenRecords = plat::Workbook::kMaxRow + 1 - kEntryQueueHeadingRows;
constexpr const char* kLoadFailedCaption = "Load Failed";

CTableMng* g_tableMng = nullptr;

void ShowLoadFailed(const char* name)
{
    plat::ShowMessageBox(name, kLoadFailedCaption, { plat::MessageButtons::Ok, plat::MessageIcon::Warning });
}

void ShowXlsLoadFailed()
{
    ShowLoadFailed("Data\\Table\\EntryQueue.xls Load Fail");
}

// Copies a heading cell by its kind; empty cells stay empty.
void CopyCell(const plat::Workbook::Cell& from, plat::Workbook::Cell& to)
{
    switch (from.Kind()) {
    case plat::Workbook::CellKind::Text8:
        to.SetText8(from.GetText8());
        break;
    case plat::Workbook::CellKind::Text16:
        to.SetText16(from.GetText16());
        break;
    case plat::Workbook::CellKind::Integer:
        to.SetInteger(from.GetInteger());
        break;
    case plat::Workbook::CellKind::Number:
        to.SetNumber(from.GetNumber());
        break;
    case plat::Workbook::CellKind::Empty:
        break;
    }
}

std::u16string ToText16(const std::string& text)
{
    std::u16string wide = plat::Utf8ToUtf16(plat::ToUtf8(text, plat::kAnsiCodePage));
    // The limit applies here to 16-bit units, after the text has come back through UTF-8 from the
    // code page the readers store.
    if (wide.size() > SEntryQueueInfo::kMaxTextBytes) {
        wide.resize(SEntryQueueInfo::kMaxTextBytes);
    }
    return wide;
}

} // namespace

CTableMng::~CTableMng()
{
    ClearEntryQueue();
}

bool CTableMng::CreateInstance()
{
    // The old instance goes first with its records, so pointers from FindEntryQueueInfo do not
    // survive a new CreateInstance; a reload clears the records as well.
    DestroyInstance();
    g_tableMng = new CTableMng;
    g_tableMng->ReadChosenFile();
    return true;
}

void CTableMng::DestroyInstance()
{
    delete g_tableMng;
    g_tableMng = nullptr;
}

CTableMng* CTableMng::GetInstance()
{
    return g_tableMng;
}

bool CTableMng::ReloadEntryQueue()
{
    return g_tableMng && g_tableMng->ReadChosenFile();
}

SEntryQueueInfo* CTableMng::FindEntryQueueInfo(std::uint32_t key)
{
    return g_tableMng ? g_tableMng->GetEntryQueueInfo(key) : nullptr;
}

bool CTableMng::AddEntryQueueInfo(std::uint32_t key, std::unique_ptr<SEntryQueueInfo>& info)
{
    return g_tableMng && g_tableMng->InsertEntryQueueInfo(key, info);
}

bool CTableMng::SaveEntryQueueXls()
{
    return g_tableMng && g_tableMng->WriteEntryQueueXls();
}

bool CTableMng::ReadChosenFile()
{
    return g_bUseEntryQueueBex ? ReadEntryQueueBex() : ReadEntryQueueXls();
}

SEntryQueueInfo* CTableMng::GetEntryQueueInfo(std::uint32_t key)
{
    const auto found = m_table.find(key);
    return found != m_table.end() ? found->second.get() : nullptr;
}

bool CTableMng::InsertEntryQueueInfo(std::uint32_t key, std::unique_ptr<SEntryQueueInfo>& info)
{
    // Checked before the move, so that a refused record is still in the caller's pointer.
    if (!info || m_table.contains(key)) {
        return false;
    }
    m_table.emplace(key, std::move(info));
    return true;
}

void CTableMng::ClearEntryQueue()
{
    m_table.clear();
}

bool CTableMng::ReadEntryQueueXls()
{
    ClearEntryQueue();
    plat::Workbook workbook;
    return LoadEntryQueueXls(&workbook);
}

bool CTableMng::ReadEntryQueueBex()
{
    ClearEntryQueue();
    return LoadEntryQueueBex();
}

bool CTableMng::LoadEntryQueueXls(plat::Workbook* workbook)
{
    if (!workbook) {
        return false;
    }
    if (!workbook->Load(kXlsName)) {
        ShowXlsLoadFailed();
        return false;
    }
    if (!workbook->GetSheet(0)) {
        return false;
    }
    SEntryQueueSheetRows rows = ReadEntryQueueSheet(*workbook);
    for (auto& [key, info] : rows.table) {
        // A key already in the table keeps its record, which matters when this is called without
        // the clearing that ReadEntryQueueXls does.
        m_table.try_emplace(key, std::move(info));
    }
    // Repeated keys bring up two boxes a row but do not fail the load; the first record of each is
    // already in.
    for (const int row : rows.duplicateRows) {
        char caption[32];
        std::snprintf(caption, sizeof caption, "Row [%d]", row);
        plat::ShowMessageBox("EntryQueue Map Key is already Exist!!!", caption, {});
        ShowXlsLoadFailed();
    }
    return true;
}

bool CTableMng::LoadEntryQueueBex()
{
    const std::optional<std::vector<std::uint8_t>> bytes = plat::ReadWholeFile(kBexName);
    std::optional<EntryQueueTable> table = bytes ? ParseEntryQueueBex(*bytes) : std::nullopt;
    if (!table) {
        ShowLoadFailed(kBexName);
        return false;
    }
    // Assigned only after a full parse, so a failed load leaves the table as this method found it.
    m_table = std::move(*table);
    return true;
}

bool CTableMng::WriteEntryQueueXls()
{
    if (m_table.size() > kMaxWrittenRecords) {
        return false;
    }
    plat::Workbook old;
    // The headings are not part of the table, only of the old spreadsheet, so that one has to load
    // before a new one can be written.
    plat::Workbook::Sheet* headings = old.Load(kXlsName) ? old.GetSheet(0) : nullptr;
    if (!headings) {
        return false;
    }
    plat::Workbook written;
    written.NewWorkbook(1);
    plat::Workbook::Sheet* sheet = written.GetSheet(0);
    for (int row = 0; row < kEntryQueueHeadingRows; ++row) {
        for (int column = 0; column < headings->ColumnCount(); ++column) {
            if (const plat::Workbook::Cell* cell = headings->FindCell(row, column)) {
                CopyCell(*cell, *sheet->GetCell(row, column));
            }
        }
    }
    int row = kEntryQueueHeadingRows;
    for (const auto& [key, info] : m_table) {
        // The id is written, not the map key. The readers make them equal; a record inserted with
        // another id would come back under that id.
        sheet->GetCell(row, 0)->SetInteger(info->id);
        for (const SEntryQueueTextColumn& text : kEntryQueueTextColumns) {
            sheet->GetCell(row, text.column)->SetText16(ToText16((*info).*text.field));
        }
        for (const SEntryQueueIntColumn& number : kEntryQueueIntColumns) {
            sheet->GetCell(row, number.column)->SetInteger((*info).*number.field);
        }
        for (int column = kEntryQueueFirstByteColumn; column <= kEntryQueueLastByteColumn; ++column) {
            sheet->GetCell(row, column)->SetInteger(EntryQueueByteField(*info, column));
        }
        ++row;
    }
    return written.Save(kXlsName);
}
