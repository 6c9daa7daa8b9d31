/*
 * Turns the replay folder into a list and a selection or a typed name into the path handed to the
 * replay manager. Refresh fills the entries that selection, numbering and the repeated-name check
 * work on. The name buffer serves both ways: it holds the typed name before OpenFile and the path
 * afterwards, so a typed name has to be set again before each new recording.
 */
#include "net/replayfilelist.h"

#include "net/replaymgr.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstdio>
#include <set>

CReplayFileList* g_ReplayFileList = nullptr;

namespace {

constexpr std::string_view kFolder = "Replay\\";
constexpr std::string_view kExtension = ".rrf";
constexpr std::size_t kNumberedNameLength = 23;
constexpr std::size_t kNumberAt = 15;
constexpr std::size_t kNumberDigits = 4;
constexpr std::size_t kNameBufferBytes = 260;

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EndsWithExtension(std::string_view name)
{
    return name.size() >= kExtension.size()
        && EqualIgnoringAsciiCase(name.substr(name.size() - kExtension.size()), kExtension);
}

int NumberOf(std::string_view name)
{
    // Only the length and the four digits count, not the text around them:
    // "QuenmarkReplay_0012.rrf" has 15 characters before its digits and gives 12.
    if (name.size() != kNumberedNameLength) {
        return 0;
    }
    int number = 0;
    for (const char c : name.substr(kNumberAt, kNumberDigits)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace

bool CReplayFileList::SetReplayMgr(CReplayMgr* replayMgr)
{
    m_replayMgr = replayMgr;
    return replayMgr != nullptr;
}

void CReplayFileList::Refresh()
{
    m_entries.clear();
    for (const plat::FolderEntry& entry : plat::ListFolder("Replay\\*.rrf")) {
        if (!entry.isFolder && EndsWithExtension(entry.name)) {
            m_entries.push_back({ NumberOf(entry.name), entry.name });
        }
    }
}

bool CReplayFileList::Select(int index)
{
    if (index < 0) {
        return false;
    }
    // With three entries, index 7 selects 2; with an empty list the selection becomes -1 and the
    // result is still true. Refresh does not adjust the selection, so GetEntryName checks it
    // against the list again.
    m_selected = std::min(index, static_cast<int>(m_entries.size()) - 1);
    return true;
}

std::optional<std::string> CReplayFileList::GetEntryName(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) {
        return std::nullopt;
    }
    return m_entries[static_cast<std::size_t>(index)].fileName;
}

void CReplayFileList::SetCustomName(std::string_view text)
{
    // Without the flag the text is ignored and the buffer keeps what it had. A longer text is cut
    // to 259 bytes.
    if (m_userDefinedName) {
        m_name = text.substr(0, kNameBufferBytes - 1);
    }
}

int CReplayFileList::NextAutomaticNumber() const
{
    std::set<int> taken;
    for (const SEntry& entry : m_entries) {
        taken.insert(entry.number);
    }
    // Entries without a number put 0 in the set, which does no harm because the search starts at
    // 1. Numbers 0, 1, 2 and 4 give 3, so a gap left by a deleted file is filled first.
    int number = 1;
    while (taken.contains(number)) {
        ++number;
    }
    return number;
}

int CReplayFileList::OpenFile(int fileMode)
{
    if (!m_replayMgr) {
        return 0;
    }
    std::string path;
    if (fileMode == CReplayMgr::kFileWrite) {
        // The folder is listed anew so that the repeated-name check and the automatic number see
        // the files there now, not those of an earlier listing.
        Refresh();
        if (m_userDefinedName) {
            if (m_name.empty()) {
                return 0;
            }
            // The typed name becomes a file name: whatever the player typed stays one file in
            // the replay folder.
            const std::string name = plat::SafeComponent(m_name);
            if (name.empty()) {
                return 0;
            }
            // Names on the disk match whatever their letter case, so a name that differs from a
            // listed file only in case would write over that file.
            const std::string fileName = name + std::string(kExtension);
            if (m_repeatedNameCheck
                && std::any_of(m_entries.begin(), m_entries.end(),
                    [&](const SEntry& entry) { return EqualIgnoringAsciiCase(entry.fileName, fileName); })) {
                m_name.clear();
                return -2;
            }
            path = std::string(kFolder) + fileName;
        } else {
            char fileName[32] {};
            std::snprintf(fileName, sizeof(fileName), "QuenmarkReplay_%04d.rrf", NextAutomaticNumber());
            path = std::string(kFolder) + fileName;
        }
    } else if (fileMode == CReplayMgr::kFileRead) {
        const std::optional<std::string> selected = GetEntryName(m_selected);
        if (!selected) {
            return 0;
        }
        path = std::string(kFolder) + *selected;
    } else {
        return 0;
    }
    // The path replaces the name even when the manager then fails to open it.
    m_name = path;
    return m_replayMgr->OpenFile(path, fileMode) ? 1 : 0;
}

void CReplayFileList::ParkServerList(std::span<const SServerRecord> records)
{
    m_servers.assign(records.begin(),
        records.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), SServerRecord::kMaxRecords)));
}
