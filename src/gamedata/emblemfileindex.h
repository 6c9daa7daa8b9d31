#pragma once

#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The files of the guild emblem folder, oldest first, with the room they take on the disk:
// taken from one listing of the folder and then kept up to date by the writes, so that a write
// finds the guild's older versions and the files beyond the folder's budget without listing the
// folder again. Names are compared with the letters A to Z folded, as the resource manager folds
// the names it is asked for. Owned by the guild manager; main thread only.
class CEmblemFileIndex {
public:
    // A file takes whole blocks of this size on the disk, however few bytes it holds; so a
    // budget in bytes also bounds the number of files.
    static constexpr std::uint64_t kBlockBytes = 4096;

    // The name with the letters A to Z folded to lower case, byte by byte.
    static std::string FoldName(std::string_view name);
    // The bytes a file of that size takes on the disk: its size rounded up to whole blocks,
    // one block at least.
    static std::uint64_t DiskBytes(std::uint64_t sizeBytes);

    // Whether Load has run.
    bool IsLoaded() const { return m_loaded; }
    // Takes the folder's files (folders are left out), oldest first by modification time, then
    // by name.
    void Load(std::vector<plat::FolderEntry> entries);
    // Takes out of the index the files whose names begin with the prefix; answers their names.
    std::vector<std::string> TakePrefixed(std::string_view prefix);
    // Records the file of `sizeBytes` as the newest (moving it when it is listed already), then
    // takes out the oldest other files while the files take more than `budgetBytes` on the disk;
    // answers their names.
    std::vector<std::string> AddNewest(std::string_view name, std::uint64_t sizeBytes, std::uint64_t budgetBytes);
    std::size_t Size() const { return m_files.size(); }
    // What the listed files take on the disk.
    std::uint64_t DiskBytesUsed() const { return m_diskBytes; }

private:
    struct SFile {
        std::string name; // as the folder has it
        std::uint64_t age = 0; // larger is newer
        std::uint64_t diskBytes = 0;
    };

    void Erase(std::map<std::string, SFile>::iterator file);

    bool m_loaded = false;
    std::uint64_t m_nextAge = 0;
    std::uint64_t m_diskBytes = 0;
    std::map<std::string, SFile> m_files; // by folded name
    std::map<std::uint64_t, std::string> m_byAge; // age to folded name
};
