/*
 * Answers case-insensitive name lookups from cached folder listings. A lookup folds the wanted
 * name, takes the mutex and gets the listing from Fresh, which reads the folder again unless its
 * identity, times and the ANSI code page still match. Each entry carries up to three folded keys,
 * and the listing's index leads from a key to the entries' positions. Lookups return copies, so no
 * result points into the cache once the mutex is released.
 */
#include "platform/foldercache.h"

#include "platform/codepage.h"
#include "platform/fs_internal.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace plat {
namespace {

std::int64_t Nanoseconds(const timespec& ts)
{
    // The cast comes first so the product is computed in 64 bits: 2 s and 5 ns give 2,000,000,005.
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The folded form of a UTF-8 disk name in `codePage`, or "" when the name does not convert
// there and back unchanged (a lossy form would match names it does not hold).
std::string FoldedIn(std::string_view diskName, int codePage)
{
    const std::string converted = FromUtf8(diskName, codePage);
    if (ToUtf8(converted, codePage) != diskName) {
        return {};
    }
    return fsi::FoldCase(converted);
}

FolderCache::Entry MakeEntry(std::string diskName)
{
    FolderCache::Entry entry;
    entry.keyRaw = fsi::FoldCase(diskName);
    // ASCII names need no conversion, so one folded key serves all three. A name that is not valid
    // UTF-8 keeps only keyRaw, and its two code-page keys stay empty.
    if (fsi::IsAscii(diskName)) {
        entry.keyAnsi = entry.keyRaw;
        entry.key949 = entry.keyRaw;
    } else if (IsValidUtf8(diskName)) {
        entry.keyAnsi = FoldedIn(diskName, kAnsiCodePage);
        entry.key949 = FoldedIn(diskName, 949);
    }
    fsi::ProgramName program = fsi::ProgramFormOf(diskName);
    entry.programName = std::move(program.bytes);
    entry.programCodePage = program.codePage;
    // Moved last, because the steps above still read diskName.
    entry.diskName = std::move(diskName);
    return entry;
}

} // namespace

FolderCache& FolderCache::Instance()
{
    static FolderCache cache;
    return cache;
}

const FolderCache::Listing* FolderCache::Fresh(const std::filesystem::path& folder)
{
    struct stat st { };
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_listings.erase(folder.native());
        return nullptr;
    }
    // keyAnsi depends on the code page in force, so a change of code page makes a listing stale
    // even when the folder did not change.
    const int ansi = EffectiveCodePage(kAnsiCodePage);
    const auto found = m_listings.find(folder.native());
    if (found != m_listings.end()) {
        const Listing& cached = found->second;
        if (cached.device == st.st_dev && cached.inode == st.st_ino && cached.modifiedNs == Nanoseconds(st.st_mtim)
            && cached.changedNs == Nanoseconds(st.st_ctim) && cached.ansiCodePage == ansi) {
            return &cached;
        }
    }

    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        m_listings.erase(folder.native());
        return nullptr;
    }
    Listing listing;
    // These values come from the stat made before the folder is read. If the folder's times change
    // during the read, the next call sees the difference and reads again; a stat made afterwards
    // would hide it.
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modifiedNs = Nanoseconds(st.st_mtim);
    listing.changedNs = Nanoseconds(st.st_ctim);
    listing.ansiCodePage = ansi;
    while (const dirent* item = readdir(dir)) {
        const std::string_view name = item->d_name;
        if (name != "." && name != "..") {
            listing.entries.push_back(MakeEntry(std::string(name)));
        }
    }
    closedir(dir);
    // readdir gives no fixed order. The sort must come before the index is built, since byKey
    // stores positions in this vector.
    std::sort(listing.entries.begin(), listing.entries.end(),
        [](const Entry& a, const Entry& b) { return a.diskName < b.diskName; });
    // Index the folded keys: the loader asks for many names that are not there, and a
    // data folder may hold thousands of entries.
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        const Entry& entry = listing.entries[i];
        for (const std::string* key : { &entry.keyAnsi, &entry.key949, &entry.keyRaw }) {
            if (!key->empty()) {
                std::vector<std::size_t>& slots = listing.byKey[*key];
                // The three keys of one entry are often equal. As i only grows, looking at the
                // last slot is enough to store it once: entry 5 with three equal keys adds a
                // single 5.
                if (slots.empty() || slots.back() != i) {
                    slots.push_back(i);
                }
            }
        }
    }
    // The pointer leads into m_listings, so it may be used only while the caller still holds the
    // mutex; a later Forget or a new read replaces what it points to.
    return &(m_listings[folder.native()] = std::move(listing));
}

std::vector<std::string> FolderCache::FindIgnoringCase(const std::filesystem::path& folder, std::string_view component)
{
    const std::string wanted = fsi::FoldCase(component);
    std::vector<std::string> matches;
    std::lock_guard lock(m_mutex);
    const Listing* listing = Fresh(folder);
    if (!listing) {
        return matches;
    }
    const auto slots = listing->byKey.find(wanted);
    if (slots == listing->byKey.end()) {
        return matches;
    }
    // The slots mix matches of all three kinds. Going through them once per kind, and testing that
    // kind's key, puts ANSI matches first, then CP949, then raw; the search in matches drops a
    // name already found by an earlier kind.
    for (std::string Entry::*key : { &Entry::keyAnsi, &Entry::key949, &Entry::keyRaw }) {
        for (const std::size_t i : slots->second) {
            const Entry& entry = listing->entries[i];
            if (entry.*key == wanted && std::find(matches.begin(), matches.end(), entry.diskName) == matches.end()) {
                matches.push_back(entry.diskName);
            }
        }
    }
    return matches;
}

std::vector<FolderCache::Entry> FolderCache::Entries(const std::filesystem::path& folder)
{
    std::lock_guard lock(m_mutex);
    const Listing* listing = Fresh(folder);
    // The entries are copied while the lock is held, so the caller can walk them freely.
    return listing ? listing->entries : std::vector<Entry> {};
}

void FolderCache::Forget(const std::filesystem::path& folder)
{
    std::lock_guard lock(m_mutex);
    m_listings.erase(folder.native());
}

void FolderCache::ForgetTree(const std::filesystem::path& folder)
{
    const std::string& top = folder.native();
    std::lock_guard lock(m_mutex);
    std::erase_if(m_listings, [&top](const auto& item) {
        const std::string& path = item.first;
        // The character after the prefix must be a separator: with top "/a/b", "/a/b/c" goes and
        // "/a/bc" stays. A top that already ends in a slash, such as "/", has the separator inside
        // the prefix.
        return path == top
            || (path.size() > top.size() && path.compare(0, top.size(), top) == 0
                && (path[top.size()] == '/' || top.ends_with('/')));
    });
}

void FolderCache::Clear()
{
    std::lock_guard lock(m_mutex);
    m_listings.clear();
}

} // namespace plat
