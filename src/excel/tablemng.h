#pragma once

#include "excel/entryqueuereaders.h"

#include <cstdint>
#include <memory>

// Whether the entry-queue table is read from its packed twin (set) or from the spreadsheet.
// Only the chosen file is tried.
extern const bool g_bUseEntryQueueBex;

// The entry-queue table: one record per battle-field queue, by key, read from
// "Data\Table\EntryQueue.bex" or "Data\Table\EntryQueue.xls" and written back into the
// spreadsheet. One instance, reached through the static operations; nothing of the running
// client reads it. Main thread only (its boxes wait for the player).
class CTableMng {
public:
    static constexpr const char* kXlsName = "Data\\Table\\EntryQueue.xls";
    static constexpr const char* kBexName = "Data\\Table\\EntryQueue.bex";

    virtual ~CTableMng();

    // Replaces the instance and reads the table; true whatever the read gave.
    static bool CreateInstance();
    static void DestroyInstance();
    static CTableMng* GetInstance();
    static bool ReloadEntryQueue();
    static SEntryQueueInfo* FindEntryQueueInfo(std::uint32_t key);
    // False (and the record handed back through `info`) without an instance or when the key
    // is taken.
    static bool AddEntryQueueInfo(std::uint32_t key, std::unique_ptr<SEntryQueueInfo>& info);
    static bool SaveEntryQueueXls();

    SEntryQueueInfo* GetEntryQueueInfo(std::uint32_t key);
    // Takes the record under the key when it is free; otherwise leaves it with the caller.
    bool InsertEntryQueueInfo(std::uint32_t key, std::unique_ptr<SEntryQueueInfo>& info);
    void ClearEntryQueue();
    bool ReadEntryQueueXls();
    bool ReadEntryQueueBex();
    bool LoadEntryQueueXls(plat::Workbook* workbook);
    bool LoadEntryQueueBex();
    // Writes the headings of the spreadsheet and the records in key order into a new
    // spreadsheet that replaces the old one; false (the old file untouched) on any failure.
    bool WriteEntryQueueXls();

    const EntryQueueTable& Table() const { return m_table; }

private:
    bool ReadChosenFile();

    EntryQueueTable m_table;
};
