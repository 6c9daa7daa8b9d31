#pragma once

#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of the guild emblem folder, oldest first, with the room they take on the disk:
// taken from one listing of the folder and then kept up to date by the writes, so that a write
// finds the guild's older versions and the files beyond the folder's budget without listing the
// folder again, and a read finds a file's name as the folder has it. Names are compared with the
// letters A to Z folded, as the resource manager folds the names it is asked for. One name and
// two tree nodes a file, as a folder left over-full by other programs may be listed whole. Owned
// by the guild manager; main thread only.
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
    // The name of the listed file as the folder has it; nothing when none is listed under it.
    std::optional<std::string> Find(std::string_view name) const;

private:
    // Orders names byte by byte with the letters A to Z folded.
    struct SFoldedLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct SFile {
        std::uint64_t age = 0; // larger is newer
        std::uint64_t diskBytes = 0;
    };
    // Each file's name as the folder has it, to its age and room.
    using Files = std::map<std::string, SFile, SFoldedLess>;

    void Erase(Files::iterator file);

    bool m_loaded = false;
    std::uint64_t m_nextAge = 0;
    std::uint64_t m_diskBytes = 0;
    Files m_files;
    std::map<std::uint64_t, Files::iterator> m_byAge;
};
