#pragma once

#include "net/serverrecord.h"
#include "nlib/singleton.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CReplayMgr;
class CReplayFileList;
extern CReplayFileList* g_ReplayFileList;

// CReplayFileList lists the replay files of the folder "Replay", keeps the selection and the
// name of a new recording, and opens files through the attached replay manager. It also keeps
// the login mode's server list while the replay selection is shown. One instance for the
// process (g_ReplayFileList, made in the start-up chain). Main thread only.
class CReplayFileList : public NSingleton<CReplayFileList, g_ReplayFileList> {
public:
    struct SEntry {
        int number = 0; // of an automatic name, else 0
        std::string fileName;
    };

    // False for none.
    bool SetReplayMgr(CReplayMgr* replayMgr);

    // Lists "Replay\*.rrf" (folders skipped) in name order. A name of 23 characters
    // ("QuenmarkReplay_0012.rrf") is numbered by its four digits at its 16th character; others
    // (and names whose four characters there are not all digits) get 0.
    void Refresh();
    const std::vector<SEntry>& Entries() const { return m_entries; }
    // False for a negative index; else the selection becomes the index, at most the last.
    bool Select(int index);
    int GetSelected() const { return m_selected; }
    std::optional<std::string> GetEntryName(int index) const;

    // The name typed for a new recording (taken only with the user-defined-name flag).
    void SetCustomName(std::string_view text);
    void SetUserDefinedName(bool on) { m_userDefinedName = on; }
    void SetRepeatedNameCheck(bool on) { m_repeatedNameCheck = on; }
    bool IsUserDefinedName() const { return m_userDefinedName; }
    bool IsRepeatedNameCheck() const { return m_repeatedNameCheck; }
    // The typed name, and after OpenFile the path of the file opened.
    const std::string& GetNameBuffer() const { return m_name; }

    // CReplayMgr::kFileWrite: a new recording, named "Replay\<typed name>.rrf" (the typed name
    // made a safe file name; an empty result is refused) or "Replay\QuenmarkReplay_%04d.rrf"
    // with the smallest number no listed file has. -2 when the typed name exists already, in any
    // letter case (the name buffer is emptied). CReplayMgr::kFileRead: the selected file. 1 opened, else 0.
    int OpenFile(int fileMode);

    // The login mode's server list while the replay selection is shown: at most 100 records.
    void ParkServerList(std::span<const SServerRecord> records);
    // The parked list, which stays parked.
    const std::vector<SServerRecord>& ParkedServerList() const { return m_servers; }

private:
    int NextAutomaticNumber() const;

    int m_selected = -1;
    std::vector<SEntry> m_entries;
    CReplayMgr* m_replayMgr = nullptr;
    std::string m_name;
    bool m_userDefinedName = true;
    bool m_repeatedNameCheck = true;
    std::vector<SServerRecord> m_servers;
};
