#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

// The listings of the folders the path resolver had to search, so a case-insensitive match
// reads a folder once, not once per name. Each use compares the folder's identity and its
// modification and change times with the cached ones, so entries made by other programs
// are seen; the file operations also drop the listings they change at once. One instance,
// owned by the resolver; used from the main, loader and worker threads, hence the mutex.
class FolderCache {
public:
    struct Entry {
        std::string diskName;
        std::string programName; // the program's form, see fsi::ProgramFormOf
        int programCodePage = -1;
        // Folded program forms in the ANSI code page and in CP949 (empty when the disk
        // name has none) and the folded raw bytes.
        std::string keyAnsi;
        std::string key949;
        std::string keyRaw;
    };

    static FolderCache& Instance();

    // The disk names in `folder` whose program form equals `component` ignoring ASCII case,
    // best first: ANSI code-page matches, then CP949, then raw bytes; disk-name order
    // within each.
    std::vector<std::string> FindIgnoringCase(const std::filesystem::path& folder, std::string_view component);
    // Every entry of the folder ("." and ".." excepted), sorted by disk name.
    std::vector<Entry> Entries(const std::filesystem::path& folder);

    void Forget(const std::filesystem::path& folder);
    // Forgets the folder and every folder below it.
    void ForgetTree(const std::filesystem::path& folder);
    void Clear();

private:
    struct Listing {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        int ansiCodePage = 0;
        std::vector<Entry> entries;
        // Every folded key to the entries that carry it, in disk-name order.
        std::unordered_map<std::string, std::vector<std::size_t>> byKey;
    };

    // The current listing of the folder, read again when it changed; nullptr when the
    // folder cannot be read. Called with m_mutex held.
    const Listing* Fresh(const std::filesystem::path& folder);

    std::mutex m_mutex;
    std::unordered_map<std::string, Listing> m_listings;
};

} // namespace plat
